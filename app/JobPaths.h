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
// (the output folder box at the last exchange). With `droppedFolder` (a dropped folder the
// source was found in, whose tree is kept) and an output folder, the result goes below it, under
// the dropped folder's own name, at the source's place relative to the dropped folder.
JobPaths MakeJobPaths(const std::string& sourcePath, bool useSourceFolder, const std::string& outputFolder,
                      const std::string& droppedFolder = {});

// The last name of a dropped folder's path, "." and ".." resolved; empty for the root.
std::string DroppedFolderName(const std::string& folder);

}  // namespace tavrix
