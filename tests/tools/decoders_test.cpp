// The decoder steps: minimum sizes, exit-code rules, sources that cannot be opened, tools that
// cannot start, the OGG copy, and the standard-output decoders' files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ResultCodes.h"
#include "platform/Paths.h"
#include "tests/tools/DecoderStep.h"
#include "tests/tools/ToolStepFixture.h"

namespace tavrix {
namespace {

using test::Exists;
using test::ReadFile;
using Step = int (*)(JobRecord& job, StepContext& ctx);

// Fixture for the tests below. The base brings the test folder dir_, the fake tools set up by
// Install, the state_ and ctx_ a step works with, and started_, the list of launches that a step
// attempted.
class DecoderTest : public test::ToolStepTest {
 protected:
  // Both folder names hold a blank, so the paths that reach a command line here have to survive
  // quoting. The OGG tests write elsewhere, see MakeSource.
  DecoderTest() {
    Folder("in dir");
    Folder("out dir");
  }

  // A source of this size (sparse, so large sizes cost nothing) and a job for it. The fake oggdec
  // is told where to write by a script line, whose operands cannot hold blanks: its results go to
  // a folder and name without them.
  void MakeSource(const std::string& extension, std::uintmax_t size) {
    source_ = dir_ / ("in dir/Song 1." + extension);
    // resize_file needs an existing file, so an empty one is created first and then grown or left
    // at 0 bytes.
    test::WriteFile(source_, "");
    std::filesystem::resize_file(source_, size);
    // For "ogg" the results go to "oggout" as "Song1"; other extensions use "out dir" and "Song
    // 1". Tests that look for leftovers must therefore list outFolder_ and not a fixed folder.
    outFolder_ = extension == "ogg" ? Folder("oggout") : dir_ / "out dir";
    job_.sourcePath = source_;
    job_.sourceExt = extension;
    // The base carries no extension. A test that wants another target has to set targetBase after
    // MakeSource, because this line overwrites it.
    job_.targetBase = outFolder_ + (extension == "ogg" ? "/Song1" : "/Song 1");
  }

  // The decoder's WAV: a private name in the output folder, which the job's sourcePath names.
  void ExpectPrivateWav() const {
    // The private part of the name differs from run to run, so it is masked as <P> before
    // comparing. A match also proves that the step has switched sourcePath from the source to its
    // WAV, which it does even when the decoding then fails.
    EXPECT_EQ(test::MaskPrivateNames(job_.sourcePath), outFolder_ + "/<P>.wav");
  }

  // Replaces "<D>" by the test folder and "{N}" by a number.
  std::string Script(std::string text, std::size_t n) const {
    // Each pass searches from the start again and ends when no marker is left, so the inserted
    // text must not contain the marker itself.
    for (std::size_t at; (at = text.find("<D>")) != std::string::npos;) text.replace(at, 3, dir_.path());
    // With n = 1045, "write $LAST {N}" becomes "write $LAST 1045". A script without the marker
    // comes back unchanged, which is why some callers simply pass 0.
    for (std::size_t at; (at = text.find("{N}")) != std::string::npos;)
      text.replace(at, 3, std::to_string(n));
    return text;
  }

