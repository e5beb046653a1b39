#pragma once
// What the program knows about each external tool it starts, one row per tool: the name the
// command line gives it, the code a failed start reports and what serves it on Debian.
#include <span>

namespace tavrix {

struct ToolRow {
  const char* name;     // the program as the command line names it (without ".exe")
  int notStartedCode;   // reported when it cannot be started
  const char* package;  // the Debian package that serves it (an adapter's substitute); null: none
};

// Every tool, in result-code order.
std::span<const ToolRow> ToolRows();

// The tool whose failed start reports `code`; null when no tool does.
const ToolRow* ToolRowForCode(int code);

}  // namespace tavrix
