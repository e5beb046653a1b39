#include <cstdint>
#include <optional>
#include <string>

#include "engine/OutputCheck.h"
#include "engine/ResultCodes.h"
#include "engine/ToolRuns.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/PrivateNames.h"
#include "tools/AudioPayload.h"
#include "tools/DecodeRecipe.h"
#include "tools/DecodeWma.h"
#include "tools/DecoderCommands.h"
#include "tools/Decoders.h"

namespace tavrix {

namespace {

constexpr const char* kOggCopySuffix = ".ogg";
constexpr const char* kOggWavSuffix = ".wav";

// The decoders given the source and the temporary WAV by name.
int RunDecoder(const DecoderRow& row, JobRecord& job, StepContext& ctx) {
  // Tags and pictures decode to nothing: the smallest WAV follows from the audio alone.
  const std::optional<std::uint32_t> sourceSize = OpenSourcePayloadSize(job.sourcePath);
  if (!sourceSize) return kCannotOpenFile;
  const std::optional<std::string> made = CreateTempWav(job);
  if (!made) return kDecodeError;
  const std::string& tmp = *made;
  const std::string command = BuildDecoderCommand(row, job.sourcePath, tmp, ctx.settings.AzidGain());
  job.sourcePath = tmp;
  const std::optional<int> exitCode = ctx.launcher.Launch(PlainRun(command));
  if (!exitCode) return CheckDecoderOutput(job, 0, row.notStartedCode);
  return CheckDecoderOutput(job, row.minimum.For(*sourceSize), JudgedExitCode(row.exitRule, *exitCode));
}

// oggdec is given a copy of the source beside the results and writes its WAV beside that copy
// (".ogg" becomes ".wav"): both are private names of one stem, made before. The copy goes in
// every outcome.
int DecodeOgg(const DecoderRow& row, JobRecord& job, StepContext& ctx) {
  const std::optional<std::uint32_t> sourceSize = OpenSourcePayloadSize(job.sourcePath);
  if (!sourceSize) return kCannotOpenFile;
  const std::optional<std::string> stem =
      CreatePrivateFiles(FolderPart(job.targetBase), {kOggCopySuffix, kOggWavSuffix});
  if (!stem) return kCopyError;
  const std::string copy = *stem + kOggCopySuffix;
  const std::string wav = *stem + kOggWavSuffix;
  if (!CopyFileOver(job.sourcePath, copy)) {
    DeleteFileAt(copy);
    DeleteFileAt(wav);
    return kCopyError;
  }
  job.sourcePath = wav;
  const std::optional<int> exitCode = ctx.launcher.Launch(PlainRun(BuildOggdecCommand(row, copy)));
  const int result =
      CheckDecoderOutput(job, row.minimum.For(*sourceSize),
                         exitCode ? JudgedExitCode(row.exitRule, *exitCode) : row.notStartedCode);
  DeleteFileAt(copy);
  return result;
}

// dtsdec writes a whole WAV stream to its standard output, which goes to the temporary WAV.
int DecodeDts(const DecoderRow& row, JobRecord& job, StepContext& ctx) {
  const std::optional<std::uint32_t> sourceSize = OpenSourceSize(job.sourcePath);
  if (!sourceSize) return kCannotOpenFile;
  const std::string command = BuildDtsdecCommand(row, job.sourcePath);
  // A WAV that cannot be made is the tool's own failure; what stands at any name is left alone.
  const std::optional<std::string> tmp = CreateTempWav(job);
  if (!tmp) return row.notStartedCode;
  job.sourcePath = *tmp;
  const std::optional<int> exitCode = ctx.launcher.Launch(RedirectedRun(command, job.sourcePath));
  // A failed launch may have created the file already: the check removes it with any failure.
  return CheckDecoderOutput(job, row.minimum.For(*sourceSize),
                            exitCode ? JudgedExitCode(row.exitRule, *exitCode) : row.notStartedCode);
}

}  // namespace

int DecodeToWav(Decoder decoder, JobRecord& job, StepContext& ctx) {
  const DecoderRow* row = FindDecoderRow(decoder);
  if (row == nullptr) return kUnsupportedType;
  switch (row->step) {
    case DecodeStep::Template:
      return RunDecoder(*row, job, ctx);
    case DecodeStep::OggCopy:
      return DecodeOgg(*row, job, ctx);
    case DecodeStep::ToStdout:
      return DecodeDts(*row, job, ctx);
    case DecodeStep::RawSamples:
      return DecodeWma(*row, job, ctx);
  }
  return kUnsupportedType;
}

}  // namespace tavrix
