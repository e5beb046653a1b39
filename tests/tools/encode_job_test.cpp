// EncodeJob's judgement of its encoder: exit codes, missing results, old targets, failed launches,
// the WAV move, results that would replace the job's own source, and ReplayGain first.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/OutputFormat.h"
#include "engine/ResultCodes.h"
#include "platform/CommandLine.h"
#include "platform/Paths.h"
#include "tests/tools/ToolStepFixture.h"
#include "tools/EncodeJob.h"

namespace tavrix {
namespace {

using test::Exists;
using test::ReadFile;
using test::WriteFile;

// Fixture for EncodeJob: a job with a WAV as input and a target in another folder. Tests fill in
// the format and the encoder settings they need; the base brings the fake tools and the records of
// what ran.
class EncodeJobTest : public test::ToolStepTest {
 protected:
  EncodeJobTest() {
    Folder("in dir");
    Folder("out dir");
    WriteFile(dir_ / "in dir/Song 1.wav", "RIFF samples");
    // The blanks in folder and file names make the paths depend on correct quoting.
    job_.sourcePath = dir_ / "in dir/Song 1.wav";
    job_.sourceExt = "wav";
    // Without an extension: the step adds the one of the format and stores the full name in
    // outputPath.
    job_.targetBase = dir_ / "out dir/Song 1";
  }

  JobRecord job_;
};

// One encoder run and how it must be judged. The unnamed namespace keeps this type apart from the
// ExitCase in decoders_test.cpp.
struct ExitCase {
  const char* name;
  int formatId;
  // Read for the AAC and MP4 formats; 0 in the rows of other formats.
  int aacEncoderId;
  const char* tool;
  const char* script;
  int expected;
  // Whether the encoder's file is still there afterwards. A failed run must take its result with
  // it, even one that was fully written.
  bool resultRemains;
};

void PrintTo(const ExitCase& c, std::ostream* os) {
  *os << c.name;
}

// Process codes end at 255, so that number stands for a tool's -1 and comes back as -1. An exit
// code of 1 counts as success for encoder numbers 6, 14 and 15, but not for 5 and not for lame.
// Where success is claimed without a file, the result is kNoResultFile, also when the code was
// such a 1.
const ExitCase kExitCases[] = {
    {"Mp3ExitZeroWithResult", kFormatMp3, 0, "lame.exe", "write $LAST 100\n", kOk, true},
    {"Mp3ExitOneIsTheResult", kFormatMp3, 0, "lame.exe", "write $LAST 100\nexit 1\n", 1, false},
    {"Mp3ExitMinusOne", kFormatMp3, 0, "lame.exe", "write $LAST 100\nexit 255\n", -1, false},
    {"FlacExitZeroWithoutResult", kFormatFlac, 0, "flac.exe", "exit 0\n", kNoResultFile, false},
    {"FaacAacExitOneIsSuccess", kFormatAac, 6, "faac.exe", "write $LAST 100\nexit 1\n", kOk, true},
    // naacenc's number 5 is below the encoders whose 1 means success.
    {"NaacencAacExitOneIsTheResult", kFormatAac, 5, "naacenc.exe", "write $LAST 100\nexit 1\n", 1, false},
    {"AacPlusMp4ExitOneIsSuccess", kFormatMp4, 14, "enc_aacplus.exe", "write $2 100\nexit 1\n", kOk, true},
    {"FaacMp4ExitTwoIsTheResult", kFormatMp4, 6, "faac.exe", "write $LAST 100\nexit 2\n", 2, false},
    {"FaacMp4ExitZeroWithoutResult", kFormatMp4, 8, "faac.exe", "exit 0\n", kNoResultFile, false},
    // AAC results are checked like every other format.
    {"FaacAacExitZeroWithoutResult", kFormatAac, 6, "faac.exe", "exit 0\n", kNoResultFile, false},
    {"AacPlusAacExitOneWithoutResult", kFormatAac, 15, "enc_aacplus.exe", "exit 1\n", kNoResultFile, false},
};

class EncoderExitTest : public EncodeJobTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(EncoderExitTest, JudgesTheExitCodeAndTheResultFile) {
  const ExitCase& c = GetParam();
  job_.formatId = c.formatId;
  job_.aacEncoderId = c.aacEncoderId;
  // One setting for all rows. The fakes ignore the bit rate; it merely has to give a command line
  // that the step accepts.
  job_.bitrateMode = kModeCbr;
  job_.valueNumber = 64;
  Install(c.tool, c.script);

