// The tag and tg adapters run on the command lines the program builds, on small files made by
// Debian tools; what they store is read back by mutagen, what they list by the program's reader.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "adapters/tag/TagListing.h"
#include "platform/CodePage.h"
#include "platform/CommandLine.h"
#include "tags/ExchangeFiles.h"
#include "tags/ReadSourceTags.h"
#include "tags/ReadTagText.h"
#include "tags/TagCommands.h"
#include "tests/e2e/TagTools.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::Fields;
using test::kFields;
using test::ReadFields;
using test::ReadFile;
using test::RunIn;
using test::TempDir;
using test::WithoutQuotes;

const std::string kAdapters = TAVRIX_ADAPTERS_DIR;

struct FieldSlot {
  const char* name;
  TagSlot slot;
};
constexpr FieldSlot kFieldSlots[] = {
    {"title", kTagTitle}, {"artist", kTagArtist}, {"album", kTagAlbum},     {"year", kTagYear},
    {"track", kTagTrack}, {"genre", kTagGenre},   {"comment", kTagComment},
};

TagSet SetOf(const Fields& fields) {
  TagSet set;
  for (const FieldSlot& f : kFieldSlots) {
    if (fields.count(f.name)) set[f.slot] = fields.at(f.name);
  }
  return set;
}

Fields FieldsOf(const TagSet& set) {
  Fields fields;
  for (const FieldSlot& f : kFieldSlots) {
    if (set[f.slot] && !set[f.slot]->empty()) fields[f.name] = *set[f.slot];
  }
  return fields;
}

class TagAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("TAVRIX_ANSI_CODEPAGE");
    unsetenv("TAVRIX_OEM_CODEPAGE");
  }

  // Runs a command line the program builds, with the adapter named by its first word, in dir.
  test::Ran RunLine(const std::string& line, RunIn in = {}) {
    std::vector<std::string> args = SplitCommandLine(line);
    std::string program = args.at(0);
    if (program.ends_with(".exe")) program.resize(program.size() - 4);
    args[0] = kAdapters + "/" + program;
    in.folder = dir.path();
    return test::RunProgram(args, in);
  }

  std::string Stub() {
    std::string path = dir / kTagBufferMpc;
    test::WriteFile(path, std::string(TagBufferStub.begin(), TagBufferStub.end()));
    return path;
  }

  // A tone in the format of `name`'s extension, made by its Debian encoder.
  std::string Audio(const std::string& name) {
    std::string path = dir / name;
    EXPECT_TRUE(test::EncodeTone(path)) << name;
    return path;
  }

  Fields Listed(bool oemText) {
    TagSet set;
    ReadTagText(dir / kTagBufferText, set, oemText);
    return FieldsOf(set);
  }

  TempDir dir;
};

#define REQUIRE_ENCODER(ext) TAVRIX_REQUIRE_TOOL(test::EncoderFor(ext))

struct SourceCase {
  const char* extension;
  const char* style;
  bool noCheck;  // the program's TTA form of the command
};

TEST_F(TagAdapterTest, CopiesTheSourceTagIntoTheStubAndListsIt) {
  TAVRIX_REQUIRE_MUTAGEN();
  const SourceCase cases[] = {
      {"flac", "vorbis", false}, {"ogg", "vorbis", false}, {"wv", "apev2", false},
      {"mpc", "apev2", false},   {"mp2", "id3v24", false}, {"tta", "id3v24", true},
  };
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.extension);
    REQUIRE_ENCODER(c.extension);
    const std::string source = Audio(std::string("source.") + c.extension);
    ASSERT_TRUE(test::WriteFields(source, c.style, kFields));
    const std::string sourceBytes = ReadFile(source);
    const std::string stub = Stub();

    EXPECT_EQ(RunLine(BuildTagCopyCommand(source, c.noCheck)).status, 0);
    EXPECT_EQ(ReadFields(stub), kFields);
    EXPECT_EQ(Listed(true), kFields);
    EXPECT_EQ(ReadFile(source), sourceBytes);
    EXPECT_EQ(test::ListFolder(dir.path()), (std::vector<std::string>{"source." + std::string(c.extension),
                                                                      kTagBufferMpc, kTagBufferText}));
    std::remove(source.c_str());
  }
}

