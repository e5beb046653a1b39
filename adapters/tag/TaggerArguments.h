#pragma once
// The argument lists tag and tg take: flags, options with a value, and the file they work on.
#include <optional>
#include <string>
#include <vector>

#include "adapters/tag/TagFields.h"

namespace tavrix::adapters {

struct TaggerArguments {
  std::vector<std::string> files;       // the words that are no option or option value
  std::optional<std::string> fromFile;  // --fromfile: the file whose tag is copied
  std::optional<std::string> listFile;  // --tofilen: where the listing goes
  std::optional<std::string> force;     // --force: the tag type forced
  TagValues values;                     // --title, --artist… (UTF-8, from the ANSI code page)
  bool flagsGiven = false;              // --hideinfo, --hidenames or --nocheck seen
};

// Nothing when a word starting with "--" is no known option, or an option lacks its value. The
// word after an option is its value whatever it looks like (a value may start with a dash).
std::optional<TaggerArguments> ParseTaggerArguments(const std::vector<std::string>& args);

}  // namespace tavrix::adapters
