#include "tools/WmaScriptHasAlbum.h"

#include <algorithm>
#include <atomic>
#include <string_view>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Process.h"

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

// The script the command runs: the one at its setting path; for a bare name the current folder
// lacks, the one that lies beside the script host the command finds (the host's stand-in brings
// its script along).
std::string ScriptToExamine(const ToolSettings& settings) {
  const std::string path = settings.wmaScriptPath();
  if (path.empty() || path.find('/') != std::string::npos || FileExists(path)) return path;
  const std::string command = settings.wmaScriptCommand();
  const std::optional<std::string> host = FindProgram(command.substr(0, command.find(' ')));
  return host ? FolderPart(*host) + path : path;
}

}  // namespace

int WmaScriptHasAlbum(const ToolSettings& settings) {
  int known = scriptHasAlbum.load();
  if (known == kUnknown) {
    known = ScriptMentionsAlbum(ScriptToExamine(settings)) ? 1 : 0;
    scriptHasAlbum.store(known);
  }
  return known;
}

void ForgetWmaScriptHasAlbum() {
  scriptHasAlbum.store(kUnknown);
}

}  // namespace tavrix
