// Temporary names of a job: the suffix after targetBase, the stem shortened only when the name
// would exceed the file system's limit.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/TempName.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

TEST(TempNameTest, ShortenedOnlyPastTheNameLimitAndKeptApartByAHash) {
  const std::string fits(247, 'a');  // 247 + 8 = 255
  EXPECT_EQ(TempPathFor("/m/" + fits, ".tmp.wav", 255), "/m/" + fits + ".tmp.wav");
  EXPECT_EQ(TempPathFor("/m/song", ".tmp.ogg", 255), "/m/song.tmp.ogg");

  const std::string longA = std::string(250, 'a') + "1";
  const std::string longB = std::string(250, 'a') + "2";
  const std::string a = TempPathFor("/m/" + longA, ".tmp.wav", 255);
  const std::string b = TempPathFor("/m/" + longB, ".tmp.wav", 255);
  EXPECT_EQ(a.size(), 3u + 255u);
  EXPECT_EQ(a.rfind("/m/" + std::string(238, 'a') + "~", 0), 0u) << a;
  EXPECT_EQ(a.substr(a.size() - 8), ".tmp.wav");
  EXPECT_NE(a, b);
  // The same stem for suffixes of one length (oggdec turns ".tmp.ogg" into ".tmp.wav").
  const std::string ogg = TempPathFor("/m/" + longA, ".tmp.ogg", 255);
  EXPECT_EQ(ogg.substr(0, ogg.size() - 4), a.substr(0, a.size() - 4));
}

TEST(TempNameTest, ACharacterIsNeverCutInTwo) {
  std::string cyrillic;
  for (int i = 0; i < 125; ++i) cyrillic += "я";  // 250 bytes
  const std::string shortened = TempPathFor("/m/" + cyrillic, ".tmp.wav", 255);
  const std::string stem = shortened.substr(3, shortened.size() - 3 - 8 - 9);
  EXPECT_EQ(stem.size() % 2, 0u);
  EXPECT_EQ(stem, cyrillic.substr(0, stem.size()));
}

TEST(TempNameTest, TheFolderLimitIsTheFileSystemsOwn) {
  test::TempDir dir;
  const std::string stem(250, 'b');
  const std::string path = TempPathFor(dir / stem, ".tmp.wav");
  ASSERT_NE(path, dir / (stem + ".tmp.wav"));
  std::ofstream(path) << "x";  // the shortened name can be created there
  EXPECT_TRUE(test::Exists(path));
}

}  // namespace
}  // namespace tavrix
