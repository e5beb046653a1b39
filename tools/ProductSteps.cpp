#include "tools/ProductSteps.h"

#include "engine/ResultCodes.h"
#include "platform/Files.h"
#include "tags/ReadSourceTags.h"
#include "tags/WriteResultTags.h"
#include "tools/Decoders.h"
#include "tools/EncodeJob.h"
#include "tools/ReplayGain.h"

namespace tavrix {

namespace {

struct DecoderEntry {
  Decoder decoder;
  int (*decode)(JobRecord& job, StepContext& ctx);
};

constexpr DecoderEntry kDecoders[] = {
    {Decoder::Mp3, DecodeMp3},         {Decoder::AacFaad, DecodeAacFaad}, {Decoder::AacNero, DecodeAacNero},
    {Decoder::Ogg, DecodeOgg},         {Decoder::Mpc, DecodeMpc},         {Decoder::BeSweet, DecodeBeSweet},
    {Decoder::Dts, DecodeDts},         {Decoder::Wma, DecodeWma},         {Decoder::Ape, DecodeApe},
    {Decoder::WavPack, DecodeWavPack}, {Decoder::Flac, DecodeFlac},       {Decoder::Ofr, DecodeOfr},
    {Decoder::Tta, DecodeTta},         {Decoder::Opus, DecodeOpus},
};

}  // namespace

int ProductSteps::ReadSourceTags(const std::string& entryPath, WorkerState& state) {
  StepContext ctx = Context(state);
  return tavrix::ReadSourceTags(entryPath, ctx);
}

int ProductSteps::Decode(Decoder decoder, JobRecord& job, WorkerState& state) {
  StepContext ctx = Context(state);
  for (const DecoderEntry& entry : kDecoders)
    if (entry.decoder == decoder) return entry.decode(job, ctx);
  return kUnsupportedType;
}

int ProductSteps::EncodeJob(JobRecord& job, WorkerState& state) {
  StepContext ctx = Context(state);
  return tavrix::EncodeJob(job, ctx);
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
