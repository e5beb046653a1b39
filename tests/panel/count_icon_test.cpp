// The number icon: three digits in the upper rows, each pixel of a digit opaque and dark red,
// the rest of the upper rows transparent, the logo of bitmap 148 below.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "panel/CountIcon.h"

namespace tavrix {
namespace {

// Marks a pixel as ground when the rows are checked, and below them decides which pixels must be
// transparent.
constexpr int kGround = 10;  // bitmap 148's ground colour index

// One count and the picture it must give. The same rows are checked against both the colour
// indexes and the mask, so the two cannot drift apart.
struct CountCase {
  int count;
  // Rows 0 to 8 as they must come out: '#' a digit pixel, '.' the transparent ground.
  std::array<const char*, 9> rows;
};

// The digits take columns 1 to 4, 6 to 9 and 11 to 14 of rows 1 to 7, with blank columns between
// them. Together the counts use all ten digits; 5 also shows the padding to "005", and 1000 the
// limit at 999.
const CountCase kCases[] = {
    {0,
     {"................",  //
      "..##...##...##..",  //
      ".#..#.#..#.#..#.",  //
      ".#..#.#..#.#..#.",  //
      ".#..#.#..#.#..#.",  //
      ".#..#.#..#.#..#.",  //
      ".#..#.#..#.#..#.",  //
      "..##...##...##..",  //
      "................"}},
    {5,
     {"................",  //
      "..##...##..####.",  //
      ".#..#.#..#.#....",  //
      ".#..#.#..#.###..",  //
      ".#..#.#..#....#.",  //
      ".#..#.#..#....#.",  //
      ".#..#.#..#....#.",  //
      "..##...##..###..",  //
      "................"}},
    {123,
     {"................",  //
      "...#...##..###..",  //
      "..##..#..#....#.",  //
      "...#.....#....#.",  //
      "...#.....#..##..",  //
      "...#....#.....#.",  //
      "...#...#......#.",  //
      "..###.####.###..",  //
      "................"}},
    {1000,                 // shows 999
     {"................",  //
      "..##...##...##..",  //
      ".#..#.#..#.#..#.",  //
      ".#..#.#..#.#..#.",  //
      ".#..#.#..#.#..#.",  //
      "..###..###..###.",  //
      "....#....#....#.",  //
      ".###..###..###..",  //
      "................"}},
    {468,
     {"................",  //
      "...#...###..##..",  //
      "..##..#....#..#.",  //
      ".#.#..###..#..#.",  //
      ".#.#..#..#..##..",  //
      ".####.#..#.#..#.",  //
      "...#..#..#.#..#.",  //
      "...#...##...##..",  //
      "................"}},
    {907,
     {"................",  //
      "..##...##..####.",  //
      ".#..#.#..#....#.",  //
      ".#..#.#..#...#..",  //
      ".#..#.#..#...#..",  //
      "..###.#..#...#..",  //
      "....#.#..#..#...",  //
      ".###...##...#...",  //
      "................"}},
};

// Lets GoogleTest name the count in a failure instead of printing the bytes of the row.
void PrintTo(const CountCase& c, std::ostream* os) {
  *os << "count " << c.count;
}

class CountIconTest : public ::testing::TestWithParam<CountCase> {};

// Rebuilds rows 0 to 8 as text, once from the pixels and once from the mask, then compares the
// remaining rows and the colour table with the source bitmap.
TEST_P(CountIconTest, DrawsThreeDigitsOverTheTransparentGround) {
  const CountCase& c = GetParam();
  // Loaded separately as the reference for everything the digits must leave alone. Both pointers
  // are asserted because the loops below dereference them.
  const std::unique_ptr<IndexedBitmap> background = BuiltInTrayPictures().LoadBitmap(kCountBackgroundId);
  ASSERT_NE(background, nullptr);
  const std::unique_ptr<TrayIconImage> icon = MakeCountIcon(c.count);
  ASSERT_NE(icon, nullptr);

  for (int y = 0; y < 9; ++y) {
    std::string pixels;
    std::string mask;
    for (int x = 0; x < kTrayIconSize; ++x) {
      const int index = icon->image.PixelAt(x, y);
      // Any index that is neither digit nor ground becomes '?', which no expected row contains, so
      // a stray colour fails and its place shows in the message.
      pixels += index == kDigitColourIndex ? '#' : index == kGround ? '.' : '?';
      mask += icon->Transparent(x, y) ? '.' : '#';
    }
    EXPECT_EQ(pixels, c.rows[y]) << "pixels of row " << y;
    EXPECT_EQ(mask, c.rows[y]) << "mask of row " << y;
  }
  // Below the digits the icon is bitmap 148 as it is, opaque exactly on its logo.
  for (int y = 9; y < kTrayIconSize; ++y)
    for (int x = 0; x < kTrayIconSize; ++x) {
      EXPECT_EQ(icon->image.PixelAt(x, y), background->PixelAt(x, y)) << x << "," << y;
      // Derives the mask from the bitmap: ground must be transparent and every other index opaque.
      EXPECT_EQ(icon->Transparent(x, y), background->PixelAt(x, y) == kGround) << x << "," << y;
    }
  // The digits' colour; every other entry as the bitmap has it.
  for (int i = 0; i < 256; ++i) {
    // Only the digits' entry may differ from the bitmap's colours; changing another one would
    // recolour the logo.
    const Rgb expected = i == kDigitColourIndex ? Rgb{128, 0, 0} : background->colours[i];
    EXPECT_EQ(icon->image.colours[i], expected) << "colour " << i;
  }
}

// Names each test after its count, as in Count123, so a count may appear only once in the table.
INSTANTIATE_TEST_SUITE_P(Counts, CountIconTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Count" + std::to_string(info.param.count); });

// Pins down the byte layout, which the other test cannot see because it asks Transparent. A set
// bit means transparent, and row y occupies bytes 2y and 2y + 1.
TEST(CountIcon, MaskRowsAreTwoBytesWithTheLeftmostPixelInTheHighBit) {
  const std::unique_ptr<TrayIconImage> icon = MakeCountIcon(5);
  ASSERT_NE(icon, nullptr);
  // Row 1 of "005": "..##...##..####." -> 11001110 01100001.
  EXPECT_EQ(icon->mask[2], 0b11001110);
  EXPECT_EQ(icon->mask[3], 0b01100001);
  // Row 0 has no digit pixels, so all sixteen bits are set.
  EXPECT_EQ(icon->mask[0], 0xFF);
  EXPECT_EQ(icon->mask[1], 0xFF);
}

// A picture source in which every load fails, passed in place of the default one.
class NoPictures final : public TrayResources {
 public:
  std::unique_ptr<TrayIconImage> LoadIcon(int) const override { return nullptr; }
  std::unique_ptr<IndexedBitmap> LoadBitmap(int) const override { return nullptr; }
};

// A missing background must give a null result, not an icon with digits alone, so callers have to
// check for null.
TEST(CountIcon, WithoutBitmap148ThereIsNoIcon) {
  EXPECT_EQ(MakeCountIcon(3, NoPictures()), nullptr);
}

}  // namespace
}  // namespace tavrix
