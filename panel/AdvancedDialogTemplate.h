#pragma once
// Template 131: the advanced options dialog and the ids of its controls.
#include "framework/DialogTemplate.h"

namespace tavrix {

inline constexpr int kAdvancedDialogTemplateId = 131;

inline constexpr int kIdHiddenCheck = 1023;      // "Скрывать окна" (Hidden)
inline constexpr int kIdMp4ExtCombo = 1024;      // "MP4", "M4A" (MP4Ext)
inline constexpr int kIdMp4DecoderCombo = 1025;  // "FAAD", "NEROAACDEC" (MP4DEC)
inline constexpr int kIdShowHintCheck = 1026;    // "Подсказки" (ShowHint)
inline constexpr int kIdMinTrayCheck = 1028;     // "Свернуть в трей" (MINTRAY)
inline constexpr int kIdAzidGainEdit = 1031;     // besweet gain (AzidGain)
inline constexpr int kIdFaacQualityEdit = 1032;  // faac quality with a bitrate (qFAAC)
inline constexpr int kIdWorkersEdit = 1033;      // "Потоков": files converted at once (Workers)
inline constexpr int kIdKeepTreeCheck = 1035;  // "Сохранять структуру каталогов" (KeepTree)
inline constexpr int kIdIfExistsCombo = 1036;  // "Заменять", "Пропускать" (IfExists)

const DialogTemplate& AdvancedDialogTemplate();

}  // namespace tavrix
