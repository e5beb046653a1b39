// The listing the taggers write, read back by the program's reader, in every code page setting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "adapters/tag/TagListing.h"
#include "tags/ReadTagText.h"

namespace tavrix::adapters {
namespace {

class CodePages {
 public:
  CodePages(const char* ansi, const char* oem) {
    setenv("TAVRIX_ANSI_CODEPAGE", ansi, 1);
    setenv("TAVRIX_OEM_CODEPAGE", oem, 1);
  }
  ~CodePages() {
    unsetenv("TAVRIX_ANSI_CODEPAGE");
    unsetenv("TAVRIX_OEM_CODEPAGE");
  }
};

TagValues Values(std::initializer_list<std::pair<TagField, std::string>> given) {
  TagValues values;
  for (const auto& [field, value] : given) values[field] = value;
  return values;
}

TEST(TagListingTest, ListsAllSevenKeysInTheReadersLayout) {
  const CodePages utf8("65001", "65001");
  const TagValues values =
      Values({{kFieldTitle, "  T  "}, {kFieldTrack, "3 / 12"}, {kFieldComment, "a\nb\r\n\r\nc\r"}});
  EXPECT_EQ(ListingText(values, ListingCode::Oem),
            "Title: T\r\nArtist: \r\nAlbum: \r\nYear: \r\nTrack: 3 / 12\r\nGenre: \r\n"
            "Comment: a\r\r\nb\r\r\n\r\r\nc\r\n");
  TagSet set;
  ParseTagText(ListingText(values, ListingCode::Oem), set, true);
  EXPECT_EQ(set[kTagTitle], "T");
  EXPECT_EQ(set[kTagTrack], "3");  // the reader cuts the track at its first blank
  EXPECT_EQ(set[kTagComment], "a\r\nb\r\n\r\nc");
  EXPECT_EQ(set[kTagArtist], "");
}

TEST(TagListingTest, OneLineFieldsLoseLineEndsAndLaterKeysAreBroken) {
  const CodePages utf8("65001", "65001");
  const TagValues values = Values({{kFieldTitle, "x\r\nComment: y"},
                                   {kFieldAlbum, "Year:Track:Genre:"},
                                   {kFieldComment, "Title: is fine here"}});
  TagSet set;
  ParseTagText(ListingText(values, ListingCode::Oem), set, true);
  EXPECT_EQ(set[kTagTitle], "x  Comment : y");
  EXPECT_EQ(set[kTagAlbum], "Year :Track :Genre :");
  EXPECT_EQ(set[kTagYear], "");
  EXPECT_EQ(set[kTagComment], "Title: is fine here");
}

struct CodeCase {
  const char* ansi;
  const char* oem;
  ListingCode code;
  std::string titleBytes;    // "Привет" as listed
  std::string commentBytes;  // "Дом" as listed
  std::string ansiTitle;     // what the reader gives
  std::string ansiComment;
};

TEST(TagListingTest, TextIsInTheCodePagesTheReaderExpects) {
  const std::string utf8Title = "Привет", utf8Comment = "Дом";
  const std::string cp1251Title = "\xCF\xF0\xE8\xE2\xE5\xF2", cp1251Comment = "\xC4\xEE\xEC";
  const std::string cp866Title = "\x8F\xE0\xA8\xA2\xA5\xE2", cp866Comment = "\x84\xAE\xAC";
  const CodeCase cases[] = {
      {"65001", "65001", ListingCode::Oem, utf8Title, utf8Comment, utf8Title, utf8Comment},
      {"1251", "866", ListingCode::Oem, cp866Title, cp866Comment, cp1251Title, cp1251Comment},
      {"1251", "65001", ListingCode::Oem, utf8Title, utf8Comment, cp1251Title, cp1251Comment},
      {"1251", "866", ListingCode::AnsiWithUtf8Comment, cp1251Title, utf8Comment, cp1251Title, cp1251Comment},
      {"65001", "65001", ListingCode::AnsiWithUtf8Comment, utf8Title, utf8Comment, utf8Title, utf8Comment},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(std::string(c.ansi) + "/" + c.oem);
    const CodePages pages(c.ansi, c.oem);
    const std::string listing =
        ListingText(Values({{kFieldTitle, utf8Title}, {kFieldComment, utf8Comment}}), c.code);
    EXPECT_NE(listing.find("Title: " + c.titleBytes + "\r\n"), std::string::npos);
    EXPECT_NE(listing.find("Comment: " + c.commentBytes + "\r\n"), std::string::npos);
    TagSet set;
    ParseTagText(listing, set, c.code == ListingCode::Oem);
    EXPECT_EQ(set[kTagTitle], c.ansiTitle);
    EXPECT_EQ(set[kTagComment], c.ansiComment);
  }
}

TEST(TagListingTest, CharactersBeyondSixteenBitsInTheUtf8CommentBecomeQuestionMarks) {
  const CodePages utf8("65001", "65001");
  TagSet set;
  ParseTagText(ListingText(Values({{kFieldComment, "a\xF0\x9F\x98\x80z"}}), ListingCode::AnsiWithUtf8Comment),
               set, false);
  EXPECT_EQ(set[kTagComment], "a?z");
}

}  // namespace
}  // namespace tavrix::adapters
