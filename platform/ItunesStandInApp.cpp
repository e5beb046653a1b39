#include "platform/ItunesStandInApp.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Files.h"
#include "platform/ItunesDispatch.h"
#include "platform/ItunesStandIn.h"
#include "platform/ItunesStore.h"
#include "platform/Paths.h"
#include "platform/PrivateFolder.h"
#include "platform/Process.h"

namespace tavrix {
namespace {

namespace id = itunes_dispatch;

using ObjectPtr = std::shared_ptr<AutomationObject>;

// The longest a poll of a running conversion waits for its end.
constexpr std::chrono::seconds kPollAnswer{5};

// Followed by the process id and a dash: the folders of a run that was killed are known by it.
constexpr std::string_view kFolderPrefix = "tavrix-itunes-";

std::string TempBase() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

// The folders a killed run left: ours by name and owner, of a process that no longer exists.
void RemoveFoldersOfGoneRuns() {
  const std::string base = TempBase();
  std::vector<std::string> gone;
  if (DIR* dir = opendir(base.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string_view name = entry->d_name;
      if (!name.starts_with(kFolderPrefix)) continue;
      const std::string_view rest = name.substr(kFolderPrefix.size());
      pid_t pid = 0;
      const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
      const bool dashed = end != rest.data() && end != rest.data() + rest.size() && *end == '-';
      if (error != std::errc() || !dashed || pid <= 0 || pid == getpid()) continue;
      if (kill(pid, 0) == 0 || errno != ESRCH) continue;
      const std::string path = PathAppend(base, name);
      struct stat st;
      if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid()) gone.push_back(path);
    }
    closedir(dir);
  }
  for (const std::string& folder : gone) RemovePrivateFolder(folder);
}

[[noreturn]] void NoSuchMember(int dispatchId) {
  throw AutomationError("Член не найден: " + std::to_string(dispatchId),
                        static_cast<std::int32_t>(0x80020003u));  // DISP_E_MEMBERNOTFOUND
}

// An object with no members but those its class answers.
class Member : public AutomationObject {
 public:
  Variant GetProperty(int dispatchId, const std::vector<Variant>& = {}) override { NoSuchMember(dispatchId); }
  void PutProperty(int dispatchId, const Variant&) override { NoSuchMember(dispatchId); }
  Variant Call(int dispatchId, const std::vector<Variant>&) override { NoSuchMember(dispatchId); }
};

// The application's window: it takes its two flags and shows nothing.
class StandInWindow final : public Member {
 public:
  void PutProperty(int dispatchId, const Variant& value) override {
    if (dispatchId != id::kWindowFirstFlag && dispatchId != id::kWindowSecondFlag)
      Member::PutProperty(dispatchId, value);
  }
};

class StandInEncoder final : public Member {};

class StandInEncoders final : public Member {
 public:
  explicit StandInEncoders(ObjectPtr encoder) : encoder_(std::move(encoder)) {}
  Variant GetProperty(int dispatchId, const std::vector<Variant>& args) override {
    if (dispatchId != id::kEncodersByName) return Member::GetProperty(dispatchId, args);
    const std::string* name = args.empty() ? nullptr : std::get_if<std::string>(&args.front());
    if (name != nullptr && *name == kItunesEncoderName) return encoder_;
    return Variant();
  }

 private:
  ObjectPtr encoder_;
};

class StandInTrack final : public Member {
 public:
  explicit StandInTrack(std::string location) : location_(std::move(location)) {}
  Variant GetProperty(int dispatchId, const std::vector<Variant>& args) override {
    if (dispatchId != id::kTrackLocation) return Member::GetProperty(dispatchId, args);
    return location_;
  }
  Variant Call(int dispatchId, const std::vector<Variant>& args) override {
    if (dispatchId != id::kTrackAfterRead) return Member::Call(dispatchId, args);
    return Variant();
  }

 private:
  std::string location_;
};

class StandInTracks final : public Member {
 public:
  explicit StandInTracks(ObjectPtr track) : track_(std::move(track)) {}
  Variant GetProperty(int dispatchId, const std::vector<Variant>& args) override {
    if (dispatchId == id::kTracksCount) return std::int32_t{1};
    if (dispatchId != id::kTracksItem) return Member::GetProperty(dispatchId, args);
    const std::int32_t* index = args.empty() ? nullptr : std::get_if<std::int32_t>(&args.front());
    if (index == nullptr || *index != 1)
      throw AutomationError("Индекс вне диапазона",
                            static_cast<std::int32_t>(0x8002000Bu));  // DISP_E_BADINDEX
    return track_;
  }

