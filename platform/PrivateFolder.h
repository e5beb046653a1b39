#pragma once
// Folders private to one worker: made anew (mode 0700) with a unique name, and a thread's own
// current folder, so that files tools write by fixed names never meet another worker's.
#include <optional>
#include <string>

namespace tavrix {

// Makes a new folder `prefix` + six unique characters inside `parent` (empty: the temporary
// folder, TMPDIR or /tmp). Returns its absolute path, or nothing when it cannot be made.
std::optional<std::string> MakePrivateFolder(const std::string& parent, const std::string& prefix);
// Deletes the files a tool left in a private folder (not what is below a sub-folder), then the
// folder; what cannot go stays.
void RemovePrivateFolder(const std::string& folder);

// From now on the calling thread alone has `folder` as its current folder; the other threads
// of the process keep theirs, and programs this thread starts inherit it. False when the system
// refuses (the thread's current folder is then unchanged).
bool EnterThreadFolder(const std::string& folder);

}  // namespace tavrix
