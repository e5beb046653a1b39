#include "aac/BuildAacCommand.h"

#include "aac/AacEncoderCommands.h"
#include "aac/EncodeWithItunes.h"
#include "engine/ResultCodes.h"

namespace tavrix {

namespace {

using AacCommandBuilder = void (*)(JobRecord&, std::string&, std::string&, const ToolSettings&);

struct AacEncoderRange {
  int first;
  int last;
  AacCommandBuilder build;
  int notStartedCode;
};

// Encoder numbers are the encoder list position plus 6; 5 is a job made while the list showed
// no selection.
constexpr AacEncoderRange kAacEncoders[] = {
    {5, 5, BuildNaacencCommand, kNaacencNotStarted},
    {6, 8, BuildFaacCommand, kFaacNotStarted},
    {10, 13, BuildNeroAacCommand, kNeroaacencNotStarted},
    {14, 16, BuildAacPlusCommand, kEncAacplusNotStarted},
};

constexpr int kItunesEncoder = 9;

}  // namespace

int BuildAacCommand(JobRecord& job, std::string& program, std::string& arguments, StepContext& ctx) {
  if (job.aacEncoderId == kItunesEncoder) return EncodeWithItunes(job, ctx);
  for (const AacEncoderRange& encoder : kAacEncoders) {
    if (job.aacEncoderId >= encoder.first && job.aacEncoderId <= encoder.last) {
      encoder.build(job, program, arguments, ctx.settings);
      return encoder.notStartedCode;
    }
  }
  // No encoder has this number: nothing to run.
  return kGeneralError;
}

}  // namespace tavrix
