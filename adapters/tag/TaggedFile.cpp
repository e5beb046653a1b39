#include "adapters/tag/TaggedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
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

// ---- pictures, by the tag each format keeps them in

TagLib::ByteVector BytesOf(const std::string& s) {
  return TagLib::ByteVector(s.data(), static_cast<unsigned>(s.size()));
}

std::string StringOf(const TagLib::ByteVector& v) {
  return std::string(v.data(), v.size());
}

std::string Utf8Of(const TagLib::String& s) {
  return s.to8Bit(true);
}

TagPictures Id3v2Pictures(TagLib::ID3v2::Tag* tag) {
  TagPictures pictures;
  if (tag == nullptr) return pictures;
  for (TagLib::ID3v2::Frame* frame : tag->frameList("APIC")) {
    const auto* apic = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
    if (apic == nullptr) continue;
    pictures.push_back({.type = static_cast<int>(apic->type()),
                        .mime = Utf8Of(apic->mimeType()),
                        .description = Utf8Of(apic->description()),
                        .data = StringOf(apic->picture())});
  }
  return pictures;
}

// ID3v2 allows one picture per description: a repeated one gets a blank added, as other taggers
// do.
void SetId3v2Pictures(TagLib::ID3v2::Tag* tag, const TagPictures& pictures) {
  tag->removeFrames("APIC");
  std::vector<std::string> descriptions;
  for (const TagPicture& given : pictures) {
    TagPicture p = given;
    while (std::find(descriptions.begin(), descriptions.end(), p.description) != descriptions.end())
      p.description += ' ';
    descriptions.push_back(p.description);
    auto frame = std::make_unique<TagLib::ID3v2::AttachedPictureFrame>();
    frame->setTextEncoding(TagLib::String::UTF8);
    frame->setType(static_cast<TagLib::ID3v2::AttachedPictureFrame::Type>(p.type));
    frame->setMimeType(ToTagLib(p.mime.empty() ? SniffedMime(p.data) : p.mime));
    frame->setDescription(ToTagLib(p.description));
    frame->setPicture(BytesOf(p.data));
    tag->addFrame(frame.release());
  }
}

TagPicture FromFlac(const TagLib::FLAC::Picture& block) {
  return {.type = static_cast<int>(block.type()),
          .mime = Utf8Of(block.mimeType()),
          .description = Utf8Of(block.description()),
          .data = StringOf(block.data()),
          .width = static_cast<unsigned>(block.width()),
          .height = static_cast<unsigned>(block.height()),
          .colorDepth = static_cast<unsigned>(block.colorDepth()),
          .colors = static_cast<unsigned>(block.numColors())};
}

std::unique_ptr<TagLib::FLAC::Picture> ToFlac(const TagPicture& p) {
  auto block = std::make_unique<TagLib::FLAC::Picture>();
  block->setType(static_cast<TagLib::FLAC::Picture::Type>(p.type));
  block->setMimeType(ToTagLib(p.mime.empty() ? SniffedMime(p.data) : p.mime));
  block->setDescription(ToTagLib(p.description));
  block->setWidth(static_cast<int>(p.width));
  block->setHeight(static_cast<int>(p.height));
  block->setColorDepth(static_cast<int>(p.colorDepth));
  block->setNumColors(static_cast<int>(p.colors));
  block->setData(BytesOf(p.data));
  return block;
}

TagPictures FlacBlockPictures(const TagLib::List<TagLib::FLAC::Picture*>& list) {
  TagPictures pictures;
  for (const TagLib::FLAC::Picture* block : list) pictures.push_back(FromFlac(*block));
  return pictures;
}

struct Mp4FormatRow {
  TagLib::MP4::CoverArt::Format format;
  std::string_view mime;
};

constexpr Mp4FormatRow kMp4Formats[] = {
    {TagLib::MP4::CoverArt::JPEG, "image/jpeg"},
    {TagLib::MP4::CoverArt::PNG, "image/png"},
    {TagLib::MP4::CoverArt::BMP, "image/bmp"},
    {TagLib::MP4::CoverArt::GIF, "image/gif"},
};

// MP4 keeps neither type nor description: the first picture is taken for the front cover.
TagPictures Mp4Pictures(TagLib::MP4::Tag* tag) {
  TagPictures pictures;
  if (tag == nullptr || !tag->contains("covr")) return pictures;
  for (const TagLib::MP4::CoverArt& art : tag->item("covr").toCoverArtList()) {
    TagPicture p;
    p.type = pictures.empty() ? kFrontCover : kOtherPicture;
    p.data = StringOf(art.data());
    p.mime = SniffedMime(p.data);
    for (const Mp4FormatRow& row : kMp4Formats) {
      if (row.format == art.format()) p.mime = row.mime;
    }
    pictures.push_back(std::move(p));
  }
  return pictures;
}

