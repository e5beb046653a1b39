#pragma once
// The tools an adapter runs, found on PATH; and a real program of an adapter's name there, which
// stays authoritative: it gets the whole command line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Process.h"

namespace tavrix::adapters {

// A program found, or why there is none.
struct ToolLookup {
  std::optional<std::string> path;
  // Without a path: ENOENT for the bare name when nothing of the name is there; EACCES (EISDIR)
  // and the file when the first of the name cannot be executed (is a folder).
  StartFailure failure;
};

// The program of this name (or name + ".exe") in a PATH folder that is neither this adapter
// itself nor in the adapters folder, as platform's program search judges it: a Debian tool, or a
// real tool of an adapter's name.
ToolLookup LookUpTool(std::string_view name);
// Its path alone.
std::optional<std::string> FindRealTool(std::string_view name);

// Hands the argument list to `program` (args[0] is replaced by its path) in the current folder,
// with the adapter's own standard input, output and error, and returns its exit status (128 +
// signal when it was ended by one). When it cannot be started, `adapter` says why (NotStarted)
// and the status is 127.
int PassThrough(std::string_view adapter, const std::string& program, std::vector<std::string> args);

// The real tool that serves this command line in the adapter's place: a program of the name
// `args[0]` gives (with its case and without ".exe"), else of `canonicalName` (the spelling the
// command lines use, e.g. "neroAacEnc"), else of the lower-case adapter name.
std::optional<std::string> RealToolFor(const std::vector<std::string>& args, std::string_view canonicalName);

// Every adapter's first step: the whole command line handed to RealToolFor's tool, its exit
// status; nothing when there is none.
std::optional<int> ServeWithRealTool(const std::vector<std::string>& args, std::string_view canonicalName);

}  // namespace tavrix::adapters
