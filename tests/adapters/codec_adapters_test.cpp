// The codec adapters as programs: a real tool of the adapter's name on PATH gets the program's
// argument list (WavPack 5 with the output behind -o), a missing substitute is exit status 127
// with its Debian package named (one that will not start, with its reason), and a result appears
// only when the substitute made it whole.
// Every tool here is the fake tool; the real ones run in tests/e2e.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/adapters/AdapterRun.h"
#include "tests/adapters/WavBytes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

namespace tavrix::test {
namespace {

using Args = std::vector<std::string>;

class CodecAdapterTest : public ::testing::Test {
 protected:
  CodecAdapterTest() {
    std::filesystem::create_directories(dir_ / "tools");
    std::filesystem::create_directories(dir_ / "work");
    std::filesystem::create_directories(dir_ / "in dir");
    std::filesystem::create_directories(dir_ / "out dir");
  }
  std::string Tools() const { return dir_ / "tools"; }
  std::string Work() const { return dir_ / "work"; }
  std::string In(const std::string& name) const { return dir_ / ("in dir/" + name); }
  std::string Out(const std::string& name) const { return dir_ / ("out dir/" + name); }
  // Hidden staging or scratch files the adapters may have left in a folder.
  std::vector<std::string> Leftovers(const std::string& folder) const {
    std::vector<std::string> found;
    for (const std::string& name : ListFolder(folder))
      if (name.starts_with(".tavrix-")) found.push_back(name);
    return found;
  }

  TempDir dir_;
};

struct PassRow {
  const char* adapter;
  const char* tool;    // the real tool standing on PATH
  const char* script;  // what it does
  Args args;
  std::vector<Args> runs;  // what the tool received, run by run
};

TEST_F(CodecAdapterTest, RealToolOfTheNameReceivesTheArgumentList) {
  const std::string src = In("Tone 1.wav"), wv = In("Tone 1.wv"), ape = In("Tone 1.ape"),
                    tta = In("Tone 1.tta"), tmp = Out("Tone 1.tmp.wav");
  const std::vector<PassRow> rows = {
      {"wavpack",
       "wavpack",
       "stdout wavpack 5.6.0\nexit 3",
       {"-y", "-m", "-f", src, Out("Tone 1.wv")},
       {{"--version"}, {"-y", "-m", "-f", src, "-o", Out("Tone 1.wv")}}},
      {"wavpack",
       "wavpack",
       "stdout wavpack 4.80.0\nexit 3",
       {"-y", "-m", "-hh", src, Out("Tone 1.wv")},
       {{"--version"}, {"-y", "-m", "-hh", src, Out("Tone 1.wv")}}},
      {"wvunpack",
       "wvunpack",
       "stdout wvunpack 5.6.0\nexit 3",
       {"-y", wv, tmp},
       {{"--version"}, {"-y", wv, "-o", tmp}}},
      {"wvunpack",
       "wvunpack",
       "stdout wvunpack 4.60.1\nexit 3",
       {"-y", wv, tmp},
       {{"--version"}, {"-y", wv, tmp}}},
      {"mpcenc",
       "mpcenc",
       "exit 3",
       {"--overwrite", "--quality", "5.00", src, Out("Tone 1.mpc")},
       {{"--overwrite", "--quality", "5.00", src, Out("Tone 1.mpc")}}},
      {"mppenc",
       "mppenc",
       "exit 3",
       {"--overwrite", "--quality", "10.00", src, Out("Tone 1.mpc")},
       {{"--overwrite", "--quality", "10.00", src, Out("Tone 1.mpc")}}},
      // No mppenc: mpcenc serves its line.
      {"mppenc",
       "mpcenc",
       "exit 3",
       {"--overwrite", "--quality", "0.00", src, Out("Tone 1.mpc")},
       {{"--overwrite", "--quality", "0.00", src, Out("Tone 1.mpc")}}},
      {"venc", "venc", "exit 3", {"-q-2", src, Out("Tone 1.ogg")}, {{"-q-2", src, Out("Tone 1.ogg")}}},
      {"mac", "mac", "exit 3", {src, Out("Tone 1.ape"), "-c3000"}, {{src, Out("Tone 1.ape"), "-c3000"}}},
      {"mac", "mac", "exit 3", {ape, tmp, "-d"}, {{ape, tmp, "-d"}}},
      {"ttaenc",
       "ttaenc",
       "exit 3",
       {"-e", src, "-o", Out("Tone 1.tta")},
       {{"-e", src, "-o", Out("Tone 1.tta")}}},
      {"ttaenc", "ttaenc", "exit 3", {"-d", tta, "-o", tmp}, {{"-d", tta, "-o", tmp}}},
  };
  for (const PassRow& row : rows) {
    SCOPED_TRACE(std::string(row.adapter) + " " + row.args.front());
    TempDir tools;
    InstallFakeTool(tools.path(), row.tool, row.script);
    const AdapterResult result = RunAdapter(row.adapter, row.args, Work(), tools.path());
    EXPECT_EQ(result.status, 3) << result.err;
    const std::vector<FakeRun> runs = ReadFakeRuns(tools.path());
    ASSERT_EQ(runs.size(), row.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].name, row.tool);
      EXPECT_EQ(runs[i].args, row.runs[i]);
      EXPECT_EQ(runs[i].workingFolder, Work());
    }
  }
}

