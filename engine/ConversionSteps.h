#pragma once
// The steps the worker calls for a job, each returning a result code. The product's steps come
// from tools/ and tags/; tests hand the worker scripted ones.
#include <string>

#include "engine/JobRecord.h"
#include "engine/SourceFormats.h"
#include "engine/WorkerState.h"
#include "platform/Files.h"

namespace tavrix {

class ConversionSteps {
 public:
  virtual ~ConversionSteps() = default;
  // Reads the source's tags into the exchange files; returns the tag-transfer kind (0: none).
  virtual int ReadSourceTags(const std::string& entryPath, WorkerState& state) = 0;
  // Decodes job.sourcePath to targetBase + ".tmp.wav" and points sourcePath at it on success.
  virtual int Decode(Decoder decoder, JobRecord& job, WorkerState& state) = 0;
  // Encodes job.sourcePath (a WAV) to job.outputPath.
  virtual int EncodeJob(JobRecord& job, WorkerState& state) = 0;
  // Puts the WAV job.sourcePath at `copy` for the steps that follow; a copy unless they never
  // write into it.
  virtual bool StageWav(const JobRecord& job, const std::string& copy) {
    return CopyFileOver(job.sourcePath, copy);
  }
  // Writes the source's tags into the result; nonzero when they could not be carried.
  virtual int WriteResultTags(const std::string& outputPath, int kind, WorkerState& state) = 0;
  // Checks the written result (WrittenResult(job)) is complete before it takes its name.
  virtual int CheckResult(JobRecord& job, WorkerState& state) {
    (void)job;
    (void)state;
    return 0;
  }
};

}  // namespace tavrix
