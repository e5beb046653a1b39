#pragma once
// A decoder of the source table as a plain step function, for the tests' tables of steps.
#include "tools/Decoders.h"

namespace tavrix::test {

template <Decoder decoder>
int DecoderStep(JobRecord& job, StepContext& ctx) {
  return DecodeToWav(decoder, job, ctx);
}

}  // namespace tavrix::test