  EXPECT_EQ(EncodeJob(job_, ctx_), c.expected);

  // One launch in each row, so a failed encoder is not tried again. As an ASSERT it ends the test
  // here if the step never got to the tool.
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(Exists(job_.outputPath), c.resultRemains) << job_.outputPath;
  // FolderPart keeps the closing slash, so the expected text needs it too.
  EXPECT_EQ(FolderPart(job_.outputPath), dir_ / "out dir/");
}

INSTANTIATE_TEST_SUITE_P(Encoders, EncoderExitTest, ::testing::ValuesIn(kExitCases),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

TEST_F(EncodeJobTest, OldResultIsDeletedBeforeTheEncoderRuns) {
  WriteFile(dir_ / "out dir/Song 1.flac", "an earlier result");
  job_.formatId = kFormatFlac;
  job_.flacLevel = 5;
  // The fake ends with 0 and writes nothing. If the earlier file were still there, it would pass
  // for a fresh result and the job would wrongly count as done.
  Install("flac.exe", "exit 0\n");

  EXPECT_EQ(EncodeJob(job_, ctx_), kNoResultFile);
  EXPECT_FALSE(Exists(dir_ / "out dir/Song 1.flac"));
}

// An encoder whose tool is absent, with the code the step must give.
struct NotStartedCase {
  const char* name;
  int formatId;
  // Copied into three job fields at once, of which the format picks the one that matters to it.
  int variant;  // mpcEncoder, aacEncoderId or wmaCodec
  int expected;
};

void PrintTo(const NotStartedCase& c, std::ostream* os) {
  *os << c.name;
}

// Both MPC encoders share one code, while WMA has two: codec 0 runs wm8eutil and codec 3 goes
// through the script.
const NotStartedCase kNotStartedCases[] = {
    {"Lame", kFormatMp3, 0, kLameNotStarted},         {"Mppenc", kFormatMpc, 0, kMppencNotStarted},
    {"Mpcenc", kFormatMpc, 1, kMppencNotStarted},     {"Venc", kFormatOgg, 0, kVencNotStarted},
    {"Mac", kFormatApe, 0, kMacNotStarted},           {"Wavpack", kFormatWv, 0, kWavpackNotStarted},
    {"Flac", kFormatFlac, 0, kFlacNotStarted},        {"Twolame", kFormatMp2, 0, kTwolameNotStarted},
    {"Ofr", kFormatOfr, 0, kOfrNotStarted},           {"Ttaenc", kFormatTta, 0, kTtaencNotStarted},
    {"Wm8eutil", kFormatWma, 0, kWm8eutilNotStarted}, {"WmaScript", kFormatWma, 3, kWmcmdNotStarted},
    {"Faac", kFormatAac, 7, kFaacNotStarted},         {"NeroAacEnc", kFormatMp4, 12, kNeroaacencNotStarted},
};

class EncoderNotStartedTest : public EncodeJobTest, public ::testing::WithParamInterface<NotStartedCase> {};

TEST_P(EncoderNotStartedTest, ReportsTheFormatsCodeAndLeavesNoResult) {
  const NotStartedCase& c = GetParam();
  job_.formatId = c.formatId;
  // The fields that don't belong to the row's format get the number as well, which has no effect
  // on the result.
  job_.mpcEncoder = job_.aacEncoderId = job_.wmaCodec = c.variant;
  job_.bitrateMode = kModeVbr;
  // The WMA rows need a rate and a sample rate to build their command line; the other formats
  // leave these texts unused.
  job_.wmaRateText = "128";
  job_.wmaSampleRateText = "44100";

  EXPECT_EQ(EncodeJob(job_, ctx_), c.expected);
  // started_ counts attempts, so a launch that failed is listed too. This tells a missing tool
  // from a step that gave up earlier.
  EXPECT_EQ(started_.size(), 1u);
  EXPECT_FALSE(Exists(job_.outputPath));
}

INSTANTIATE_TEST_SUITE_P(Encoders, EncoderNotStartedTest, ::testing::ValuesIn(kNotStartedCases),
                         [](const ::testing::TestParamInfo<NotStartedCase>& info) {
                           return info.param.name;
                         });

TEST_F(EncodeJobTest, NothingStartsForAFormatOrEncoderNobodyKnows) {
  // The step ends before any left-over result is deleted; the extensionless target base is what
  // such a deletion would hit.
  WriteFile(job_.targetBase, "not a result");
  struct Unknown {
    int formatId;
    int aacEncoderId;
    int wmaCodec;
  };
  // The numbers lie outside what the step knows: formats -1 and 14, WMA codecs 5 and -1, AAC
  // encoders 17 and 4. Encoder 17 is tried with both AAC and MP4, since both formats use that
  // field.
  for (const Unknown& u :
       {Unknown{-1, 0, 0}, Unknown{14, 0, 0}, Unknown{kFormatWma, 0, 5}, Unknown{kFormatWma, 0, -1},
        Unknown{kFormatAac, 17, 0}, Unknown{kFormatAac, 4, 0}, Unknown{kFormatMp4, 17, 0}}) {
    job_.formatId = u.formatId;
    job_.aacEncoderId = u.aacEncoderId;
    job_.wmaCodec = u.wmaCodec;
    EXPECT_EQ(EncodeJob(job_, ctx_), kGeneralError) << u.formatId;
  }
  // Checked after the loop, as the list would hold an attempt from any of the rounds.
  EXPECT_TRUE(started_.empty());
  EXPECT_TRUE(Exists(job_.sourcePath));
  EXPECT_EQ(ReadFile(job_.targetBase), "not a result");
}

TEST_F(EncodeJobTest, ItunesResultIsTheStepsResultAndNothingStarts) {
  WriteFile(job_.targetBase, "not a result");
  // Number 9 ends with its own code for both formats, before a tool is started and before an old
  // result is deleted.
  job_.aacEncoderId = 9;
  for (int formatId : {kFormatAac, kFormatMp4}) {
    job_.formatId = formatId;
    EXPECT_EQ(EncodeJob(job_, ctx_), kItunesTooOld) << formatId;
  }
  EXPECT_TRUE(started_.empty());
  EXPECT_TRUE(Exists(job_.sourcePath));
  EXPECT_EQ(ReadFile(job_.targetBase), "not a result");
}

// WAV output runs no tool: the input is moved to the result name.

TEST_F(EncodeJobTest, WavMoveReplacesAnOldFileInOneStep) {
  WriteFile(dir_ / "out dir/Song 1.wav", "old");
  job_.formatId = kFormatWav;

  EXPECT_EQ(EncodeJob(job_, ctx_), kOk);
  // outputPath is set for the move as well, so a caller finds the result the same way as after an
  // encoder.
  EXPECT_EQ(job_.outputPath, dir_ / "out dir/Song 1.wav");
  EXPECT_EQ(ReadFile(job_.outputPath), "RIFF samples");
  // The input is moved, not copied, so its old name must be gone.
  EXPECT_FALSE(Exists(dir_ / "in dir/Song 1.wav"));
  EXPECT_TRUE(started_.empty());
}

TEST_F(EncodeJobTest, WavOntoItselfStaysWhereItIs) {
  job_.formatId = kFormatWav;
  // Base and extension now add up to the input's own path. Deleting the old target first, as is
  // done for encoders, would destroy the only copy of the samples.
  job_.targetBase = dir_ / "in dir/Song 1";

  EXPECT_EQ(EncodeJob(job_, ctx_), kOk);
  EXPECT_EQ(ReadFile(dir_ / "in dir/Song 1.wav"), "RIFF samples");
}

TEST_F(EncodeJobTest, FailedWavMoveIsACopyErrorAndKeepsTheOldFile) {
  WriteFile(dir_ / "out dir/Song 1.wav", "old");
  job_.formatId = kFormatWav;
  // The input doesn't exist, so the move fails.
  job_.sourcePath = dir_ / "in dir/gone.wav";

  EXPECT_EQ(EncodeJob(job_, ctx_), kCopyError);
  // The old file may be replaced by the move itself but not deleted ahead of it, or a failed move
  // would lose both.
  EXPECT_EQ(ReadFile(dir_ / "out dir/Song 1.wav"), "old");
}

// A result whose path is the job's own source, e.g. FLAC to FLAC beside the source.

struct SamePathCase {
  const char* name;
  int formatId;
  // Written to both fields; the format decides which one is read.
  int variant;  // aacEncoderId or wmaCodec
  const char* extension;
  const char* tool;
  const char* targetArg;  // the fake tool's operand naming the file it is to write
};

void PrintTo(const SamePathCase& c, std::ostream* os) {
  *os << c.name;
}

// The last operand names the output for most of these tools. WMA runs through cscript, whose
// command line holds it as operand 5.
const SamePathCase kSamePathCases[] = {
    {"Flac", kFormatFlac, 0, "flac", "flac.exe", "$LAST"},
    {"Mp3", kFormatMp3, 0, "mp3", "lame.exe", "$LAST"},
    {"FaacAac", kFormatAac, 6, "aac", "faac.exe", "$LAST"},
    {"Wma", kFormatWma, 1, "wma", "cscript.exe", "$5"},
};

// The constructor performs a reference run while no source file exists, then creates the source.
// EncodeWith repeats the job and compares the two command lines, which may differ only in the name
// of the output.
class SamePathTest : public EncodeJobTest, public ::testing::WithParamInterface<SamePathCase> {
 protected:
  SamePathTest() {
    const SamePathCase& c = GetParam();
    Folder("music");
    // The user's original. Its path equals targetBase plus the extension, which is also where the
    // result belongs.
    source_ = dir_ / ("music/Song 1." + std::string(c.extension));
    WriteFile(dir_ / "music/Song 1.tmp.wav", "decoded");
    // The encoder's input is the decoded WAV, so the source is not an operand of the command line;
    // it is at risk only as the target.
    job_.sourcePath = dir_ / "music/Song 1.tmp.wav";
    job_.sourceExt = c.extension;
    job_.targetBase = dir_ / "music/Song 1";
    job_.formatId = c.formatId;
    job_.aacEncoderId = job_.wmaCodec = c.variant;
    job_.bitrateMode = kModeVbr;
    job_.wmaRateText = "Q90";
    job_.wmaSampleRateText = "44100";

    // The line the encoder gets when the result is not the source.
    Install(c.tool, "exit 0\n");
    // The return value is ignored, since the fake writes nothing and the run serves only to record
    // its command line.
    EncodeJob(job_, ctx_);
    reference_ = started_.at(0).commandLine;
    // Clears the attempts but not Runs(), so afterwards started_ holds one entry and Runs() two.
    started_.clear();
    // Must come after the reference run. Had the file existed before, that run would have been
    // given a temporary name too and there would be nothing to compare with.
    WriteFile(source_, "the user's original");
  }

  // Runs the encoder with this script; returns the result and checks that the tool was given a
  // temporary name beside the source in place of the source's own name, and nothing else changed.
  int EncodeWith(const std::string& script) {
    // Replaces the fake from the constructor by one with the test's own script.
    Install(GetParam().tool, script);
    const int result = EncodeJob(job_, ctx_);
    // outputPath names the final place, not the temporary file, whatever the outcome.
    EXPECT_EQ(job_.outputPath, source_);
    const auto runs = Runs();
    // Two runs with the one from the constructor. EXPECT is used because an ASSERT can't be used
    // in a function that returns a value; the condition below guards the accesses instead.
    EXPECT_EQ(runs.size(), 2u);
    EXPECT_EQ(started_.size(), 1u);
    if (runs.size() == 2 && started_.size() == 1) {
      const std::vector<std::string>& args = runs[1].args;
      std::string written;
      // Finds the output operand without knowing its position: the one in the music folder that is
      // not the input WAV.
      for (const std::string& arg : args)
        if (FolderPart(arg) == dir_ / "music/" && arg != job_.sourcePath) written = arg;
      EXPECT_NE(written, source_);
      // Temporary names start with a dot and keep the extension of the format.
      EXPECT_EQ(FileNamePart(written).front(), '.');
      EXPECT_EQ(ExtensionOf(FileNamePart(written)), GetParam().extension);
      std::string line = started_[0].commandLine;
      // Puts the source's name back in place of the temporary one. The line must then equal the
      // reference, which shows that no other option or operand changed.
      line.replace(line.find(Quoted(written)), Quoted(written).size(), Quoted(source_));
      EXPECT_EQ(line, reference_);
    }
    return result;
  }

  // Only the source (or its replacement) and the decoded WAV are left in the folder.
  void ExpectNoTemporaryLeft() {
    std::vector<std::string> expected{FileNamePart(source_), "Song 1.tmp.wav"};
    // Sorted to match the folder listing, as the order depends on the extension: "Song 1.flac"
    // comes before "Song 1.tmp.wav", but "Song 1.wma" after it.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(test::ListFolder(dir_ / "music"), expected);
  }

  std::string source_;
  // The command line of the run in the constructor, where the output operand is the source's own
  // path.
  std::string reference_;
};

TEST_P(SamePathTest, CompleteResultReplacesTheSource) {
  EXPECT_EQ(EncodeWith("write " + std::string(GetParam().targetArg) + " 100\n"), kOk);
  // The fake fills its output with the letter x, so these 100 bytes can't stem from the original
  // text.
  EXPECT_EQ(ReadFile(source_), std::string(100, 'x'));
  ExpectNoTemporaryLeft();
}

TEST_P(SamePathTest, FailedEncoderLeavesTheSourceUntouched) {
  // Exit code 3, because 1 would count as success for the faac row. The complete 100 bytes must
  // not reach the source, as the code rejects them.
  EXPECT_EQ(EncodeWith("write " + std::string(GetParam().targetArg) + " 100\nexit 3\n"), 3);
  EXPECT_EQ(ReadFile(source_), "the user's original");
  ExpectNoTemporaryLeft();
}

TEST_P(SamePathTest, MissingResultLeavesTheSourceUntouched) {
  // The temporary name is the program's own empty file before the tool runs: left empty, it is
  // an empty result.
  EXPECT_EQ(EncodeWith("exit 0\n"), kResultEmpty);
  // The source is replaced only after the result has been judged, so an empty result can't
  // overwrite it.
  EXPECT_EQ(ReadFile(source_), "the user's original");
  ExpectNoTemporaryLeft();
}

INSTANTIATE_TEST_SUITE_P(Encoders, SamePathTest, ::testing::ValuesIn(kSamePathCases),
                         [](const ::testing::TestParamInfo<SamePathCase>& info) { return info.param.name; });

// Nero writes MP4; for the AAC format the ADTS stream is then taken out of it.

TEST_F(EncodeJobTest, NeroAacResultIsExtractedFromItsMp4) {
  job_.formatId = kFormatAac;
  job_.aacEncoderId = 11;
  job_.bitrateMode = kModeCbr;
  job_.neroBitrate = 128000;
  // The two fakes write different sizes, 100 and 200 bytes, so the size of the final file tells
  // which of them made it.
  Install("neroAacEnc.exe", "write $LAST 100\n");
  Install("faad.exe", "write $2 200\n");

  EXPECT_EQ(EncodeJob(job_, ctx_), kOk);

  EXPECT_EQ(job_.outputPath, dir_ / "out dir/Song 1.aac");
  EXPECT_EQ(ReadFile(job_.outputPath).size(), 200u);
  // The MP4 is an intermediate file and must be gone once the stream has been taken out.
  EXPECT_FALSE(Exists(dir_ / "out dir/Song 1.tmp.mp4"));
  const auto runs = Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].name, "neroAacEnc.exe");
  EXPECT_EQ(runs[1].name, "faad.exe");
}

TEST_F(EncodeJobTest, OnlyNeroNumbersHaveTheirAacResultExtracted) {
  struct Case {
    int aacEncoderId;
    const char* tool;
    const char* script;
    bool extracted;
  };
  // Present in all rounds, so a round without it in Runs() means that the step didn't ask for it.
  Install("faad.exe", "write $2 200\n");
  job_.formatId = kFormatAac;
  job_.bitrateMode = kModeCbr;
  job_.neroBitrate = 128000;
  // 10 and 13 are extracted, 8 and 14 on either side are not. 9 is left out because it ends before
  // an encoder runs.
  for (const Case& c :
       {Case{8, "faac.exe", "write $LAST 100\n", false}, Case{14, "enc_aacplus.exe", "write $2 100\n", false},
        Case{10, "neroAacEnc.exe", "write $LAST 100\n", true},
        Case{13, "neroAacEnc.exe", "write $LAST 100\n", true}}) {
    job_.aacEncoderId = c.aacEncoderId;
    Install(c.tool, c.script);
    // Runs() keeps growing over the rounds, so each one is counted from where the last ended.
    const std::size_t before = Runs().size();

    EXPECT_EQ(EncodeJob(job_, ctx_), kOk) << c.aacEncoderId;

    const auto runs = Runs();
    // An ASSERT, because the last entry is examined next and would belong to an earlier round if
    // nothing had run.
    ASSERT_EQ(runs.size(), before + (c.extracted ? 2 : 1)) << c.aacEncoderId;
    EXPECT_EQ(runs.back().name, c.extracted ? "faad.exe" : c.tool) << c.aacEncoderId;
    EXPECT_EQ(job_.outputPath, dir_ / "out dir/Song 1.aac") << c.aacEncoderId;
  }
}

TEST_F(EncodeJobTest, NeroAacWithoutItsMp4IsTheExtractionsDecodeError) {
  job_.formatId = kFormatAac;
  job_.aacEncoderId = 12;
  job_.bitrateMode = kModeCbr;
  job_.neroBitrate = 64000;
  // Neither fake writes a file, though both end with 0.
  Install("neroAacEnc.exe", "exit 0\n");
  Install("faad.exe", "exit 0\n");

  // The missing MP4 is not noticed after the encoder: faad still runs, and its missing output
  // gives the decode error. With the MP4 format the same encoder run gives kNoResultFile, as the
  // next test shows.
  EXPECT_EQ(EncodeJob(job_, ctx_), kDecodeError);
  EXPECT_EQ(job_.outputPath, dir_ / "out dir/Song 1.aac");
  EXPECT_FALSE(Exists(job_.outputPath));
  const auto runs = Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].name, "faad.exe");
}

