// The change handlers of the option controls: each stores the user's choice in the setting of
// the current format (and encoder), and some rebuild the panel.
#include "panel/PanelChangeHandlers.h"

#include <array>

#include "engine/ToolRows.h"
#include "framework/MainDialogTemplate.h"
#include "panel/LeadingNumber.h"
#include "panel/OptionPanel.h"
#include "panel/OutputFormatTable.h"

namespace tavrix {
namespace {

// Builds a set of formats with one bit per format id, so a row can serve several formats and be
// tested with a single AND. An id has to be below the bit width of unsigned.
constexpr unsigned Formats(std::initializer_list<OutputFormatId> ids) {
  unsigned mask = 0;
  for (OutputFormatId id : ids) mask |= 1u << id;
  return mask;
}

constexpr unsigned kAacMp4 = Formats({kFormatAac, kFormatMp4});
// Fourteen formats give bits 0 to 13. This relies on the ids filling 0..13 without gaps, as does
// the range check in HandlePanelChange.
constexpr unsigned kAllFormats = (1u << outputFormats.size()) - 1;
// The formats whose type choice is stored. The other eight offer a single type, so their row in
// the table reads nothing and just rebuilds.
constexpr unsigned kModeHandled = kAacMp4 | Formats({kFormatMp3, kFormatMp2, kFormatWma, kFormatOpus});

// The longest text of the value box that is read.
constexpr std::size_t kValueTextRead = 99;

// What a handler reads from its control.
enum class Read {
  Index,        // the selected index
  AacEncoder,   // the AAC encoder number of the selected index
  ChannelMode,  // ReadChannelMode
  Check,        // the check state
  Number,       // the leading integer of the edit's text
  Text,         // the shown text, into a 16-byte store
  Nothing,
};

// What follows the store. Rebuild runs the builder even when nothing was stored; RebuildIfStored
// needs a setting to have been written; Stop leaves the panel alone.
enum class Then { Stop, Rebuild, RebuildIfStored };

using IntTarget = int* (*)(PanelSettings&, const DialogModel&);
using TextTarget = std::string* (*)(PanelSettings&);

// One reaction to a notification: which control, code and formats it applies to, what to read,
// where to put it and what to do next. Apart from Read::Nothing, which needs none, a row fills
// exactly one of `setting`, `choose` and `chooseText`; Store calls the function pointers without
// testing them.
struct ChangeRow {
  int id;
  int code;
  unsigned formats;
  Read read;
  int PanelSettings::*setting;  // the setting, or nullptr when `choose` picks it
  IntTarget choose;             // picks the setting; nullptr from it stores nothing
  TextTarget chooseText;        // for Read::Text
  Then then;
};

// A setting chosen by the AAC encoder number: that of an encoder family (by its tool row), of
// one member of it, or of the family and every number below it.
constexpr int kWholeFamily = -1;

// When `setting` is null, `choose` must be given, since ByEncoder calls it unchecked.
struct EncoderTarget {
  const char* tool;
  int PanelSettings::*setting;
  IntTarget choose;
  int member = kWholeFamily;  // the encoder's place in the family
  bool andBelow = false;
};

// Tests an encoder number against the range of the tool's row. With a family at 5..8, the whole
// family covers 5 to 8, member 1 covers only 6, and the whole family with `andBelow` covers
// everything up to 8, negative numbers included. A tool name without a row covers nothing.
bool Covers(const EncoderTarget& t, int number) {
  const ToolRow* row = ToolRowNamed(t.tool);
  if (!row) return false;
  const int first = t.member == kWholeFamily ? row->firstAacEncoder : row->firstAacEncoder + t.member;
  const int last = t.member == kWholeFamily ? row->lastAacEncoder : first;
  return number <= last && (t.andBelow || number >= first);
}

// Takes the first target that covers AACProfile, so an `andBelow` entry has to stand where it may
// claim all lower numbers. The result points into the settings passed in; null means that the
// current encoder has no setting for this control, and Store then writes nothing.
template <std::size_t N>
int* ByEncoder(const std::array<EncoderTarget, N>& targets, PanelSettings& s, const DialogModel& d) {
  for (const EncoderTarget& t : targets) {
    if (!Covers(t, s.AACProfile)) continue;
    return t.setting ? &(s.*t.setting) : t.choose(s, d);
  }
  return nullptr;
}

// VBR and the remaining modes keep separate indices, so changing the mode does not overwrite the
// other choice.
int* FaacPrimary(PanelSettings& s, const DialogModel& d) {
  return ReadBitrateMode(d) == kModeVbr ? &s.AAC_VBR : &s.AAC_CBR;
}

// VBR is tested first and ignores the channels; only outside VBR does mono have an index of its
// own.
int* ItunesPrimary(PanelSettings& s, const DialogModel& d) {
  if (ReadBitrateMode(d) == kModeVbr) return &s.iTunesVBR;
  return ReadChannelMode(d) == kChannelsMono ? &s.iTunesMono : &s.iTunesCBR;
}

// VBR has one quality for the whole family, while the other modes keep a bitrate per encoder. The
// index is the distance from the number of "neroAacEnc": a profile two above it uses NDB3. It is
// sound only for offsets 0 to 3, so this must be reached through the Nero entry of
// kAacValueTargets, and a larger family needs more entries here.
int* NeroValue(PanelSettings& s, const DialogModel& d) {
  static constexpr std::array<int PanelSettings::*, 4> kBitrates{&PanelSettings::NDB1, &PanelSettings::NDB2,
                                                                 &PanelSettings::NDB3, &PanelSettings::NDB4};
  if (ReadBitrateMode(d) == kModeVbr) return &s.NDQ;
  return &(s.*kBitrates[s.AACProfile - AacEncoderNumber("neroAacEnc")]);
}

constexpr std::array<EncoderTarget, 2> kAacPrimaryTargets{{
    {.tool = "faac", .setting = nullptr, .choose = &FaacPrimary, .andBelow = true},
    {.tool = "iTunes", .setting = nullptr, .choose = &ItunesPrimary},
}};

// The naacenc entry also takes every number below its family. An encoder that none of the four
// covers leaves the choice unstored.
constexpr std::array<EncoderTarget, 4> kAacSecondaryTargets{{
    {.tool = "naacenc", .setting = &PanelSettings::nqAAC, .choose = nullptr, .andBelow = true},
    {.tool = "faac", .setting = &PanelSettings::FAACSR, .choose = nullptr},
    {.tool = "iTunes", .setting = &PanelSettings::iTunesSR, .choose = nullptr},
    {.tool = "enc_aacplus", .setting = &PanelSettings::WAMPG, .choose = nullptr},
}};

constexpr std::array<EncoderTarget, 3> kAacOptionTargets{{
    {.tool = "naacenc", .setting = &PanelSettings::PNS, .choose = nullptr, .andBelow = true},
    {.tool = "faac", .setting = &PanelSettings::TNS, .choose = nullptr},
    {.tool = "iTunes", .setting = &PanelSettings::iTunesOFV, .choose = nullptr},
}};

// The three enc_aacplus encoders each remember their own number, so they are told apart by
// `member`. No entry here has `andBelow`, so numbers below the listed families store nothing.
constexpr std::array<EncoderTarget, 5> kAacValueTargets{{
    {.tool = "faac", .setting = &PanelSettings::FAACCBR, .choose = nullptr},
    {.tool = "neroAacEnc", .setting = nullptr, .choose = &NeroValue},
    {.tool = "enc_aacplus", .setting = &PanelSettings::WALC, .choose = nullptr, .member = 0},
    {.tool = "enc_aacplus", .setting = &PanelSettings::WAHE, .choose = nullptr, .member = 1},
    {.tool = "enc_aacplus", .setting = &PanelSettings::WAHEH, .choose = nullptr, .member = 2},
}};

// A ChangeRow holds a plain function pointer, so each target table gets a small function of the
// IntTarget shape that hands it to ByEncoder.
int* AacPrimary(PanelSettings& s, const DialogModel& d) {
  return ByEncoder(kAacPrimaryTargets, s, d);
}
int* AacSecondary(PanelSettings& s, const DialogModel& d) {
  return ByEncoder(kAacSecondaryTargets, s, d);
}
int* AacOption(PanelSettings& s, const DialogModel& d) {
  return ByEncoder(kAacOptionTargets, s, d);
}
int* AacValue(PanelSettings& s, const DialogModel& d) {
  return ByEncoder(kAacValueTargets, s, d);
}

// CBR and ABR share MP3_CBR, matching the setting that BuildMp3Panel selects from for those types.
int* Mp3Primary(PanelSettings& s, const DialogModel& d) {
  return ReadBitrateMode(d) == kModeVbr ? &s.MP3_VBR : &s.MP3_CBR;
}

// The speech codec WMSP9 offers "Mono" only and keeps the stored channel code.
int* WmaChannels(PanelSettings& s, const DialogModel&) {
  return s.WMAPR == 3 ? nullptr : &s.WMACH;
}

// The WMA type, bitrate and rate are remembered as the text shown, not as a list index, hence the
// string targets.
std::string* WmaMode(PanelSettings& s) {
  return &s.WMATP;
}
std::string* WmaPrimary(PanelSettings& s) {
  return &s.WMABR;
}
// The setting depends on the codec in WMAPR. When this yields null nothing is stored, though the
// row still rebuilds the panel.
std::string* WmaRate(PanelSettings& s) {
  return WmaRateText(s, s.WMAPR);
}

using S = PanelSettings;
constexpr int kSel = kCbnSelChange;

// First matching row wins.
constexpr ChangeRow kChangeRows[] = {
    // 1004: type
    {kIdModeCombo, kSel, kAacMp4, Read::Index, &S::MP4TP2, nullptr, nullptr, Then::Rebuild},
    {kIdModeCombo, kSel, Formats({kFormatMp3}), Read::Index, &S::MP3TP2, nullptr, nullptr, Then::Rebuild},
    {kIdModeCombo, kSel, Formats({kFormatMp2}), Read::Index, &S::MP2TP2, nullptr, nullptr, Then::Rebuild},
    {kIdModeCombo, kSel, Formats({kFormatWma}), Read::Text, nullptr, nullptr, &WmaMode, Then::Rebuild},
    {kIdModeCombo, kSel, Formats({kFormatOpus}), Read::Index, &S::OPUSTP, nullptr, nullptr, Then::Stop},
    {kIdModeCombo, kSel, kAllFormats & ~kModeHandled, Read::Nothing, nullptr, nullptr, nullptr,
     Then::Rebuild},
    // 1006: channels
    {kIdChannelsCombo, kSel, kAacMp4, Read::ChannelMode, &S::MP4CH, nullptr, nullptr, Then::Rebuild},
    {kIdChannelsCombo, kSel, Formats({kFormatMp3}), Read::ChannelMode, &S::MP3CH, nullptr, nullptr,
     Then::Rebuild},
    {kIdChannelsCombo, kSel, Formats({kFormatMp2}), Read::ChannelMode, &S::MP2CH, nullptr, nullptr,
     Then::Stop},
    {kIdChannelsCombo, kSel, Formats({kFormatWma}), Read::ChannelMode, nullptr, &WmaChannels, nullptr,
     Then::RebuildIfStored},
    {kIdChannelsCombo, kSel, Formats({kFormatOpus}), Read::ChannelMode, &S::OPUSCH, nullptr, nullptr,
     Then::Stop},
    // 1047: primary list
    {kIdPrimaryCombo, kSel, kAacMp4, Read::Index, nullptr, &AacPrimary, nullptr, Then::Stop},
    {kIdPrimaryCombo, kSel, Formats({kFormatMp3}), Read::Index, nullptr, &Mp3Primary, nullptr, Then::Stop},
    {kIdPrimaryCombo, kSel, Formats({kFormatMpc}), Read::Index, &S::MPC, nullptr, nullptr, Then::Stop},
    {kIdPrimaryCombo, kSel, Formats({kFormatOgg}), Read::Index, &S::OGG, nullptr, nullptr, Then::Stop},
    {kIdPrimaryCombo, kSel, Formats({kFormatApe}), Read::Index, &S::APE, nullptr, nullptr, Then::Stop},
    {kIdPrimaryCombo, kSel, Formats({kFormatWv}), Read::Index, &S::WV, nullptr, nullptr, Then::Stop},
    {kIdPrimaryCombo, kSel, Formats({kFormatFlac}), Read::Index, &S::FLAC, nullptr, nullptr, Then::Stop},
    {kIdPrimaryCombo, kSel, Formats({kFormatOfr}), Read::Index, &S::OFR, nullptr, nullptr, Then::Stop},
    {kIdPrimaryCombo, kSel, Formats({kFormatMp2}), Read::Index, &S::TLCBR, nullptr, nullptr, Then::Stop},
    {kIdPrimaryCombo, kSel, Formats({kFormatWma}), Read::Text, nullptr, nullptr, &WmaPrimary, Then::Stop},
    {kIdPrimaryCombo, kSel, Formats({kFormatOpus}), Read::Index, &S::OPUS, nullptr, nullptr, Then::Stop},
    // 1048: secondary list
    {kIdSecondaryCombo, kSel, kAacMp4, Read::Index, nullptr, &AacSecondary, nullptr, Then::Stop},
    {kIdSecondaryCombo, kSel, Formats({kFormatMp3}), Read::Index, &S::LameQ, nullptr, nullptr, Then::Stop},
    {kIdSecondaryCombo, kSel, Formats({kFormatMpc}), Read::Index, &S::MPCSV, nullptr, nullptr, Then::Stop},
    {kIdSecondaryCombo, kSel, Formats({kFormatMp2}), Read::Index, &S::TLPSY, nullptr, nullptr, Then::Stop},
    {kIdSecondaryCombo, kSel, Formats({kFormatOfr}), Read::Index, &S::OFRSEEK, nullptr, nullptr, Then::Stop},
    {kIdSecondaryCombo, kSel, Formats({kFormatWma}), Read::Text, nullptr, nullptr, &WmaRate, Then::Rebuild},
    // 1050: encoder or codec
    {kIdEncoderCombo, kSel, kAacMp4, Read::AacEncoder, &S::AACProfile, nullptr, nullptr, Then::Rebuild},
    {kIdEncoderCombo, kSel, Formats({kFormatWma}), Read::Index, &S::WMAPR, nullptr, nullptr, Then::Rebuild},
    // 1051: passes
    {kIdPassCombo, kSel, kAacMp4, Read::Index, &S::ND2P, nullptr, nullptr, Then::Stop},
    {kIdPassCombo, kSel, Formats({kFormatWma}), Read::Index, &S::WMA2P, nullptr, nullptr, Then::Stop},
    // 1044: Winamp options
    {kIdExtraCombo, kSel, kAacMp4, Read::Index, &S::WAOPT, nullptr, nullptr, Then::Stop},
    // 1010: option box
    {kIdOptionCheck, kBnClicked, kAacMp4, Read::Check, nullptr, &AacOption, nullptr, Then::Stop},
    {kIdOptionCheck, kBnClicked, Formats({kFormatWma}), Read::Check, &S::WMAOFV, nullptr, nullptr,
     Then::Stop},
    // 1039: value box
    {kIdValueEdit, kEnChange, kAacMp4, Read::Number, nullptr, &AacValue, nullptr, Then::Stop},
};

// Gives the value for the integer settings. Text and Nothing end up at 0, but Store deals with
// both before it calls this.
int ReadValue(const DialogModel& dialog, int id, Read read) {
  switch (read) {
    case Read::Index:
      return dialog.GetCurSel(id);
    case Read::AacEncoder:
      // Stores the encoder number and not the list position, because AACProfile is compared with
      // the number ranges of the tool rows.
      return AacEncoderForListIndex(dialog.GetCurSel(id));
    case Read::ChannelMode:
      return ReadChannelMode(dialog);
    case Read::Check:
      return dialog.GetCheck(id);
    case Read::Number:
      // The view may refer to a temporary string, which lives until the end of this full
      // expression; LeadingNumber has returned its int by then. Keeping the view in a variable
      // could leave it dangling.
      return LeadingNumber(std::string_view(dialog.GetWindowText(id)).substr(0, kValueTextRead));
    case Read::Text:
    case Read::Nothing:
      break;
  }
  return 0;
}

// Stores what the row reads; false when the row names no setting for the current state.
bool Store(const ChangeRow& row, PanelSettings& settings, const DialogModel& dialog) {
  // Has to come first: such a row has no target at all, and going on would call a null `choose`.
  if (row.read == Read::Nothing) return false;
  if (row.read == Read::Text) {
    std::string* store = row.chooseText(settings);
    if (!store) return false;
    StorePanelText(*store, dialog.GetWindowText(row.id));
    return true;
  }
  // The target is settled before the value is read, so a control without a setting in the current
  // state returns false with the settings unchanged.
  int* target = row.setting ? &(settings.*row.setting) : row.choose(settings, dialog);
  if (!target) return false;
  *target = ReadValue(dialog, row.id, row.read);
  return true;
}

}  // namespace

// Looks at control and code only, not at the format. A selection in 1048 counts as a panel change
// even under FLAC, where HandlePanelChange finds no row and does nothing.
bool IsPanelChange(int id, int code) {
  for (const ChangeRow& row : kChangeRows)
    if (row.id == id && row.code == code) return true;
  return false;
}

// Finds the row for the control, code and selected format, stores the choice, then rebuilds if the
// row asks for it. The store must come first, since the builders fill the controls from the
// settings.
void HandlePanelChange(OptionPanel& panel, int id, int code) {
  const int format = panel.CurrentFormat();
  // CurrentFormat passes an index outside the list through unchanged, such as -1 for no selection;
  // shifting by that below would be undefined.
  if (format < 0 || format >= static_cast<int>(outputFormats.size())) return;
  for (const ChangeRow& row : kChangeRows) {
    if (row.id != id || row.code != code || (row.formats & (1u << format)) == 0) continue;
    const bool stored = Store(row, panel.settings(), panel.dialog());
    // For WMSP9 the channel row stores nothing, so RebuildIfStored leaves the panel as it is.
    if (row.then == Then::Rebuild || (row.then == Then::RebuildIfStored && stored)) panel.Rebuild();
    // Ends at the first match, so at most one setting is written for a notification.
    return;
  }
}

}  // namespace tavrix
