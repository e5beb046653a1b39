#pragma once
// Command lines as one text, split by the Windows rules.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

// The one quoting helper: `value` between double quotes, escaped so that SplitCommandLine gives
// back exactly `value` as one argument. For values without '"' or trailing backslashes the
// result is exactly '"' + value + '"'.
std::string Quoted(std::string_view value);

// The one form of a command line: a printf-style template whose "%s" in double quotes takes
// Quoted(value) and whose bare %s takes the value as it is, in order (numbers are passed as text).
// Placeholders beyond the values stay as they are.
std::string FillTemplate(std::string_view tmpl, std::initializer_list<std::string_view> values);

// Splits a command line: white space separates; double quotes group; 2n backslashes before a
// quote give n backslashes and toggle quoting, 2n+1 give n and a literal quote; other
// backslashes are literal; "" inside quotes gives a literal quote.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

}  // namespace tavrix