struct MissingRow {
  const char* adapter;
  Args args;
  const char* package;
};

TEST_F(CodecAdapterTest, MissingSubstituteIsNotStartedWithItsPackage) {
  WriteFile(In("a.wav"), WavBytes(16, 100, false));
  const std::vector<MissingRow> rows = {
      {"wavpack", {"-y", "-m", "-f", In("a.wav"), Out("a.wv")}, "wavpack"},
      {"wvunpack", {"-y", In("a.wv"), Out("a.wav")}, "wavpack"},
      {"mpcenc", {"--overwrite", "--quality", "5.00", In("a.wav"), Out("a.mpc")}, "musepack-tools"},
      {"mppenc", {"--overwrite", "--quality", "5.00", In("a.wav"), Out("a.mpc")}, "musepack-tools"},
      {"venc", {"-q3", In("a.wav"), Out("a.ogg")}, "vorbis-tools"},
      {"mac", {In("a.wav"), Out("a.ape"), "-c2000"}, "default-jre-headless"},
      {"mac", {In("a.ape"), Out("a.wav"), "-d"}, "ffmpeg"},
      {"ttaenc", {"-e", In("a.wav"), "-o", Out("a.tta")}, "ffmpeg"},
      {"ttaenc", {"-d", In("a.tta"), "-o", Out("a.wav")}, "ffmpeg"},
  };
  for (const MissingRow& row : rows) {
    SCOPED_TRACE(row.adapter);
    const AdapterResult result = RunAdapter(row.adapter, row.args, Work(), Tools());
    EXPECT_EQ(result.status, 127);
    EXPECT_NE(result.err.find(std::string("Debian package ") + row.package), std::string::npos) << result.err;
  }
  EXPECT_TRUE(Leftovers(dir_ / "out dir").empty());
}

// What stands on PATH under the substitute's name, and what the adapter says of it. In `said`,
// {A} is the adapter, {T} the tool, {F} the tool's file, {P} its Debian package, {S} the source.
struct StandIn {
  const char* name;
  const char* content;  // nullptr: nothing; "fake:" + script: the fake tool; else the file's bytes
  mode_t mode;
  std::vector<std::string> said;  // each on a line of its own on standard error
  int status;
};

struct ReasonRow {
  const char* adapter;
  Args args;
  const char* tool;
  const char* package;
  std::string failed;  // the adapter's own line when the tool fails
};

std::string Filled(std::string text, const std::vector<std::pair<std::string, std::string>>& values) {
  for (const auto& [key, value] : values)
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
      text.replace(at, key.size(), value);
  return text;
}

