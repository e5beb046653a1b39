// The installed programs, used from the install prefix alone: tavrix-cli converts with an adapter
// of the prefix, the desktop entry and metadata pass their validators, the manual pages render
// the programs' --help, both programs answer --version, and the Debian package of the same rules
// depends on the tools.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/ProbeAudio.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWav.h"

namespace tavrix {
namespace {

using test::TempDir;

const std::string kPrefix = TAVRIX_PREFIX;
const std::string kAppId = TAVRIX_APP_ID;
// Nothing of the build tree: the installed programs find their adapters from the prefix.
const std::string kSystemPath = "/usr/bin:/bin";

struct Ran {
  // Stays -1 until the child has been waited for, so an unfinished run cannot pass for success.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs one program to its end and returns its exit status with all it wrote. Output goes to files
// in a scratch folder, not through pipes, so a child that writes much to both streams cannot block
// on a full pipe. The texts are copied into the result before the scratch folder goes out of
// scope.
Ran RunProgram(const std::vector<std::string>& argv, const std::string& folder = {},
               std::vector<std::pair<std::string, std::string>> env = {}) {
  TempDir scratch;
  test::ChildSpec spec;
  spec.argv = argv;
  spec.folder = folder;
  spec.path = kSystemPath;
  spec.env = std::move(env);
  // A program that tries to read input gets the end of file at once and does not wait for a
  // terminal.
  spec.stdinFile = "/dev/null";
  spec.stdoutFile = scratch / "out";
  spec.stderrFile = scratch / "err";
  Ran ran;
  // The wait has to come before the reads below, or the files could still be incomplete.
  ran.status = test::WaitChild(test::StartChild(spec)).status;
  ran.out = test::ReadFile(spec.stdoutFile);
  ran.err = test::ReadFile(spec.stderrFile);
  return ran;
}

// Runs of blanks as one blank: a rendered page lays the text out its own way.
std::string Squeezed(const std::string& text) {
  std::string out;
  for (char c : text) {
    // The cast is needed because isspace is undefined for negative values, which the bytes of
    // non-ASCII letters have where char is signed.
    if (std::isspace(static_cast<unsigned char>(c))) {
      // Blanks at the start vanish and a run at the end leaves one: "  a \n b  " becomes "a b ".
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

std::string Program(const std::string& name) {
  return kPrefix + "/bin/" + name;
}

TEST(InstallTest, TheInstalledCliConvertsWithAnAdapterOfThePrefix) {
  TAVRIX_REQUIRE_TOOL("oggenc");
  TAVRIX_REQUIRE_TOOL("ffprobe");
  // Checked before the conversion, so a missing adapter is reported by name and not as a failed
  // run.
  ASSERT_TRUE(test::Exists(kPrefix + "/lib/tavrix/adapters/venc")) << "the OGG encoder's adapter";
  TempDir work;
  // Written into the folder the program is started in, which is why the command line can give the
  // bare name.
  test::WriteFile(work / "tone.wav", test::ToneWav({.seconds = 1}));
  // Type 8 is OGG: venc, an adapter Debian has no program of.
  const Ran ran = RunProgram({Program("tavrix-cli"), "--set", "Type=8", "tone.wav"}, work.path());
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, "tone.wav\ntone.wav [Ok]\n") << ran.err;
  const auto audio = test::ProbeAudio(work / "tone.ogg");
  // The result is dereferenced below, so an unreadable file must end the test here.
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->channels, 2);
  EXPECT_NEAR(audio->seconds, 1.0, 0.05);
  // Tells sound from silence: a silent file of the right length would pass the two checks above.
  EXPECT_GT(audio->peak, 2000);
}

TEST(InstallTest, TheDesktopEntryAndTheMetadataPassTheirValidators) {
  TAVRIX_REQUIRE_TOOL("desktop-file-validate");
  TAVRIX_REQUIRE_TOOL("appstreamcli");
  const std::string entry = kPrefix + "/share/applications/" + kAppId + ".desktop";
  const Ran desktop = RunProgram({"desktop-file-validate", entry});
  EXPECT_EQ(desktop.status, 0) << desktop.out << desktop.err;
  // The validator can print warnings and still exit with 0, so its output has to be empty as well.
  EXPECT_EQ(desktop.out + desktop.err, "");
  const std::string text = test::ReadFile(entry);
  // The leading line break ties each key to the start of a line. Entries that also end in one must
  // match the whole line; the others leave the value open.
  for (const char* line : {"\nExec=tavrix %F\n", "\nName[ru]=", "\nComment=", "\nComment[ru]=",
                           "\nCategories=AudioVideo;Audio;\n", "\nIcon=org.tavrix.Tavrix\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // The semicolon closes the type, so a longer type with the same beginning does not count.
  for (const char* type : {"audio/flac;", "audio/mpeg;", "audio/x-wav;", "audio/ogg;", "audio/x-ms-wma;"})
    EXPECT_NE(text.find(type), std::string::npos) << type;

  // With --no-net the validator does not try to reach the links in the metadata, so the result
  // does not depend on a connection.
  const Ran metadata = RunProgram(
      {"appstreamcli", "validate", "--no-net", kPrefix + "/share/metainfo/" + kAppId + ".metainfo.xml"});
  EXPECT_EQ(metadata.status, 0) << metadata.out << metadata.err;
}

TEST(InstallTest, TheIconIsInTheThemeAtTheUsualSizes) {
  for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"}) {
    const std::string png = kPrefix + "/share/icons/hicolor/" + size + "/apps/" + kAppId + ".png";
    // The first eight bytes of a PNG file are its fixed signature; a shorter file yields a shorter
    // string and fails.
    EXPECT_EQ(test::ReadFile(png).substr(0, 8), "\x89PNG\r\n\x1a\n") << png;
  }
  const std::string svg = test::ReadFile(kPrefix + "/share/icons/hicolor/scalable/apps/" + kAppId + ".svg");
  // Looking for the opening and the closing tag also catches a file that was cut off.
  EXPECT_NE(svg.find("<svg "), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

TEST(InstallTest, TheManualPagesRenderTheHelpOfTheirPrograms) {
  TAVRIX_REQUIRE_TOOL("man");
  for (const std::string name : {"tavrix-cli", "tavrix"}) {
    SCOPED_TRACE(name);
    const Ran help = RunProgram({Program(name), "--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    const std::string page = kPrefix + "/share/man/man1/" + name + ".1";
    const Ran man = RunProgram(
        {"man", "--warnings", "-l", page}, {},
        {{"MANPAGER", "cat"}, {"MANWIDTH", "200"}, {"LC_ALL", "C.UTF-8"}, {"MAN_KEEP_FORMATTING", ""}});
    ASSERT_EQ(man.status, 0) << man.err;
    // --warnings sends formatting complaints to the error stream, so a page with faulty markup
    // fails even though man exits with 0.
    EXPECT_EQ(man.err, "");
    const std::string rendered = Squeezed(man.out);
    EXPECT_NE(rendered.find("NAME " + name + " - "), std::string::npos) << rendered.substr(0, 300);
    // Every line of the help, the usage line as the synopsis.
    std::istringstream lines(help.out);
    std::string line;
    // Takes the usage line off the stream, so the loop below begins with the second line of the
    // help.
    std::getline(lines, line);
    // Drops what stands before the program's name, as the synopsis starts with the name itself. A
    // first line without the name makes substr throw, which also fails the test.
    EXPECT_NE(rendered.find("SYNOPSIS " + Squeezed(line.substr(line.find(name)))), std::string::npos) << line;
    while (std::getline(lines, line)) {
      // Help and page are squeezed alike, so indentation and line breaks do not matter; the order
      // of the lines is not compared.
      const std::string squeezed = Squeezed(line);
      if (squeezed.empty() || squeezed == " ") continue;
      EXPECT_NE(rendered.find(squeezed.front() == ' ' ? squeezed.substr(1) : squeezed), std::string::npos)
          << line;
    }
  }
}

TEST(InstallTest, BothProgramsAnswerVersion) {
  for (const std::string name : {"tavrix", "tavrix-cli"}) {
    // The window answers without a display.
    const Ran ran = RunProgram({Program(name), "--version"}, {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, name + " " + TAVRIX_VERSION + "\n");
  }
}

TEST(InstallTest, TheDebianPackageHoldsTheLayoutAndDependsOnTheTools) {
  TAVRIX_REQUIRE_TOOL("dpkg-shlibdeps");
  TAVRIX_REQUIRE_TOOL("dpkg-deb");
  TempDir out;
  // Builds the package from the build tree's configuration, with -B placing it in the temporary
  // folder searched below.
  const Ran cpack = RunProgram({TAVRIX_CPACK, "-G", "DEB", "-B", out.path(), "--config",
                                std::string(TAVRIX_BUILD_DIR) + "/CPackConfig.cmake"},
                               out.path(), {{"PATH", "/usr/bin:/bin"}});
  ASSERT_EQ(cpack.status, 0) << cpack.out << cpack.err;
  // Found by extension, since the file name is not fixed here; it stays empty if cpack made no
  // package.
  std::string deb;
  for (const auto& entry : std::filesystem::directory_iterator(out.path()))
    if (entry.path().extension() == ".deb") deb = entry.path();
  ASSERT_FALSE(deb.empty()) << cpack.out;
  const Ran depends = RunProgram({"dpkg-deb", "-f", deb, "Depends"});
  ASSERT_EQ(depends.status, 0) << depends.err;
  // The separator put in front lets the first dependency match like the rest. It also ties each
  // name to the start of an entry, so "flac" is not found inside a name like "libflac", while a
  // version after the name is allowed.
  for (const char* tool : {"lame", "flac", "vorbis-tools", "ffmpeg", "wavpack", "libqt6widgets6"})
    EXPECT_NE((", " + depends.out).find(", " + std::string(tool)), std::string::npos)
        << tool << ": " << depends.out;
  // The listing puts each path after a blank, which the search below uses to match from the path's
  // start.
  const Ran contents = RunProgram({"dpkg-deb", "-c", deb});
  for (const std::string& path : std::vector<std::string>{
           "./usr/bin/tavrix", "./usr/bin/tavrix-cli", "./usr/lib/tavrix/adapters/venc",
           "./usr/share/applications/" + kAppId + ".desktop", "./usr/share/man/man1/tavrix-cli.1"})
    EXPECT_NE(contents.out.find(" " + path), std::string::npos) << path;
}

}  // namespace
}  // namespace tavrix
