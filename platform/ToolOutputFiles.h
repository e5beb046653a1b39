#pragma once
// Files a tool is asked to write by name, and the check made before a result replaces a file.
#include <string>

namespace tavrix {

// Makes `path` a fresh empty file of the program's own before a tool writes it by name: what
// stands there (a file, or a link, which is not followed) is removed, then the file is created
// exclusively without following links. False when that cannot be done; a read-only file or a
// folder at the name is left as it is.
bool CreateToolOutputFile(const std::string& path);
// CreateToolOutputFile, with the new file kept open for reading and writing: its descriptor, or -1.
int OpenNewToolOutputFile(const std::string& path);

// A file the user cannot write stands at `path` (a link is judged by its target). Such a file is
// never replaced, even where the system would let us remove it.
bool IsReadOnlyFile(const std::string& path);

}  // namespace tavrix
