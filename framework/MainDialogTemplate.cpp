#include "framework/MainDialogTemplate.h"

namespace tavrix {
namespace {

constexpr unsigned kSpinStyles =
    kStyleAutoBuddy | kStyleSetBuddyInt | kStyleAlignRight | kStyleArrowKeys | kStyleNoThousands;
constexpr unsigned kCheckStyles = kStyleAutoCheck | kStyleTabStop;
constexpr unsigned kListStyles = kStyleTabStop;

constexpr const char* kFormatItems[] = {"AAC", "MP4", "APE", "FLAC", "MP2", "MP3", "MPC",
                                        "OFR", "OGG", "TTA", "WAV",  "WMA", "WV",  "OPUS"};
constexpr const char* kModeItems[] = {"VBR", "CBR", "ABR"};
constexpr const char* kChannelItems[] = {"Auto", "Mono", "Stereo"};
constexpr const char* kPassItems[] = {"1-pass", "2-pass"};
constexpr const char* kReplayGainItems[] = {
    "Не использовать Replay Gain",       "Replay Gain Radio",
    "Replay Gain Radio [Dither без NS]", "Replay Gain Radio (Dither LNS)",
    "Replay Gain Radio (Dither MNS)",    "Replay Gain Radio (Dither HNS)"};
constexpr const char* kPriorityItems[] = {"Низкая", "Средняя", "Высокая"};

using K = ControlKind;

constexpr ControlTemplate kControls[] = {
    {kIdLogList,
     K::ListBox,
     {0, 0, 231, 86},
     "",
     {},
     false,
     kStyleNotify | kStyleNoIntegralHeight | kStyleVScroll | kStyleClientEdge | kStyleStaticEdge |
         kStyleTabStop},
    {kIdStatic, K::GroupBox, {0, 88, 231, 125}, "Параметры", {}, false, kStyleNone},
    {kIdFormatCombo, K::DropDownList, {3, 98, 34, 209}, "", kFormatItems, false, kListStyles},
    {kIdModeCombo, K::DropDownList, {38, 98, 31, 48}, "", kModeItems, false, kListStyles},
    {kIdChannelsCombo, K::DropDownList, {70, 98, 38, 48}, "", kChannelItems, false, kListStyles},
    {kIdPrimaryCombo, K::DropDownList, {109, 98, 66, 209}, "", {}, true, kListStyles},
    {kIdValueEdit, K::Edit, {109, 98, 66, 13}, "", {}, true, kStyleAutoHScroll | kStyleTabStop},
    {kIdValueSpin, K::UpDown, {195, 70, 11, 12}, "", {}, true, kSpinStyles},
    {kIdSecondaryCombo, K::DropDownList, {178, 98, 49, 209}, "", {}, true, kListStyles},
    // Editable, so that a folder not made yet can be typed (the browser offers existing ones only).
    {kIdOutputFolderEdit, K::Edit, {3, 113, 172, 12}, "", {}, false, kStyleAutoHScroll | kStyleTabStop},
    {kIdBrowseButton, K::Button, {178, 113, 49, 13}, "Обзор", {}, false, kStyleTabStop},
    {kIdUseSourceFolderCheck,
     K::CheckBox,
     {3, 128, 121, 10},
     "Выводить в каталог исходника",
     {},
     false,
     kCheckStyles},
    {kIdDeleteSourceCheck, K::CheckBox, {3, 141, 78, 10}, "Удалять исходник", {}, false, kCheckStyles},
    {kIdRecurseCheck, K::CheckBox, {3, 154, 48, 10}, "Рекурсия", {}, false, kCheckStyles},
    {kIdOptionCheck, K::CheckBox, {3, 167, 121, 10}, "", {}, false, kCheckStyles},
    {kIdExtraCombo, K::DropDownList, {3, 167, 78, 209}, "", {}, true, kListStyles},
    {kIdPassCombo, K::DropDownList, {3, 182, 48, 155}, "", kPassItems, false, kListStyles},
    {kIdEncoderCombo, K::DropDownList, {52, 182, 105, 155}, "", {}, false, kListStyles},
    {kIdReplayGainCombo, K::DropDownList, {3, 198, 126, 75}, "", kReplayGainItems, false, kListStyles},
    {kIdGainEdit, K::Edit, {130, 198, 27, 13}, "", {}, false, kStyleReadOnly | kStyleTabStop},
    {kIdGainSpin, K::UpDown, {186, 162, 11, 14}, "", {}, false, kSpinStyles},
    {kIdStatic, K::Static, {159, 202, 8, 8}, "db", {}, false, kStyleNone},
    {kIdPriorityCombo, K::DropDownList, {170, 198, 57, 67}, "", kPriorityItems, false, kListStyles},
};

constexpr DialogTemplate kMainDialog{
    kMainDialogTemplateId,
    "Перетащите каталог или файл в окно",
    "MS Sans Serif",
    8,
    {1, 1, 231, 226},
    kDialogPopup | kDialogVisible | kDialogCaption | kDialogSystemMenu | kDialogMinimizeBox |
        kDialogModalFrame | kDialogAcceptFiles | kDialogAppWindow,
    kControls,
};

}  // namespace

const DialogTemplate& MainDialogTemplate() {
  return kMainDialog;
}

}  // namespace tavrix
