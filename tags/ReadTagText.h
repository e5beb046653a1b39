#pragma once
// Parsing the tag listing "tagbuf.txt" written by tag.exe or tg.exe.
#include <string>
#include <string_view>

#include "tags/TagSet.h"

namespace tavrix {

// Fills `tagSet` from the listing bytes; every slot is cleared first, slots whose key is missing
// stay absent. `oemText` converts every value from the OEM to the ANSI code page.
void ParseTagText(std::string_view listing, TagSet& tagSet, bool oemText);
// ParseTagText over the file `fileName`; a missing file leaves every slot absent.
void ReadTagText(const std::string& fileName, TagSet& tagSet, bool oemText);

}  // namespace tavrix
