/*
 * Checks how a position in the format combo becomes a format id, holding one table against the
 * conversion, the items of the dialog template and the labels in outputFormats.
 */
#include <gtest/gtest.h>

#include "framework/DialogModel.h"
#include "framework/MainDialogTemplate.h"
#include "panel/OutputFormatTable.h"

namespace tavrix {
namespace {

TEST(FormatIdFromIndex, MapsEveryListEntryToItsFormat) {
  struct Case {
    int index;
    const char* label;
    int id;
  };
  const Case cases[] = {{0, "AAC", 0},  {1, "MP4", 1},   {2, "APE", 6},  {3, "FLAC", 8},  {4, "MP2", 9},
                        {5, "MP3", 2},  {6, "MPC", 3},   {7, "OFR", 10}, {8, "OGG", 5},   {9, "TTA", 11},
                        {10, "WAV", 4}, {11, "WMA", 12}, {12, "WV", 7},  {13, "OPUS", 13}};
  const DialogModel dialog(MainDialogTemplate());
  const auto& items = dialog.Get(kIdFormatCombo).items;
  // Must stop the test on a mismatch, because the loop indexes items with each position in cases.
  ASSERT_EQ(items.size(), std::size(cases));
  for (const Case& c : cases) {
    EXPECT_EQ(FormatIdFromIndex(c.index), c.id) << c.label;
    EXPECT_EQ(items[c.index], c.label);
    EXPECT_STREQ(outputFormats[c.index].label, c.label);
  }
}

TEST(FormatIdFromIndex, IndexesOutsideTheListMapToThemselves) {
  // 13 is the last list position and its id is also 13, so it comes back unchanged like the
  // others.
  for (int index : {-1, -7, 13, 40}) EXPECT_EQ(FormatIdFromIndex(index), index);
}

}  // namespace
}  // namespace tavrix
