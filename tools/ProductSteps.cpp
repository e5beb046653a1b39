#include "tools/ProductSteps.h"

#include "platform/Files.h"
#include "tags/ReadSourceTags.h"
#include "tags/WriteResultTags.h"
#include "tools/Decoders.h"
#include "tools/EncodeJob.h"
#include "tools/ReplayGain.h"
#include "tools/VerifyResult.h"

namespace tavrix {

int ProductSteps::ReadSourceTags(const std::string& entryPath, WorkerState& state) {
  StepContext ctx = Context(state);
  return tavrix::ReadSourceTags(entryPath, ctx);
}

int ProductSteps::Decode(Decoder decoder, JobRecord& job, WorkerState& state) {
  StepContext ctx = Context(state);
  return DecodeToWav(decoder, job, ctx);
}

int ProductSteps::EncodeJob(JobRecord& job, WorkerState& state) {
  StepContext ctx = Context(state);
  return tavrix::EncodeJob(job, ctx);
}

int ProductSteps::CheckResult(JobRecord& job, WorkerState& state) {
  StepContext ctx = Context(state);
  return VerifyResult(job, ctx);
}

bool ProductSteps::StageWav(const JobRecord& job, const std::string& copy) {
  if (LevelledByReplacing(job, launcher_) && LinkFileOver(job.sourcePath, copy)) return true;
  return CopyFileOver(job.sourcePath, copy);
}

int ProductSteps::WriteResultTags(const std::string& outputPath, int kind, WorkerState& state) {
  StepContext ctx = Context(state);
  return tavrix::WriteResultTags(outputPath, kind, ctx);
}

}  // namespace tavrix