TEST_F(TagAdapterTest, StoresTheValuesItIsGivenHostileOnesIncluded) {
  TAVRIX_REQUIRE_MUTAGEN();
  std::string longTitle;
  for (int i = 0; i < 1000; ++i) longTitle += i % 2 ? "я" : "z";
  longTitle += std::string(1000, 'w');
  const std::string invalidUtf8 = "ok \xff\xfe\xc3";
  const std::string replaced = "ok \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD";  // each stray byte a U+FFFD
  struct Case {
    const char* name;
    Fields given;
    Fields stored;  // what the stub holds (mutagen)
    Fields listed;  // what the program's reader gets from the listing
  };
  const Fields plain = WithoutQuotes(kFields);
  const Case cases[] = {
      {"ordinary", kFields, plain, plain},
      {"long, dashes",
       {{"title", longTitle}, {"artist", "-x --title evil"}, {"album", "--comment"}},
       {{"title", longTitle}, {"artist", "-x --title evil"}, {"album", "--comment"}},
       {{"title", longTitle}, {"artist", "-x --title evil"}, {"album", "--comment"}}},
      {"invalid UTF-8", {{"genre", invalidUtf8}}, {{"genre", replaced}}, {{"genre", replaced}}},
      // A later line's key inside a value would be found by the reader first: the listing breaks it.
      {"key inside",
       {{"title", "see Artist: nobody"}, {"artist", "Real"}},
       {{"title", "see Artist: nobody"}, {"artist", "Real"}},
       {{"title", "see Artist : nobody"}, {"artist", "Real"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string stub = Stub();
    EXPECT_EQ(RunLine(BuildStoreCommand(SetOf(c.given))).status, 0);
    EXPECT_EQ(ReadFields(stub), c.stored);
    EXPECT_EQ(Listed(true), c.listed);
  }
}

struct ResultCase {
  const char* extension;
  const char* nativeMark;  // bytes that show the format's native tag
  bool atStart;            // the mark opens the file (otherwise it is found anywhere)
};

TEST_F(TagAdapterTest, WritesTheStubIntoEachResultInItsNativeTagAndKeepsTheAudio) {
  TAVRIX_REQUIRE_MUTAGEN();
  TAVRIX_REQUIRE_TOOL("ffmpeg");
  const ResultCase cases[] = {
      {"mp3", "ID3\x04", true},     {"mp2", "ID3\x04", true},  {"flac", "fLaC", true},
      {"ogg", "\x03vorbis", false}, {"wv", "APETAGEX", false}, {"mpc", "APETAGEX", false},
      {"tta", "ID3", true},
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.extension);
    REQUIRE_ENCODER(c.extension);
    const std::string result = Audio(std::string("result.") + c.extension);
    const auto audio = test::DecodedPcm(result);
    ASSERT_TRUE(audio);
    ASSERT_EQ(chmod(result.c_str(), 0604), 0);
    const std::string stub = Stub();
    ASSERT_TRUE(test::WriteFields(stub, "apev2", kFields));
    const std::string stubBytes = ReadFile(stub);

    EXPECT_EQ(RunLine(BuildResultTagCommand(result)).status, 0);
    EXPECT_EQ(ReadFields(result), kFields);
    const std::string bytes = ReadFile(result);
    const std::string mark = c.nativeMark;
    if (c.atStart) {
      EXPECT_EQ(bytes.substr(0, mark.size()), mark);
    } else {
      EXPECT_NE(bytes.find(mark), std::string::npos);
    }
    const std::string ext = c.extension;
    if (ext == "mp3" || ext == "mp2") {
      EXPECT_EQ(bytes.substr(bytes.size() - 128, 3), "TAG");  // ID3v1 beside ID3v2.4
    }
    EXPECT_EQ(test::DecodedPcm(result), audio);
    struct stat st {};
    ASSERT_EQ(stat(result.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);  // the tagged copy keeps the result's permissions
    EXPECT_EQ(ReadFile(stub), stubBytes);
    EXPECT_EQ(test::ListFolder(dir.path()).size(), 2u);  // the result and the stub, no leftovers
    std::remove(result.c_str());
  }
}

TEST_F(TagAdapterTest, ForcedId3v1IsAppendedOnceThenReplacedInTheAnsiCodePage) {
  TAVRIX_REQUIRE_MUTAGEN();
  const std::string result = dir / "result.ofr";
  std::string audio;
  for (int i = 0; i < 5000; ++i) audio += static_cast<char>(i * 7);
  test::WriteFile(result, audio);
  const std::string stub = Stub();
  ASSERT_TRUE(test::WriteFields(stub, "apev2", {{"title", "Привет"}, {"year", "2001"}, {"track", "7"}}));

  const std::string command = BuildResultTagCommand(result);
  ASSERT_NE(command.find("--force ID3v1"), std::string::npos);
  RunIn in1251;
  in1251.env = {{"TAVRIX_ANSI_CODEPAGE", "1251"}};
  EXPECT_EQ(RunLine(command, in1251).status, 0);
  EXPECT_EQ(RunLine(command, in1251).status, 0);  // the second replaces the first

  const std::string bytes = ReadFile(result);
  ASSERT_EQ(bytes.size(), audio.size() + 128);
  EXPECT_EQ(bytes.substr(0, audio.size()), audio);
  const std::string tag = bytes.substr(audio.size());
  EXPECT_EQ(tag.substr(0, 3), "TAG");
  EXPECT_EQ(tag.substr(3, 7), std::string("\xCF\xF0\xE8\xE2\xE5\xF2\0", 7));  // "Привет" in 1251
  EXPECT_EQ(tag.substr(93, 4), "2001");
  EXPECT_EQ(tag[126], 7);
}

TEST_F(TagAdapterTest, TgListsAnMp4FileAndSetsItsSevenFields) {
  TAVRIX_REQUIRE_MUTAGEN();
  REQUIRE_ENCODER("m4a");
  const std::string file = Audio("file.m4a");
  ASSERT_TRUE(test::WriteFields(file, "mp4", kFields));
  const auto audio = test::DecodedPcm(file);
  ASSERT_TRUE(audio);

  RunIn toListing;
  toListing.stdoutFile = dir / kTagBufferText;
  EXPECT_EQ(RunLine(BuildTgListCommand(file), toListing).status, 0);
  EXPECT_EQ(Listed(false), kFields);

  Fields changed = {
      {"title", "Новое \"имя\""}, {"artist", "B"}, {"album", "C"}, {"year", "1999"}, {"track", "3"},
      {"genre", "Поп"},           {"comment", ""}};
  EXPECT_EQ(RunLine(BuildTgWriteCommand(file, SetOf(changed))).status, 0);
  changed.erase("comment");  // an empty value removes the field
  EXPECT_EQ(ReadFields(file), WithoutQuotes(changed));
  EXPECT_EQ(test::DecodedPcm(file), audio);
}

TEST_F(TagAdapterTest, RealTaggerOnPathGetsTheArgumentListUnchanged) {
  TempDir bin;
  const std::vector<std::string> args = {"--fromfile", "tagbuf.mpc", "a \"b\" c.mp3", "--title", "-x"};
  for (const char* tool : {"tag", "tg"}) {
    SCOPED_TRACE(tool);
    test::InstallFakeTool(bin.path(), tool, "exit 5\n");
    std::vector<std::string> argv = {kAdapters + "/" + tool};
    argv.insert(argv.end(), args.begin(), args.end());
    RunIn in;
    in.folder = dir.path();
    in.env = {{"PATH", bin.path() + ":" + std::getenv("PATH")}};
    EXPECT_EQ(test::RunProgram(argv, in).status, 5);
    const auto runs = test::ReadFakeRuns(bin.path());
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().name, tool);
    EXPECT_EQ(runs.back().args, args);
  }
}

TEST_F(TagAdapterTest, AFailedSaveLeavesTheResultAsTheEncoderMadeIt) {
  TAVRIX_REQUIRE_MUTAGEN();
  REQUIRE_ENCODER("mp3");
  const std::string result = Audio("result.mp3");
  const std::string stub = Stub();
  ASSERT_TRUE(test::WriteFields(stub, "apev2", kFields));
  const std::string before = ReadFile(result);

  // No file may grow past the result's size: the tagged copy cannot be written whole.
  RunIn limited;
  limited.fileSizeLimit = before.size();
  EXPECT_EQ(RunLine(BuildResultTagCommand(result), limited).status, 3);
  EXPECT_EQ(ReadFile(result), before);
  EXPECT_EQ(test::ListFolder(dir.path()), (std::vector<std::string>{"result.mp3", kTagBufferMpc}));

  // A result TagLib cannot read is not touched either.
  const std::string broken = dir / "broken.flac";
  test::WriteFile(broken, "not a flac file");
  EXPECT_EQ(RunLine(BuildResultTagCommand(broken)).status, 2);
  EXPECT_EQ(ReadFile(broken), "not a flac file");
}

TEST_F(TagAdapterTest, ExitStatusTellsWhatWentWrong) {
  struct Case {
    const char* tool;
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {"tag", {}, 1},
      {"tag", {"a.mp3", "b.mp3"}, 1},
      {"tag", {"--force", "ID3v2", "--fromfile", "tagbuf.mpc", "r.mp3"}, 1},
      {"tag", {"r.mp3", "--title"}, 1},
      {"tag", {"--bogus", "r.mp3"}, 1},
      {"tag", {"--fromfile", "tagbuf.mpc", "missing.mp3"}, 2},
      {"tg", {"r.m4a", "--title", "only one"}, 1},
      {"tg", {"missing.m4a"}, 2},
  };
  Stub();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::vector<std::string> argv = {kAdapters + "/" + c.tool};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    RunIn in;
    in.folder = dir.path();
    EXPECT_EQ(test::RunProgram(argv, in).status, c.status);
    EXPECT_EQ(test::ListFolder(dir.path()), (std::vector<std::string>{kTagBufferMpc}));
  }
}

// Exchange files someone replaced by links: the adapter writes new files in their place and never
// through the links.
TEST_F(TagAdapterTest, LinksLeftInPlaceOfTheExchangeFilesAreNotFollowed) {
  TAVRIX_REQUIRE_MUTAGEN();
  REQUIRE_ENCODER("flac");
  const std::string source = Audio("source.flac");
  ASSERT_TRUE(test::WriteFields(source, "vorbis", kFields));
  TempDir elsewhere;
  const std::string victim = elsewhere / "victim";
  const std::string victimStub = elsewhere / "victim.mpc";
  test::WriteFile(victim, "keep me");
  test::WriteFile(victimStub, std::string(TagBufferStub.begin(), TagBufferStub.end()));
  ASSERT_EQ(symlink(victim.c_str(), (dir / kTagBufferText).c_str()), 0);
  ASSERT_EQ(symlink(victimStub.c_str(), (dir / kTagBufferMpc).c_str()), 0);

  EXPECT_EQ(RunLine(BuildTagCopyCommand(source, false)).status, 0);
  EXPECT_EQ(ReadFile(victim), "keep me");
  EXPECT_EQ(ReadFile(victimStub), std::string(TagBufferStub.begin(), TagBufferStub.end()));
  struct stat st {};
  ASSERT_EQ(lstat((dir / kTagBufferText).c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(Listed(true), kFields);
  EXPECT_EQ(ReadFields(dir / kTagBufferMpc), kFields);
}

TEST_F(TagAdapterTest, AMissingSourceStillGivesAListingOfEmptyFields) {
  Stub();
  EXPECT_EQ(RunLine(BuildTagCopyCommand(dir / "missing.flac", false)).status, 2);
  EXPECT_EQ(ReadFile(dir / kTagBufferText),
            "Title: \r\nArtist: \r\nAlbum: \r\nYear: \r\nTrack: \r\nGenre: \r\nComment: \r\n");
  TagSet set;
  ReadTagText(dir / kTagBufferText, set, true);
  for (const auto& slot : set.slots) EXPECT_EQ(slot, std::string());  // all seven present
}

}  // namespace
}  // namespace tavrix
