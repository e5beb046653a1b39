#include "adapters/tag/PicturesInTags.h"

#include <taglib/asfattribute.h>
#include <taglib/asfpicture.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/mp4coverart.h>
#include <taglib/mp4item.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/support/AdapterSupport.h"
#include "platform/Paths.h"

namespace tavrix::adapters {
namespace {

TagLib::String ToTagLib(const std::string& utf8) {
  return TagLib::String(utf8, TagLib::String::UTF8);
}

TagLib::ByteVector BytesOf(const std::string& s) {
  return TagLib::ByteVector(s.data(), static_cast<unsigned>(s.size()));
}

std::string StringOf(const TagLib::ByteVector& v) {
  return std::string(v.data(), v.size());
}

std::string Utf8Of(const TagLib::String& s) {
  return s.to8Bit(true);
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

}  // namespace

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

void SetApePictures(TagLib::APE::Tag* tag, const TagPictures& pictures) {
  std::vector<TagLib::String> old;
  for (const auto& entry : tag->itemListMap()) {
    if (ApePictureType(Utf8Of(entry.first))) old.push_back(entry.first);
  }
  for (const TagLib::String& key : old) tag->removeItem(key);
  for (const TagPicture& p : pictures) {
    const TagLib::String key = ToTagLib(ApePictureItem(p.type));
    if (tag->itemListMap().contains(key.upper())) {
      Say("tag", "APEv2 keeps one picture of each type: a further \"" + Utf8Of(key) + "\" is left out");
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

}  // namespace tavrix::adapters
