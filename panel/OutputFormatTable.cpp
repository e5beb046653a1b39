/*
 * Translates a position in the format list into its format id.
 */
#include "panel/OutputFormatTable.h"

namespace tavrix {

int FormatIdFromIndex(int index) {
  if (index < 0 || index >= static_cast<int>(outputFormats.size())) return index;
  return outputFormats[index].id;
}

}  // namespace tavrix