 private:
  ObjectPtr track_;
};

// One conversion: the encoder runs on a thread of its own, so the caller polls as it would poll
// iTunes. A poll answers as soon as the encoder ends, or "still running" after kPollAnswer:
// the caller's pause between polls then costs a file little. What the encoder wrote goes with
// the operation unless it was handed on and deleted.
class StandInOperation final : public Member {
 public:
  StandInOperation(ToolPort& tools, std::string command, std::string folder, std::string output)
      : folder_(std::move(folder)), output_(std::move(output)) {
    runner_ = std::thread([this, &tools, command = std::move(command)] {
      const std::optional<int> exit = tools.RunHidden(command);
      std::lock_guard lock(mutex_);
      exit_ = exit;
      done_ = true;
      ended_.notify_all();
    });
  }
  ~StandInOperation() override {
    runner_.join();
    DeleteFileAt(output_);
    RemovePrivateFolder(folder_);
  }

  Variant GetProperty(int dispatchId, const std::vector<Variant>& args) override {
    std::unique_lock lock(mutex_);
    if (dispatchId == id::kOperationInProgress)
      return !ended_.wait_for(lock, kPollAnswer, [this] { return done_; });
    if (dispatchId != id::kOperationTracks) return Member::GetProperty(dispatchId, args);
    if (!done_) return Variant();
    if (!exit_)
      throw AutomationError(std::string("Не запустился кодер AAC (нужен пакет ") + kItunesStandInPackage +
                            ")");
    // Ended from outside (shutdown, a signal): the conversion was interrupted, no track.
    if (*exit_ == kToolEndedAtShutdown || *exit_ == kInterruptedExitCode) return Variant();
    if (*exit_ != 0) throw AutomationError("Кодер AAC (ffmpeg) завершился с кодом " + std::to_string(*exit_));
    if (FileSize(output_).value_or(0) == 0) throw AutomationError("Кодер AAC (ffmpeg) не записал файл");
    return ObjectPtr(std::make_shared<StandInTracks>(std::make_shared<StandInTrack>(output_)));
  }

 private:
  std::string folder_;
  std::string output_;
  std::mutex mutex_;  // guards exit_ and done_
  std::condition_variable ended_;
  std::optional<int> exit_;
  bool done_ = false;
  std::thread runner_;  // last: started once the rest is there
};

class StandInApp final : public Member {
 public:
  explicit StandInApp(ToolPort& tools) : tools_(tools) {}

  Variant GetProperty(int dispatchId, const std::vector<Variant>& args) override {
    if (dispatchId == id::kAppWindow) return ObjectPtr(std::make_shared<StandInWindow>());
    if (dispatchId == id::kAppEncoders) return ObjectPtr(std::make_shared<StandInEncoders>(encoder_));
    return Member::GetProperty(dispatchId, args);
  }
  void PutProperty(int dispatchId, const Variant& value) override {
    if (dispatchId != id::kAppCurrentEncoder) return Member::PutProperty(dispatchId, value);
    const ObjectPtr* encoder = std::get_if<ObjectPtr>(&value);
    if (encoder == nullptr || *encoder != encoder_) throw AutomationError("Неизвестный кодер");
  }
  Variant Call(int dispatchId, const std::vector<Variant>& args) override {
    if (dispatchId == id::kAppQuit) return Variant();
    if (dispatchId != id::kAppConvertFile) return Member::Call(dispatchId, args);
    const std::string* source = args.empty() ? nullptr : std::get_if<std::string>(&args.front());
    if (source == nullptr || !IsRegularFile(*source)) throw AutomationError("Файл не найден");
    return Convert(*source);
  }

 private:
  ObjectPtr Convert(const std::string& source) {
    RemoveFoldersOfGoneRuns();
    const std::optional<std::string> folder =
        MakePrivateFolder("", std::string(kFolderPrefix) + std::to_string(getpid()) + "-");
    if (!folder) throw AutomationError("Нет места для результата");
    const std::string output = PathAppend(*folder, StemOf(FileNamePart(source)) + ".m4a");
    const std::string command =
        BuildItunesStandInCommand(StoredSetting(), WavChannelCount(source), source, output);
    return std::make_shared<StandInOperation>(tools_, command, *folder, output);
  }

  // The setting the program has just written into the store; iTunes' default without one.
  static ItunesCustomSetting StoredSetting() {
    const std::optional<std::string> store = ItunesStoreFile(kItunesXmlStorePath);
    const std::optional<std::vector<std::uint8_t>> bytes = store ? ReadWholeFile(*store) : std::nullopt;
    if (!bytes) return DefaultItunesSetting();
    const std::string text(bytes->begin(), bytes->end());
    return ReadItunesCustomSetting(text).value_or(DefaultItunesSetting());
  }

  ToolPort& tools_;
  ObjectPtr encoder_ = std::make_shared<StandInEncoder>();
};

}  // namespace

std::shared_ptr<AutomationObject> MakeItunesStandInApp(ToolPort& tools) {
  return std::make_shared<StandInApp>(tools);
}

}  // namespace tavrix
