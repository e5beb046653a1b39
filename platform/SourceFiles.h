#pragma once
// What may be a source: a regular file that can be opened for reading.
#include <string>

namespace tavrix {

// Opens without waiting (a pipe would block for ever), so anything but a readable regular file
// answers false at once.
bool CanOpenAsSource(const std::string& path);

}  // namespace tavrix
