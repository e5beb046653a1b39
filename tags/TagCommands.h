#pragma once
// The command lines of tag.exe and tg.exe. Paths and tag values stand between double quotes,
// quoted by Quoted(); tag values lose their own double quotes first.
#include <string>

#include "tags/TagSet.h"

namespace tavrix {

// tag.exe copies the source's tag into "tagbuf.mpc" and lists it in "tagbuf.txt"; `noCheck` for
// TTA sources.
std::string BuildTagCopyCommand(const std::string& sourcePath, bool noCheck);
// tg.exe lists the tags of an MP4/M4A file on its standard output.
std::string BuildTgListCommand(const std::string& sourcePath);
// tag.exe stores every present, non-empty value into "tagbuf.mpc" and lists them in "tagbuf.txt".
std::string BuildStoreCommand(const TagSet& tagSet);
// tag.exe copies "tagbuf.mpc" onto the result; nothing for a result type that takes no such copy.
std::string BuildResultTagCommand(const std::string& resultPath);
// tg.exe sets all seven fields of an MP4/M4A result; nothing unless every slot is present.
std::string BuildTgWriteCommand(const std::string& resultPath, const TagSet& tagSet);

// The value with every double-quote character left out.
std::string WithoutQuotes(std::string_view value);

}  // namespace tavrix