TEST_F(EncodeJobTest, NeroMp4WithoutItsFileIsNoResult) {
  job_.formatId = kFormatMp4;
  job_.aacEncoderId = 12;
  job_.bitrateMode = kModeCbr;
  job_.neroBitrate = 64000;
  Install("neroAacEnc.exe", "exit 0\n");
  EXPECT_EQ(EncodeJob(job_, ctx_), kNoResultFile);
}

TEST_F(EncodeJobTest, NeroMp4ResultIsKeptAsItIs) {
  job_.formatId = kFormatMp4;
  job_.aacEncoderId = 10;
  job_.bitrateMode = kModeVbr;
  job_.neroQuality = 500;
  Install("neroAacEnc.exe", "write $LAST 100\n");
  // Installed although it is not expected to run; otherwise a single entry in Runs() could also
  // mean that its launch had failed.
  Install("faad.exe");

  EXPECT_EQ(EncodeJob(job_, ctx_), kOk);
  EXPECT_EQ(job_.outputPath, dir_ / "out dir/Song 1.mp4");
  EXPECT_EQ(Runs().size(), 1u);
}

// ReplayGain comes first and can end the job.

class EncodeWithReplayGainTest : public EncodeJobTest {
 protected:
  EncodeWithReplayGainTest() {
    job_.formatId = kFormatMp3;
    job_.bitrateMode = kModeCbr;
    job_.mp3Bitrate = 128;
    job_.replayGainMode = 1;
    Install("lame.exe", "write $LAST 100\n");
  }
};

