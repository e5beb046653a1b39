#include "adapters/tag/TagListing.h"

#include <algorithm>

#include "platform/CodePage.h"

namespace tavrix::adapters {
namespace {

constexpr std::u16string_view kTrimmed = u" \t\r\n";

bool IsSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

std::u16string Widened(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// Line ends: in the comment each one becomes CR LF; elsewhere each CR and LF a blank.
std::u16string WithLineEnds(std::u16string_view value, bool multiLine) {
  std::u16string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char16_t c = value[i];
    if (c == u'\0') continue;
    if (c != u'\r' && c != u'\n') {
      out += c;
    } else if (!multiLine) {
      out += u' ';
    } else {
      if (c == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n') ++i;
      out += u"\r\n";
    }
  }
  return out;
}

// The reader takes the first occurrence of each key, so no later line's key may stand in an
// earlier line's value.
void BreakLaterKeys(std::u16string& value, TagField field) {
  for (const TagFieldRow& row : kTagFieldRows) {
    if (row.field <= field) continue;
    const std::u16string key = Widened(row.listingKey);
    for (std::size_t at = value.find(key); at != std::u16string::npos; at = value.find(key, at + 1)) {
      value.insert(at + key.size() - 1, u" ");
    }
  }
}

std::u16string Trimmed(std::u16string_view value) {
  const std::size_t first = value.find_first_not_of(kTrimmed);
  if (first == std::u16string_view::npos) return {};
  const std::size_t last = value.find_last_not_of(kTrimmed);
  return std::u16string(value.substr(first, last - first + 1));
}

}  // namespace

std::u16string ListedValue(TagField field, std::u16string_view value, ListingCode code) {
  std::u16string out = WithLineEnds(value, field == kFieldComment);
  BreakLaterKeys(out, field);
  if (field == kFieldComment && code == ListingCode::AnsiWithUtf8Comment) {
    std::u16string bmp;
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (!IsSurrogate(out[i])) {
        bmp += out[i];
        continue;
      }
      bmp += u'?';
      if (out[i] < 0xDC00 && i + 1 < out.size() && out[i + 1] >= 0xDC00 && out[i + 1] <= 0xDFFF) ++i;
    }
    out = std::move(bmp);
  }
  return Trimmed(out);
}

std::string ListingText(const TagValues& values, ListingCode code) {
  std::string text;
  for (const TagFieldRow& row : kTagFieldRows) {
    const std::string& utf8 = values[row.field] ? *values[row.field] : std::string();
    const std::u16string listed = ListedValue(row.field, ToWide(utf8, kCodePageUtf8), code);
    int codePage = code == ListingCode::Oem ? OemCodePage() : AnsiCodePage();
    if (row.field == kFieldComment && code == ListingCode::AnsiWithUtf8Comment) codePage = kCodePageUtf8;
    std::string bytes = FromWide(listed, codePage);
    if (row.field == kFieldComment) {
      // An inner line end is listed as CR CR LF.
      std::string listedComment;
      for (char c : bytes) {
        if (c == '\r') listedComment += '\r';
        listedComment += c;
      }
      bytes = std::move(listedComment);
    }
    text += row.listingKey;
    text += ' ';
    text += bytes;
    text += "\r\n";
  }
  return text;
}

}  // namespace tavrix::adapters