  // Kept apart from job_.sourcePath, because a step overwrites that one with the WAV's name and
  // the tests still need the original path.
  std::string source_;
  std::string outFolder_;
  // Reused across loop rounds: MakeSource resets its source path, extension and target base, and
  // leaves the other fields as they were.
  JobRecord job_;
};

// How each fake decoder writes `{N}` bytes of output where its real tool would.
struct DecoderTool {
  const char* name;
  // A plain function pointer, so one table can hold the different DecoderStep instantiations and
  // the constants below can be constexpr.
  Step step;
  // The name handed to Install. It has to be the one the step launches, or the step ends with its
  // not-started code.
  const char* tool;
  const char* extension;
  // What the fake does when it runs. $LAST, $2 and $6 pick the operand that names the output file,
  // so a script also pins the place of that operand on the command line.
  const char* writeScript;
};

constexpr DecoderTool kMp3{"Mp3", test::DecoderStep<Decoder::Mp3>, "lame.exe", "mp3", "write $LAST {N}\n"};
constexpr DecoderTool kFaad{"AacFaad", test::DecoderStep<Decoder::AacFaad>, "faad.exe", "aac",
                            "write $LAST {N}\n"};
constexpr DecoderTool kNero{"AacNero", test::DecoderStep<Decoder::AacNero>, "neroaacdec.exe", "m4a",
                            "write $LAST {N}\n"};
// This script derives the output name from operand 2, the copy of the source, as oggdec gets no
// output operand that the script could use.
constexpr DecoderTool kOgg{"Ogg", test::DecoderStep<Decoder::Ogg>, "oggdec.exe", "ogg",
                           "write $BASE2.wav {N}\n"};
constexpr DecoderTool kMpc{"Mpc", test::DecoderStep<Decoder::Mpc>, "mpcdec.exe", "mpc", "write $LAST {N}\n"};
constexpr DecoderTool kBeSweet{"BeSweet", test::DecoderStep<Decoder::BeSweet>, "besweet.exe", "avi",
                               "write $6 {N}\n"};
// A standard-output decoder: the fake sends the file "payload" to its stdout, so the amount
// written is set by the size of that file and not by {N}.
constexpr DecoderTool kDts{"Dts", test::DecoderStep<Decoder::Dts>, "dtsdec.exe", "dts",
                           "stdoutfile <D>/payload\n"};
constexpr DecoderTool kWma{"Wma", test::DecoderStep<Decoder::Wma>, "wmadec.exe", "wma",
                           "stdoutfile <D>/payload\n"};
constexpr DecoderTool kApe{"Ape", test::DecoderStep<Decoder::Ape>, "mac.exe", "ape", "write $2 {N}\n"};
constexpr DecoderTool kWavPack{"WavPack", test::DecoderStep<Decoder::WavPack>, "wvunpack.exe", "wv",
                               "write $LAST {N}\n"};
constexpr DecoderTool kFlac{"Flac", test::DecoderStep<Decoder::Flac>, "flac.exe", "flac",
                            "write $LAST {N}\n"};
constexpr DecoderTool kOfr{"Ofr", test::DecoderStep<Decoder::Ofr>, "ofr.exe", "ofr", "write $LAST {N}\n"};
constexpr DecoderTool kTta{"Tta", test::DecoderStep<Decoder::Tta>, "ttaenc.exe", "tta", "write $LAST {N}\n"};
constexpr DecoderTool kOpus{"Opus", test::DecoderStep<Decoder::Opus>, "opusdec", "opus", "write $LAST {N}\n"};

// One point on a decoder's size rule: a source size, an output size and the result the step must
// give for them.
struct SizeCase {
  const char* name;
  DecoderTool decoder;
  std::uintmax_t sourceSize;
  std::size_t outputSize;  // bytes the tool writes (WMA: raw samples behind our 44-byte header)
  int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SizeCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.name;
}

// Rows sit on a limit or one byte below it. MP3 needs a third of the source (3000 / 3 = 1000, so
// 999 fails), MPC the source plus 45, BeSweet a fixed 50 and DTS a fixed 100, whatever the source
// size. WMA also needs 50, but the 44-byte header counts: 6 samples bytes make 50, 5 make 49. The
// remaining decoders need at least the size of the source.
const SizeCase kSizeCases[] = {
    {"Mp3ThirdOfSourceIsEnough", kMp3, 3000, 1000, kOk},
    {"Mp3BelowAThirdIsADecodeError", kMp3, 3000, 999, kDecodeError},
    {"MpcNeedsSourcePlus45", kMpc, 1000, 1045, kOk},
    {"MpcJustBelowSourcePlus45", kMpc, 1000, 1044, kDecodeError},
    {"BeSweetFiftyBytesForAHugeSource", kBeSweet, 700'000'000, 50, kOk},
    {"BeSweetBelowFifty", kBeSweet, 10, 49, kDecodeError},
    {"FlacSourceSize", kFlac, 500, 500, kOk},
    {"FlacBelowSourceSize", kFlac, 500, 499, kDecodeError},
    {"FaadBelowSourceSize", kFaad, 400, 399, kDecodeError},
    {"NeroSourceSize", kNero, 400, 400, kOk},
    {"ApeSourceSize", kApe, 400, 400, kOk},
    {"ApeBelowSourceSize", kApe, 400, 399, kDecodeError},
    {"WavPackBelowSourceSize", kWavPack, 400, 399, kDecodeError},
    {"OggSourceSize", kOgg, 300, 300, kOk},
    {"OggBelowSourceSize", kOgg, 300, 299, kDecodeError},
    {"OfrBelowSourceSize", kOfr, 300, 299, kDecodeError},
    {"TtaSourceSize", kTta, 300, 300, kOk},
    {"OpusSourceSize", kOpus, 300, 300, kOk},
    {"OpusBelowSourceSize", kOpus, 300, 299, kDecodeError},
    {"DtsHundredBytes", kDts, 5000, 100, kOk},
    {"DtsBelowHundred", kDts, 5, 99, kDecodeError},
    {"WmaFiftyBytesWithHeader", kWma, 5000, 6, kOk},
    {"WmaBelowFiftyWithHeader", kWma, 5000, 5, kDecodeError},
};

// WithParamInterface adds GetParam to the existing fixture, so the helpers of DecoderTest stay
// usable in a parameterised test.
class DecoderSizeTest : public DecoderTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(DecoderSizeTest, AcceptsTheWavOnlyFromTheMinimumOn) {
  const SizeCase& c = GetParam();
  MakeSource(c.decoder.extension, c.sourceSize);
  // Written for each row, although only the DTS and WMA scripts read it; the others take their
  // size from {N}.
  test::WriteFileOfSize(dir_ / "payload", c.outputSize);
  Install(c.decoder.tool, Script(c.decoder.writeScript, c.outputSize));