TEST_F(EncodeWithReplayGainTest, WavegainExitCodeEndsTheJobBeforeAnyEncoder) {
  Install("wavegain.exe", "exit 2\n");
  // The tool's own exit code is handed on unchanged.
  EXPECT_EQ(EncodeJob(job_, ctx_), 2);
  const auto runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].name, "wavegain.exe");
  EXPECT_FALSE(Exists(dir_ / "out dir/Song 1.mp3"));
}

TEST_F(EncodeWithReplayGainTest, WavegainThatCannotStartEndsTheJob) {
  // No wavegain is installed here, so its launch fails.
  EXPECT_EQ(EncodeJob(job_, ctx_), kReplayGainNotStarted);
  // Lame is in place and would have run, so an empty list shows that the job stopped at
  // ReplayGain.
  EXPECT_TRUE(Runs().empty());
}

TEST_F(EncodeWithReplayGainTest, LevelledWavIsEncodedNext) {
  Install("wavegain.exe", "exit 0\n");
  EXPECT_EQ(EncodeJob(job_, ctx_), kOk);
  const auto runs = Runs();
  // Order matters: the level has to be changed before the encoder reads the WAV.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].name, "wavegain.exe");
  EXPECT_EQ(runs[1].name, "lame.exe");
}

TEST_F(EncodeWithReplayGainTest, ModeZeroNeverStartsWavegain) {
  // If it were started after all, its exit code 2 would end the job and the kOk below would fail.
  Install("wavegain.exe", "exit 2\n");
  job_.replayGainMode = 0;
  // A gain without the mode must have no effect; the mode alone decides.
  job_.gainDb = 7;
  EXPECT_EQ(EncodeJob(job_, ctx_), kOk);
  const auto runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].name, "lame.exe");
}

}  // namespace
}  // namespace tavrix
