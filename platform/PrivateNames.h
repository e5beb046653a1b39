#pragma once
// Names of the program's own temporary files and staged results: one prefix, the run's process id
// and a unique part. A folder scan passes them by, and a later run can tell a dead run's leftovers
// from a live run's files.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

inline constexpr std::string_view kPrivatePrefix = ".tavrix-";

// folder + ".tavrix-<pid>-<unique>": a stem no other call of this run returns. No file is made.
std::string PrivateStem(const std::string& folder);
// ".tavrix-<pid>-": the prefix of this run's own names (for a folder made with mkdtemp).
std::string RunPrefix();

// Creates, for one fresh stem, an empty file stem + suffix for every suffix, each exclusively and
// without following links; what stands at a name is never touched (another stem is tried). Returns
// the stem, or nothing (errno kept) when the files cannot be made.
std::optional<std::string> CreatePrivateFiles(const std::string& folder,
                                              const std::vector<std::string>& suffixes);
// One such file: its path.
std::optional<std::string> CreatePrivateFile(const std::string& folder, std::string_view suffix);

// One such file kept open for reading and writing: its descriptor (and its path in `path`), or -1.
int OpenPrivateFile(const std::string& folder, std::string_view suffix, std::string& path);

// Whether a file name carries the prefix, and the process id of the run that made it.
bool IsPrivateName(std::string_view fileName);
std::optional<pid_t> PrivateNameRun(std::string_view fileName);

// Removes from `folder` the files and folders with the prefix whose run has ended (not this run's,
// not a live process's). Each folder is looked at once per run.
void RemoveDeadRunLeftovers(const std::string& folder);

}  // namespace tavrix
