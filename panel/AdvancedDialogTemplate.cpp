#include "panel/AdvancedDialogTemplate.h"

#include "framework/Notification.h"

namespace tavrix {
namespace {

constexpr const char* kMp4ExtItems[] = {"MP4", "M4A"};
constexpr const char* kMp4DecoderItems[] = {"FAAD", "NEROAACDEC"};
constexpr const char* kIfExistsItems[] = {"Заменять", "Пропускать"};

constexpr unsigned kCheckStyles = kStyleAutoCheck | kStyleTabStop;
constexpr unsigned kEditStyles = kStyleAutoHScroll | kStyleTabStop;

using K = ControlKind;

// The labels keep their blanks: three after "Azid:", two after "Faac:".
constexpr ControlTemplate kControls[] = {
    {kIdHiddenCheck, K::CheckBox, {7, 7, 100, 10}, "Скрывать окна", {}, false, kCheckStyles},
    {kIdStatic, K::Static, {7, 24, 80, 8}, "Azid:   Gain", {}, false, kStyleNone},
    {kIdAzidGainEdit, K::Edit, {95, 22, 58, 12}, "", {}, false, kEditStyles},
    {kIdStatic, K::Static, {7, 40, 80, 8}, "Faac:  Качество", {}, false, kStyleNone},
    {kIdFaacQualityEdit, K::Edit, {95, 38, 58, 12}, "", {}, false, kEditStyles},
    {kIdStatic, K::Static, {7, 56, 85, 8}, "Расширение MP4-AAC", {}, false, kStyleNone},
    {kIdMp4ExtCombo, K::DropDownList, {95, 54, 58, 40}, "", kMp4ExtItems, false, kStyleTabStop},
    {kIdStatic, K::Static, {7, 72, 85, 8}, "Декодер MP4", {}, false, kStyleNone},
    {kIdMp4DecoderCombo, K::DropDownList, {95, 70, 58, 40}, "", kMp4DecoderItems, false, kStyleTabStop},
    {kIdShowHintCheck, K::CheckBox, {7, 88, 80, 10}, "Подсказки", {}, false, kCheckStyles},
    {kIdStatic, K::Static, {95, 88, 33, 8}, "Потоков", {}, false, kStyleNone},
    {kIdWorkersEdit, K::Edit, {129, 86, 24, 12}, "", {}, false, kEditStyles},
    {kIdMinTrayCheck, K::CheckBox, {7, 101, 80, 10}, "Свернуть в трей", {}, false, kCheckStyles},
    {kIdKeepTreeCheck,
     K::CheckBox,
     {7, 114, 146, 10},
     "Сохранять структуру каталогов",
     {},
     false,
     kCheckStyles},
    {kIdStatic, K::Static, {7, 129, 85, 8}, "Если результат уже есть", {}, false, kStyleNone},
    {kIdIfExistsCombo, K::DropDownList, {95, 127, 58, 40}, "", kIfExistsItems, false, kStyleTabStop},
    {kIdOk, K::Button, {103, 144, 50, 14}, "OK", {}, false, kStyleDefaultButton | kStyleTabStop},
};

constexpr DialogTemplate kAdvancedDialog{
    kAdvancedDialogTemplateId,
    "Доп. настройка",
    "MS Sans Serif",
    8,
    {0, 0, 160, 165},
    kDialogPopup | kDialogVisible | kDialogCaption | kDialogSystemMenu | kDialogModalFrame,
    kControls,
};

}  // namespace

const DialogTemplate& AdvancedDialogTemplate() {
  return kAdvancedDialog;
}

}  // namespace tavrix
