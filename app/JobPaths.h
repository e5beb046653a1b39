#pragma once
// The path rules of a new job: its log name, extension, stem, output folder and targetBase.
#include <string>

namespace tavrix {

struct JobPaths {
  std::string logName;    // file name part of the source, with its extension
  std::string sourceExt;  // after the extension dot; empty without one
  std::string stem;       // the name before the extension dot (the whole name without one)
  std::string outputFolder;
  std::string targetBase;  // output folder joined with the stem
};

// `useSourceFolder` set: the results go to the source's own folder; otherwise to `outputFolder`
// (the output folder box at the last exchange).
JobPaths MakeJobPaths(const std::string& sourcePath, bool useSourceFolder, const std::string& outputFolder);

}  // namespace tavrix
