#include "app/SettingsTable.h"

#include "platform/Paths.h"

namespace tavrix {
namespace {

constexpr SettingKey kReadOrder[] = {
    {"WMABR", SettingKind::Text, 0, "128", kWmaTextSize, nullptr, &Settings::WMABR,
     "WMA bitrate or quality item text"},
    {"WMA8SR", SettingKind::Text, 0, "44100", kWmaTextSize, nullptr, &Settings::WMA8SR,
     "WMA8 sample rate text"},
    {"WMASTDSR", SettingKind::Text, 0, "44100", kWmaTextSize, nullptr, &Settings::WMASTDSR,
     "WMA9STD sample rate text"},
    {"WMAPROSR", SettingKind::Text, 0, "44100", kWmaTextSize, nullptr, &Settings::WMAPROSR,
     "WMA9PRO sample rate text"},
    {"WMASPSR", SettingKind::Text, 0, "22050", kWmaTextSize, nullptr, &Settings::WMASPSR,
     "WMSP9 sample rate text"},
    {"WMALSLSR", SettingKind::Text, 0, "44100", kWmaTextSize, nullptr, &Settings::WMALSLSR,
     "WMA9LSL sample rate text"},
    {"WMATP", SettingKind::Text, 0, "CBR", kWmaTextSize, nullptr, &Settings::WMATP,
     "WMA bitrate mode text (VBR, CBR or ABR)"},
    {"MINTRAY", SettingKind::Int, 1, "", 0, &Settings::MINTRAY, nullptr,
     "minimising hides the window in the tray"},
    {"WMACH", SettingKind::Int, 2, "", 0, &Settings::WMACH, nullptr,
     "WMA channels code (0 Auto, 1 Mono, 2 Stereo)"},
    {"WMAPR", SettingKind::Int, 0, "", 0, &Settings::WMAPR, nullptr,
     "WMA codec (0 WMA8, 1 WMA9STD, 2 WMA9PRO, 3 WMSP9, 4 WMA9LSL)"},
    {"WMA2P", SettingKind::Int, 1, "", 0, &Settings::WMA2P, nullptr, "WMA pass index"},
    {"WMAOFV", SettingKind::Int, 0, "", 0, &Settings::WMAOFV, nullptr, "WMA speech content option"},
    {"FAACCBR", SettingKind::Int, 100, "", 0, &Settings::FAACCBR, nullptr,
     "faac VBR quality in the value box"},
    {"FAACSR", SettingKind::Int, 0, "", 0, &Settings::FAACSR, nullptr, "faac frequency filter index"},
    {"Hidden", SettingKind::Int, 0, "", 0, &Settings::Hidden, nullptr,
     "run the external tools with hidden windows"},
    {"Type", SettingKind::Int, 0, "", 0, &Settings::Type, nullptr, "output format index in the format list"},
    {"Channels", SettingKind::Int, 0, "", 0, &Settings::Channels, nullptr, "index in the channels list"},
    {"AAC_VBR", SettingKind::Int, 4, "", 0, &Settings::AAC_VBR, nullptr,
     "AAC primary list index in VBR mode"},
    {"PNS", SettingKind::Int, 0, "", 0, &Settings::PNS, nullptr, "AAC option box for encoders 0 to 5"},
    {"TNS", SettingKind::Int, 0, "", 0, &Settings::TNS, nullptr, "AAC option box for faac (TNS)"},
    {"BR", SettingKind::Int, 0, "", 0, &Settings::BR, nullptr, "index in the bitrate mode list"},
    {"MP3_CBR", SettingKind::Int, 14, "", 0, &Settings::MP3_CBR, nullptr,
     "MP3 bitrate index in CBR and ABR mode"},
    {"MP3_VBR", SettingKind::Int, 6, "", 0, &Settings::MP3_VBR, nullptr, "MP3 quality index in VBR mode"},
    {"AAC_CBR", SettingKind::Int, 14, "", 0, &Settings::AAC_CBR, nullptr, "faac bitrate index in ABR mode"},
    {"MPC", SettingKind::Int, 5, "", 0, &Settings::MPC, nullptr, "MPC quality index"},
    {"MPCSV", SettingKind::Int, 0, "", 0, &Settings::MPCSV, nullptr,
     "MPC stream version index (0 SV7, 1 SV8)"},
    {"UseSrcPath", SettingKind::Int, 1, "", 0, &Settings::UseSrcPath, nullptr,
     "write results next to the source"},
    {"LameQ", SettingKind::Int, 0, "", 0, &Settings::LameQ, nullptr, "lame algorithm quality index"},
    {"Priority", SettingKind::Int, 1, "", 0, &Settings::Priority, nullptr,
     "priority of the external tools (0 low, 1 normal, 2 high)"},
    {"Norm", SettingKind::Int, 0, "", 0, &Settings::Norm, nullptr, "ReplayGain mode index (0 off)"},
    {"Gain", SettingKind::Int, 0, "", 0, &Settings::Gain, nullptr, "extra gain in dB, -12..12"},
    {"nqAAC", SettingKind::Int, 0, "", 0, &Settings::nqAAC, nullptr,
     "AAC secondary list index for encoders 0 to 5"},
    {"qFAAC", SettingKind::Int, 500, "", 0, &Settings::qFAAC, nullptr,
     "faac quality used with a bitrate, 10..500"},
    {"iTunesSR", SettingKind::Int, 0, "", 0, &Settings::iTunesSR, nullptr, "iTunes sample rate index"},
    {"iTunesOFV", SettingKind::Int, 0, "", 0, &Settings::iTunesOFV, nullptr,
     "iTunes voice optimisation option"},
    {"iTunesVBR", SettingKind::Int, 1, "", 0, &Settings::iTunesVBR, nullptr,
     "iTunes bitrate index in VBR mode"},
    {"iTunesCBR", SettingKind::Int, 12, "", 0, &Settings::iTunesCBR, nullptr,
     "iTunes bitrate index in CBR mode, Auto and Stereo"},
    {"OGG", SettingKind::Int, 6, "", 0, &Settings::OGG, nullptr, "OGG quality index"},
    {"APE", SettingKind::Int, 2, "", 0, &Settings::APE, nullptr, "APE compression index"},
    {"WV", SettingKind::Int, 1, "", 0, &Settings::WV, nullptr, "WavPack mode index"},
    {"FLAC", SettingKind::Int, 5, "", 0, &Settings::FLAC, nullptr, "FLAC level index"},
    {"iTunesMono", SettingKind::Int, 9, "", 0, &Settings::iTunesMono, nullptr,
     "iTunes bitrate index in CBR mode, Mono"},
    {"MP4Ext", SettingKind::Int, 0, "", 0, &Settings::MP4Ext, nullptr,
     "AAC-in-MP4 result extension (0 .mp4, otherwise .m4a)"},
    {"NDQ", SettingKind::Int, 500, "", 0, &Settings::NDQ, nullptr, "neroAacEnc quality in VBR mode"},
    {"ND2P", SettingKind::Int, 0, "", 0, &Settings::ND2P, nullptr, "neroAacEnc pass index in ABR mode"},
    {"WALC", SettingKind::Int, 128, "", 0, &Settings::WALC, nullptr, "Winamp AAC+ LC bitrate"},
    {"WAHE", SettingKind::Int, 64, "", 0, &Settings::WAHE, nullptr, "Winamp AAC+ HE bitrate"},
    {"WAHEH", SettingKind::Int, 128, "", 0, &Settings::WAHEH, nullptr, "Winamp AAC+High HE bitrate"},
    {"WAMPG", SettingKind::Int, 1, "", 0, &Settings::WAMPG, nullptr, "Winamp AAC+ MPEG version index"},
    {"WAOPT", SettingKind::Int, 0, "", 0, &Settings::WAOPT, nullptr,
     "Winamp AAC+ options index (bit 0 PNS, bit 1 speech)"},
    {"MP4DEC", SettingKind::Int, 0, "", 0, &Settings::MP4DEC, nullptr,
     "MP4/M4A decoder (0 faad, otherwise neroaacdec)"},
    {"ShowHint", SettingKind::Int, 1, "", 0, &Settings::ShowHint, nullptr, "tool tips on"},
    {"Rcs", SettingKind::Int, 0, "", 0, &Settings::Rcs, nullptr, "scan sub-folders of dropped folders"},
    {"TLCBR", SettingKind::Int, 10, "", 0, &Settings::TLCBR, nullptr, "MP2 bitrate index"},
    {"TLVBR", SettingKind::Int, 5, "", 0, &Settings::TLVBR, nullptr, "kept for older files; unused"},
    {"TLPSY", SettingKind::Int, 4, "", 0, &Settings::TLPSY, nullptr, "MP2 psychoacoustic model index"},
    {"TLVBRL", SettingKind::Int, 0, "", 0, &Settings::TLVBRL, nullptr, "kept for older files; unused"},
    {"OFR", SettingKind::Int, 1, "", 0, &Settings::OFR, nullptr, "OptimFROG mode index"},
    {"OFRSEEK", SettingKind::Int, 1, "", 0, &Settings::OFRSEEK, nullptr, "OptimFROG seek index"},
    {"MP2CH", SettingKind::Int, 0, "", 0, &Settings::MP2CH, nullptr, "MP2 channels code"},
    {"MP2TP2", SettingKind::Int, 1, "", 0, &Settings::MP2TP2, nullptr, "MP2 bitrate mode index"},
    {"MP3CH", SettingKind::Int, 0, "", 0, &Settings::MP3CH, nullptr, "MP3 channels code"},
    {"MP3TP2", SettingKind::Int, 0, "", 0, &Settings::MP3TP2, nullptr, "MP3 bitrate mode index"},
    {"MP4CH", SettingKind::Int, 0, "", 0, &Settings::MP4CH, nullptr, "AAC/MP4 channels code"},
    {"MP4TP2", SettingKind::Int, 0, "", 0, &Settings::MP4TP2, nullptr, "AAC/MP4 bitrate mode index"},
    {"NDB1", SettingKind::Int, 128, "", 0, &Settings::NDB1, nullptr, "neroAacEnc bitrate for encoder 10"},
    {"NDB2", SettingKind::Int, 128, "", 0, &Settings::NDB2, nullptr, "neroAacEnc bitrate for encoder 11"},
    {"NDB3", SettingKind::Int, 64, "", 0, &Settings::NDB3, nullptr, "neroAacEnc bitrate for encoder 12"},
    {"NDB4", SettingKind::Int, 32, "", 0, &Settings::NDB4, nullptr, "neroAacEnc bitrate for encoder 13"},
    {"AACProfile", SettingKind::IntAsText, 9, "9", kAacProfileTextSize, &Settings::AACProfile, nullptr,
     "AAC encoder number (6 to 16)"},
    {"AzidGain", SettingKind::Text, 0, "", kAzidGainSize, nullptr, &Settings::AzidGain,
     "gain option of the besweet decoder, at most 5 characters", true},
    {"PosX", SettingKind::Position, 2, "", 0, &Settings::PosX, nullptr, "left edge of the window in pixels"},
    {"PosY", SettingKind::Position, 2, "", 0, &Settings::PosY, nullptr, "top edge of the window in pixels"},
    {"Path", SettingKind::Text, 0, "./", kPathTextSize, nullptr, &Settings::Path, "output folder"},
    {"Workers", SettingKind::Int, 1, "", 0, &Settings::Workers, nullptr,
     "files converted at once, 1 to 64 (0 one per processor core)"},
    {"OPUS", SettingKind::Int, 8, "", 0, &Settings::OPUS, nullptr, "Opus bitrate index"},
    {"OPUSTP", SettingKind::Int, 0, "", 0, &Settings::OPUSTP, nullptr,
     "Opus bitrate mode index (0 VBR, 1 CBR, 2 ABR)"},
    {"OPUSCH", SettingKind::Int, 0, "", 0, &Settings::OPUSCH, nullptr,
     "Opus channels code (0 Auto, 1 Mono downmix, 2 Stereo)"},
    {"KeepTree", SettingKind::Int, 0, "", 0, &Settings::KeepTree, nullptr,
     "with an output folder: a dropped folder's tree is rebuilt under it"},
    {"IfExists", SettingKind::Int, 0, "", 0, &Settings::IfExists, nullptr,
     "when the result file is there already: 0 replace it, 1 skip the file"},
};

constexpr const char* kSaveOrder[] = {
    "MINTRAY",   "WMABR",      "WMA8SR",   "WMASTDSR", "WMAPROSR", "WMASPSR",    "WMALSLSR",  "WMATP",
    "WMACH",     "WMAPR",      "WMA2P",    "WMAOFV",   "FAACCBR",  "FAACSR",     "PosX",      "PosY",
    "Path",      "Type",       "BR",       "Channels", "AAC_VBR",  "MP3_CBR",    "MP3_VBR",   "MPC",
    "MPCSV",     "AAC_CBR",    "PNS",      "TNS",      "Priority", "LameQ",      "Hidden",    "AACProfile",
    "Norm",      "Gain",       "AzidGain", "nqAAC",    "qFAAC",    "iTunesSR",   "iTunesOFV", "iTunesVBR",
    "iTunesCBR", "OGG",        "APE",      "WV",       "FLAC",     "iTunesMono", "MP4Ext",    "NDQ",
    "WALC",      "WAHE",       "WAHEH",    "WAMPG",    "WAOPT",    "ND2P",       "MP4DEC",    "ShowHint",
    "Rcs",       "TLCBR",      "TLVBR",    "TLPSY",    "TLVBRL",   "OFR",        "OFRSEEK",   "MP2CH",
    "MP2TP2",    "MP3CH",      "MP3TP2",   "MP4CH",    "MP4TP2",   "NDB1",       "NDB2",      "NDB3",
    "NDB4",      "UseSrcPath", "Workers",  "OPUS",     "OPUSTP",   "OPUSCH",     "KeepTree",  "IfExists",
};

}  // namespace

std::span<const SettingKey> SettingsReadOrder() {
  return kReadOrder;
}

std::span<const char* const> SettingsSaveOrder() {
  return kSaveOrder;
}

const SettingKey* FindSettingKey(std::string_view name) {
  for (const SettingKey& k : kReadOrder)
    if (EqualsNoCase(k.key, name)) return &k;
  return nullptr;
}

std::string SettingValueText(const Settings& settings, const SettingKey& key) {
  if (key.kind == SettingKind::Text) return settings.*key.textMember;
  return std::to_string(settings.*key.intMember);
}

std::string SettingDefaultText(const SettingKey& key) {
  if (key.kind == SettingKind::Text || key.kind == SettingKind::IntAsText) return key.defaultText;
  return std::to_string(key.defaultInt);
}

}  // namespace tavrix