// A substitute that is missing, cannot be executed, names an interpreter that is not there, is
// no program, or runs and fails with a message of its own: each named with its reason. Those that
// do not start end the adapter with 127, the program's "not started".
TEST_F(CodecAdapterTest, ASubstituteThatDoesNotRunIsNamedWithItsReason) {
  const std::string src = In("a.wav");
  WriteFile(src, WavBytes(16, 100, false));
  const std::vector<ReasonRow> rows = {
      {"venc",
       {"-q3", src, Out("a.ogg")},
       "oggenc",
       "vorbis-tools",
       "{A}: oggenc could not encode {S} (exit status 1)"},
      {"ttaenc", {"-e", src, "-o", Out("a.tta")}, "ffmpeg", "ffmpeg", "{A}: ffmpeg could not encode {S}"},
      {"neroaacenc",
       {"-lc", "-br", "128000", "-if", src, "-of", Out("a.m4a")},
       "ffmpeg",
       "ffmpeg",
       "{A}: ffmpeg could not encode {S}"},
  };
  const std::vector<StandIn> kinds = {
      {"Missing", nullptr, 0, {"{A}: {T} is not installed (Debian package {P})"}, 127},
      {"NoExecuteBit",
       "#!/bin/sh\nexit 0\n",
       0644,
       {"{A}: {T} could not be started: Permission denied ({F})"},
       127},
      {"BadInterpreter",
       "#!/nonexistent\n",
       0755,
       {"{A}: {T} could not be started: No such file or directory (interpreter /nonexistent of {F})"},
       127},
      {"NoProgram", "plain text\n", 0755, {"{A}: {T} could not be started: Exec format error ({F})"}, 127},
      {"FailsWithItsMessage",
       "fake:stderr {T}: cannot read the input\nexit 1\n",
       0755,
       {"{T}: cannot read the input", "{failed}"},
       2},
  };
  for (const ReasonRow& row : rows) {
    for (const StandIn& kind : kinds) {
      SCOPED_TRACE(std::string(row.adapter) + " " + kind.name);
      TempDir tools;
      const std::string file = tools / row.tool;
      const std::vector<std::pair<std::string, std::string>> values = {
          {"{failed}", row.failed}, {"{A}", row.adapter}, {"{T}", row.tool}, {"{F}", file},
          {"{P}", row.package},     {"{S}", src}};
      const std::string content = kind.content ? Filled(kind.content, values) : "";
      if (content.starts_with("fake:")) {
        InstallFakeTool(tools.path(), row.tool, content.substr(5));
      } else if (kind.content) {
        WriteFile(file, content);
        chmod(file.c_str(), kind.mode);
      }
      const AdapterResult result = RunAdapter(row.adapter, row.args, Work(), tools.path());
      EXPECT_EQ(result.status, kind.status) << result.err;
      for (const std::string& line : kind.said) {
        const std::string expected = Filled(Filled(line, values), values) + "\n";
        EXPECT_NE(result.err.find(expected), std::string::npos) << "expected: " << expected << result.err;
      }
      EXPECT_FALSE(Exists(row.args.back()));
      EXPECT_TRUE(Leftovers(dir_ / "out dir").empty());
    }
  }
  EXPECT_EQ(ReadFile(src), WavBytes(16, 100, false));
}

TEST_F(CodecAdapterTest, JmacIsNeededOnceJavaIsThere) {
  WriteFile(In("a.wav"), WavBytes(16, 100, false));
  InstallFakeTool(Tools(), "java");
  const AdapterResult result = RunAdapter("mac", {In("a.wav"), Out("a.ape"), "-c2000"}, Work(), Tools());
  EXPECT_EQ(result.status, 127);
  EXPECT_NE(result.err.find("Debian package libjmac-java"), std::string::npos) << result.err;
}

