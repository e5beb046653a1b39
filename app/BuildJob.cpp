#include "app/BuildJob.h"

#include <cstdint>
#include <new>

#include "engine/OutputFormat.h"
#include "engine/ToolRows.h"
#include "framework/MainDialogTemplate.h"
#include "panel/ChoiceList.h"
#include "panel/LeadingNumber.h"
#include "panel/OutputFormatTable.h"

namespace tavrix {
namespace {

int NumberShownIn(const DialogModel& dialog, int id) {
  return LeadingNumber(dialog.GetWindowText(id));
}

// valueNumber * 1000 as the 32-bit product wraps, without the undefined overflow of int.
int Thousandfold(int value) {
  return static_cast<int>(static_cast<std::uint32_t>(value) * 1000u);
}

void FillOptions(JobRecord& job, const MainMembers& m, const DialogModel& dialog, const Settings& settings) {
  const int primaryNumber = NumberShownIn(dialog, kIdPrimaryCombo);
  const int secondaryNumber = NumberShownIn(dialog, kIdSecondaryCombo);

  job.valueNumber = m.valueNumber;
  job.extraIndex = m.extraIndex;
  job.passIndex = m.passIndex;
  job.lameQuality = settings.LameQ;
  job.ofrModeIndex = m.primaryIndex;
  job.ofrSeekIndex = m.secondaryIndex;
  job.mp2VbrLevel = NumberShownIn(dialog, kIdValueEdit);
  job.mp2Bitrate = primaryNumber;
  job.secondaryNumber = secondaryNumber;
  job.mp2MaxBitrate = NumberShownIn(dialog, kIdExtraCombo);
  job.mp4Decoder = settings.MP4DEC;
  job.aacEncoderId = AacEncoderForListIndex(m.encoderIndex);
  job.ownerWindow = 0;
  job.neroBitrate = Thousandfold(m.valueNumber);
  job.neroQuality = m.valueNumber;
  job.neroTwoPass = m.passIndex;
  job.itunesMonoBitrate = primaryNumber;
  job.flacLevel = m.primaryIndex;
  job.wavpackMode = m.primaryIndex;
  job.apeLevel = m.primaryIndex;
  job.oggQualityIndex = m.primaryIndex;
  job.itunesBitrate = primaryNumber;
  job.itunesVbrBitrate = primaryNumber;
  job.itunesSampleRate = secondaryNumber;
  job.optionChecked = m.optionChecked;
  job.aacSpeedIndex = m.secondaryIndex;
  job.formatId = FormatIdFromIndex(m.formatIndex);
  job.bitrateMode = ReadBitrateMode(dialog);
  job.channelMode = ReadChannelMode(dialog);
  job.mp3Bitrate = primaryNumber;
  job.mp3VbrIndex = m.primaryIndex;
  job.aacBitrate = primaryNumber;
  job.aacPresetIndex = m.primaryIndex;
  job.mpcQuality = m.primaryIndex;
  job.mpcEncoder = m.secondaryIndex;
  job.deleteSource = m.deleteSource;
  job.gainDb = m.gainDb;
  job.replayGainMode = m.replayGainIndex;
  if (job.formatId == kFormatWma) {
    job.wmaRateText = dialog.GetWindowText(kIdPrimaryCombo).substr(0, kWmaRateTextSize - 1);
    job.wmaSampleRateText = dialog.GetWindowText(kIdSecondaryCombo).substr(0, kWmaSampleRateTextSize - 1);
    job.wmaCodec = settings.WMAPR;
  }
  if (job.formatId == kFormatOpus) job.opusBitrate = primaryNumber;
}

}  // namespace

std::unique_ptr<JobRecord> BuildJobRecord(const std::string& sourcePath, const MainMembers& members,
                                          const DialogModel& dialog, const Settings& settings,
                                          const std::string& droppedFolder) {
  std::unique_ptr<JobRecord> job(new (std::nothrow) JobRecord);
  if (!job) return nullptr;
  FillOptions(*job, members, dialog, settings);
  const JobPaths paths = MakeJobPaths(sourcePath, members.useSourceFolder != 0, members.outputFolder,
                                      settings.KeepTree != 0 ? droppedFolder : std::string());
  job->sourcePath = sourcePath;
  job->sourceExt = paths.sourceExt;
  job->targetBase = paths.targetBase;
  return job;
}

}  // namespace tavrix
