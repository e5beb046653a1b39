// Embedded pictures through the whole program: a source of each format that holds pictures, made
// by Debian tools and given a back cover and a front cover by mutagen, converted by tavrix-cli
// to each such output; mutagen reads the result's pictures back: the same bytes, types, MIME
// types and descriptions as far as the output keeps them, the front cover first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/cli/CliProcess.h"
#include "tests/e2e/TagTools.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::ReadFile;
using test::TempDir;

const std::string kAdapters = TAVRIX_ADAPTERS_DIR;

struct Source {
  const char* name;
  const char* extension;
  std::vector<std::string> decoders;  // the Debian tools the program decodes it with
  const char* needs;                  // the codec adapter the program decodes it with
  const char* madeByAdapter;          // made by that adapter instead of a Debian tool
};

const Source kSources[] = {
    {"Mp3", "mp3", {"lame"}, nullptr, nullptr},      {"Mp2", "mp2", {"ffmpeg"}, "besweet", nullptr},
    {"Tta", "tta", {"ffmpeg"}, "ttaenc", nullptr},   {"Flac", "flac", {"flac"}, nullptr, nullptr},
    {"Ogg", "ogg", {"oggdec"}, nullptr, nullptr},    {"M4a", "m4a", {"faad"}, nullptr, nullptr},
    {"Ape", "ape", {"jmac"}, "mac", "mac"},          {"Wv", "wv", {"wvunpack"}, "wvunpack", nullptr},
    {"Mpc", "mpc", {"mpcdec"}, nullptr, nullptr},    {"Wma", "wma", {"ffmpeg"}, "wmadec", nullptr},
    {"Opus", "opus", {"opusdec"}, nullptr, nullptr},
};

struct Output {
  const char* name;
  const char* extension;
  std::vector<std::string> settings;  // --set values choosing it
  const char* needs;                  // the codec adapter the program encodes with
  std::vector<std::string> tools;     // Debian tools it needs
  bool keepsTypes = true;             // false: MP4 keeps the bytes and their order only
  bool id3 = false;                   // ID3v2 APIC frames
};

const Output kOutputs[] = {
    {"Mp3", "mp3", {"Type=5"}, nullptr, {"lame"}, true, true},
    {"Mp2", "mp2", {"Type=4"}, nullptr, {"twolame"}, true, true},
    {"Tta", "tta", {"Type=9"}, "ttaenc", {"ffmpeg"}, true, true},
    {"Flac", "flac", {"Type=3"}, nullptr, {"flac"}},
    {"Ogg", "ogg", {"Type=8"}, "venc", {"oggenc"}},
    {"M4a", "m4a", {"Type=1", "AACProfile=6", "MP4Ext=1"}, "faac", {"ffmpeg"}, false},
    {"Ape", "ape", {"Type=2"}, "mac", {"jmac"}},
    {"Wv", "wv", {"Type=12"}, "wavpack", {"wavpack"}},
    {"Mpc", "mpc", {"Type=6"}, "mppenc", {"mpcenc"}},
    {"Wma", "wma", {"Type=11"}, "wm8eutil", {"ffmpeg"}},
    {"Opus", "opus", {"Type=13"}, nullptr, {"opusenc"}},
};

void PrintTo(const Source& s, std::ostream* os) {
  *os << s.name;
}
void PrintTo(const Output& o, std::ostream* os) {
  *os << o.name;
}

struct Picture {
  int type = 0;
  std::string mime;
  std::string description;  // hex of its UTF-8 bytes, "-" for none
  std::string sha256;
  std::size_t size = 0;
  bool operator==(const Picture&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Picture& p) {
  return os << p.type << " " << p.mime << " " << p.description << " " << p.sha256.substr(0, 12) << " "
            << p.size;
}

const std::string kPicturesPy = PICTURES_PY;

std::vector<Picture> ReadPictures(const std::string& path) {
  const test::Ran ran = test::RunProgram({test::MutagenPython(), kPicturesPy, "read", path});
  EXPECT_EQ(ran.status, 0) << path;
  std::vector<Picture> pictures;
  std::istringstream lines(ran.out);
  for (Picture p; lines >> p.type >> p.mime >> p.description >> p.sha256 >> p.size;) pictures.push_back(p);
  return pictures;
}

std::string PictureBytes(const std::string& magic, std::size_t size, int seed) {
  std::string bytes = magic;
  while (bytes.size() < size) bytes += static_cast<char>((bytes.size() * 7 + seed) & 0xFF);
  return bytes;
}

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) out += {kDigits[c >> 4], kDigits[c & 15]};
  return out;
}

// The back cover, then the front cover (a Cyrillic description), as a tagger may store them.
// MP4 keeps no types: the front cover goes first there.
bool AddPictures(const std::string& path, const std::string& folder, bool frontFirst) {
  test::WriteFile(folder + "/front.jpg", PictureBytes("\xFF\xD8\xFF\xE0", 3000, 1));
  test::WriteFile(folder + "/back.png", PictureBytes("\x89PNG\r\n\x1A\n", 1200, 2));
  const std::string front = "3:image/jpeg:" + Hex("Обложка") + ":" + folder + "/front.jpg";
  const std::string back = "4:image/png:" + Hex("back") + ":" + folder + "/back.png";
  std::vector<std::string> argv{test::MutagenPython(), kPicturesPy, "add", path};
  const std::vector<std::string> order = frontFirst ? std::vector{front, back} : std::vector{back, front};
  argv.insert(argv.end(), order.begin(), order.end());
  const bool added = test::RunProgram(argv).status == 0;
  std::filesystem::remove(folder + "/front.jpg");
  std::filesystem::remove(folder + "/back.png");
  return added;
}

