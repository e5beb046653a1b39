#include "engine/SourceFormats.h"

#include "engine/OutputFormat.h"
#include "platform/Paths.h"

namespace tavrix {
namespace {

bool ConditionHolds(RouteCondition condition, const JobOptions& options) {
  switch (condition) {
    case RouteCondition::None:
      return true;
    case RouteCondition::WavNeedsNoCopy:
      return options.formatId != kFormatOgg && options.replayGainMode == 0;
    case RouteCondition::Mp4DecoderSet:
      return options.mp4Decoder != 0;
  }
  return false;
}

bool RowRoutes(const SourceFormat& row, std::string_view extension) {
  for (const char* ext : row.extensions)
    if (ext != nullptr && EqualsNoCase(ext, extension)) return true;
  return false;
}

}  // namespace

const SourceFormat* FindSourceFormat(std::string_view extension, const JobOptions& options) {
  for (const SourceFormat& row : kSourceFormats)
    if (RowRoutes(row, extension) && ConditionHolds(row.condition, options)) return &row;
  return nullptr;
}

bool RoutesExtension(std::string_view extension) {
  for (const SourceFormat& row : kSourceFormats)
    if (RowRoutes(row, extension)) return true;
  return false;
}

const DecoderRow* FindDecoderRow(Decoder decoder) {
  for (const SourceFormat& row : kSourceFormats)
    if (row.decoder && row.decoder->id == decoder) return &*row.decoder;
  return nullptr;
}

}  // namespace tavrix
