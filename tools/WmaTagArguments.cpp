#include "tools/WmaTagArguments.h"

#include "platform/CommandLine.h"
#include "tags/TagCommands.h"

namespace tavrix {

namespace {

struct WmaTagGroup {
  TagSlot slot;
  const char* option;
  bool extra;  // only where the script takes it
};

constexpr WmaTagGroup kWmaTagGroups[] = {
    {kTagTitle, "-title ", false}, {kTagArtist, "-author ", false}, {kTagComment, "-description ", false},
    {kTagAlbum, "-album ", true},  {kTagYear, "-year ", true},      {kTagTrack, "-trackno ", true},
    {kTagGenre, "-genre ", true},
};

}  // namespace

std::string WmaTagArguments(const TagSet& tags, bool withExtraGroups) {
  std::string text;
  for (const WmaTagGroup& group : kWmaTagGroups) {
    if (group.extra && !withExtraGroups) continue;
    const auto& value = tags[group.slot];
    if (!value || value->empty()) continue;
    text += group.option + Quoted(WithoutQuotes(*value)) + " ";
  }
  return text;
}

}  // namespace tavrix
