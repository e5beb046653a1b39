#pragma once
// The decoder steps: each turns job.sourcePath into the temporary WAV targetBase + ".tmp.wav" and
// points job.sourcePath at it (from the launch on, whatever the outcome). Each returns 0 when
// that WAV exists and is large enough, else a result code; a failed decode leaves no WAV behind.
#include "engine/JobRecord.h"
#include "engine/StepContext.h"

namespace tavrix {

int DecodeMp3(JobRecord& job, StepContext& ctx);      // lame; mp3 and aif
int DecodeAacFaad(JobRecord& job, StepContext& ctx);  // faad; aac, m4a, mp4
int DecodeAacNero(JobRecord& job, StepContext& ctx);  // neroaacdec; m4a, mp4 with MP4DEC set
int DecodeOgg(JobRecord& job, StepContext& ctx);      // oggdec on a ".tmp.ogg" copy
int DecodeMpc(JobRecord& job, StepContext& ctx);
int DecodeBeSweet(JobRecord& job, StepContext& ctx);  // ac3, avi, vob, mpa, mp2; with AzidGain
int DecodeDts(JobRecord& job, StepContext& ctx);      // standard output to the WAV
int DecodeWma(JobRecord& job, StepContext& ctx);      // raw samples behind a header of our own
int DecodeApe(JobRecord& job, StepContext& ctx);
int DecodeWavPack(JobRecord& job, StepContext& ctx);
int DecodeFlac(JobRecord& job, StepContext& ctx);
int DecodeOfr(JobRecord& job, StepContext& ctx);   // judged by the output check alone
int DecodeTta(JobRecord& job, StepContext& ctx);   // judged by the output check alone
int DecodeOpus(JobRecord& job, StepContext& ctx);  // opusdec, at 48 kHz

}  // namespace tavrix
