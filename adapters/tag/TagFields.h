#pragma once
// The seven tag fields the taggers carry, in the order their listing gives them, with the listing
// key, the TagLib property and the command-line option of each.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tavrix::adapters {

enum TagField { kFieldTitle, kFieldArtist, kFieldAlbum, kFieldYear, kFieldTrack, kFieldGenre, kFieldComment };
inline constexpr int kFieldCount = 7;

struct TagFieldRow {
  TagField field;
  std::string_view listingKey;  // as the program's listing reader searches it
  std::string_view property;    // TagLib's property name
  std::string_view option;      // the taggers' option that sets it
};

inline constexpr std::array<TagFieldRow, kFieldCount> kTagFieldRows{{
    {kFieldTitle, "Title:", "TITLE", "--title"},
    {kFieldArtist, "Artist:", "ARTIST", "--artist"},
    {kFieldAlbum, "Album:", "ALBUM", "--album"},
    {kFieldYear, "Year:", "DATE", "--year"},
    {kFieldTrack, "Track:", "TRACKNUMBER", "--track"},
    {kFieldGenre, "Genre:", "GENRE", "--genre"},
    {kFieldComment, "Comment:", "COMMENT", "--comment"},
}};

// UTF-8 values; an absent field is one the file does not have (or the command does not set). An
// empty value set on a file removes that field.
using TagValues = std::array<std::optional<std::string>, kFieldCount>;

}  // namespace tavrix::adapters
