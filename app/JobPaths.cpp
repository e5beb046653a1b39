#include "app/JobPaths.h"

#include "platform/Paths.h"

namespace tavrix {

JobPaths MakeJobPaths(const std::string& sourcePath, bool useSourceFolder, const std::string& outputFolder) {
  JobPaths paths;
  paths.logName = FileNamePart(sourcePath);
  paths.sourceExt = ExtensionOf(paths.logName);
  paths.stem = StemOf(paths.logName);
  paths.outputFolder = useSourceFolder ? FolderPart(sourcePath) : outputFolder;
  paths.targetBase = PathAppend(paths.outputFolder, paths.stem);
  return paths;
}

}  // namespace tavrix
