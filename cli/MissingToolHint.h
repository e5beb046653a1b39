#pragma once
// tavrix-cli's hint for a job that failed because its tool could not be started: which tool, and
// the Debian package that serves it (or why what stands there would not start), once per tool
// and run, on standard error. The log line
// keeps its fixed text.
#include <cstdio>
#include <set>
#include <string>

#include "engine/JobDetails.h"

namespace tavrix {

// The hint for a result code, or empty when the code is not a tool's "not started" code.
std::string MissingToolText(int resultCode);

class MissingToolHint {
 public:
  explicit MissingToolHint(std::FILE* out = stderr) : out_(out) {}
  // Prints the hint of `resultCode` unless it was printed already in this run. A tool that is
  // there but could not be started is named with the reason `details` give instead.
  void Note(int resultCode, const JobDetails* details = nullptr);

 private:
  std::FILE* out_;
  std::set<std::string> printed_;
};

}  // namespace tavrix
