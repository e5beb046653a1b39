#pragma once
// The embedded pictures of each tag type TagLib reads, as TagPictures and back: ID3v2 APIC
// frames, FLAC picture blocks (in FLAC files and Xiph comments), MP4 covr, APEv2 cover items and
// ASF WM/Picture values.
#include <taglib/apetag.h>
#include <taglib/asftag.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4tag.h>

#include <memory>

#include "adapters/tag/TagPictures.h"

namespace tavrix::adapters {

TagPictures Id3v2Pictures(TagLib::ID3v2::Tag* tag);
// ID3v2 allows one picture per description: a repeated one gets a blank added, as other taggers
// do.
void SetId3v2Pictures(TagLib::ID3v2::Tag* tag, const TagPictures& pictures);

TagPictures FlacBlockPictures(const TagLib::List<TagLib::FLAC::Picture*>& list);
std::unique_ptr<TagLib::FLAC::Picture> ToFlac(const TagPicture& picture);

// MP4 keeps neither type nor description: the first picture is taken for the front cover.
TagPictures Mp4Pictures(TagLib::MP4::Tag* tag);
void SetMp4Pictures(TagLib::MP4::Tag* tag, const TagPictures& pictures);

// An APEv2 picture item: the description, a zero byte, the picture's bytes; front covers first.
TagPictures ApePictures(TagLib::APE::Tag* tag);
// One item per picture type: a second picture of a type already placed is left out with a note.
void SetApePictures(TagLib::APE::Tag* tag, const TagPictures& pictures);

TagPictures AsfPictures(TagLib::ASF::Tag* tag);
void SetAsfPictures(TagLib::ASF::Tag* tag, const TagPictures& pictures);

}  // namespace tavrix::adapters
