#include "aac/Mp4OutputPath.h"

#include "engine/OutputFormat.h"
#include "engine/TempName.h"

namespace tavrix {

std::string Mp4OutputPath(const std::string& outputPath, int formatId, const std::string& mp4Extension) {
  if (formatId != kFormatAac) return outputPath + mp4Extension;
  return TempPathFor(outputPath, ".tmp" + mp4Extension);
}

}  // namespace tavrix
