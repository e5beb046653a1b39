#pragma once
// Files with names of their own: created exclusively and never through a link, so that a tool
// told to write there writes into the file we made and nothing that stood there is touched.
#include <string>

namespace tavrix {

// Creates an empty file `prefix` + process id + counter (+ "." + `ext` when not empty) in
// `folder` (a path ending in a separator, or empty for the current folder). Returns its path, or
// empty with errno set when the folder refuses.
std::string CreateUniqueFile(const std::string& folder, const std::string& prefix, const std::string& ext);

}  // namespace tavrix
