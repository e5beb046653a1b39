#pragma once
// The settings the option panel reads and writes, one member per settings-file key and named by
// it, with the file's defaults. The settings file's own object derives from this, so the panel
// and the file share one store.
#include <cstddef>
#include <string>
#include <string_view>

namespace tavrix {

// The WMA texts live in 16-byte stores: at most 15 bytes are kept.
inline constexpr std::size_t kPanelTextSize = 16;

struct PanelSettings {
  // WMA (texts)
  std::string WMABR = "128";
  std::string WMA8SR = "44100";
  std::string WMASTDSR = "44100";
  std::string WMAPROSR = "44100";
  std::string WMASPSR = "22050";
  std::string WMALSLSR = "44100";
  std::string WMATP = "CBR";
  // WMA
  int WMACH = 2;
  int WMAPR = 0;
  int WMA2P = 1;
  int WMAOFV = 0;
  // AAC and MP4
  int FAACCBR = 100;
  int FAACSR = 0;
  int AAC_VBR = 4;
  int PNS = 0;
  int TNS = 0;
  int AAC_CBR = 14;
  int nqAAC = 0;
  int iTunesSR = 0;
  int iTunesOFV = 0;
  int iTunesVBR = 1;
  int iTunesCBR = 12;
  int iTunesMono = 9;
  int NDQ = 500;
  int ND2P = 0;
  int WALC = 128;
  int WAHE = 64;
  int WAHEH = 128;
  int WAMPG = 1;
  int WAOPT = 0;
  int MP4CH = 0;
  int MP4TP2 = 0;
  int NDB1 = 128;
  int NDB2 = 128;
  int NDB3 = 64;
  int NDB4 = 32;
  int AACProfile = 9;  // the AAC encoder number; stored in the file as text
  // MP3, MP2, OGG, MPC
  int MP3_CBR = 14;
  int MP3_VBR = 6;
  int LameQ = 0;
  int MP3CH = 0;
  int MP3TP2 = 0;
  int TLCBR = 10;
  int TLPSY = 4;
  int MP2CH = 0;
  int MP2TP2 = 1;
  int OGG = 6;
  int MPC = 5;
  int MPCSV = 0;
  // Lossless
  int APE = 2;
  int WV = 1;
  int FLAC = 5;
  int OFR = 1;
  int OFRSEEK = 1;
  // Opus
  int OPUS = 8;    // bit-rate index: 128 kbit/s
  int OPUSTP = 0;  // bit-rate mode index: VBR
  int OPUSCH = 0;  // channels code (0 Auto, 1 Mono, 2 Stereo)
  // The priority list 1020 (also read by the worker through ToolSettings)
  int Priority = 1;

  bool operator==(const PanelSettings&) const = default;
};

// The sample-rate text of a WMA codec (WMA8SR, WMASTDSR, WMAPROSR, WMASPSR, WMALSLSR for codec 0
// to 4); nullptr for any other codec number.
std::string* WmaRateText(PanelSettings& settings, int codec);

// Copies `text` into a 16-byte text store.
void StorePanelText(std::string& store, std::string_view text);

}  // namespace tavrix
