#include "aac/ItunesRecords.h"

#include "engine/OutputFormat.h"

namespace tavrix {

int ItunesKbps(const JobRecord& job) {
  if (job.bitrateMode == kModeVbr) return job.itunesVbrBitrate;
  if (job.channelMode == kChannelsMono) return job.itunesMonoBitrate * 2;
  return job.itunesBitrate;
}

}  // namespace tavrix
