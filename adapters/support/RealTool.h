#pragma once
// A real program of an adapter's name on PATH stays authoritative: it gets the whole command line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::adapters {

// A program of this name (or name + ".exe") in a PATH folder that is neither this adapter itself
// nor in the adapters folder: a real tool, which stays authoritative over the adapter.
std::optional<std::string> FindRealTool(std::string_view name);

// Hands the argument list to `program` (args[0] is replaced by its path) in the current folder,
// with the adapter's own standard input, output and error, and returns its exit status (128 +
// signal when it was ended by one; 127 when it could not be started).
int PassThrough(const std::string& program, std::vector<std::string> args);

// A real tool of the name `argv0` gives (with its case and without ".exe"), else of
// `canonicalName` (the spelling the command lines use, e.g. "neroAacEnc"), else of the lower-case
// adapter name, run with the whole argument list: its exit status. Nothing when there is none.
std::optional<int> ServeWithRealTool(const std::vector<std::string>& args, std::string_view canonicalName);

}  // namespace tavrix::adapters
