#include "adapters/tag/TaggerArguments.h"

#include <string_view>

#include "platform/CodePage.h"

namespace tavrix::adapters {
namespace {

// Options that only shape tag.exe's listing or its file check; the listing here never holds file
// names or stream information, and the format is always taken from the extension.
constexpr std::string_view kFlags[] = {"--hideinfo", "--hidenames", "--nocheck"};

struct FileOption {
  std::string_view option;
  std::optional<std::string> TaggerArguments::*target;
};

constexpr FileOption kFileOptions[] = {
    {"--fromfile", &TaggerArguments::fromFile},
    {"--tofilen", &TaggerArguments::listFile},
    {"--force", &TaggerArguments::force},
};

std::string AnsiToUtf8Text(const std::string& ansi) {
  return FromWide(ToWide(ansi, AnsiCodePage()), kCodePageUtf8);
}

}  // namespace

std::optional<TaggerArguments> ParseTaggerArguments(const std::vector<std::string>& args) {
  TaggerArguments parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (!word.starts_with("--")) {
      parsed.files.push_back(word);
      continue;
    }
    bool known = false;
    for (std::string_view flag : kFlags) known = known || word == flag;
    if (known) {
      parsed.flagsGiven = true;
      continue;
    }
    const bool hasValue = i + 1 < args.size();
    for (const FileOption& o : kFileOptions) {
      if (word != o.option) continue;
      if (!hasValue) return std::nullopt;
      parsed.*o.target = args[++i];
      known = true;
      break;
    }
    for (const TagFieldRow& row : kTagFieldRows) {
      if (known || word != row.option) continue;
      if (!hasValue) return std::nullopt;
      parsed.values[row.field] = AnsiToUtf8Text(args[++i]);
      known = true;
    }
    if (!known) return std::nullopt;
  }
  return parsed;
}

}  // namespace tavrix::adapters