TEST_F(CodecAdapterTest, MpcencGetsAPlainCopyOfAnExtensibleSource) {
  const std::string src = In("Tone 24.wav");
  const std::string original = WavBytes(24, 500, true);
  WriteFile(src, original);
  InstallFakeTool(Tools(), "mpcenc", "copy $4 $CWD/seen.wav\nwrite $5 64");
  const Args args{"--overwrite", "--quality", "5.00", src, Out("Tone 24.mpc")};
  const AdapterResult result = RunAdapter("mpcenc", args, Work(), Tools());
  ASSERT_EQ(result.status, 0) << result.err;

  const std::vector<FakeRun> runs = ReadFakeRuns(Tools());
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].args.size(), 5u);
  // Only the source changed: to a hidden copy beside the target.
  EXPECT_EQ(Args(runs[0].args.begin(), runs[0].args.begin() + 3), Args(args.begin(), args.begin() + 3));
  EXPECT_EQ(runs[0].args[4], args[4]);
  EXPECT_TRUE(runs[0].args[3].starts_with(dir_ / "out dir/.tavrix-")) << runs[0].args[3];
  const std::string seen = ReadFile(Work() + "/seen.wav");
  EXPECT_EQ(seen.substr(20, 2), std::string("\x01\x00", 2));
  EXPECT_EQ(SamplesOf(seen), SamplesOf(original));
  EXPECT_EQ(ReadFile(src), original);
  EXPECT_TRUE(Leftovers(dir_ / "out dir").empty());
}

struct FailedRow {
  const char* adapter;
  Args args;
  const char* tool;
  const char* script;  // the substitute fails, or writes something that is no result
  const char* target;
};

TEST_F(CodecAdapterTest, FailedSubstituteLeavesTheTargetAsItWas) {
  WriteFile(In("a.wav"), WavBytes(16, 100, false));
  WriteFile(In("a.tta"), std::string(300, 't'));
  const std::vector<FailedRow> rows = {
      {"venc", {"-q4", In("a.wav"), Out("a.ogg")}, "oggenc", "write $5 100\nexit 1", "a.ogg"},
      {"venc", {"-q4", In("a.wav"), Out("a.ogg")}, "oggenc", "exit 0", "a.ogg"},  // nothing written
      // jmac exits 0 on every error: what it leaves is no complete APE file.
      {"mac", {In("a.wav"), Out("a.ape"), "-c2000"}, "jmac", "write $4 500", "a.ape"},
      {"ttaenc", {"-e", In("a.wav"), "-o", Out("a.tta")}, "ffmpeg", "write $LAST 100\nexit 1", "a.tta"},
      {"ttaenc", {"-d", In("a.tta"), "-o", Out("a.wav")}, "ffprobe", "exit 1", "a.wav"},
  };
  for (const FailedRow& row : rows) {
    SCOPED_TRACE(std::string(row.adapter) + " " + row.script);
    TempDir tools;
    InstallFakeTool(tools.path(), "java");
    InstallFakeTool(tools.path(), row.tool, row.script);
    WriteFile(Out(row.target), "the old result");
    const AdapterResult result = RunAdapter(row.adapter, row.args, Work(), tools.path());
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.status, 127);
    EXPECT_EQ(ReadFile(Out(row.target)), "the old result");
    EXPECT_TRUE(Leftovers(dir_ / "out dir").empty());
  }
  EXPECT_EQ(ReadFile(In("a.wav")), WavBytes(16, 100, false));
}

TEST_F(CodecAdapterTest, OggencWritesTheTargetThroughAStagedName) {
  const std::string src = In("a.wav");
  WriteFile(src, WavBytes(16, 100, false));
  InstallFakeTool(Tools(), "oggenc", "write $5 100");
  const AdapterResult result = RunAdapter("venc", {"-q-2", src, Out("a.ogg")}, Work(), Tools());
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<FakeRun> runs = ReadFakeRuns(Tools());
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].args.size(), 6u);
  EXPECT_EQ(Args(runs[0].args.begin(), runs[0].args.begin() + 4), (Args{"-Q", "-q", "-1", "-o"}));
  EXPECT_NE(runs[0].args[4], Out("a.ogg"));
  EXPECT_EQ(runs[0].args[5], src);
  EXPECT_EQ(ReadFile(Out("a.ogg")).size(), 100u);
  EXPECT_TRUE(Leftovers(dir_ / "out dir").empty());
}

