// Every name a tool is asked to write is a private file of the program's own, made before the tool
// starts: a link planted at a name the program used to take is left where it is, never followed.
// And a result never replaces a file the user locked.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/OutputFormat.h"
#include "engine/ResultCodes.h"
#include "platform/Paths.h"
#include "tests/tools/DecoderStep.h"
#include "tests/tools/ToolStepFixture.h"
#include "tools/EncodeJob.h"
#include "tools/ReplayGain.h"

namespace tavrix {
namespace {

using test::ReadFile;
using test::WriteFile;

class ToolOutputNamesTest : public test::ToolStepTest {
 protected:
  ToolOutputNamesTest() {
    Folder("in");
    Folder("out");
    WriteFile(dir_ / "precious", "the user's precious file");
    job_.targetBase = dir_ / "out/song";
  }
  void Plant(const std::string& name) { std::filesystem::create_symlink(dir_ / "precious", dir_ / name); }

  JobRecord job_;
};

TEST_F(ToolOutputNamesTest, ALinkAtAnOldTemporaryNameIsLeftAloneAndItsTargetKept) {
  struct Case {
    const char* name;
    const char* planted;  // under the test folder
    const char* tool;
    const char* script;  // <D> is the test folder
    std::function<int(JobRecord&, StepContext&)> step;
    void (*prepare)(JobRecord& job, const std::string& dir);
  };
  const Case cases[] = {
      {"a decoder's WAV", "out/song.tmp.wav", "flac.exe", "write $LAST 5000\n",
       test::DecoderStep<Decoder::Flac>,
       [](JobRecord& job, const std::string& dir) {
         WriteFile(dir + "/in/song.flac", "fLaC audio");
         job.sourcePath = dir + "/in/song.flac";
         job.sourceExt = "flac";
       }},
      {"oggdec's WAV beside its copy", "out/song.tmp.wav", "oggdec.exe", "write $BASE2.wav 5000\n",
       test::DecoderStep<Decoder::Ogg>,
       [](JobRecord& job, const std::string& dir) {
         WriteFile(dir + "/in/song.ogg", "OggS pages");
         job.sourcePath = dir + "/in/song.ogg";
         job.sourceExt = "ogg";
       }},
      {"wavegain's file", "out/wavegain.tmp", "wavegain.exe", "write $CWD/wavegain.tmp 10\n", ApplyReplayGain,
       [](JobRecord& job, const std::string& dir) {
         WriteFile(dir + "/out/song.tmp.wav", "RIFF");
         job.sourcePath = dir + "/out/song.tmp.wav";
         job.replayGainMode = 1;
       }},
      {"the ADTS result faad writes by name", "out/song.aac", "neroAacEnc.exe", "write $LAST 100\n",
       EncodeJob,
       [](JobRecord& job, const std::string& dir) {
         WriteFile(dir + "/in/song.wav", "RIFF");
         job.sourcePath = dir + "/in/song.wav";
         job.sourceExt = "wav";
         job.formatId = kFormatAac;
         job.aacEncoderId = 11;
         job.bitrateMode = kModeCbr;
         job.neroBitrate = 128000;
       }},
      {"Nero's MP4 before its ADTS is taken out", "out/song.tmp.mp4", "neroAacEnc.exe", "write $LAST 100\n",
       EncodeJob,
       [](JobRecord& job, const std::string& dir) {
         WriteFile(dir + "/in/song.wav", "RIFF");
         job.sourcePath = dir + "/in/song.wav";
         job.sourceExt = "wav";
         job.formatId = kFormatAac;
         job.aacEncoderId = 11;
         job.bitrateMode = kModeCbr;
         job.neroBitrate = 128000;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_ / "out");
    Folder("out");
    job_ = JobRecord{};
    job_.targetBase = dir_ / "out/song";
    c.prepare(job_, dir_.path());
    Plant(c.planted);
    std::string script = c.script;
    if (const auto at = script.find("<D>"); at != std::string::npos) script.replace(at, 3, dir_.path());
    Install(c.tool, script);
    Install("faad.exe", "write $2 200\n");
    EXPECT_EQ(c.step(job_, ctx_), kOk);
    EXPECT_EQ(ReadFile(dir_ / "precious"), "the user's precious file");
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / c.planted));
  }
}

TEST_F(ToolOutputNamesTest, AReadOnlyFileAtTheResultPathIsNeverReplaced) {
  struct Case {
    const char* name;
    int formatId;
    int aacEncoderId;
    const char* result;
  };
  const Case cases[] = {
      {"an encoder's result", kFormatFlac, 0, "out/song.flac"},
      {"the WAV move", kFormatWav, 0, "out/song.wav"},
      {"Nero's ADTS result", kFormatAac, 11, "out/song.aac"},
  };
  Install("flac.exe", "write $LAST 100\n");
  Install("neroAacEnc.exe", "write $LAST 100\n");
  Install("faad.exe", "write $2 200\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir_ / "in/song.wav", "RIFF samples");
    job_ = JobRecord{};
    job_.sourcePath = dir_ / "in/song.wav";
    job_.sourceExt = "wav";
    job_.targetBase = dir_ / "out/song";
    job_.formatId = c.formatId;
    job_.aacEncoderId = c.aacEncoderId;
    job_.bitrateMode = kModeCbr;
    job_.neroBitrate = 128000;
    WriteFile(dir_ / c.result, "locked by the user");
    chmod((dir_ / c.result).c_str(), 0444);
    EXPECT_EQ(EncodeJob(job_, ctx_), kResultReadOnly);
    EXPECT_EQ(ReadFile(dir_ / c.result), "locked by the user");
    EXPECT_EQ(ReadFile(dir_ / "in/song.wav"), "RIFF samples");
    EXPECT_EQ(test::ListFolder(dir_ / "out"), std::vector<std::string>{FileNamePart(c.result)});
    std::filesystem::remove(dir_ / c.result);
  }
}

}  // namespace
}  // namespace tavrix
