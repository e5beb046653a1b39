#pragma once
// The listing the taggers write for the program's reader: one "Key: value" line per field, CR LF,
// all seven keys always (an absent field is listed empty, so a reader that needs all seven finds
// them), the comment's inner line ends as CR CR LF.
#include <string>
#include <string_view>

#include "adapters/tag/TagFields.h"

namespace tavrix::adapters {

// How the listing's bytes are coded: tag's listing is OEM text; tg's is ANSI text whose comment
// is UTF-8 (the program reads them so).
enum class ListingCode { Oem, AnsiWithUtf8Comment };

// The value as the listing carries it, as UTF-16: zero characters left out; in a one-line field
// every CR and LF becomes a blank; in the comment every line end (CR LF, CR or LF) becomes CR LF;
// a later line's key inside an earlier line's value gets a blank before its colon (the reader
// takes a key's first occurrence); blanks, tabs, CR and LF trimmed from both ends (the reader
// trims them); for the UTF-8 comment, characters beyond 16 bits become "?" (the reader forms
// 16-bit characters only). Applying it twice changes nothing more.
std::u16string ListedValue(TagField field, std::u16string_view value, ListingCode code);

// The whole listing of `values` (UTF-8), in the bytes of `code`.
std::string ListingText(const TagValues& values, ListingCode code);

}  // namespace tavrix::adapters
