/*
 * Parses a decimal integer in one forward pass, stopping at the first character that is not a
 * digit.
 */
#include "panel/LeadingNumber.h"

#include <algorithm>
#include <cstdint>

namespace tavrix {

int LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  // Capping at 2147483648 on each step keeps any run of digits from overflowing, yet leaves room
  // for -2147483648; a positive value is cut to 2147483647 at the end.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT32_MAX) + 1);
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

}  // namespace tavrix
