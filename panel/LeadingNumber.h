#pragma once
// The number at the start of a text, read as the C library's atoi reads it.
#include <string_view>

namespace tavrix {

// Leading blanks, an optional sign and decimal digits; 0 when the text does not start with a
// number. A value beyond 32 bits stops at the nearest limit.
int LeadingNumber(std::string_view text);

}  // namespace tavrix
