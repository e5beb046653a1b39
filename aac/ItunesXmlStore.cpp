#include "aac/ItunesXmlStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "aac/ItunesRateFragment.h"
#include "engine/OutputFormat.h"
#include "engine/ResultCodes.h"
#include "platform/Files.h"

namespace tavrix {
namespace {

constexpr std::string_view kSixtyA = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
constexpr std::string_view kDataOpen = "<data>";
constexpr std::string_view kDataClose = "</data>";
constexpr std::string_view kKeyClose = "</key>";

// The edits reach these lengths of the first lines.
constexpr std::size_t kCustomLineMinimum = 34;
constexpr std::size_t kEncoderLineMinimum = 16;
constexpr std::size_t kEncoderNamePosition = 6;
constexpr std::string_view kEncoderNameText = "ZDdXN0b20A";

struct CharEdit {
  std::size_t position;
  std::string_view text;  // empty: this position is left as it was
};

struct SampleRateText {
  int hz;
  std::string_view text;
};
constexpr SampleRateText kSampleRateTexts[] = {{0, "AAA"}, {44100, "ESs"}, {48000, "IC7"}};
constexpr std::string_view kChannelTexts[] = {"A", "Q", "g"};

// One record's data element: its first base64 line [lineStart, lineEnd) and where the text after
// the element's closing line begins.
struct DataEntry {
  std::size_t lineStart;
  std::size_t lineEnd;
  std::size_t after;
};

std::optional<DataEntry> FindDataEntry(std::string_view text, std::size_t from) {
  const std::size_t open = text.find(kDataOpen, from);
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = text.find(kDataClose, open);
  if (close == std::string_view::npos) return std::nullopt;
  const std::size_t start = text.find('A', open + kDataOpen.size());
  if (start == std::string_view::npos || start >= close) return std::nullopt;
  const std::size_t end = text.find('\n', start);
  if (end == std::string_view::npos || end > close) return std::nullopt;
  const std::size_t closeLineEnd = text.find('\n', close + kDataClose.size());
  if (closeLineEnd == std::string_view::npos) return std::nullopt;
  return DataEntry{start, end, closeLineEnd + 1};
}

// Applies the edits and tells whether any character changed.
bool ApplyEdits(std::string& line, const std::vector<CharEdit>& edits) {
  bool changed = false;
  for (const CharEdit& edit : edits) {
    for (std::size_t i = 0; i < edit.text.size(); ++i) {
      char& c = line[edit.position + i];
      if (c != edit.text[i]) changed = true;
      c = edit.text[i];
    }
  }
  return changed;
}

std::vector<CharEdit> CustomLineEdits(const JobRecord& job, const char* fragment) {
  std::vector<CharEdit> edits;
  edits.push_back({33, job.bitrateMode != kModeVbr ? "A" : "Q"});
  edits.push_back({5, fragment});
  if (job.channelMode >= 0 && job.channelMode < 3) edits.push_back({17, kChannelTexts[job.channelMode]});
  for (const SampleRateText& rate : kSampleRateTexts)
    if (rate.hz == job.itunesSampleRate) edits.push_back({21, rate.text});
  edits.push_back({27, job.optionChecked != 0 ? "Q" : "A"});
  return edits;
}

std::string KeyElement(std::string_view key) {
  return "<key>" + std::string(key) + "</key>";
}

std::string NewEntriesText(const std::string& encoderLine, const std::string& customLine) {
  std::string out;
  out += "\n\t\t" + KeyElement(kItunesEncoderKey) + "\n\t\t" + std::string(kDataOpen) + "\n\t\t" +
         encoderLine + "\n";
  for (int i = 0; i < 6; ++i) out += "\t\t" + std::string(kSixtyA) + "\n";
  out += "\t\t" + std::string(kSixtyA.substr(0, 34)) + "==\n";
  out += "\t\t" + std::string(kDataClose) + "\n\t\t" + KeyElement(kItunesCustomKey) + "\n\t\t" +
         std::string(kDataOpen) + "\n\t\t" + customLine + "\n\t\t" + std::string(kSixtyA) + "\n";
  out += "\t\t" + std::string(kSixtyA.substr(0, 14)) + "==\n";
  out += "\t\t" + std::string(kDataClose) + "\n";
  return out;
}

bool OnlyBlanks(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Where the edited entries sit in the text, and their first lines as found.
struct EntriesFound {
  std::size_t headEnd;    // the text before this is kept
  std::size_t restStart;  // the text from here on is kept
  std::string encoderLine;
  std::string customLine;
  bool complete;  // both entries were there
};

std::optional<EntriesFound> FindEntries(std::string_view text) {
  const std::size_t prefs = text.find(kItunesPreferencesSection);
  if (prefs == std::string_view::npos) return std::nullopt;
  const std::size_t dict = text.find("<dict>", prefs);
  if (dict == std::string_view::npos) return std::nullopt;
  const std::size_t afterDict = dict + 6;

  const std::string encoderKey = std::string(kItunesEncoderKey) + std::string(kKeyClose);
  const std::size_t key = text.find(encoderKey, afterDict);
  if (key == std::string_view::npos) {
    // No entry: both go right after the "<dict>"; only a line end after it is replaced.
    std::size_t rest = afterDict;
    if (rest < text.size() && (text[rest] == '\n' || text[rest] == '\r')) ++rest;
    return EntriesFound{afterDict, rest, std::string(kSixtyA), std::string(kSixtyA), false};
  }

  const std::size_t keyLineEnd = text.rfind('\n', key);
  const std::size_t head =
      keyLineEnd == std::string_view::npos || keyLineEnd < afterDict ? afterDict : keyLineEnd;
  const std::optional<DataEntry> encoder = FindDataEntry(text, key + encoderKey.size());
  if (!encoder) return std::nullopt;
  EntriesFound found{head, encoder->after,
                     std::string(text.substr(encoder->lineStart, encoder->lineEnd - encoder->lineStart)),
                     std::string(kSixtyA), false};

  // The custom entry is taken only where it follows the encoder's directly; without it one is
  // written from zeros.
  const std::string customKey = KeyElement(kItunesCustomKey);
  const std::size_t custom = text.find(customKey, encoder->after);
  if (custom == std::string_view::npos) return found;
  if (!OnlyBlanks(text.substr(encoder->after, custom - encoder->after))) return std::nullopt;
  const std::optional<DataEntry> customData = FindDataEntry(text, custom + customKey.size());
  if (!customData) return std::nullopt;
  found.customLine =
      std::string(text.substr(customData->lineStart, customData->lineEnd - customData->lineStart));
  found.restStart = customData->after;
  found.complete = true;
  return found;
}

std::optional<std::string> ReadDescriptor(int fd) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) return text;
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

ItunesXmlEdit EditItunesXmlText(std::string_view text, const JobRecord& job) {
  ItunesXmlEdit edit;
  std::optional<EntriesFound> found = FindEntries(text);
  if (!found || found->customLine.size() < kCustomLineMinimum ||
      found->encoderLine.size() < kEncoderLineMinimum) {
    edit.result = kItunesSetupError;
    return edit;
  }
  char fragment[kItunesRateFragmentLength + 1];
  ItunesRateFragment(ItunesKbps(job), fragment);
  const bool customChanged = ApplyEdits(found->customLine, CustomLineEdits(job, fragment));
  const bool encoderChanged = ApplyEdits(found->encoderLine, {{kEncoderNamePosition, kEncoderNameText}});
  edit.changed = customChanged || encoderChanged || !found->complete;
  if (!edit.changed) return edit;
  edit.text.reserve(text.size() + 1024);
  edit.text.append(text.substr(0, found->headEnd));
  edit.text += NewEntriesText(found->encoderLine, found->customLine);
  edit.text.append(text.substr(found->restStart));
  return edit;
}

void CloseItunes(const WindowLookup& windows) {
  const std::optional<WindowId> window = windows.FindWindow(kItunesWindowName, kItunesWindowName);
  if (!window) return;
  const std::optional<int> process = windows.WindowProcessId(*window);
  windows.PostCloseCommand(*window);
  if (process) windows.WaitProcessEnded(*process);
}

int EditItunesXmlStore(const JobRecord& job, const std::string& path, const WindowLookup& windows) {
  // Existing file only; the edit is written beside it and renamed over it.
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return kStartItunesFirst;
  const std::optional<std::string> text = ReadDescriptor(fd);
  int result = kItunesSetupError;
  if (text) {
    const ItunesXmlEdit edit = EditItunesXmlText(*text, job);
    result = edit.result;
    if (result == kOk && edit.changed) {
      CloseItunes(windows);
      if (!WriteFileAtomic(path, edit.text.data(), edit.text.size())) result = kItunesSetupError;
    }
  }
  close(fd);
  return result;
}

}  // namespace tavrix
