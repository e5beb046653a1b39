// The adapters with Debian's own tools, when something goes wrong: the tool's own message and
// the adapter's reason both reach standard error; and a file of the tool's name that cannot be
// executed, earlier on PATH, is passed over for the tool itself (as a shell would).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/AdapterTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWav.h"

namespace tavrix {
namespace {

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

struct RealFailure {
  const char* adapter;
  const char* tool;
  std::vector<std::string> (*args)(const std::string& src, const std::string& out);
  const char* extension;  // of the output
  std::string toolSays;   // the tool's own message
  std::string adapterSays;
  int status;
};

TEST(AdapterReasons, ARealToolsOwnMessageComesWithTheAdaptersReason) {
  const RealFailure cases[] = {
      {"venc", "oggenc",
       [](const std::string& s, const std::string& o) {
         return std::vector<std::string>{"-q3", s, o};
       },
       "ogg", "ERROR: Input file \"{S}\" is not a supported format",
       "venc: oggenc could not encode {S} (exit status 1)", 2},
      {"ttaenc", "ffmpeg",
       [](const std::string& s, const std::string& o) {
         return std::vector<std::string>{"-e", s, "-o", o};
       },
       "tta", "Invalid data found when processing input", "ttaenc: ffmpeg could not encode {S}", 2},
      {"besweet", "ffmpeg",
       [](const std::string& s, const std::string& o) {
         return std::vector<std::string>{"-core(", "-2ch", "-input", s, "-output", o, ")"};
       },
       "wav", "Invalid data found when processing input", "besweet: ffmpeg could not decode {S}", 2},
  };
  for (const RealFailure& c : cases) {
    SCOPED_TRACE(c.adapter);
    TAVRIX_REQUIRE_TOOL(c.tool);
    test::TempDir dir;
    const std::string src = dir / "not audio.wav";
    const std::string out = dir / (std::string("out.") + c.extension);
    test::WriteFile(src, std::string(4096, 'x'));
    test::ProgramRun run;
    run.program = test::AdapterPath(c.adapter);
    run.args = c.args(src, out);
    run.folder = dir.path();
    run.path = "/usr/bin:/bin";
    const test::ProgramResult r = test::RunProgram(run);
    EXPECT_EQ(r.status, c.status) << r.err;
    for (std::string said : {c.toolSays, c.adapterSays}) {
      for (std::size_t at; (at = said.find("{S}")) != std::string::npos;) said.replace(at, 3, src);
      EXPECT_TRUE(Holds(r.err, said + "\n")) << "expected: " << said << "\n" << r.err;
    }
    EXPECT_EQ(test::ListFolder(dir.path()), std::vector<std::string>{"not audio.wav"});
  }
}

TEST(AdapterReasons, AFileOfTheToolsNameThatCannotBeExecutedIsPassedOver) {
  TAVRIX_REQUIRE_TOOL("oggenc");
  TAVRIX_REQUIRE_TOOL("ffprobe");
  test::TempDir dir;
  std::filesystem::create_directories(dir / "tools");
  std::filesystem::copy_file("/usr/bin/oggenc", dir / "tools/oggenc");
  chmod((dir / "tools/oggenc").c_str(), 0644);
  const std::string src = dir / "tone.wav";
  test::WriteFile(src, test::ToneWav({.rate = 44100, .channels = 2, .seconds = 1.0}));
  test::ProgramRun run;
  run.program = test::AdapterPath("venc");
  run.args = {"-q3", src, dir / "tone.ogg"};
  run.folder = dir.path();
  run.path = (dir / "tools") + ":/usr/bin:/bin";
  const test::ProgramResult r = test::RunProgram(run);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::optional<double> seconds = test::ProbedSeconds(dir / "tone.ogg");
  ASSERT_TRUE(seconds.has_value());
  EXPECT_NEAR(*seconds, 1.0, 0.05);
}

}  // namespace
}  // namespace tavrix
