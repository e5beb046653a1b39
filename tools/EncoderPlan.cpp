#include "tools/EncoderPlan.h"

#include "aac/BuildAacCommand.h"
#include "engine/OutputFormat.h"
#include "tools/BuildWmaCommand.h"
#include "tools/EncoderCommands.h"

namespace tavrix {

namespace {

using EncoderBuilder = std::string (*)(const ToolRow& row, const JobRecord& job, const std::string& target);

struct FormatBuilder {
  int formatId;
  EncoderBuilder build;
};

// The formats whose encoder's command line is built in this folder; the rest of what they need
// is in their tool rows.
constexpr FormatBuilder kFormatBuilders[] = {
    {kFormatMp3, BuildLameCommand},    {kFormatMpc, BuildMpcEncoderCommand},
    {kFormatOgg, BuildVencCommand},    {kFormatApe, BuildMacCommand},
    {kFormatWv, BuildWavpackCommand},  {kFormatFlac, BuildFlacCommand},
    {kFormatMp2, BuildTwolameCommand}, {kFormatOfr, BuildOfrCommand},
    {kFormatTta, BuildTtaencCommand},  {kFormatOpus, BuildOpusencCommand},
};

constexpr const char* kWavExtension = ".wav";

ToolPlan PlanOwnEncoder(const JobRecord& job, const std::string& stem, PlanDetail detail) {
  ToolPlan plan;
  const ToolRow* row = ToolRowForFormat(job.formatId);
  for (const FormatBuilder& format : kFormatBuilders) {
    if (format.formatId != job.formatId || !row) continue;
    plan.action = PlanAction::Launch;
    plan.tool = row;
    plan.notStartedCode = row->notStartedCode;
    plan.resultExtension = row->extension;
    plan.resultPath = plan.writePath = stem + plan.resultExtension;
    if (detail == PlanDetail::Whole) plan.commandLine = format.build(*row, job, plan.writePath);
  }
  return plan;
}

}  // namespace

ToolPlan PlanEncoder(const JobRecord& job, const std::string& stem, const ToolSettings& settings,
                     PlanDetail detail) {
  switch (job.formatId) {
    case kFormatAac:
    case kFormatMp4:
      return BuildAacCommand(job, stem, settings, detail);
    case kFormatWma:
      return BuildWmaCommand(job, stem, settings, detail);
    case kFormatWav: {
      ToolPlan plan;
      plan.action = PlanAction::MoveWav;
      plan.resultExtension = kWavExtension;
      plan.resultPath = stem + plan.resultExtension;
      return plan;
    }
    default:
      return PlanOwnEncoder(job, stem, detail);
  }
}

}  // namespace tavrix
