#pragma once
// Times as the progress lines show them.
#include <chrono>
#include <string>

namespace tavrix {

// "m:ss", or "h:mm:ss" from an hour on.
std::string ClockText(std::chrono::seconds elapsed);

}  // namespace tavrix
