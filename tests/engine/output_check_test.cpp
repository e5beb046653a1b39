/*
 * Runs the check made after a decoder has ended, against files of exact sizes in a temporary
 * folder. An incoming code other than kOk passes through unchanged; with kOk the WAV must exist
 * and reach the minimum size. Whatever the reason for a failure, the WAV is gone afterwards. A
 * separate sparse file shows that only the low 32 bits of the size count.
 */
#include <fcntl.h>
#include <unistd.h>

#include "engine/OutputCheck.h"
#include "engine/ResultCodes.h"
#include "gtest/gtest.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::Exists;
using test::TempDir;
using test::WriteFileOfSize;

struct CheckCase {
  int codeIn;
  // Kept apart from 0, because an empty file passes a minimum of 0 while a missing one fails it.
  long long fileSize;  // -1: no file
  std::uint64_t minimum;
  int codeOut;
};

class DecoderOutputCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(DecoderOutputCheck, JudgesTheWavAndRemovesItOnFailure) {
  const CheckCase& c = GetParam();
  TempDir dir;
  JobRecord job;
  job.sourcePath = dir / "a.tmp.wav";
  if (c.fileSize >= 0) WriteFileOfSize(job.sourcePath, static_cast<std::size_t>(c.fileSize));
  EXPECT_EQ(CheckDecoderOutput(job, c.minimum, c.codeIn), c.codeOut);
  // This also covers codes that were bad on arrival: with code 2 the 5000-byte file is large
  // enough and is still removed.
  EXPECT_EQ(Exists(job.sourcePath), c.codeOut == kOk);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, DecoderOutputCheck,
                         ::testing::Values(CheckCase{kOk, 49, 50, kDecodeError}, CheckCase{kOk, 50, 50, kOk},
                                           CheckCase{kOk, 51, 50, kOk}, CheckCase{kOk, 99, 100, kDecodeError},
                                           CheckCase{kOk, 100, 100, kOk}, CheckCase{kOk, 1045, 1045, kOk},
                                           CheckCase{kOk, 1044, 1045, kDecodeError},
                                           CheckCase{kOk, 0, 0, kOk}, CheckCase{kOk, 0, 1, kDecodeError},
                                           CheckCase{kOk, -1, 0, kDecodeError},
                                           CheckCase{kOk, -1, 50, kDecodeError}, CheckCase{2, 5000, 50, 2},
                                           CheckCase{kInterrupted, 5000, 50, kInterrupted},
                                           CheckCase{kFaadNotStarted, -1, 50, kFaadNotStarted}));

TEST(DecoderOutputCheck, ComparesTheLow32BitsOfTheSize) {
  TempDir dir;
  JobRecord job;
  job.sourcePath = dir / "big.tmp.wav";
  int fd = open(job.sourcePath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  // Sparse: 4 GiB + 10 bytes, whose low 32 bits are 10.
  bool sized = ftruncate(fd, (1LL << 32) + 10) == 0;
  close(fd);
  if (!sized) GTEST_SKIP() << "no large sparse files here";
  EXPECT_EQ(CheckDecoderOutput(job, 10, kOk), kOk);
  // The file has 4294967306 bytes, yet it counts as 10 and falls short of 11. This call must come
  // second, since it deletes the file.
  EXPECT_EQ(CheckDecoderOutput(job, 11, kOk), kDecodeError);
  EXPECT_FALSE(Exists(job.sourcePath));
}

}  // namespace
}  // namespace tavrix
