#pragma once
// The conversion steps of the product: the tag steps, the decoders and EncodeJob.
#include "engine/ConversionSteps.h"
#include "engine/StepContext.h"

namespace tavrix {

class ProductSteps : public ConversionSteps {
 public:
  ProductSteps(ToolLauncher& launcher, const ToolSettings& settings, ShutdownState& shutdown,
               AutomationServer& automation, const WindowLookup& windows, Sleeper& sleeper)
      : launcher_(launcher),
        settings_(settings),
        shutdown_(shutdown),
        automation_(automation),
        windows_(windows),
        sleeper_(sleeper) {}

  int ReadSourceTags(const std::string& entryPath, WorkerState& state) override;
  int Decode(Decoder decoder, JobRecord& job, WorkerState& state) override;
  int EncodeJob(JobRecord& job, WorkerState& state) override;
  int WriteResultTags(const std::string& outputPath, int kind, WorkerState& state) override;
  bool StageWav(const JobRecord& job, const std::string& copy) override;

 private:
  StepContext Context(WorkerState& state) {
    return StepContext{launcher_, settings_, state, shutdown_, automation_, windows_, sleeper_};
  }

  ToolLauncher& launcher_;
  const ToolSettings& settings_;
  ShutdownState& shutdown_;
  AutomationServer& automation_;
  const WindowLookup& windows_;
  Sleeper& sleeper_;
};

}  // namespace tavrix
