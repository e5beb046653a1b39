// tg: lists the seven fields of an MP4/M4A file on standard output for the program's reader, or
// sets them.
//   tg FILE
//   tg FILE --album V --artist V --genre V --title V --track V --year V --comment V
// An empty value removes that field. The file's embedded pictures travel through the side file
// "tagbuf.pic" of the current folder, beside the exchange files: listing keeps them there (front
// covers first), setting puts the ones kept there into the file. Exit status: 0 done; 1 the argument list is
// not one of these; 2 the file could not be read as an MP4 file; 3 it could not be saved (it is left as it
// was).
#include <cstdio>
#include <string>
#include <vector>

#include "adapters/support/AdapterSupport.h"
#include "adapters/tag/TagListing.h"
#include "adapters/tag/TagPictures.h"
#include "adapters/tag/TaggedFile.h"
#include "adapters/tag/TaggerArguments.h"
#include "adapters/tag/TaggerStatus.h"

namespace tavrix::adapters {
namespace {

int CountPresent(const TagValues& values) {
  int n = 0;
  for (const auto& v : values) n += v ? 1 : 0;
  return n;
}

int List(const std::string& name, const std::string& file) {
  TagPictures pictures;
  const std::optional<TagValues> values = ReadTagValues(file, &pictures);
  if (!values) return Fail(name, "cannot read the tag of " + file, kTaggerUnreadable);
  Arranged(pictures, name);
  if (!WritePictureSideFile(CurrentPictureSideFile(), pictures)) {
    return Fail(name, "cannot write " + CurrentPictureSideFile(), kTaggerSaveFailed);
  }
  const std::string text = ListingText(*values, ListingCode::AnsiWithUtf8Comment);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    return Fail(name, "cannot write the listing", kTaggerSaveFailed);
  }
  return 0;
}

int Set(const std::string& name, const std::string& file, const TagValues& values) {
  TagPictures pictures = ReadPictureSideFile(CurrentPictureSideFile());
  Arranged(pictures, name);
  switch (WriteTagValues(file, values, false, pictures.empty() ? nullptr : &pictures)) {
    case WriteOutcome::Written:
      return 0;
    case WriteOutcome::NotTagged:
      return Fail(name, "cannot tag " + file, kTaggerUnreadable);
    case WriteOutcome::SaveFailed:
      break;
  }
  return Fail(name, "cannot save " + file, kTaggerSaveFailed);
}

int RunTg(const std::string& name, const std::vector<std::string>& args) {
  const std::optional<TaggerArguments> parsed = ParseTaggerArguments(args);
  const bool plain = parsed && parsed->files.size() == 1 && !parsed->fromFile && !parsed->listFile &&
                     !parsed->force && !parsed->flagsGiven;
  const int present = plain ? CountPresent(parsed->values) : -1;
  if (present == 0) return List(name, parsed->files.front());
  if (present == kFieldCount) return Set(name, parsed->files.front(), parsed->values);
  return Fail(name, "unexpected argument list", kTaggerUsage);
}

}  // namespace
}  // namespace tavrix::adapters

int main(int argc, char** argv) {
  using namespace tavrix::adapters;
  const std::string name = AdapterName(argc > 0 ? argv[0] : "tg");
  std::vector<std::string> args(argv, argv + argc);
  if (const std::optional<int> status = ServeWithRealTool(args, "tg")) return *status;
  if (!args.empty()) args.erase(args.begin());
  return RunTg(name, args);
}
