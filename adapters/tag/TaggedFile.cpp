#include "adapters/tag/TaggedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>
#include <taglib/trueaudiofile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string_view>

#include "adapters/support/AdapterSupport.h"
#include "adapters/tag/PicturesInTags.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"

namespace tavrix::adapters {
namespace {

constexpr unsigned long kId3v1Size = 128;

// A file opened for its bytes only: what an ID3v1 tag at its end needs, for a format TagLib does
// not know.
class RawFile : public TagLib::File {
 public:
  explicit RawFile(TagLib::IOStream* stream) : TagLib::File(stream) {}
  TagLib::Tag* tag() const override { return nullptr; }
  TagLib::AudioProperties* audioProperties() const override { return nullptr; }
  bool save() override { return false; }

  // Where an ID3v1 tag at the end starts, if there is one.
  std::optional<unsigned long> Id3v1Offset() {
    if (!isOpen() || length() < static_cast<long>(kId3v1Size)) return std::nullopt;
    const unsigned long at = static_cast<unsigned long>(length()) - kId3v1Size;
    seek(static_cast<long>(at));
    if (readBlock(3) != TagLib::ByteVector("TAG")) return std::nullopt;
    return at;
  }
};

// ID3v1 text in the ANSI code page where that is a single-byte one (as a Windows tagger writes
// it), Latin-1 otherwise; a character without a form becomes "?".
class AnsiId3v1Strings : public TagLib::ID3v1::StringHandler {
 public:
  TagLib::String parse(const TagLib::ByteVector& data) const override {
    const std::string bytes(data.data(), data.size());
    const std::string text = bytes.substr(0, bytes.find('\0'));
    if (AnsiCodePage() == kCodePageUtf8)
      return TagLib::String(text, TagLib::String::Latin1).stripWhiteSpace();
    return TagLib::String(FromWide(ToWide(text, AnsiCodePage()), kCodePageUtf8), TagLib::String::UTF8)
        .stripWhiteSpace();
  }
  TagLib::ByteVector render(const TagLib::String& s) const override {
    std::u16string wide = ToWide(s.to8Bit(true), kCodePageUtf8);
    std::string bytes;
    if (AnsiCodePage() == kCodePageUtf8) {
      for (char16_t c : wide) bytes += c < 0x100 ? static_cast<char>(c) : kDefaultChar;
    } else {
      bytes = FromWide(wide, AnsiCodePage());
    }
    return TagLib::ByteVector(bytes.data(), static_cast<unsigned>(bytes.size()));
  }
};

const AnsiId3v1Strings kAnsiId3v1Strings;

void UseAnsiId3v1Strings() {
  TagLib::ID3v1::Tag::setStringHandler(&kAnsiId3v1Strings);
}

TagLib::String ToTagLib(const std::string& utf8) {
  return TagLib::String(utf8, TagLib::String::UTF8);
}

TagValues ValuesOf(const TagLib::PropertyMap& properties) {
  TagValues values;
  for (const TagFieldRow& row : kTagFieldRows) {
    const auto found = properties.find(ToTagLib(std::string(row.property)));
    if (found == properties.end()) continue;
    values[row.field] = found->second.isEmpty() ? std::string() : found->second.front().to8Bit(true);
  }
  return values;
}

// The present values over the tag's own properties; every other property is kept. A template:
// TagLib's Tag::setProperties is not virtual, and the base's own knows only numeric tracks.
template <typename T>
void Apply(T* tag, const TagValues& values) {
  if (tag == nullptr) return;
  TagLib::PropertyMap properties = tag->properties();
  for (const TagFieldRow& row : kTagFieldRows) {
    const auto& value = values[row.field];
    if (!value) continue;
    const TagLib::String key = ToTagLib(std::string(row.property));
    if (value->empty()) {
      properties.erase(key);
    } else {
      properties.replace(key, TagLib::StringList(ToTagLib(*value)));
    }
  }
  tag->setProperties(properties);
}

using PictureReader = TagPictures (*)(TagLib::File& file);
using PictureWriter = void (*)(TagLib::File& file, const TagPictures& pictures);

template <typename F>
TagPictures ReadId3v2Pictures(TagLib::File& file) {
  return Id3v2Pictures(static_cast<F&>(file).ID3v2Tag(false));
}
template <typename F>
void WriteId3v2Pictures(TagLib::File& file, const TagPictures& pictures) {
  SetId3v2Pictures(static_cast<F&>(file).ID3v2Tag(true), pictures);
}

TagPictures ReadFlacPictures(TagLib::File& file) {
  return FlacBlockPictures(static_cast<TagLib::FLAC::File&>(file).pictureList());
}
void WriteFlacPictures(TagLib::File& file, const TagPictures& pictures) {
  auto& f = static_cast<TagLib::FLAC::File&>(file);
  f.removePictures();
  for (const TagPicture& p : pictures) f.addPicture(ToFlac(p).release());
}

template <typename F>
TagPictures ReadXiphPictures(TagLib::File& file) {
  TagLib::Ogg::XiphComment* comment = static_cast<F&>(file).tag();
  return comment == nullptr ? TagPictures{} : FlacBlockPictures(comment->pictureList());
}
template <typename F>
void WriteXiphPictures(TagLib::File& file, const TagPictures& pictures) {
  TagLib::Ogg::XiphComment* comment = static_cast<F&>(file).tag();
  if (comment == nullptr) return;
  comment->removeAllPictures();
  for (const TagPicture& p : pictures) comment->addPicture(ToFlac(p).release());
}

template <typename F>
TagPictures ReadApePictures(TagLib::File& file) {
  return ApePictures(static_cast<F&>(file).APETag(false));
}
template <typename F>
void WriteApePictures(TagLib::File& file, const TagPictures& pictures) {
  SetApePictures(static_cast<F&>(file).APETag(true), pictures);
}

TagPictures ReadMp4Pictures(TagLib::File& file) {
  return Mp4Pictures(static_cast<TagLib::MP4::File&>(file).tag());
}
void WriteMp4Pictures(TagLib::File& file, const TagPictures& pictures) {
  if (TagLib::MP4::Tag* tag = static_cast<TagLib::MP4::File&>(file).tag()) SetMp4Pictures(tag, pictures);
}

TagPictures ReadAsfPictures(TagLib::File& file) {
  return AsfPictures(static_cast<TagLib::ASF::File&>(file).tag());
}
void WriteAsfPictures(TagLib::File& file, const TagPictures& pictures) {
  if (TagLib::ASF::Tag* tag = static_cast<TagLib::ASF::File&>(file).tag()) SetAsfPictures(tag, pictures);
}

using Opener = std::unique_ptr<TagLib::File> (*)(TagLib::IOStream* stream);
using Writer = bool (*)(TagLib::File& file, const TagValues& values);

template <typename F>
std::unique_ptr<TagLib::File> Open(TagLib::IOStream* stream) {
  return std::make_unique<F>(stream);
}

// The formats that may carry ID3v2 frames take the frame factory too.
template <typename F>
std::unique_ptr<TagLib::File> OpenWithFrames(TagLib::IOStream* stream) {
  return std::make_unique<F>(stream, TagLib::ID3v2::FrameFactory::instance());
}

// ID3v2.4 and ID3v1; any APE tag goes.
bool WriteMpeg(TagLib::File& file, const TagValues& values) {
  auto& f = static_cast<TagLib::MPEG::File&>(file);
  Apply(f.ID3v2Tag(true), values);
  Apply(f.ID3v1Tag(true), values);
  return f.save(TagLib::MPEG::File::ID3v1 | TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers,
                TagLib::ID3v2::v4);
}

bool WriteFlac(TagLib::File& file, const TagValues& values) {
  auto& f = static_cast<TagLib::FLAC::File&>(file);
  Apply(f.xiphComment(true), values);
  return f.save();
}

bool WriteVorbis(TagLib::File& file, const TagValues& values) {
  auto& f = static_cast<TagLib::Ogg::Vorbis::File&>(file);
  Apply(f.tag(), values);
  return f.save();
}

template <typename F>
bool WriteApe(TagLib::File& file, const TagValues& values) {
  auto& f = static_cast<F&>(file);
  Apply(f.APETag(true), values);
  return f.save();
}

bool WriteTrueAudio(TagLib::File& file, const TagValues& values) {
  auto& f = static_cast<TagLib::TrueAudio::File&>(file);
  Apply(f.ID3v2Tag(true), values);
  return f.save();
}

// MP4 and ASF: the file's one tag.
template <typename F>
bool WriteOwnTag(TagLib::File& file, const TagValues& values) {
  auto& f = static_cast<F&>(file);
  Apply(f.tag(), values);
  return f.save();
}

struct FormatRow {
  std::string_view extension;
  Opener open;
  Writer write;
  PictureReader readPictures;
  PictureWriter writePictures;
};

constexpr FormatRow kFormats[] = {
    {"mp3", OpenWithFrames<TagLib::MPEG::File>, WriteMpeg, ReadId3v2Pictures<TagLib::MPEG::File>,
     WriteId3v2Pictures<TagLib::MPEG::File>},
    {"mp2", OpenWithFrames<TagLib::MPEG::File>, WriteMpeg, ReadId3v2Pictures<TagLib::MPEG::File>,
     WriteId3v2Pictures<TagLib::MPEG::File>},
    {"mpa", OpenWithFrames<TagLib::MPEG::File>, WriteMpeg, ReadId3v2Pictures<TagLib::MPEG::File>,
     WriteId3v2Pictures<TagLib::MPEG::File>},
    {"flac", OpenWithFrames<TagLib::FLAC::File>, WriteFlac, ReadFlacPictures, WriteFlacPictures},
    {"ogg", Open<TagLib::Ogg::Vorbis::File>, WriteVorbis, ReadXiphPictures<TagLib::Ogg::Vorbis::File>,
     WriteXiphPictures<TagLib::Ogg::Vorbis::File>},
    {"opus", Open<TagLib::Ogg::Opus::File>, WriteOwnTag<TagLib::Ogg::Opus::File>,
     ReadXiphPictures<TagLib::Ogg::Opus::File>, WriteXiphPictures<TagLib::Ogg::Opus::File>},
    {"ape", Open<TagLib::APE::File>, WriteApe<TagLib::APE::File>, ReadApePictures<TagLib::APE::File>,
     WriteApePictures<TagLib::APE::File>},
    {"wv", Open<TagLib::WavPack::File>, WriteApe<TagLib::WavPack::File>,
     ReadApePictures<TagLib::WavPack::File>, WriteApePictures<TagLib::WavPack::File>},
    {"mpc", Open<TagLib::MPC::File>, WriteApe<TagLib::MPC::File>, ReadApePictures<TagLib::MPC::File>,
     WriteApePictures<TagLib::MPC::File>},
    {"tta", OpenWithFrames<TagLib::TrueAudio::File>, WriteTrueAudio,
     ReadId3v2Pictures<TagLib::TrueAudio::File>, WriteId3v2Pictures<TagLib::TrueAudio::File>},
    {"m4a", Open<TagLib::MP4::File>, WriteOwnTag<TagLib::MP4::File>, ReadMp4Pictures, WriteMp4Pictures},
    {"mp4", Open<TagLib::MP4::File>, WriteOwnTag<TagLib::MP4::File>, ReadMp4Pictures, WriteMp4Pictures},
    {"wma", Open<TagLib::ASF::File>, WriteOwnTag<TagLib::ASF::File>, ReadAsfPictures, WriteAsfPictures},
    {"asf", Open<TagLib::ASF::File>, WriteOwnTag<TagLib::ASF::File>, ReadAsfPictures, WriteAsfPictures},
};

const FormatRow* FormatOf(const std::string& path) {
  const std::string ext = ExtensionOf(FileNamePart(path));
  for (const FormatRow& row : kFormats) {
    if (EqualsNoCase(ext, row.extension)) return &row;
  }
  return nullptr;
}

std::optional<TagValues> ReadId3v1(TagLib::IOStream* stream) {
  RawFile file(stream);
  const std::optional<unsigned long> at = file.Id3v1Offset();
  if (!at) return TagValues{};
  TagLib::ID3v1::Tag tag(&file, static_cast<long>(*at));
  return ValuesOf(tag.properties());
}

// An ID3v1 tag appended, or put in place of the one at the end.
void WriteId3v1(TagLib::IOStream* stream, const TagValues& values) {
  RawFile file(stream);
  const std::optional<unsigned long> at = file.Id3v1Offset();
  TagLib::ID3v1::Tag tag;
  if (at) {
    const TagLib::ID3v1::Tag old(&file, static_cast<long>(*at));
    tag.setProperties(old.properties());
  }
  Apply(&tag, values);
  if (at) {
    file.insert(tag.render(), *at, kId3v1Size);
  } else {
    file.seek(0, TagLib::File::End);
    file.writeBlock(tag.render());
  }
}

// TagLib does not report a failed write, so it saves into memory and the bytes are written here,
// each write checked, into a copy that replaces `path` only when complete. The copy keeps the
// file's permissions.
bool WriteOut(const std::string& path, const TagLib::ByteVector& bytes, mode_t mode) {
  return WriteStagedFile(path, std::string_view(bytes.data(), bytes.size()), mode);
}

}  // namespace

std::optional<TagValues> ReadTagValues(const std::string& path, TagPictures* pictures) {
  UseAnsiId3v1Strings();
  if (pictures != nullptr) pictures->clear();
  TagLib::FileStream stream(path.c_str(), true);
  if (!stream.isOpen()) return std::nullopt;
  const FormatRow* format = FormatOf(path);
  if (format == nullptr) return ReadId3v1(&stream);
  const std::unique_ptr<TagLib::File> file = format->open(&stream);
  if (!file->isValid()) return std::nullopt;
  if (pictures != nullptr) *pictures = format->readPictures(*file);
  return ValuesOf(file->properties());
}

WriteOutcome WriteTagValues(const std::string& path, const TagValues& values, bool id3v1,
                            const TagPictures* pictures) {
  UseAnsiId3v1Strings();
  const FormatRow* format = FormatOf(path);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (format == nullptr && !id3v1)) {
    return WriteOutcome::NotTagged;
  }
  // One copy of the file in memory, shared by the stream TagLib works on.
  TagLib::ByteVector original;
  {
    TagLib::FileStream in(path.c_str(), true);
    if (!in.isOpen() || in.length() < 0 || in.length() > std::numeric_limits<int>::max()) {
      return WriteOutcome::NotTagged;
    }
    original = in.readBlock(static_cast<unsigned long>(in.length()));
    if (static_cast<long>(original.size()) != in.length()) return WriteOutcome::NotTagged;
  }
  TagLib::ByteVectorStream stream(original);
  original.clear();
  if (id3v1) {
    WriteId3v1(&stream, values);
  } else {
    const std::unique_ptr<TagLib::File> file = format->open(&stream);
    if (!file->isValid()) return WriteOutcome::NotTagged;
    if (pictures != nullptr) format->writePictures(*file, *pictures);
    if (!format->write(*file, values)) return WriteOutcome::SaveFailed;
  }
  return WriteOut(path, *stream.data(), st.st_mode & 07777) ? WriteOutcome::Written
                                                            : WriteOutcome::SaveFailed;
}

}  // namespace tavrix::adapters
