#include "engine/ResultCodes.h"

#include <array>
#include <string>

namespace tavrix {
namespace {

struct ResultEntry {
  int code;
  const char* text;
};

constexpr std::array<ResultEntry, 48> kResultTexts{{
    {kOk, "Ok"},
    {kUnsupportedType, "Данный тип файла не поддерживается."},
    {kReplayGainNotStarted, "Ошибка: Не запустился ReplayGain"},
    {kAacenc32NotStarted, "Ошибка: Не запустился aacenc32"},
    {kLameNotStarted, "Ошибка: Не запустился lame"},
    {kMppencNotStarted, "Ошибка: Не запустился mppenc"},
    {kVencNotStarted, "Ошибка: Не запустился venc"},
    {kMacNotStarted, "Ошибка: Не запустился mac"},
    {kWavpackNotStarted, "Ошибка: Не запустился wavpack"},
    {kFlacNotStarted, "Ошибка: Не запустился flac"},
    {kItunesNotStarted, "Ошибка: Не запустился iTunes"},
    {kNaacencNotStarted, "Ошибка: Не запустился naacenc"},
    {kFaacNotStarted, "Ошибка: Не запустился faac"},
    {kDecodeError, "Ошибка декодирования"},
    {kCopyError, "Ошибка копирования"},
    {kItunesSetupError, "Ошибка настройки iTunes"},
    {kFaadNotStarted, "Ошибка: Не запустился faad"},
    {kCannotOpenFile, "Ошибка: Не удалось открыть файл"},
    {kMppdecNotStarted, "Ошибка: Не запустился mppdec"},
    {kOggdecNotStarted, "Ошибка: Не запустился oggdec"},
    {kBesweetNotStarted, "Ошибка: Не запустился besweet"},
    {kDtsdecNotStarted, "Ошибка: Не запустился dtsdec"},
    {kWmadecNotStarted, "Ошибка: Не запустился wmadec"},
    {kMacDecoderNotStarted, "Ошибка: Не запустился mac"},
    {kWvunpackNotStarted, "Ошибка: Не запустился wvunpack"},
    {kNeroaacencNotStarted, "Ошибка: Не запустился neroaacenc"},
    {kNoResultFile, "Ошибка: Код ошибки не доступен"},
    {kNeroaacdecNotStarted, "Ошибка: Не запустился neroaacdec"},
    {kTwolameNotStarted, "Ошибка: Не запустился twolame"},
    {kOfrNotStarted, "Ошибка: Не запустился ofr"},
    {kTtaencNotStarted, "Ошибка: Не запустился ttaenc"},
    {kWm8eutilNotStarted, "Ошибка: Не запустился wm8eutil"},
    {kWmcmdNotStarted, "Ошибка: Не запустился wmcmd.vbs"},
    {kItunesTooOld, "Ошибка: Требуется iTunes не младше 6-й версии"},
    {kStartItunesFirst, "Запустите iTunes для создания конфигурационного файла"},
    {kEncAacplusNotStarted, "Ошибка: Не запустился enc_aacplus.exe"},
    {kResultNameTaken, "Ошибка: Файл с таким именем уже получен из другого исходника"},
    {kResultIsQueuedSource, "Ошибка: Файл с таким именем ждёт обработки как исходник"},
    {kResultReadOnly, "Ошибка: Файл с таким именем защищён от записи"},
    {kResultEmpty, "Ошибка: Получен пустой файл"},
    {kResultNotVerified, "Ошибка: Результат не прошёл проверку, исходник сохранён"},
    {kOpusencNotStarted, "Ошибка: Не запустился opusenc"},
    {kOpusdecNotStarted, "Ошибка: Не запустился opusdec"},
    {kOutputFolderNotMade, "Ошибка: Не удалось создать каталог вывода"},
    {kSkippedResultExists, "Пропущен: результат уже есть"},
    {kSourceNotWav, "Ошибка: Файл не является WAV"},
    {kInterrupted, "Процесс прерван"},
    {kGeneralError, "Ошибка."},
}};

}  // namespace

std::string ResultText(int code, const std::string& itunesErrorText) {
  if (code == kItunesFailure) return "Ошибка: " + itunesErrorText;
  for (const ResultEntry& entry : kResultTexts)
    if (entry.code == code) return entry.text;
  return "Ошибка: " + std::to_string(code);
}

}  // namespace tavrix