TEST_F(CodecAdapterTest, WavpackRefusesAFolderAsOutput) {
  InstallFakeTool(Tools(), "wvunpack", "stdout wvunpack 5.6.0");
  const AdapterResult result = RunAdapter("wvunpack", {"-y", In("a.wv"), dir_ / "out dir"}, Work(), Tools());
  EXPECT_EQ(result.status, 2);
  ASSERT_EQ(ReadFakeRuns(Tools()).size(), 1u);  // the version question only
  EXPECT_TRUE(ListFolder(dir_ / "out dir").empty());
}

TEST_F(CodecAdapterTest, MalformedArgumentListIsAUsageError) {
  const std::vector<std::pair<const char*, Args>> rows = {
      {"venc", {"-q", "a.wav", "b.ogg"}},         {"venc", {"a.wav", "b.ogg"}},
      {"mac", {"a.wav", "b.ape", "-c9000"}},      {"mac", {"a.wav", "b.ape"}},
      {"ttaenc", {"-x", "a.wav", "-o", "b.tta"}}, {"ttaenc", {"-e", "a.wav", "b.tta"}},
  };
  for (const auto& [adapter, args] : rows) {
    const AdapterResult result = RunAdapter(adapter, args, Work(), Tools());
    EXPECT_EQ(result.status, 2) << adapter;
  }
}

// Whether process `pid` has ended (gone, or a zombie nobody reaped yet).
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string fields;
  if (!std::getline(stat, fields)) return true;
  const std::size_t close = fields.rfind(')');
  return close != std::string::npos && close + 2 < fields.size() && fields[close + 2] == 'Z';
}

bool EndsSoon(pid_t pid) {
  for (int i = 0; i < 500 && !Ended(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return Ended(pid);
}

// The substitute writes its output and then hangs until the adapter is ended. A signal the
// adapter can catch is passed on to it first (it may end on its own, or ignore it and be killed
// after a moment); either way it is gone when the adapter is, and the staged file with it.
TEST_F(CodecAdapterTest, EndedAdapterTakesItsToolAlong) {
  struct Case {
    int signal;
    const char* reaction;  // the substitute's script line for the signal
    bool passedOn;         // the substitute saw the signal itself
  };
  const Case cases[] = {
      {SIGTERM, "trap 15 $CWD/asked", true},
      {SIGINT, "trap 2 $CWD/asked", true},
      {SIGHUP, "trap 1 $CWD/asked", true},
      {SIGTERM, "ignore 15", false},
      {SIGKILL, "", false},
  };
  const std::string src = In("a.wav");
  WriteFile(src, WavBytes(16, 100, false));
  WriteFile(Out("a.ogg"), "the old result");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.signal) + " " + c.reaction);
    std::filesystem::remove(Work() + "/tool.pid");
    std::filesystem::remove(Work() + "/asked");
    InstallFakeTool(Tools(), "oggenc",
                    std::string(c.reaction) + "\nwrite $5 100\npidfile $CWD/tool.pid\nwaitfile $CWD/never");
    const pid_t adapter = StartAdapter("venc", {"-q4", src, Out("a.ogg")}, Work(), Tools());
    ASSERT_GT(adapter, 0);
    // The file may be there before its number is: wait for the whole line.
    const pid_t tool = test::WaitForPidFile(Work() + "/tool.pid");
    ASSERT_GT(tool, 0);
    kill(adapter, c.signal);
    const AdapterResult result = WaitAdapter(adapter, Work());
    EXPECT_EQ(result.signal, c.signal);
    EXPECT_EQ(Exists(Work() + "/asked"), c.passedOn);
    EXPECT_EQ(ReadFile(Out("a.ogg")), "the old result");
    if (c.signal == SIGKILL) {
      // SIGKILL cannot be caught: the tool dies with the adapter, but the staged file stays.
      EXPECT_TRUE(EndsSoon(tool));
    } else {
      EXPECT_TRUE(Ended(tool));  // already when the adapter has ended
      EXPECT_TRUE(Leftovers(dir_ / "out dir").empty());
    }
  }
}

