/*
 * Builds command lines and takes them apart again by one set of quoting rules. FillTemplate puts
 * values into a template and sends those for quoted placeholders through Quoted. SplitCommandLine
 * reads the text once, tracking whether it is inside a word and inside quotes, and undoes that
 * escaping.
 */
#include "platform/CommandLine.h"

namespace tavrix {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

// Backslashes are held back until the next character shows whether they precede a quote. The value
// a\"b becomes "a\\\"b", and an empty value becomes "", which still splits into one argument.
std::string Quoted(std::string_view value) {
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (char c : value) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      // Backslashes before a quote are doubled and the quote itself escaped.
      out.append(backslashes * 2 + 1, '\\');
    } else {
      out.append(backslashes, '\\');
    }
    backslashes = 0;
    out += c;
  }
  // Trailing backslashes precede the closing quote, so they are doubled too.
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

// Inserted values are not scanned again, so a %s inside a value stays text. Surplus values are
// ignored.
std::string FillTemplate(std::string_view tmpl, std::initializer_list<std::string_view> values) {
  constexpr std::string_view kQuotedPlaceholder = "\"%s\"";
  constexpr std::string_view kPlaceholder = "%s";
  std::string out;
  auto value = values.begin();
  std::size_t pos = 0;
  while (pos < tmpl.size()) {
    if (value != values.end() && tmpl.substr(pos, kQuotedPlaceholder.size()) == kQuotedPlaceholder) {
      out += Quoted(*value++);
      pos += kQuotedPlaceholder.size();
    } else if (value != values.end() && tmpl.substr(pos, kPlaceholder.size()) == kPlaceholder) {
      out += *value++;
      pos += kPlaceholder.size();
    } else {
      out += tmpl[pos++];
    }
  }
  return out;
}

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> args;
  std::string current;
  bool inWord = false;
  bool inQuotes = false;
  std::size_t i = 0;
  const std::size_t n = commandLine.size();
  while (i < n) {
    char c = commandLine[i];
    if (!inQuotes && IsBlank(c)) {
      if (inWord) {
        args.push_back(std::move(current));
        current.clear();
        inWord = false;
      }
      ++i;
      continue;
    }
    // Set before quotes are looked at, so "" alone yields an empty argument.
    inWord = true;
    if (c == '\\') {
      std::size_t run = 0;
      while (i < n && commandLine[i] == '\\') {
        ++run;
        ++i;
      }
      if (i < n && commandLine[i] == '"') {
        // Three backslashes and a quote give one backslash and a literal quote.
        current.append(run / 2, '\\');
        if (run % 2 == 1) {
          current += '"';
          ++i;
        }
        // With an even run the quote is handled as a quote on the next pass.
      } else {
        current.append(run, '\\');
      }
      continue;
    }
    if (c == '"') {
      if (inQuotes && i + 1 < n && commandLine[i + 1] == '"') {
        current += '"';
        i += 2;
        continue;
      }
      inQuotes = !inQuotes;
      ++i;
      continue;
    }
    current += c;
    ++i;
  }
  // The last word has no blank after it; an unclosed quote also ends here and keeps its text.
  if (inWord) args.push_back(std::move(current));
  return args;
}

}  // namespace tavrix
