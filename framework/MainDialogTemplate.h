#pragma once
// Template 102: the main window and the ids of its controls.
#include "framework/DialogTemplate.h"

namespace tavrix {

inline constexpr int kMainDialogTemplateId = 102;

inline constexpr int kIdLogList = 1000;           // the result log
inline constexpr int kIdFormatCombo = 1003;       // output format
inline constexpr int kIdModeCombo = 1004;         // bitrate mode (modeCombo)
inline constexpr int kIdChannelsCombo = 1006;     // channels (channelsCombo)
inline constexpr int kIdOptionCheck = 1010;       // per-format option box (optionCheck)
inline constexpr int kIdOutputFolderEdit = 1011;  // output folder, read-only
inline constexpr int kIdBrowseButton = 1012;      // "Обзор"
inline constexpr int kIdUseSourceFolderCheck = 1016;
inline constexpr int kIdDeleteSourceCheck = 1017;
inline constexpr int kIdPriorityCombo = 1020;
inline constexpr int kIdReplayGainCombo = 1027;
inline constexpr int kIdGainEdit = 1029;  // gain in dB, read-only, set by its spin
inline constexpr int kIdGainSpin = 1030;
inline constexpr int kIdRecurseCheck = 1034;
inline constexpr int kIdValueEdit = 1039;       // numeric value box (valueEdit)
inline constexpr int kIdValueSpin = 1043;       // its up-down control (valueSpin)
inline constexpr int kIdExtraCombo = 1044;      // extra list (extraCombo)
inline constexpr int kIdPrimaryCombo = 1047;    // primaryCombo
inline constexpr int kIdSecondaryCombo = 1048;  // secondaryCombo
inline constexpr int kIdEncoderCombo = 1050;    // encoderCombo
inline constexpr int kIdPassCombo = 1051;       // passCombo

// The template of the main window, controls in creation order.
const DialogTemplate& MainDialogTemplate();

}  // namespace tavrix