  EXPECT_EQ(c.decoder.step(job_, ctx_), c.expected);

  ExpectPrivateWav();
  // A WAV that is too small is deleted, while sourcePath goes on naming it. Callers can't take the
  // path as a sign that the file exists.
  EXPECT_EQ(Exists(job_.sourcePath), c.expected == kOk);
  // The user's source must survive both outcomes.
  EXPECT_TRUE(Exists(source_));
}

// The row's name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Decoders, DecoderSizeTest, ::testing::ValuesIn(kSizeCases),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

// One way a tool can end: how much it wrote, the code it left with, and what the step makes of
// both.
struct ExitCase {
  const char* name;
  DecoderTool decoder;
  std::size_t outputSize;
  // As the process reports it, in the range 0 to 255. A tool's -1 arrives as 255, which is why the
  // Nero row for minus one uses that number.
  int exitCode;
  int expected;
};

void PrintTo(const ExitCase& c, std::ostream* os) {
  *os << c.name;
}

// The source is 100 bytes in each row, so 1000 bytes of output pass the size rules and the exit
// code alone decides. The last row turns this round: OFR ignores the code 2, but 50 bytes are
// fewer than the 100 it needs.
const ExitCase kExitCases[] = {
    {"FlacExitCodeIsTheResult", kFlac, 1000, 2, 2},
    {"Mp3ExitCodeIsTheResult", kMp3, 1000, 1, 1},
    {"DtsExitCodeIsTheResult", kDts, 1000, 4, 4},
    {"WmaExitCodeIsTheResult", kWma, 1000, 4, 4},
    {"NeroMinusOneIsADecodeError", kNero, 1000, 255, kDecodeError},
    {"NeroOtherExitCodeIsTheResult", kNero, 1000, 3, 3},
    {"OfrExitCodeIsIgnored", kOfr, 1000, 2, kOk},
    {"TtaExitCodeIsIgnored", kTta, 1000, 5, kOk},
    {"OpusExitCodeIsTheResult", kOpus, 1000, 1, 1},
    {"OfrStillNeedsItsMinimum", kOfr, 50, 2, kDecodeError},
};

class DecoderExitTest : public DecoderTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(DecoderExitTest, JudgesTheExitCode) {
  const ExitCase& c = GetParam();
  MakeSource(c.decoder.extension, 100);
  test::WriteFileOfSize(dir_ / "payload", c.outputSize);
  // The exit line follows the write, so a large enough output already exists when the code is
  // judged. That makes the check below meaningful: a rejected WAV must be deleted, not just
  // absent.
  Install(c.decoder.tool,
          Script(c.decoder.writeScript, c.outputSize) + "exit " + std::to_string(c.exitCode) + "\n");

