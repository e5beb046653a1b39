#pragma once
// The names of a job's temporary files: targetBase followed by a suffix (".tmp.wav", ".tmp.ogg").
// A long source name can leave no room for the suffix within the file system's name limit; then
// the temporary name's stem is shortened (and marked with a hash of the whole stem, so two long
// names sharing their start keep apart). The result name never changes.
#include <cstddef>
#include <string>
#include <string_view>

namespace tavrix {

// targetBase + suffix, its file name part shortened when longer than the name limit of its
// folder. Suffixes of one length give one stem, so a tool that swaps one for another still
// lands on the name the program expects.
std::string TempPathFor(const std::string& targetBase, std::string_view suffix);

// The same with a given name limit in bytes.
std::string TempPathFor(const std::string& targetBase, std::string_view suffix, std::size_t nameLimit);

}  // namespace tavrix