void SetMp4Pictures(TagLib::MP4::Tag* tag, const TagPictures& pictures) {
  TagLib::MP4::CoverArtList list;
  for (const TagPicture& p : pictures) {
    const std::string mime = p.mime.empty() ? SniffedMime(p.data) : p.mime;
    TagLib::MP4::CoverArt::Format format = TagLib::MP4::CoverArt::Unknown;
    for (const Mp4FormatRow& row : kMp4Formats) {
      if (EqualsNoCase(mime, row.mime)) format = row.format;
    }
    list.append(TagLib::MP4::CoverArt(format, BytesOf(p.data)));
  }
  if (list.isEmpty()) {
    tag->removeItem("covr");
  } else {
    tag->setItem("covr", TagLib::MP4::Item(list));
  }
}

// An APEv2 picture item: the description, a zero byte, the picture's bytes.
TagPictures ApePictures(TagLib::APE::Tag* tag) {
  TagPictures pictures;
  if (tag == nullptr) return pictures;
  for (const auto& [key, item] : tag->itemListMap()) {
    const std::optional<int> type = ApePictureType(Utf8Of(key));
    if (!type || item.type() != TagLib::APE::Item::Binary) continue;
    const std::string value = StringOf(item.binaryData());
    const std::size_t end = value.find('\0');
    TagPicture p;
    p.type = *type;
    if (end != std::string::npos) {
      p.description = value.substr(0, end);
      p.data = value.substr(end + 1);
    } else {
      p.data = value;
    }
    p.mime = SniffedMime(p.data);
    pictures.push_back(std::move(p));
  }
  std::stable_partition(pictures.begin(), pictures.end(),
                        [](const TagPicture& p) { return p.type == kFrontCover; });
  return pictures;
}

// One item per picture type: a second picture of a type already placed is left out.
void SetApePictures(TagLib::APE::Tag* tag, const TagPictures& pictures) {
  std::vector<TagLib::String> old;
  for (const auto& entry : tag->itemListMap()) {
    if (ApePictureType(Utf8Of(entry.first))) old.push_back(entry.first);
  }
  for (const TagLib::String& key : old) tag->removeItem(key);
  for (const TagPicture& p : pictures) {
    const TagLib::String key = ToTagLib(ApePictureItem(p.type));
    if (tag->itemListMap().contains(key.upper())) {
      Fail("tag", "APEv2 keeps one picture of each type: a further \"" + Utf8Of(key) + "\" is left out");
      continue;
    }
    tag->setItem(key, TagLib::APE::Item(key, BytesOf(p.description + '\0' + p.data), true));
  }
}

TagPictures AsfPictures(TagLib::ASF::Tag* tag) {
  TagPictures pictures;
  if (tag == nullptr) return pictures;
  for (const TagLib::ASF::Attribute& attribute : tag->attribute("WM/Picture")) {
    const TagLib::ASF::Picture picture = attribute.toPicture();
    if (!picture.isValid()) continue;
    pictures.push_back({.type = static_cast<int>(picture.type()),
                        .mime = Utf8Of(picture.mimeType()),
                        .description = Utf8Of(picture.description()),
                        .data = StringOf(picture.picture())});
  }
  return pictures;
}

void SetAsfPictures(TagLib::ASF::Tag* tag, const TagPictures& pictures) {
  tag->removeItem("WM/Picture");
  for (const TagPicture& p : pictures) {
    TagLib::ASF::Picture picture;
    picture.setType(static_cast<TagLib::ASF::Picture::Type>(p.type));
    picture.setMimeType(ToTagLib(p.mime.empty() ? SniffedMime(p.data) : p.mime));
    picture.setDescription(ToTagLib(p.description));
    picture.setPicture(BytesOf(p.data));
    tag->addAttribute("WM/Picture", TagLib::ASF::Attribute(picture));
  }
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
  if (bytes.isEmpty()) return false;
  StagedOutput staged(path);
  const int fd = open(staged.TempPath().c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool complete = done == bytes.size() && fchmod(fd, mode) == 0 && fsync(fd) == 0;
  return close(fd) == 0 && complete && staged.Commit();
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
