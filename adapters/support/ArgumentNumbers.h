#pragma once
// Numbers in an adapter's argument list, read whole or not at all.
#include <optional>
#include <string>
#include <string_view>

namespace tavrix::adapters {

// A decimal integer filling the whole text (an optional leading '-').
std::optional<int> WholeNumber(std::string_view text);
// A decimal fraction such as "0.500" filling the whole text; a '.' always, whatever the locale.
std::optional<double> DecimalNumber(std::string_view text);
// A finite number as strtod reads it (a sign, a fraction, an exponent) filling the whole text.
std::optional<double> FiniteNumber(const std::string& text);

}  // namespace tavrix::adapters
