// The product's steps as the worker calls them: each decoder reaches its own tool, settings and
// worker state are those of the moment, and one whole job runs through the worker.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/CWrkThread.h"
#include "engine/OutputFormat.h"
#include "engine/ResultCodes.h"
#include "tests/tools/ToolStepFixture.h"
#include "tools/ProductSteps.h"

namespace tavrix {
namespace {

// Runs decode steps through one ProductSteps object against fake tools, then checks which tool
// started and with what command line. The fixture makes the folders, JobFor puts a small source
// file in one and aims the result at the other, and Install supplies the scripts that stand in for
// the tools. The last test hands the same steps to a CWrkThread, so decoding and encoding are
// driven by the worker and the outcome is read from the window's codes and the output folder.
class ProductStepsTest : public test::ToolStepTest {
 protected:
  ProductStepsTest() {
    Folder("in dir");
    Folder("out dir");
  }

  JobRecord JobFor(const std::string& extension) {
    JobRecord job;
    job.sourcePath = dir_ / ("in dir/Song 1." + extension);
    test::WriteFileOfSize(job.sourcePath, 10);
    job.sourceExt = extension;
    job.targetBase = dir_ / "out dir/Song 1";
    return job;
  }

  // Built once per test, before any setting is changed, so a later change shows up only if a step
  // reads settings_ as it runs.
  ProductSteps steps_{launcher_, settings_, shutdown_, automation_, windows_, sleeper_};
};

struct DecoderRoute {
  Decoder decoder;
  const char* extension;
  const char* tool;
};

constexpr DecoderRoute kDecoderRoutes[] = {
    {Decoder::Mp3, "mp3", "lame.exe"},
    {Decoder::AacFaad, "aac", "faad.exe"},
    {Decoder::AacNero, "m4a", "neroaacdec.exe"},
    {Decoder::Ogg, "ogg", "oggdec.exe"},
    {Decoder::Mpc, "mpc", "mpcdec.exe"},
    {Decoder::BeSweet, "ac3", "besweet.exe"},
    {Decoder::Dts, "dts", "dtsdec.exe"},
    {Decoder::Wma, "wma", "wmadec.exe"},
    {Decoder::Ape, "ape", "mac.exe"},
    {Decoder::WavPack, "wv", "wvunpack.exe"},
    {Decoder::Flac, "flac", "flac.exe"},
    {Decoder::Ofr, "ofr", "ofr.exe"},
    {Decoder::Tta, "tta", "ttaenc.exe"},
};

TEST_F(ProductStepsTest, EachDecoderStartsItsOwnTool) {
  // All the tools are installed before the first decode, so a decoder sent to the wrong one would
  // still start it and be caught by name.
  for (const DecoderRoute& route : kDecoderRoutes) Install(route.tool, "write $LAST 100\n");
  for (const DecoderRoute& route : kDecoderRoutes) {
    JobRecord job = JobFor(route.extension);
    // The run log grows over the whole loop; the count taken here shows that this decode added
    // exactly one run.
    const std::size_t before = Runs().size();
    steps_.Decode(route.decoder, job, state_);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), before + 1) << route.tool;
    EXPECT_EQ(runs.back().name, route.tool);
  }
}

TEST_F(ProductStepsTest, AzidGainIsReadWhenTheStepRuns) {
  Install("besweet.exe");
  JobRecord first = JobFor("ac3");
  settings_.SetAzidGain("3");
  steps_.Decode(Decoder::BeSweet, first, state_);
  JobRecord second = JobFor("ac3");
  settings_.SetAzidGain("");
  steps_.Decode(Decoder::BeSweet, second, state_);

  ASSERT_EQ(started_.size(), 2u);
  // A gain of "3" adds the -azid group at the end; an empty gain drops the group, so the second
  // line ends right after a quoted operand.
  EXPECT_TRUE(started_[0].commandLine.ends_with(" ) -azid( -g 3 )"));
  EXPECT_TRUE(started_[1].commandLine.ends_with("\" )"));
}

TEST_F(ProductStepsTest, WmaDecoderUsesTheWorkerStateItIsGiven) {
  Install("wmadec.exe");
  WorkerState state;
  state.WmaSourceFormat[2] = 1;     // mono
  state.WmaSourceFormat[4] = 0x40;  // 8000 Hz
  // Low byte first: 0x40 + 0x1f * 256 = 8000, the value expected after -r.
  state.WmaSourceFormat[5] = 0x1f;
  state.WmaSourceFormat[14] = 8;
  JobRecord job = JobFor("wma");
  steps_.Decode(Decoder::Wma, job, state);

  ASSERT_EQ(started_.size(), 1u);
  EXPECT_TRUE(started_[0].commandLine.starts_with("wmadec.exe -b 8 -r 8000 -n 1 "))
      << started_[0].commandLine;
}

class NullWindow : public WindowPort {
 public:
  // Keeps only the code; the block is freed on return.
  void PostResult(std::unique_ptr<ResultBlock> block) override { codes.push_back(block->code); }
  void SetCaption(const std::string&) override {}
  bool IsWindow() const override { return true; }
  std::vector<int> codes;
};

TEST_F(ProductStepsTest, WholeJobThroughTheWorkerLeavesOnlyItsResult) {
  Install("flac.exe", "write $LAST 4000\n");
  Install("lame.exe", "write $LAST 500\n");
  NullWindow window;
  WorkerShare share;
  ResultPathClaims claims;
  HeapResultBlocks blocks;
  CWrkThread worker(steps_, window, shutdown_, share, claims, blocks);
  auto job = std::make_unique<JobRecord>(JobFor("flac"));
  job->formatId = kFormatMp3;
  job->bitrateMode = kModeCbr;
  job->mp3Bitrate = 128;

  worker.RunJob(std::move(job));

  // One entry means the job reported exactly once.
  EXPECT_EQ(window.codes, std::vector<int>{kOk});
  EXPECT_EQ(test::ListFolder(dir_ / "out dir"), std::vector<std::string>{"Song 1.mp3"});
  std::vector<std::string> tools;
  for (const auto& run : Runs()) tools.push_back(run.name);
  const auto flac = std::find(tools.begin(), tools.end(), "flac.exe");
  ASSERT_NE(flac, tools.end());
  // The search starts at flac.exe, so lame.exe counts only if it ran after the decoder.
  EXPECT_NE(std::find(flac, tools.end(), "lame.exe"), tools.end());
}

}  // namespace
}  // namespace tavrix
