#include "aac/BuildAacCommand.h"

#include <string_view>

#include "aac/AacEncoderCommands.h"
#include "aac/Mp4OutputPath.h"
#include "engine/OutputFormat.h"

namespace tavrix {

namespace {

using AacCommandBuilder = std::string (*)(const ToolRow&, const JobRecord&, const std::string&,
                                          const ToolSettings&);

struct AacBuilder {
  std::string_view tool;
  AacCommandBuilder build;  // null: the tool converts through its automation interface
};

constexpr AacBuilder kAacBuilders[] = {
    {"naacenc", BuildNaacencCommand},    {"faac", BuildFaacCommand},           {"iTunes", nullptr},
    {"neroAacEnc", BuildNeroAacCommand}, {"enc_aacplus", BuildAacPlusCommand},
};

}  // namespace

ToolPlan BuildAacCommand(const JobRecord& job, const std::string& stem, const ToolSettings& settings,
                         PlanDetail detail) {
  ToolPlan plan;
  const ToolRow* row = ToolRowForAacEncoder(job.aacEncoderId);
  const AacBuilder* builder = nullptr;
  for (const AacBuilder& b : kAacBuilders)
    if (row && b.tool == row->name) builder = &b;
  if (!builder) return plan;

  plan.tool = row;
  plan.notStartedCode = row->notStartedCode;
  const bool aac = job.formatId == kFormatAac;
  plan.resultExtension = aac && row->extension ? std::string(row->extension) : settings.mp4Extension();
  plan.resultPath = stem + plan.resultExtension;
  plan.writePath =
      row->adtsFromMp4 ? Mp4OutputPath(stem, job.formatId, settings.mp4Extension()) : plan.resultPath;
  if (!builder->build) {
    plan.action = PlanAction::ItunesConverts;
    return plan;
  }
  plan.action = PlanAction::Launch;
  if (detail == PlanDetail::Whole) plan.commandLine = builder->build(*row, job, plan.writePath, settings);
  return plan;
}

}  // namespace tavrix
