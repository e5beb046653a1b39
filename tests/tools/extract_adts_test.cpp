// Taking the ADTS stream out of an MP4 file: the MP4 goes in every outcome, the result is the
// ".aac" beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aac/ExtractAdts.h"
#include "engine/ResultCodes.h"
#include "tests/tools/ToolStepFixture.h"

namespace tavrix {
namespace {

using test::Exists;
using test::ReadFile;

class ExtractAdtsTest : public test::ToolStepTest {
 protected:
  ExtractAdtsTest() {
    Folder("out dir");
    mp4_ = dir_ / "out dir/Song 1.tmp.mp4";
    test::WriteFileOfSize(mp4_, 100);
    job_.sourcePath = dir_ / "in dir/Song 1.wav";
    job_.sourceExt = "wav";
    job_.targetBase = dir_ / "out dir/Song 1";
    job_.outputPath = mp4_;
  }

  void ExpectMp4GoneAndPathsSet() {
    EXPECT_FALSE(Exists(mp4_));
    EXPECT_EQ(job_.outputPath, dir_ / "out dir/Song 1.aac");
    EXPECT_EQ(job_.sourcePath, dir_ / "in dir/Song 1.wav");
  }

  std::string mp4_;
  JobRecord job_;
};

TEST_F(ExtractAdtsTest, WritesTheAacAndRemovesTheMp4) {
  Install("faad.exe", "write $2 300\n");
  EXPECT_EQ(ExtractAdts(job_, ctx_), kOk);
  ExpectMp4GoneAndPathsSet();
  EXPECT_EQ(ReadFile(job_.outputPath).size(), 300u);
}

TEST_F(ExtractAdtsTest, FaadExitCodeIsTheResultAndItsOutputStays) {
  Install("faad.exe", "write $2 30\nexit 4\n");
  EXPECT_EQ(ExtractAdts(job_, ctx_), 4);
  ExpectMp4GoneAndPathsSet();
  EXPECT_TRUE(Exists(job_.outputPath));
}

TEST_F(ExtractAdtsTest, FaadThatCannotStartIsACopyError) {
  EXPECT_EQ(ExtractAdts(job_, ctx_), kCopyError);
  ExpectMp4GoneAndPathsSet();
}

TEST_F(ExtractAdtsTest, ExitZeroWithoutAacIsNoResult) {
  Install("faad.exe", "exit 0\n");
  // The ADTS name is the program's own empty file before faad runs: left empty, it is an empty
  // result, and it goes.
  EXPECT_EQ(ExtractAdts(job_, ctx_), kResultEmpty);
  EXPECT_FALSE(test::Exists(job_.outputPath));
  ExpectMp4GoneAndPathsSet();
}

TEST_F(ExtractAdtsTest, TooSmallMp4IsADecodeError) {
  test::WriteFileOfSize(mp4_, 49);
  Install("faad.exe", "write $2 300\n");
  EXPECT_EQ(ExtractAdts(job_, ctx_), kDecodeError);
  ExpectMp4GoneAndPathsSet();
}

}  // namespace
}  // namespace tavrix