// The one adapter program serves the names of its table only; under another name it refuses as
// a usage error and starts nothing.
TEST_F(CodecAdapterTest, AnUnknownNameIsAUsageError) {
  const std::string program = Tools() + "/notatool";
  ASSERT_EQ(symlink((std::string(TAVRIX_ADAPTERS_DIR) + "/tavrix-adapter").c_str(), program.c_str()), 0);
  InstallFakeTool(Tools(), "ffmpeg");
  ChildSpec spec;
  spec.argv = {program, "a.wav", "b.wav"};
  spec.folder = Work();
  spec.path = Tools();
  spec.stderrFile = Work() + "/err";
  EXPECT_EQ(WaitChild(StartChild(spec)).status, 2);
  EXPECT_NE(ReadFile(Work() + "/err").find("notatool: started under a name it does not serve"),
            std::string::npos);
  EXPECT_TRUE(ReadFakeRuns(Tools()).empty());
}

// wavpack --version is asked once per binary, not per job: the answer is kept for the binary's
// identity, and a binary put in its place is asked again.
TEST_F(CodecAdapterTest, WavpackVersionIsAskedOncePerBinary) {
  TempDir runtime;
  const std::string src = In("a.wav");
  WriteFile(src, WavBytes(16, 100, false));
  const auto run = [&](const std::string& out) {
    ChildSpec spec;
    spec.argv = {std::string(TAVRIX_ADAPTERS_DIR) + "/wavpack", "-y", "-m", src, out};
    spec.folder = Work();
    spec.path = Tools();
    spec.env = {{"XDG_RUNTIME_DIR", runtime.path()}};
    spec.stderrFile = Work() + "/err";
    return WaitChild(StartChild(spec)).status;
  };
  const std::string script = "stdout wavpack 5.6.0";
  InstallFakeTool(Tools(), "wavpack", script);
  EXPECT_EQ(run(Out("1.wv")), 0);
  EXPECT_EQ(run(Out("2.wv")), 0);
  std::vector<FakeRun> runs = ReadFakeRuns(Tools());
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].args, Args{"--version"});
  EXPECT_EQ(runs[1].args, (Args{"-y", "-m", src, "-o", Out("1.wv")}));
  EXPECT_EQ(runs[2].args, (Args{"-y", "-m", src, "-o", Out("2.wv")}));

  // Another binary under the same name: asked again, and its older version keeps the old form.
  std::filesystem::remove(Tools() + "/wavpack");
  InstallFakeTool(Tools(), "wavpack", "stdout wavpack 4.80.0");
  EXPECT_EQ(run(Out("3.wv")), 0);
  runs = ReadFakeRuns(Tools());
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[3].args, Args{"--version"});
  EXPECT_EQ(runs[4].args, (Args{"-y", "-m", src, Out("3.wv")}));
}

