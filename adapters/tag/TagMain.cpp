// tag: copies the seven fields of one file's tag into another, sets single fields, and lists them
// for the program's reader.
//   tag --hideinfo --hidenames [--nocheck] --tofilen LIST --fromfile SOURCE TARGET
//   tag TARGET --hideinfo --hidenames --tofilen LIST [--album V] [--artist V] ... [--comment V]
//   tag [--force ID3v1] --fromfile SOURCE [--nocheck] TARGET
// The target gets its format's native tag (ID3v1 at its end with --force ID3v1); fields the
// source or the options do not give keep what the target has. A copy carries the source's
// embedded pictures too (front covers first), in place of the target's; the exchange container
// "tagbuf.mpc" keeps them in its side file "tagbuf.pic", whichever end of the copy it is. Exit status: 0
// done; 1 the argument list is not one of these; 2 a file could not be read as a tagged file; 3 the target
// could not be saved (it is left as it was).
#include <string>
#include <vector>

#include "adapters/support/AdapterSupport.h"
#include "adapters/tag/TagListing.h"
#include "adapters/tag/TagPictures.h"
#include "adapters/tag/TaggedFile.h"
#include "adapters/tag/TaggerArguments.h"
#include "adapters/tag/TaggerStatus.h"
#include "platform/Files.h"

namespace tavrix::adapters {
namespace {

constexpr std::string_view kForcedId3v1 = "ID3v1";

bool AnyPresent(const TagValues& values) {
  for (const auto& v : values) {
    if (v) return true;
  }
  return false;
}

int RunTag(const std::string& name, const std::vector<std::string>& args) {
  const std::optional<TaggerArguments> parsed = ParseTaggerArguments(args);
  if (!parsed || parsed->files.size() != 1 || (parsed->force && *parsed->force != kForcedId3v1)) {
    return Fail(name, "unexpected argument list", kTaggerUsage);
  }
  const std::string& target = parsed->files.front();
  int status = 0;

  // What goes into the target: the source's fields, then the options' over them.
  TagValues changes;
  TagPictures pictures;
  if (parsed->fromFile) {
    const std::optional<std::string> sourceSide = PictureSideFile(*parsed->fromFile);
    if (const std::optional<TagValues> source =
            ReadTagValues(*parsed->fromFile, sourceSide ? nullptr : &pictures)) {
      changes = *source;
    } else {
      status = Fail(name, "cannot read the tag of " + *parsed->fromFile, kTaggerUnreadable);
    }
    if (sourceSide) pictures = ReadPictureSideFile(*sourceSide);
    Arranged(pictures, name);
  }
  for (int f = 0; f < kFieldCount; ++f) {
    if (parsed->values[f]) changes[f] = parsed->values[f];
  }

  TagValues listed = ReadTagValues(target).value_or(TagValues{});
  const std::optional<std::string> targetSide = PictureSideFile(target);
  const bool carryPictures = !targetSide && !pictures.empty();
  // The fields go in even when the pictures could not be kept.
  if (targetSide && parsed->fromFile && !WritePictureSideFile(*targetSide, pictures)) {
    status = Fail(name, "cannot write " + *targetSide, kTaggerSaveFailed);
  }
  if (!IsRegularFile(target)) {
    status = Fail(name, "no file " + target, kTaggerUnreadable);
  } else if (AnyPresent(changes) || carryPictures) {
    switch (WriteTagValues(target, changes, parsed->force.has_value(), carryPictures ? &pictures : nullptr)) {
      case WriteOutcome::Written:
        break;
      case WriteOutcome::NotTagged:
        status = Fail(name, "cannot tag " + target, kTaggerUnreadable);
        break;
      case WriteOutcome::SaveFailed:
        status = Fail(name, "cannot save " + target, kTaggerSaveFailed);
        break;
    }
  }
  // The listing gives the values asked for even when the target could not take them: the program
  // still carries them to MP4 and WMA results from the listing.
  for (int f = 0; f < kFieldCount; ++f) {
    if (changes[f]) listed[f] = changes[f];
  }
  if (parsed->listFile && !WriteStagedFile(*parsed->listFile, ListingText(listed, ListingCode::Oem))) {
    status = Fail(name, "cannot write " + *parsed->listFile, kTaggerSaveFailed);
  }
  return status;
}

}  // namespace
}  // namespace tavrix::adapters

int main(int argc, char** argv) {
  using namespace tavrix::adapters;
  const std::string name = AdapterName(argc > 0 ? argv[0] : "tag");
  std::vector<std::string> args(argv, argv + argc);
  if (const std::optional<int> status = ServeWithRealTool(args, "tag")) return *status;
  if (!args.empty()) args.erase(args.begin());
  return RunTag(name, args);
}
