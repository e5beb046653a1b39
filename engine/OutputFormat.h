#pragma once
// Internal output format numbers and the bitrate and channel mode codes.

namespace tavrix {

enum OutputFormatId : int {
  kFormatAac = 0,
  kFormatMp4 = 1,
  kFormatMp3 = 2,
  kFormatMpc = 3,
  kFormatWav = 4,
  kFormatOgg = 5,
  kFormatApe = 6,
  kFormatWv = 7,
  kFormatFlac = 8,
  kFormatMp2 = 9,
  kFormatOfr = 10,
  kFormatTta = 11,
  kFormatWma = 12,
  kFormatOpus = 13,  // an addition of ours, after the original thirteen
};

enum BitrateMode : int { kModeNone = -1, kModeVbr = 0, kModeCbr = 1, kModeAbr = 2 };
enum ChannelMode : int { kChannelsNone = -1, kChannelsAuto = 0, kChannelsMono = 1, kChannelsStereo = 2 };

}  // namespace tavrix