// An output that names the input (the same path, or the same file through a hard link) is
// refused before any tool runs: the input keeps its bytes and nothing is left beside it.
TEST_F(CodecAdapterTest, AnOutputThatIsItsInputIsRefused) {
  using Build = Args (*)(const std::string& src, const std::string& dst);
  const std::vector<std::pair<const char*, Build>> rows = {
      {"venc",
       [](const std::string& s, const std::string& d) {
         return Args{"-q4", s, d};
       }},
      {"ttaenc",
       [](const std::string& s, const std::string& d) {
         return Args{"-e", s, "-o", d};
       }},
      {"ttaenc",
       [](const std::string& s, const std::string& d) {
         return Args{"-d", s, "-o", d};
       }},
      {"mac",
       [](const std::string& s, const std::string& d) {
         return Args{s, d, "-c2000"};
       }},
      {"mac",
       [](const std::string& s, const std::string& d) {
         return Args{s, d, "-d"};
       }},
      {"mpcenc",
       [](const std::string& s, const std::string& d) {
         return Args{"--overwrite", "--quality", "5.00", s, d};
       }},
      {"faac", [](const std::string& s,
                  const std::string& d) { return Args{"-q", "100", "--obj-type", "LC", s, "-o", d}; }},
      {"neroAacEnc", [](const std::string& s,
                        const std::string& d) { return Args{"-q", "0.500", "-lc", "-if", s, "-of", d}; }},
      {"enc_aacplus",
       [](const std::string& s, const std::string& d) {
         return Args{s, d, "--cbr", "64000", "--lc"};
       }},
      {"naacenc",
       [](const std::string& s, const std::string& d) {
         return Args{"-cbr128", "-lc", s, d};
       }},
      {"WM8EUTIL",
       [](const std::string& s, const std::string& d) {
         return Args{"-input", s, "-output", d, "-a_setting", "128_44_2"};
       }},
      {"cscript",
       [](const std::string& s, const std::string& d) {
         return Args{"WMCmd.vbs", "-input",   s,         "-output",    d,         "-a_mode",
                     "0",         "-a_codec", "WMA9STD", "-a_setting", "128_44_2"};
       }},
      {"besweet",
       [](const std::string& s, const std::string& d) {
         return Args{"-core(", "-2ch", "-input", s, "-output", d, ")"};
       }},
      {"neroaacdec",
       [](const std::string& s, const std::string& d) {
         return Args{"-if", s, "-of", d};
       }},
  };
  const std::string src = In("a.wav");
  const std::string original = WavBytes(16, 100, false);
  WriteFile(src, original);
  const std::string link = Out("a.wav");
  ASSERT_EQ(::link(src.c_str(), link.c_str()), 0);
  for (const auto& [adapter, build] : rows) {
    for (const std::string& output : {src, dir_ / "in dir/./a.wav", link}) {
      SCOPED_TRACE(std::string(adapter) + " " + output);
      const AdapterResult result = RunAdapter(adapter, build(src, output), Work(), Tools());
      EXPECT_GE(result.status, 2) << result.err;
      EXPECT_NE(result.status, 127) << result.err;
      EXPECT_NE(result.err.find("is the input"), std::string::npos) << result.err;
      EXPECT_EQ(ReadFile(src), original);
      EXPECT_TRUE(Leftovers(dir_ / "in dir").empty());
      EXPECT_TRUE(Leftovers(dir_ / "out dir").empty());
    }
  }
}

// Killed with the program that started it (SIGKILL, which cannot be passed on), the adapter
// still ends: it is told by the system, passes the end on to its tool, and removes its staged
// file.
TEST_F(CodecAdapterTest, AdapterEndsWithTheProgramThatStartedIt) {
  const std::string src = In("a.wav");
  WriteFile(src, WavBytes(16, 100, false));
  WriteFile(Out("a.ogg"), "the old result");
  InstallFakeTool(Tools(), "oggenc",
                  "trap 15 $CWD/asked\nwrite $5 100\npidfile $CWD/tool.pid\nwaitfile $CWD/never");
  ChildSpec spec;
  // The shell starts the adapter and waits: its only job is to be the parent that dies.
  spec.argv = {"/bin/sh",
               "-c",
               "\"$0\" \"$@\" & echo $! > adapter.pid; wait",
               std::string(TAVRIX_ADAPTERS_DIR) + "/venc",
               "-q4",
               src,
               Out("a.ogg")};
  spec.folder = Work();
  spec.path = Tools();
  const pid_t shell = StartChild(spec);
  ASSERT_GT(shell, 0);
  for (int i = 0; i < 500 && !Exists(Work() + "/tool.pid"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(Exists(Work() + "/tool.pid"));
  const pid_t adapter = std::stoi(ReadFile(Work() + "/adapter.pid"));
  const pid_t tool = std::stoi(ReadFile(Work() + "/tool.pid"));
  kill(shell, SIGKILL);
  WaitChild(shell);
  EXPECT_TRUE(EndsSoon(adapter));
  EXPECT_TRUE(EndsSoon(tool));
  EXPECT_TRUE(Exists(Work() + "/asked"));
  EXPECT_EQ(ReadFile(Out("a.ogg")), "the old result");
  EXPECT_TRUE(Leftovers(dir_ / "out dir").empty());
}

}  // namespace
}  // namespace tavrix::test
