#include <cstdint>
#include <optional>
#include <string>

#include "engine/OutputCheck.h"
#include "engine/ResultCodes.h"
#include "engine/TempName.h"
#include "engine/ToolRuns.h"
#include "platform/Files.h"
#include "platform/ToolOutputFiles.h"
#include "tools/AudioPayload.h"
#include "tools/DecodeRecipe.h"
#include "tools/DecoderCommands.h"
#include "tools/Decoders.h"

namespace tavrix {

namespace {

enum class ExitRule {
  ExitCode,               // the tool's exit code is the result
  OutputCheckOnly,        // the exit code is ignored
  MinusOneIsDecodeError,  // -1 is reported as a decoding error
};

struct DecoderStep {
  DecoderTemplate command;
  bool appendAzidGain;  // besweet: the setting AzidGain goes after the output group
  int notStartedCode;
  std::uint32_t (*minimum)(std::uint32_t sourceSize);  // smallest acceptable WAV
  ExitRule exitRule;
};

constexpr std::uint32_t SourceSize(std::uint32_t size) {
  return size;
}
constexpr std::uint32_t FixedFifty(std::uint32_t) {
  return 50;
}

constexpr DecoderStep kMp3Step{kLameDecodeTemplate, false, kLameNotStarted,
                               [](std::uint32_t size) { return size / 3; }, ExitRule::ExitCode};
constexpr DecoderStep kAacFaadStep{kFaadDecodeTemplate, false, kFaadNotStarted, SourceSize,
                                   ExitRule::ExitCode};
constexpr DecoderStep kAacNeroStep{kNeroAacDecTemplate, false, kNeroaacdecNotStarted, SourceSize,
                                   ExitRule::MinusOneIsDecodeError};
constexpr DecoderStep kMpcStep{kMpcdecTemplate, false, kMppdecNotStarted,
                               [](std::uint32_t size) { return size + 45; }, ExitRule::ExitCode};
constexpr DecoderStep kBeSweetStep{kBeSweetTemplate, true, kBesweetNotStarted, FixedFifty,
                                   ExitRule::ExitCode};
constexpr DecoderStep kApeStep{kMacDecodeTemplate, false, kMacDecoderNotStarted, SourceSize,
                               ExitRule::ExitCode};
constexpr DecoderStep kWavPackStep{kWvunpackTemplate, false, kWvunpackNotStarted, SourceSize,
                                   ExitRule::ExitCode};
constexpr DecoderStep kFlacStep{kFlacDecodeTemplate, false, kFlacNotStarted, SourceSize, ExitRule::ExitCode};
constexpr DecoderStep kOfrStep{kOfrDecodeTemplate, false, kOfrNotStarted, SourceSize,
                               ExitRule::OutputCheckOnly};
constexpr DecoderStep kTtaStep{kTtaDecodeTemplate, false, kTtaencNotStarted, SourceSize,
                               ExitRule::OutputCheckOnly};

constexpr DecoderStep kOpusStep{kOpusdecTemplate, false, kOpusdecNotStarted, SourceSize, ExitRule::ExitCode};

constexpr std::uint32_t kDtsMinimum = 100;
constexpr const char* kOggCopySuffix = ".tmp.ogg";

int Judged(ExitRule rule, int exitCode) {
  switch (rule) {
    case ExitRule::ExitCode:
      return exitCode;
    case ExitRule::OutputCheckOnly:
      return kOk;
    case ExitRule::MinusOneIsDecodeError:
      return exitCode == -1 ? kDecodeError : exitCode;
  }
  return exitCode;
}

int RunDecoder(const DecoderStep& step, JobRecord& job, StepContext& ctx) {
  // Tags and pictures decode to nothing: the smallest WAV follows from the audio alone.
  const std::optional<std::uint32_t> sourceSize = OpenSourcePayloadSize(job.sourcePath);
  if (!sourceSize) return kCannotOpenFile;
  const std::string tmp = TempWavPath(job);
  const std::string command = step.appendAzidGain
                                  ? BuildBeSweetCommand(job.sourcePath, tmp, ctx.settings.AzidGain())
                                  : BuildDecoderCommand(step.command, job.sourcePath, tmp);
  if (!CreateToolOutputFile(tmp)) return kDecodeError;
  job.sourcePath = tmp;
  const std::optional<int> exitCode = ctx.launcher.Launch(PlainRun(command));
  if (!exitCode) return CheckDecoderOutput(job, 0, step.notStartedCode);
  return CheckDecoderOutput(job, step.minimum(*sourceSize), Judged(step.exitRule, *exitCode));
}

}  // namespace

int DecodeMp3(JobRecord& job, StepContext& ctx) {
  return RunDecoder(kMp3Step, job, ctx);
}
int DecodeAacFaad(JobRecord& job, StepContext& ctx) {
  return RunDecoder(kAacFaadStep, job, ctx);
}
int DecodeAacNero(JobRecord& job, StepContext& ctx) {
  return RunDecoder(kAacNeroStep, job, ctx);
}
int DecodeMpc(JobRecord& job, StepContext& ctx) {
  return RunDecoder(kMpcStep, job, ctx);
}
int DecodeBeSweet(JobRecord& job, StepContext& ctx) {
  return RunDecoder(kBeSweetStep, job, ctx);
}
int DecodeApe(JobRecord& job, StepContext& ctx) {
  return RunDecoder(kApeStep, job, ctx);
}
int DecodeWavPack(JobRecord& job, StepContext& ctx) {
  return RunDecoder(kWavPackStep, job, ctx);
}
int DecodeFlac(JobRecord& job, StepContext& ctx) {
  return RunDecoder(kFlacStep, job, ctx);
}
int DecodeOfr(JobRecord& job, StepContext& ctx) {
  return RunDecoder(kOfrStep, job, ctx);
}
int DecodeTta(JobRecord& job, StepContext& ctx) {
  return RunDecoder(kTtaStep, job, ctx);
}
int DecodeOpus(JobRecord& job, StepContext& ctx) {
  return RunDecoder(kOpusStep, job, ctx);
}

// oggdec is given a copy of the source beside the results and writes its WAV beside that copy
// (".tmp.ogg" becomes ".tmp.wav"). The copy goes in every outcome.
int DecodeOgg(JobRecord& job, StepContext& ctx) {
  const std::optional<std::uint32_t> sourceSize = OpenSourcePayloadSize(job.sourcePath);
  if (!sourceSize) return kCannotOpenFile;
  const std::string copy = TempPathFor(job.targetBase, kOggCopySuffix);
  if (!CopyFileOver(job.sourcePath, copy)) {
    DeleteFileAt(copy);
    return kCopyError;
  }
  if (!CreateToolOutputFile(TempWavPath(job))) {
    DeleteFileAt(copy);
    return kDecodeError;
  }
  job.sourcePath = TempWavPath(job);
  const std::optional<int> exitCode = ctx.launcher.Launch(PlainRun(BuildOggdecCommand(copy)));
  const int result = CheckDecoderOutput(job, *sourceSize, exitCode.value_or(kOggdecNotStarted));
  DeleteFileAt(copy);
  return result;
}

// dtsdec writes a whole WAV stream to its standard output, which goes to the temporary WAV.
int DecodeDts(JobRecord& job, StepContext& ctx) {
  if (!OpenSourceSize(job.sourcePath)) return kCannotOpenFile;
  const std::string command = BuildDtsdecCommand(job.sourcePath);
  // A WAV that cannot be made is the tool's own failure; what stands at the name is left alone.
  if (!CreateToolOutputFile(TempWavPath(job))) return kDtsdecNotStarted;
  job.sourcePath = TempWavPath(job);
  const std::optional<int> exitCode = ctx.launcher.Launch(RedirectedRun(command, job.sourcePath));
  // A failed launch may have created the file already: the check removes it with any failure.
  return CheckDecoderOutput(job, kDtsMinimum, exitCode.value_or(kDtsdecNotStarted));
}

}  // namespace tavrix
