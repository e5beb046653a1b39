#include "app/JobPaths.h"

#include <cstdlib>
#include <memory>

#include "platform/Paths.h"

namespace tavrix {
namespace {

// The source's folder below the dropped folder, with a trailing separator; empty when it lies
// directly in it (or is not below it at all).
std::string RelativeFolder(const std::string& sourcePath, const std::string& droppedFolder) {
  const std::string root = AddSeparator(droppedFolder);
  if (sourcePath.compare(0, root.size(), root) != 0) return {};
  return FolderPart(std::string_view(sourcePath).substr(root.size()));
}

}  // namespace

std::string DroppedFolderName(const std::string& folder) {
  std::string name = FileNamePart(TrimChars(folder, std::string(1, kPathSeparator)));
  if (name != "." && name != ".." && !name.empty()) return name;
  // The scan has just listed the folder, so it can be resolved.
  const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(folder.c_str(), nullptr), &std::free);
  return resolved ? FileNamePart(resolved.get()) : std::string();
}

JobPaths MakeJobPaths(const std::string& sourcePath, bool useSourceFolder, const std::string& outputFolder,
                      const std::string& droppedFolder) {
  JobPaths paths;
  paths.logName = FileNamePart(sourcePath);
  paths.sourceExt = ExtensionOf(paths.logName);
  paths.stem = StemOf(paths.logName);
  paths.outputFolder = useSourceFolder ? FolderPart(sourcePath) : outputFolder;
  if (!useSourceFolder && !droppedFolder.empty()) {
    const std::string name = DroppedFolderName(droppedFolder);
    std::string folder =
        name.empty() ? paths.outputFolder : AddSeparator(PathAppend(paths.outputFolder, name));
    const std::string below = RelativeFolder(sourcePath, droppedFolder);
    if (!below.empty()) folder = PathAppend(folder, below);
    paths.outputFolder = folder;
  }
  paths.targetBase = PathAppend(paths.outputFolder, paths.stem);
  return paths;
}

}  // namespace tavrix
