#include "tags/ReadTagText.h"

#include <algorithm>

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tags/TagTextConversion.h"

namespace tavrix {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kValueBlanks = " \t\r\n";

struct ListingKey {
  TagSlot slot;
  std::string_view key;
};

// The single-line keys, searched in this order; the comment is gathered on its own.
constexpr ListingKey kLineKeys[] = {
    {kTagTitle, "Title:"}, {kTagArtist, "Artist:"}, {kTagAlbum, "Album:"},
    {kTagYear, "Year:"},   {kTagTrack, "Track:"},   {kTagGenre, "Genre:"},
};
constexpr std::string_view kCommentKey = "Comment:";

std::string LineValue(std::string_view text, std::size_t start) {
  const std::size_t end = text.find(kLineEnd, start);
  return std::string(
      text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

// Inner line ends of a comment are listed as CR CR LF; each becomes one CR LF of the value.
std::string CommentValue(std::string_view text, std::size_t start) {
  std::string value;
  std::size_t pos = start;
  while (true) {
    const std::size_t end = text.find(kLineEnd, pos);
    if (end == std::string_view::npos) {
      value += text.substr(pos);
      break;
    }
    if (end > pos && text[end - 1] == '\r') {
      value += text.substr(pos, end - 1 - pos);
      value += kLineEnd;
      pos = end + kLineEnd.size();
      continue;
    }
    value += text.substr(pos, end - pos);
    break;
  }
  return value;
}

}  // namespace

void ParseTagText(std::string_view listing, TagSet& tagSet, bool oemText) {
  tagSet.Clear();
  // The listing is read as a zero-terminated text.
  const std::string_view text = listing.substr(0, listing.find('\0'));
  if (text.empty()) return;

  for (const ListingKey& k : kLineKeys) {
    const std::size_t at = text.find(k.key);
    if (at == std::string_view::npos) continue;
    std::string value = TrimChars(LineValue(text, at + k.key.size()), kValueBlanks);
    if (oemText) value = OemToAnsi(value);
    if (k.slot == kTagTrack) value.resize(std::min(value.size(), value.find(' ')));
    tagSet[k.slot] = std::move(value);
  }

  const std::size_t at = text.find(kCommentKey);
  if (at == std::string_view::npos) return;
  std::string comment = TrimChars(CommentValue(text, at + kCommentKey.size()), kValueBlanks);
  if (oemText) {
    comment = OemToAnsi(comment);
  } else if (auto converted = tags::Utf8ToAnsi(std::string_view(comment.c_str(), comment.size() + 1))) {
    comment = tags::UpToZero(*converted);
  }
  tagSet[kTagComment] = std::move(comment);
}

void ReadTagText(const std::string& fileName, TagSet& tagSet, bool oemText) {
  tagSet.Clear();
  const auto listing = ReadWholeFile(fileName);
  if (!listing) return;
  ParseTagText(std::string_view(reinterpret_cast<const char*>(listing->data()), listing->size()), tagSet,
               oemText);
}

}  // namespace tavrix
