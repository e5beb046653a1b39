#include "tags/TagCommands.h"

#include <string_view>

#include "platform/CommandLine.h"
#include "platform/Paths.h"
#include "tags/ReadSourceTags.h"

namespace tavrix {
namespace {

struct StoreOption {
  TagSlot slot;
  std::string_view option;
};

// The order in which tag.exe receives the values.
constexpr StoreOption kStoreOptions[] = {
    {kTagAlbum, " --album "},     {kTagArtist, " --artist "}, {kTagGenre, " --genre "},
    {kTagTitle, " --title "},     {kTagTrack, " --track "},   {kTagYear, " --year "},
    {kTagComment, " --comment "},
};

struct ResultTagRow {
  std::string_view extension;
  std::string_view commandTemplate;
};

constexpr std::string_view kCopyToResult = "tag.exe --fromfile tagbuf.mpc \"%s\"";
constexpr ResultTagRow kResultTagRows[] = {
    {"ape", kCopyToResult},
    {"flac", kCopyToResult},
    {"mp2", kCopyToResult},
    {"mpa", kCopyToResult},
    {"mp3", kCopyToResult},
    {"mpc", kCopyToResult},
    {"ogg", kCopyToResult},
    {"opus", kCopyToResult},
    {"wv", kCopyToResult},
    // The WMA 8 encoder takes three of the seven fields; every WMA result gets the others (and
    // the pictures) here, after the encode.
    {"wma", kCopyToResult},
    {"ofr", "tag.exe --force ID3v1 --fromfile tagbuf.mpc \"%s\""},
    {"tta", "tag.exe --fromfile tagbuf.mpc --nocheck \"%s\""},
};

}  // namespace

std::string WithoutQuotes(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (c != '"') out += c;
  }
  return out;
}

std::string BuildTagCopyCommand(const std::string& sourcePath, bool noCheck) {
  const std::string_view tmpl =
      noCheck ? "tag.exe --hideinfo --hidenames --nocheck --tofilen %s --fromfile \"%s\" %s"
              : "tag.exe --hideinfo --hidenames --tofilen %s --fromfile \"%s\" %s";
  return FillTemplate(tmpl, {kTagBufferText, sourcePath, kTagBufferMpc});
}

std::string BuildTgListCommand(const std::string& sourcePath) {
  return FillTemplate("tg.exe \"%s\"", {sourcePath});
}

std::string BuildStoreCommand(const TagSet& tagSet) {
  std::string command =
      FillTemplate("tag.exe \"%s\" --hideinfo --hidenames --tofilen %s", {kTagBufferMpc, kTagBufferText});
  for (const StoreOption& o : kStoreOptions) {
    const auto& value = tagSet[o.slot];
    if (!value || value->empty()) continue;
    command += o.option;
    command += Quoted(WithoutQuotes(*value));
  }
  return command;
}

std::string BuildResultTagCommand(const std::string& resultPath) {
  const std::string ext = ExtensionOf(FileNamePart(resultPath));
  for (const ResultTagRow& row : kResultTagRows) {
    if (EqualsNoCase(ext, row.extension)) return FillTemplate(row.commandTemplate, {resultPath});
  }
  return {};
}

std::string BuildTgWriteCommand(const std::string& resultPath, const TagSet& tagSet) {
  for (const auto& slot : tagSet.slots) {
    if (!slot) return {};
  }
  const auto v = [&](TagSlot s) { return WithoutQuotes(*tagSet[s]); };
  return FillTemplate(
      "tg.exe \"%s\" --album \"%s\" --artist \"%s\" --genre \"%s\" --title \"%s\" --track \"%s\" --year "
      "\"%s\" "
      "--comment \"%s\"",
      {resultPath, v(kTagAlbum), v(kTagArtist), v(kTagGenre), v(kTagTitle), v(kTagTrack), v(kTagYear),
       v(kTagComment)});
}

}  // namespace tavrix