  EXPECT_EQ(c.decoder.step(job_, ctx_), c.expected);
  ExpectPrivateWav();
  EXPECT_EQ(Exists(job_.sourcePath), c.expected == kOk);
}

INSTANTIATE_TEST_SUITE_P(Decoders, DecoderExitTest, ::testing::ValuesIn(kExitCases),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

// A decoder with the code it reports when its tool can't be launched.
struct NotStartedCase {
  DecoderTool decoder;
  int expected;
};

// One row for each DecoderTool constant above. The test for sources that can't be opened walks the
// same table and ignores the expected code, so a new decoder added here is covered by both.
const NotStartedCase kNotStartedCases[] = {
    {kMp3, kLameNotStarted},         {kFaad, kFaadNotStarted},    {kNero, kNeroaacdecNotStarted},
    {kOgg, kOggdecNotStarted},       {kMpc, kMppdecNotStarted},   {kBeSweet, kBesweetNotStarted},
    {kDts, kDtsdecNotStarted},       {kWma, kWmadecNotStarted},   {kApe, kMacDecoderNotStarted},
    {kWavPack, kWvunpackNotStarted}, {kFlac, kFlacNotStarted},    {kOfr, kOfrNotStarted},
    {kTta, kTtaencNotStarted},       {kOpus, kOpusdecNotStarted},
};

// No Install call is made, so each launch fails.
TEST_F(DecoderTest, ToolThatCannotStartGivesItsCodeAndLeavesNoFile) {
  for (const NotStartedCase& c : kNotStartedCases) {
    MakeSource(c.decoder.extension, 100);
    EXPECT_EQ(c.decoder.step(job_, ctx_), c.expected) << c.decoder.name;
    ExpectPrivateWav();
    // Must be empty for OGG too, where the copy of the source was made before the launch. The
    // folder is shared by the other decoders, so a leftover from one round would also fail the
    // rounds after it.
    EXPECT_EQ(test::ListFolder(outFolder_), std::vector<std::string>{}) << c.decoder.name;
  }
}

TEST_F(DecoderTest, SourceThatCannotBeOpenedChangesNothing) {
  for (const NotStartedCase& c : kNotStartedCases) {
    // With the tool in place, an empty started_ at the end shows that the step itself stopped, not
    // that the launch failed.
    Install(c.decoder.tool);
    MakeSource(c.decoder.extension, 100);
    // Removed after MakeSource, so the job still names a file that is no longer there.
    std::filesystem::remove(source_);
    EXPECT_EQ(c.decoder.step(job_, ctx_), kCannotOpenFile) << c.decoder.name;
    // Unlike a failed launch, a source that can't be opened leaves sourcePath as it was.
    EXPECT_EQ(job_.sourcePath, source_) << c.decoder.name;
  }
  EXPECT_TRUE(started_.empty());
  EXPECT_EQ(test::ListFolder(dir_ / "out dir"), std::vector<std::string>{});
}

// OGG: oggdec works on a copy beside the results, which never outlives the step.

TEST_F(DecoderTest, OggDecodesACopyOfTheSourceAndRemovesIt) {
  MakeSource("ogg", 0);
  // Replaces the empty file by text that can be recognised in the copy.
  test::WriteFile(source_, "OggS and pages");
  // The fake saves operand 2 outside the output folder while it runs, since the copy is gone once
  // the step returns and could not be inspected then.
  Install("oggdec.exe", Script("copy $2 <D>/seen.ogg\nwrite $BASE2.wav 100\n", 0));

  EXPECT_EQ(DecodeToWav(Decoder::Ogg, job_, ctx_), kOk);
  EXPECT_EQ(ReadFile(dir_ / "seen.ogg"), "OggS and pages");
  // Exactly one entry: the WAV under its private name. The copy and a result under oggdec's own
  // naming would show up as further entries.
  EXPECT_EQ(test::ListFolder(outFolder_), std::vector<std::string>{FileNamePart(job_.sourcePath)});
  ExpectPrivateWav();
}

TEST_F(DecoderTest, OggCopyIsRemovedWhenDecodingFails) {
  MakeSource("ogg", 10);
  // 100 bytes are plenty for a 10-byte source, so it is the exit code 2 that makes this decoding
  // fail.
  Install("oggdec.exe", Script("write $BASE2.wav 100\nexit 2\n", 0));

  EXPECT_EQ(DecodeToWav(Decoder::Ogg, job_, ctx_), 2);
  // Both the copy and the WAV that oggdec had already written must be gone.
  EXPECT_EQ(test::ListFolder(outFolder_), std::vector<std::string>{});
}

TEST_F(DecoderTest, OggCopyThatFailsIsACopyError) {
  MakeSource("ogg", 10);
  // The copy is made beside the results, so a missing target folder makes the copying fail before
  // oggdec has its turn.
  job_.targetBase = dir_ / "no such folder/Song 1";
  Install("oggdec.exe");

  EXPECT_EQ(DecodeToWav(Decoder::Ogg, job_, ctx_), kCopyError);
  // The step gives up before it switches the job to a WAV, so the job still points at the source.
  EXPECT_EQ(job_.sourcePath, source_);
  EXPECT_TRUE(started_.empty());
}

// DTS: the tool's standard output is the temporary WAV.

TEST_F(DecoderTest, DtsStandardOutputBecomesTheWav) {
  MakeSource("dts", 10);
  // 204 bytes, above the fixed minimum of 100 for DTS.
  const std::string stream = "RIFF" + std::string(200, 'd');
  test::WriteFile(dir_ / "payload", stream);
  Install("dtsdec.exe", Script(kDts.writeScript, 0));

  EXPECT_EQ(DecodeToWav(Decoder::Dts, job_, ctx_), kOk);
  // Byte for byte what the tool printed: no header is put in front, in contrast to WMA.
  EXPECT_EQ(ReadFile(job_.sourcePath), stream);
}

// WMA: raw samples behind a header of the (clamped) source format.

struct WavHeaderFields {
  // ParseHeader and the tables fill this by position, so the order of the members must not change
  // without them.
  std::uint32_t riffSize, channels, samplesPerSecond, bytesPerSecond, blockAlign, bitsPerSample, dataSize;
  bool operator==(const WavHeaderFields&) const = default;
};

// Lets a failed comparison print the values by name.
std::ostream& operator<<(std::ostream& os, const WavHeaderFields& h) {
  return os << "riff " << h.riffSize << " ch " << h.channels << " rate " << h.samplesPerSecond << " bps "
            << h.bytesPerSecond << " align " << h.blockAlign << " bits " << h.bitsPerSample << " data "
            << h.dataSize;
}

// Reads `size` bytes, lowest first: 44 AC 00 00 (hex) gives 0x44 + 0xAC00 = 44100.
std::uint32_t Little(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t v = 0;
  // The cast to an unsigned byte comes first, because a plain char may be signed and 0xAC would
  // then spread ones over the upper bits.
  for (int i = 0; i < size; ++i) v |= std::uint32_t{static_cast<std::uint8_t>(bytes[at + i])} << (8 * i);
  return v;
}

// Expects at least 44 bytes, as the reads use fixed offsets. Its checks record a failure and go
// on, so a wrong tag doesn't hide the numbers behind it.
WavHeaderFields ParseHeader(const std::string& file) {
  EXPECT_EQ(file.substr(0, 4), "RIFF");
  EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
  // The fixed layout of a PCM WAV: a format chunk of 16 bytes with format tag 1, directly followed
  // by the data chunk.
  EXPECT_EQ(Little(file, 16, 4), 16u);
  EXPECT_EQ(Little(file, 20, 2), 1u);
  EXPECT_EQ(file.substr(36, 4), "data");
  return {Little(file, 4, 4),  Little(file, 22, 2), Little(file, 24, 4), Little(file, 28, 4),
          Little(file, 32, 2), Little(file, 34, 2), Little(file, 40, 4)};
}

// Sets three fields of the format block and leaves its other bytes alone, so two blocks compare
// equal only if those other bytes agree as well.
void SetWaveFormat(WorkerState& state, std::uint32_t channels, std::uint32_t rate, std::uint32_t bits) {
  // The reverse of Little, lowest byte first: 96000 is 0x17700 and is stored as 00 77 01 00.
  auto put = [&state](std::size_t at, int size, std::uint32_t v) {
    for (int i = 0; i < size; ++i) state.WmaSourceFormat[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put(2, 2, channels);
  put(4, 4, rate);
  put(14, 2, bits);
}

struct WmaFormatCase {
  const char* name;
  std::uint32_t channels, samplesPerSecond, bitsPerSample;  // as the source's stream says
  WavHeaderFields header;                                   // for 40 bytes of samples
};

void PrintTo(const WmaFormatCase& c, std::ostream* os) {
  *os << c.name;
}

// Data size is 40 and the RIFF size 36 more, 76. In the first row 6 channels, 96000 Hz and 24 bits
// are cut to 2, 48000 and 16, so a block is 2 * 2 = 4 bytes and a second 48000 * 4 = 192000. 88200
// is twice 44100 and falls to that rate; 50000 is no multiple and falls to 48000.
const WmaFormatCase kWmaFormatCases[] = {
    {"SixChannels24Bit96kBecomeStereo16Bit48k", 6, 96000, 24, {76, 2, 48000, 192000, 4, 16, 40}},
    {"MultipleOf44100BecomesIt", 1, 88200, 8, {76, 1, 44100, 44100, 1, 8, 40}},
    {"OtherRateAbove48kBecomes48k", 2, 50000, 16, {76, 2, 48000, 192000, 4, 16, 40}},
    {"RateUpTo48kStays", 2, 32000, 16, {76, 2, 32000, 128000, 4, 16, 40}},
    {"UnknownFormatGivesCdDefaults", 0, 0, 0, {76, 2, 44100, 176400, 4, 16, 40}},
};

class WmaFormatTest : public DecoderTest, public ::testing::WithParamInterface<WmaFormatCase> {};

TEST_P(WmaFormatTest, HeaderDescribesTheClampedFormatAndTheBlockIsClampedToo) {
  const WmaFormatCase& c = GetParam();
  MakeSource("wma", 10);
  SetWaveFormat(state_, c.channels, c.samplesPerSecond, c.bitsPerSample);
  // 40 bytes of samples and the 44-byte header make 84, above the minimum of 50.
  test::WriteFile(dir_ / "payload", std::string(40, 's'));
  Install("wmadec.exe", Script(kWma.writeScript, 0));

  EXPECT_EQ(DecodeToWav(Decoder::Wma, job_, ctx_), kOk);

  EXPECT_EQ(ParseHeader(ReadFile(job_.sourcePath)), c.header);
  // Stays zero for the row with an unknown format: the CD defaults go into the header but must not
  // be written back to the block.
  WaveFormatBlock expected{};
  if (c.channels != 0) {
    WorkerState clamped;
    SetWaveFormat(clamped, c.header.channels, c.header.samplesPerSecond, c.header.bitsPerSample);
    expected = clamped.WmaSourceFormat;
  }
  // The clamped values replace the source's own in the shared state, so whatever reads the block
  // after the step sees the format of the WAV.
  EXPECT_EQ(state_.WmaSourceFormat, expected);
}

INSTANTIATE_TEST_SUITE_P(Decoders, WmaFormatTest, ::testing::ValuesIn(kWmaFormatCases),
                         [](const ::testing::TestParamInfo<WmaFormatCase>& info) { return info.param.name; });

TEST_F(DecoderTest, WmaHeaderCountsTheSamplesTheToolWrote) {
  MakeSource("wma", 10);
  std::string samples(1'000'000, '\0');
  // 7 and 256 share no factor, so the bytes run through all 256 values before they repeat. A short
  // shift or gap in the samples would break the comparison.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<char>(i * 7);
  test::WriteFile(dir_ / "payload", samples);
  Install("wmadec.exe", Script(kWma.writeScript, 0));

  EXPECT_EQ(DecodeToWav(Decoder::Wma, job_, ctx_), kOk);

  const std::string file = ReadFile(job_.sourcePath);
  // 1,000,000 bytes of samples behind 44 of header. The RIFF size leaves out the first 8 bytes of
  // the file, hence 1,000,036.
  ASSERT_EQ(file.size(), 1'000'044u);
  const WavHeaderFields header = ParseHeader(file);
  EXPECT_EQ(header.riffSize, 1'000'036u);
  EXPECT_EQ(header.dataSize, 1'000'000u);
  // Compared as a bool, so a failure doesn't print a megabyte of samples.
  EXPECT_TRUE(file.compare(44, std::string::npos, samples) == 0);
}

// The tool appends to the temporary WAV itself, which already holds the header (sizes 0) when it
// starts; the header is then patched in place, so the file holds it once.
TEST_F(DecoderTest, WmaToolAppendsItsSamplesBehindTheHeaderAlreadyInTheWav) {
  MakeSource("wma", 10);
  test::WriteFile(dir_ / "payload", std::string(300'000, 'p'));
  // /proc/self/fd/1 is the file the fake has as its standard output. Copying it before the payload
  // is sent captures what the WAV held when the tool started.
  Install("wmadec.exe", Script("copy /proc/self/fd/1 <D>/seen\n" + std::string(kWma.writeScript), 0));

  EXPECT_EQ(DecodeToWav(Decoder::Wma, job_, ctx_), kOk);

  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0].stdoutFile, job_.sourcePath);
  EXPECT_TRUE(started_[0].appendStdout);
  const std::string seen = ReadFile(dir_ / "seen");
  // Exactly the header, without samples, and its data size still 0.
  ASSERT_EQ(seen.size(), 44u);
  EXPECT_EQ(ParseHeader(seen).dataSize, 0u);
  const std::string file = ReadFile(job_.sourcePath);
  ASSERT_EQ(file.size(), 300'044u);
  EXPECT_EQ(ParseHeader(file).dataSize, 300'000u);
}

TEST_F(DecoderTest, WmaHeaderIsWrittenOnceAndCountsAnOddNumberOfSamples) {
  MakeSource("wma", 10);
  // Mono, 8000 Hz and 8 bits lie within the limits, so the header must repeat them unchanged.
  SetWaveFormat(state_, 1, 8000, 8);
  std::string samples;
  for (int i = 0; i < 101; ++i) samples += static_cast<char>(i * 3);
  test::WriteFile(dir_ / "payload", samples);
  Install("wmadec.exe", Script(kWma.writeScript, 0));

  EXPECT_EQ(DecodeToWav(Decoder::Wma, job_, ctx_), kOk);

  const std::string file = ReadFile(job_.sourcePath);
  ASSERT_EQ(file.size(), 145u);
  // With 101 bytes the RIFF size is 36 + 101 = 137. No padding byte follows the odd amount, so the
  // file has 44 + 101 = 145 bytes.
  EXPECT_EQ(ParseHeader(file), (WavHeaderFields{137, 1, 8000, 8000, 1, 8, 101}));
  // Neighbouring samples differ by 3, so they can't contain the double F of "RIFF"; a hit after
  // position 0 could only be a second header.
  EXPECT_EQ(file.find("RIFF", 1), std::string::npos);
  EXPECT_EQ(file.substr(44), samples);
}

// Something that takes the WAV's name while the tool runs is not read as the result.
TEST_F(DecoderTest, WmaFilePutInTheWavsPlaceIsNotTakenForTheResult) {
  MakeSource("wma", 10);
  // $STDOUT stands for the WAV's path in a script line, whose operands can't hold blanks, so this
  // test needs a folder and a name without them.
  job_.targetBase = Folder("plain") + "/Song1";
  test::WriteFile(dir_ / "payload", std::string(1000, 'p'));
  // The fake deletes the WAV, puts a 5000-byte file under its name and then prints the payload,
  // which goes to the open file that no longer has a name.
  Install("wmadec.exe", Script("delete $STDOUT\nwrite $STDOUT 5000\n" + std::string(kWma.writeScript), 0));

  // The tool ran and ended well, yet the step reports the not-started code: it covers a WAV that
  // can't be used, too.
  EXPECT_EQ(DecodeToWav(Decoder::Wma, job_, ctx_), kWmadecNotStarted);
  // The file that took the name is removed as well.
  EXPECT_EQ(test::ListFolder(dir_ / "plain"), std::vector<std::string>{});
}

// The standard-output decoders make the WAV themselves: one that cannot be made (here: its folder
// is missing) is their not-started code, and nothing is started.
TEST_F(DecoderTest, WavThatCannotBeMadeGivesTheDecodersOwnCode) {
  const NotStartedCase kCases[] = {{kDts, kDtsdecNotStarted}, {kWma, kWmadecNotStarted}};
  for (const NotStartedCase& c : kCases) {
    // Installed, so the empty started_ below is owed to the missing folder alone.
    Install(c.decoder.tool);
    MakeSource(c.decoder.extension, 10);
    job_.targetBase = dir_ / "no such folder/Song 1";
    EXPECT_EQ(c.decoder.step(job_, ctx_), c.expected) << c.decoder.name;
    // The name is switched only once the WAV could be made. Compare a tool that can't start, where
    // the job already names the private WAV.
    EXPECT_EQ(job_.sourcePath, source_) << c.decoder.name;
  }
  EXPECT_TRUE(started_.empty());
}

TEST_F(DecoderTest, WmaToolThatCannotStartLeavesNoWav) {
  MakeSource("wma", 10);
  // The WAV with its header exists before the launch, so a failed launch has to delete it again;
  // the empty folder below checks that.
  EXPECT_EQ(DecodeToWav(Decoder::Wma, job_, ctx_), kWmadecNotStarted);
  EXPECT_EQ(test::ListFolder(outFolder_), std::vector<std::string>{});
}

}  // namespace
}  // namespace tavrix
