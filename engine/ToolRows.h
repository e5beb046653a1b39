#pragma once
// What the program knows about each external tool it starts, one row per tool: the name the
// command line gives it, the code a failed start reports, what serves it on Debian and, for an
// encoder, the format or AAC encoder numbers it serves, its command line and its result.
#include <array>
#include <span>
#include <string_view>

namespace tavrix {

struct ToolRow {
  const char* name;     // the program as the command line names it (without ".exe")
  int notStartedCode;   // reported when it cannot be started
  const char* package;  // the Debian package that serves it (an adapter's substitute); null: none
  int formatId = -1;    // the output format it encodes to by itself; -1: none (or by AAC encoder number)
  // The command line in the one form FillTemplate fills ("%s" in double quotes: a quoted value);
  // null for a tool whose line is built elsewhere.
  const char* commandTemplate = nullptr;
  // The result's extension (for an AAC encoder, the AAC format's); null: the MP4 extension the
  // settings choose.
  const char* extension = nullptr;
  int firstAacEncoder = -1;  // the AAC encoder numbers it serves; -1: none
  int lastAacEncoder = -1;
  // For the AAC format it writes an MP4 file, and the ADTS stream is taken out of it.
  bool adtsFromMp4 = false;
  std::array<int, 2> successExits{0, 0};  // the exit codes that mean success
};

// Every tool, in result-code order.
std::span<const ToolRow> ToolRows();

// The tool whose failed start reports `code`; null when no tool does.
const ToolRow* ToolRowForCode(int code);

// The first tool of that name; null when there is none.
const ToolRow* ToolRowNamed(std::string_view name);

// The encoder of an output format that no second number chooses among several (not AAC, MP4 or
// WMA); null when there is none.
const ToolRow* ToolRowForFormat(int formatId);

// The AAC encoder that serves this encoder number; null when none does.
const ToolRow* ToolRowForAacEncoder(int number);

bool IsSuccessExit(const ToolRow& row, int exitCode);

// The AAC encoder numbers: the lowest is what a job gets while the encoder list shows no
// selection; the list shows the numbers above it, in order, up to the highest.
int FirstAacEncoder();
int LastAacEncoder();
int FirstListedAacEncoder();
int AacEncoderForListIndex(int listIndex);

// The number of one encoder of the AAC encoder family `tool`: its first plus `member`.
int AacEncoderNumber(std::string_view tool, int member = 0);

}  // namespace tavrix
