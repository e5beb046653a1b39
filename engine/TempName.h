#pragma once
// A name made of a stem and a suffix that fits the file system's name limit (the intermediate MP4
// Nero writes beside a staged AAC result: stem + ".tmp" + the MP4 extension). A long stem that
// leaves no room for the suffix is shortened (and marked with a hash of the whole stem, so two long
// stems sharing their start keep apart). The job's own temporary files and staged results take
// private names instead (platform/PrivateNames.h).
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
