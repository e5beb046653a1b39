#pragma once
// Names near the file system's limit: a name made by adding to another (a temporary name after
// its file) can pass the limit though the other did not. Such a name is shortened, and marked
// with a hash of the whole, so two long names sharing their start keep apart.
#include <cstddef>
#include <string>
#include <string_view>

namespace tavrix {

// The longest file name `folder` takes, in bytes (255 when the system does not say).
std::size_t NameLimit(const std::string& folder);

// `name` when it has at most `room` bytes; otherwise its start, not cutting a UTF-8 character,
// followed by "~" and eight hex digits of its hash, `room` bytes in all. A room too small for
// the mark gives `name` unchanged.
std::string FitName(std::string_view name, std::size_t room);

}  // namespace tavrix
