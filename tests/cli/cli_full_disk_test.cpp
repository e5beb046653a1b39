// Converting into a nearly full file system (a small tmpfs) for every output format, with the real
// tools and adapters: the files that stood there keep every byte, no cut result takes a result's
// name (each file under one is decoded back whole by ffmpeg), and nothing private is left behind.
// Mounting needs root: without it the test is skipped, unless CI is set.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/cli/CliProcess.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWav.h"

namespace tavrix {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

constexpr double kSeconds = 10.0;
const char* const kExtensions[] = {"aac", "m4a", "mp4", "ape", "flac", "mp2", "mp3",
                                   "mpc", "ofr", "ogg", "tta", "wav",  "wma", "wv"};

// The seconds ffmpeg decodes from the file (as 8 kHz mono 16-bit samples, counted): exact also
// for raw AAC, whose duration ffprobe only estimates from its bit rate. Nothing when unreadable.
std::optional<double> ProbedSeconds(const std::string& path) {
  const std::string command =
      "ffmpeg -nostdin -v error -i '" + path + "' -f s16le -ac 1 -ar 8000 - 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::size_t bytes = 0;
  char buffer[1 << 16];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) bytes += n;
  const int status = pclose(pipe);
  if (status != 0 || bytes == 0) return std::nullopt;
  return static_cast<double>(bytes) / (2 * 8000);
}

class FullDisk {
 public:
  explicit FullDisk(const std::string& folder) : folder_(folder) {
    fs::create_directories(folder_);
    mounted_ = mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=2m") == 0;
  }
  ~FullDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  // Fills it up to `leave` bytes free.
  void Fill(std::uint64_t leave) const {
    struct statvfs st {};
    ASSERT_EQ(statvfs(folder_.c_str(), &st), 0);
    const std::uint64_t free = static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
    if (free > leave) WriteFile(folder_ + "/filler", std::string(free - leave, 'f'));
  }

 private:
  std::string folder_;
  bool mounted_ = false;
};

TEST(CliFullDiskTest, EveryFormatIntoAFullFileSystemKeepsWhatStoodThereAndCutsNoResult) {
  if (geteuid() != 0) {
    if (std::getenv("CI") != nullptr) FAIL() << "mounting the small file system needs root";
    GTEST_SKIP() << "mounting the small file system needs root";
  }
  TAVRIX_REQUIRE_TOOL("ffmpeg");
  TempDir dir;
  const std::string out = dir / "full";
  const FullDisk disk(out);
  ASSERT_TRUE(disk.mounted());
  fs::create_directories(dir / "music");
  WriteFile(dir / "music/tone.wav", test::ToneWav({.seconds = kSeconds}));
  const std::string source = ReadFile(dir / "music/tone.wav");
  std::map<std::string, std::string> earlier;
  for (const char* ext : kExtensions) {
    const std::string name = std::string("tone.") + ext;
    earlier[name] = "the earlier " + name + ", which must stay whole";
    WriteFile(out + "/" + name, earlier[name]);
  }
  // Every format, AAC and MP4 also through faac and Nero (the default encoder is iTunes).
  struct Case {
    int type;
    const char* extra;
  };
  std::vector<Case> cases;
  for (int type = 0; type <= 12; ++type) cases.push_back({type, ""});
  for (int type : {0, 1})
    for (const char* encoder : {"AACProfile=0\n", "AACProfile=4\n"}) cases.push_back({type, encoder});

  // Room for nothing; then room for some results but not for every temporary file beside them.
  for (const std::uint64_t leave : {std::uint64_t{8} * 1024, std::uint64_t{1200} * 1024}) {
    fs::remove(out + "/filler");
    disk.Fill(leave);
    const std::string filler = test::Exists(out + "/filler") ? ReadFile(out + "/filler") : "";
    for (const Case& c : cases) {
      SCOPED_TRACE("Type=" + std::to_string(c.type) + " " + c.extra + " with " + std::to_string(leave) +
                   " free");
      WriteFile(dir / "tavrix.ini", "[Options]\nHidden=1\nUseSrcPath=0\nPath=" + out +
                                        "/\nType=" + std::to_string(c.type) + "\n" + c.extra);
      const test::CliResult r = test::RunTavrixCli(dir.path(), {"music/tone.wav"});
      if (leave < 16 * 1024) {
        EXPECT_NE(r.status, 0) << r.out;  // nothing fits
      }
      EXPECT_EQ(ReadFile(dir / "music/tone.wav"), source);
      if (!filler.empty()) {
        EXPECT_EQ(ReadFile(out + "/filler"), filler);
      }
      for (const std::string& name : test::ListFolder(out)) {
        if (name == "filler") continue;
        EXPECT_FALSE(name.starts_with(".tavrix-")) << name << " left behind";
        const auto was = earlier.find(name);
        if (was != earlier.end() && ReadFile(out + "/" + name) == was->second) continue;
        const std::optional<double> seconds = ProbedSeconds(out + "/" + name);
        ASSERT_TRUE(seconds) << name << " cannot be read";
        EXPECT_NEAR(*seconds, kSeconds, 0.2) << name << " is cut";
      }
    }
  }
}

}  // namespace
}  // namespace tavrix