bool MakeSource(const Source& s, const std::string& path, const std::string& folder) {
  if (s.madeByAdapter != nullptr) {
    test::WriteFile(folder + "/tone.wav", test::ToneWav(test::kTagTone));
    test::RunProgram({kAdapters + "/" + s.madeByAdapter, folder + "/tone.wav", path, "-c2000"});
    std::filesystem::remove(folder + "/tone.wav");
    if (!test::Exists(path)) return false;
  } else if (!test::EncodeTone(path)) {
    return false;
  }
  return AddPictures(path, folder, std::string(s.extension) == "m4a");
}

// The source's pictures as every output that keeps them should carry them.
std::vector<Picture> FrontFirst(std::vector<Picture> pictures) {
  std::stable_partition(pictures.begin(), pictures.end(), [](const Picture& p) { return p.type == 3; });
  return pictures;
}

// ID3v2 keeps one picture per description: a repeated one arrives with a blank added.
std::vector<Picture> UniqueDescriptions(std::vector<Picture> pictures) {
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (pictures[j].description == pictures[i].description) {
        pictures[i].description = pictures[i].description == "-" ? "20" : pictures[i].description + "20";
        j = static_cast<std::size_t>(-1);
      }
    }
  }
  return pictures;
}

std::vector<Picture> BytesOnly(std::vector<Picture> pictures) {
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    pictures[i].type = i == 0 ? 3 : 0;
    pictures[i].description = "-";
  }
  return pictures;
}

test::CliResult Convert(const std::string& folder, const std::vector<std::string>& settings,
                        const std::vector<std::string>& paths) {
  std::vector<std::string> args{"--set", "Hidden=1"};
  for (const std::string& s : settings) args.insert(args.end(), {"--set", s});
  args.insert(args.end(), paths.begin(), paths.end());
  return test::RunTavrixCli(folder, args);
}

#define REQUIRE_ADAPTER(name)                                                              \
  do {                                                                                     \
    if ((name) != nullptr) {                                                               \
      ASSERT_TRUE(test::Exists(kAdapters + "/" + (name))) << (name) << " adapter missing"; \
    }                                                                                      \
  } while (0)

class PictureMatrixTest : public ::testing::TestWithParam<std::tuple<Source, Output>> {};

TEST_P(PictureMatrixTest, ResultCarriesTheSourcesPictures) {
  const auto& [source, output] = GetParam();
  REQUIRE_ADAPTER(source.needs);
  REQUIRE_ADAPTER(output.needs);
  TAVRIX_REQUIRE_MUTAGEN();
  if (source.madeByAdapter == nullptr) TAVRIX_REQUIRE_TOOL(test::EncoderFor(source.extension));
  for (const std::string& tool : source.decoders) TAVRIX_REQUIRE_TOOL(tool);
  for (const std::string& tool : output.tools) TAVRIX_REQUIRE_TOOL(tool);

  TempDir dir;
  const std::string name = std::string("x.") + source.extension;
  ASSERT_TRUE(MakeSource(source, dir / name, dir.path()));
  const std::vector<Picture> sourcePictures = ReadPictures(dir / name);
  ASSERT_EQ(sourcePictures.size(), 2u) << "the source did not take its pictures";
  const std::string sourceBytes = ReadFile(dir / name);
  std::filesystem::create_directories(dir / "out");

  std::vector<std::string> settings = output.settings;
  settings.insert(settings.end(), {"UseSrcPath=0", "Path=" + dir / "out/"});
  const test::CliResult r = Convert(dir.path(), settings, {name});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, name + "\n" + name + " [Ok]\n");

  const std::string result = dir / (std::string("out/x.") + output.extension);
  // MP3 onto MP3 takes the source's ID3v2 tag byte for byte, its order of pictures too.
  const bool rawCopy = std::string(source.extension) == "mp3" && std::string(output.extension) == "mp3";
  std::vector<Picture> expected = rawCopy ? sourcePictures : FrontFirst(sourcePictures);
  if (!output.keepsTypes) expected = BytesOnly(expected);
  if (output.id3) expected = UniqueDescriptions(expected);
  EXPECT_EQ(ReadPictures(result), expected);
  EXPECT_TRUE(test::DecodedPcm(result)) << "the result does not decode";
  EXPECT_EQ(ReadFile(dir / name), sourceBytes);
  for (const char* exchange : {"tagbuf.mpc", "tagbuf.txt", "tagbuf.pic"})
    EXPECT_FALSE(test::Exists(dir / exchange)) << exchange;
}

INSTANTIATE_TEST_SUITE_P(SourcesToOutputs, PictureMatrixTest,
                         ::testing::Combine(::testing::ValuesIn(kSources), ::testing::ValuesIn(kOutputs)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "To" +
                                  std::get<1>(info.param).name;
                         });

// FLAC onto itself next to the source: the result replaces the source and keeps its pictures.
TEST(PictureInPlaceTest, FlacConvertedOntoItselfKeepsItsPictures) {
  TAVRIX_REQUIRE_MUTAGEN();
  TAVRIX_REQUIRE_TOOL("flac");
  TempDir dir;
  ASSERT_TRUE(MakeSource(kSources[3], dir / "x.flac", dir.path()));
  const std::vector<Picture> before = ReadPictures(dir / "x.flac");
  ASSERT_EQ(before.size(), 2u);
  const test::CliResult r = Convert(dir.path(), {"Type=3"}, {"x.flac"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "x.flac\nx.flac [Ok]\n");
  EXPECT_EQ(ReadPictures(dir / "x.flac"), FrontFirst(before));
  EXPECT_EQ(test::ListFolder(dir.path()), (std::vector<std::string>{"cli.err", "cli.out", "x.flac"}));
}

}  // namespace
}  // namespace tavrix
