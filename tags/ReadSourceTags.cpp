#include "tags/ReadSourceTags.h"

#include <algorithm>
#include <string_view>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "tags/ByteSource.h"
#include "tags/ExchangeFiles.h"
#include "tags/Id3v2Block.h"
#include "tags/Id3v2Frames.h"
#include "tags/Id3v2Pictures.h"
#include "tags/PictureSideFile.h"
#include "tags/ReadAsfTags.h"
#include "tags/ReadTagText.h"
#include "tags/StoreTagSet.h"
#include "tags/TagCommands.h"
#include "tags/TagTool.h"
#include "tags/WavTags.h"

namespace tavrix {
namespace {

enum class SourceTagReader { TagCopy, TagCopyNoCheck, Id3v2, TgListing, Asf, Wav };

struct SourceTagRow {
  std::string_view extension;
  SourceTagReader reader;
};

constexpr SourceTagRow kSourceTagRows[] = {
    {"ape", SourceTagReader::TagCopy},
    {"flac", SourceTagReader::TagCopy},
    {"mp2", SourceTagReader::TagCopy},
    {"mpa", SourceTagReader::TagCopy},
    {"mpc", SourceTagReader::TagCopy},
    {"ofr", SourceTagReader::TagCopy},
    {"ogg", SourceTagReader::TagCopy},
    {"opus", SourceTagReader::TagCopy},
    {"wv", SourceTagReader::TagCopy},
    {"tta", SourceTagReader::TagCopyNoCheck},
    {"mp3", SourceTagReader::Id3v2},
    {"mp4", SourceTagReader::TgListing},
    {"m4a", SourceTagReader::TgListing},
    {"wma", SourceTagReader::Asf},
    {"wav", SourceTagReader::Wav},
};

int ReadWithTagCopy(const std::string& path, bool noCheck, StepContext& ctx) {
  CreateTagBufferStub();  // without it the tagger has nothing to store into, and says so itself
  return TagTransferKind(RunTagTool(ctx, BuildTagCopyCommand(path, noCheck)));
}

int ReadWithId3v2(const std::string& path, StepContext& ctx) {
  ctx.state.sourceId3Block = ReadId3v2Block(path);
  if (ctx.state.sourceId3Block) WritePictureSideFile(ReadId3v2Pictures(*ctx.state.sourceId3Block));
  TagSet tagSet;
  ReadId3v2Values(ctx.state.sourceId3Block, tagSet);
  return StoreTagSet(tagSet, ctx);
}

int ReadWithTgListing(const std::string& path, StepContext& ctx) {
  if (!CreateEmptyExchangeFile(kTagBufferText)) return 0;
  if (!RunTagTool(ctx, BuildTgListCommand(path), kTagBufferText)) return 0;
  TagSet tagSet;
  ReadTagText(kTagBufferText, tagSet, false);
  return StoreTagSet(tagSet, ctx);
}

// A WAV holds tags only now and then: without any, no tagger runs (as for a WMA source).
int ReadWithWav(const std::string& path, StepContext& ctx) {
  const FileByteSource file(path);
  const std::optional<WavTags> tags = file.IsOpen() ? ReadWavTags(file) : std::nullopt;
  if (!tags) return 0;
  TagSet tagSet = MergedWavTagSet(*tags);
  const std::vector<TagPicture> pictures =
      tags->id3Block ? ReadId3v2Pictures(*tags->id3Block) : std::vector<TagPicture>{};
  const bool anyValue =
      std::any_of(tagSet.slots.begin(), tagSet.slots.end(), [](const auto& s) { return s.has_value(); });
  if (!anyValue && pictures.empty()) return 0;
  WritePictureSideFile(pictures);
  return StoreTagSet(tagSet, ctx);
}

}  // namespace

int ReadSourceTags(const std::string& sourcePath, StepContext& ctx) {
  const std::string ext = ExtensionOf(FileNamePart(sourcePath));
  DeleteFileAt(kTagBufferText);
  DeleteFileAt(kTagBufferPictures);
  // An earlier job's tag buffer goes; a new stub is made only where a tagger is about to store
  // into it (a source without tags runs none).
  DeleteFileAt(kTagBufferMpc);

  for (const SourceTagRow& row : kSourceTagRows) {
    if (!EqualsNoCase(ext, row.extension)) continue;
    switch (row.reader) {
      case SourceTagReader::TagCopy:
        return ReadWithTagCopy(sourcePath, false, ctx);
      case SourceTagReader::TagCopyNoCheck:
        return ReadWithTagCopy(sourcePath, true, ctx);
      case SourceTagReader::Id3v2:
        return ReadWithId3v2(sourcePath, ctx);
      case SourceTagReader::TgListing:
        return ReadWithTgListing(sourcePath, ctx);
      case SourceTagReader::Asf:
        return ReadAsfTags(sourcePath, ctx);
      case SourceTagReader::Wav:
        return ReadWithWav(sourcePath, ctx);
    }
  }
  return 0;
}

}  // namespace tavrix
