#include "tools/WmaScriptHasAlbum.h"

#include <algorithm>
#include <atomic>
#include <string_view>

#include "platform/Files.h"

namespace tavrix {

namespace {

constexpr int kUnknown = -1;
std::atomic<int> scriptHasAlbum{kUnknown};

bool ScriptMentionsAlbum(const std::string& scriptPath) {
  const auto text = ReadWholeFile(scriptPath);
  if (!text || text->empty()) return false;
  constexpr std::string_view kAlbumAttribute = "WM/Album";
  return std::search(text->begin(), text->end(), kAlbumAttribute.begin(), kAlbumAttribute.end()) !=
         text->end();
}

}  // namespace

int WmaScriptHasAlbum(const ToolSettings& settings) {
  int known = scriptHasAlbum.load();
  if (known == kUnknown) {
    known = ScriptMentionsAlbum(settings.wmaScriptPath()) ? 1 : 0;
    scriptHasAlbum.store(known);
  }
  return known;
}

void ForgetWmaScriptHasAlbum() {
  scriptHasAlbum.store(kUnknown);
}

}  // namespace tavrix
