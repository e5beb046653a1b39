#pragma once
// The tag arguments both WMA encoders write into the result.
#include <string>

#include "tags/TagSet.h"

namespace tavrix {

// One group per present, non-empty value: its option, the value (double quotes dropped, then
// quoted) and a blank. Title, author and description always; album, year, track number and
// genre only when `withExtraGroups`.
std::string WmaTagArguments(const TagSet& tags, bool withExtraGroups);

}  // namespace tavrix
