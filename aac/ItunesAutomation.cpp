#include "aac/ItunesAutomation.h"

#include <optional>
#include <string>

#include "aac/ExtractAdts.h"
#include "aac/ItunesXmlStore.h"
#include "engine/OutputFormat.h"
#include "engine/PriorityClasses.h"
#include "engine/ResultCodes.h"
#include "engine/SourceSafeWrite.h"
#include "platform/Files.h"
#include "platform/ToolOutputFiles.h"

namespace tavrix {
namespace {

namespace id = itunes_dispatch;

using ObjectPtr = std::shared_ptr<AutomationObject>;

// A result of another kind than asked for counts as none.
ObjectPtr AsObject(const Variant& value) {
  const ObjectPtr* object = std::get_if<ObjectPtr>(&value);
  return object ? *object : nullptr;
}

bool AsBool(const Variant& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b;
  if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) return *i != 0;
  return false;
}

std::int32_t AsInt(const Variant& value) {
  const std::int32_t* i = std::get_if<std::int32_t>(&value);
  return i ? *i : 0;
}

std::string AsText(const Variant& value) {
  const std::string* text = std::get_if<std::string>(&value);
  return text ? *text : std::string();
}

// Cut at a whole UTF-8 character, so the log never shows half of one.
std::string LimitedErrorText(const std::string& message) {
  if (message.size() <= kItunesErrorTextLimit) return message;
  std::size_t end = kItunesErrorTextLimit;
  while (end > 0 && (static_cast<unsigned char>(message[end]) & 0xC0) == 0x80) --end;
  return message.substr(0, end);
}

// Whether iTunes' file may be handed on and deleted: never the job's own input or source.
bool IsForeignResult(const JobRecord& job, const std::string& path) {
  return !path.empty() && !SameFile(path, job.sourcePath) && !IsJobSource(job, path);
}

// One result track: copied (MP4) or extracted (AAC), then deleted.
int HandleTrack(JobRecord& job, StepContext& ctx, const std::string& path) {
  if (!IsForeignResult(job, path)) return kCopyError;
  if (job.formatId != kFormatAac) {
    if (SameFile(path, job.outputPath)) return kOk;  // already where it belongs
    // A file the user cannot write is not replaced: the copy fails as it would for them.
    const int result =
        !IsReadOnlyFile(job.outputPath) && CopyFileOver(path, job.outputPath) ? kOk : kCopyError;
    DeleteFileAt(path);
    return result;
  }
  job.outputPath = path;
  const int result = ExtractAdts(job, ctx);
  DeleteFileAt(path);
  return result;
}

int ConvertOnServer(JobRecord& job, StepContext& ctx, AutomationObject& app, bool wasRunning) {
  if (!wasRunning) {
    if (ObjectPtr window = AsObject(app.GetProperty(id::kAppWindow))) {
      window->PutProperty(id::kWindowFirstFlag, true);
      window->PutProperty(id::kWindowSecondFlag, true);
    }
  }
  const ObjectPtr encoders = AsObject(app.GetProperty(id::kAppEncoders));
  if (!encoders) return kItunesNotStarted;
  const ObjectPtr encoder =
      AsObject(encoders->GetProperty(id::kEncodersByName, {Variant(std::string(kItunesEncoderName))}));
  if (!encoder) return kItunesSetupError;
  app.PutProperty(id::kAppCurrentEncoder, encoder);

  const ObjectPtr operation = AsObject(app.Call(id::kAppConvertFile, {Variant(job.sourcePath)}));
  if (!operation) return kItunesSetupError;
  WaitForItunes(*operation, ctx);
  if (ctx.shutdown.itunesWaitEnabled.load() == 0) {
    app.Call(id::kAppQuit, {});
    return kItunesNotStarted;
  }

  const ObjectPtr tracks = AsObject(operation->GetProperty(id::kOperationTracks));
  if (!tracks) return kInterrupted;
  int result = kItunesNotStarted;
  const std::int32_t count = AsInt(tracks->GetProperty(id::kTracksCount));
  for (std::int32_t index = 1; index <= count; ++index) {
    const ObjectPtr track = AsObject(tracks->GetProperty(id::kTracksItem, {Variant(index)}));
    if (!track) continue;
    const std::string path = AsText(track->GetProperty(id::kTrackLocation));
    track->Call(id::kTrackAfterRead, {});
    result = HandleTrack(job, ctx, path);
  }
  return result;
}

}  // namespace

int ConvertWithItunes(JobRecord& job, StepContext& ctx) {
  const bool wasRunning = ctx.windows.FindWindow(kItunesWindowName, kItunesWindowName).has_value();
  ObjectPtr app;
  try {
    app = ctx.automation.Create(kItunesAppClassId);
  } catch (const AutomationError&) {
    return kItunesNotStarted;
  }
  if (!app) return kItunesNotStarted;
  try {
    return ConvertOnServer(job, ctx, *app, wasRunning);
  } catch (const std::exception& error) {
    ctx.state.itunesErrorText = LimitedErrorText(error.what());
  } catch (...) {
    ctx.state.itunesErrorText.clear();
  }
  return kItunesFailure;
}

void WaitForItunes(AutomationObject& operation, StepContext& ctx) {
  SetItunesPriority(ctx.windows, ctx.settings.Priority());
  ctx.shutdown.itunesConverting.store(1);
  const auto waitEnabled = [&ctx] { return ctx.shutdown.itunesWaitEnabled.load() != 0; };
  for (;;) {
    try {
      while (AsBool(operation.GetProperty(id::kOperationInProgress)) && waitEnabled())
        ctx.sleeper.Sleep(kItunesPollMilliseconds);
      break;
    } catch (const AutomationError& error) {
      if (!error.Status()) break;
      ctx.sleeper.Sleep(kItunesPollMilliseconds);
      // A busy iTunes is asked again, unless the program is closing.
      if (*error.Status() != kCallRejected || !waitEnabled()) break;
    } catch (...) {
      break;
    }
  }
  ctx.shutdown.itunesConverting.store(0);
}

void SetItunesPriority(const WindowLookup& windows, int priorityIndex) {
  const std::optional<WindowId> window = windows.FindWindow(kItunesWindowName, kItunesWindowName);
  if (!window) return;
  if (const std::optional<int> process = windows.WindowProcessId(*window))
    windows.SetProcessNiceness(*process, NicenessForPriority(priorityIndex));
}

}  // namespace tavrix
