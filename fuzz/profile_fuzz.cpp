// Reads a profile file made of arbitrary bytes the way the settings are read, then writes a key
// into it and checks that the saved file gives it back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Profile.h"

namespace {

const std::string& FuzzFile() {
  static const std::string path = [] {
    char folder[] = "/tmp/profile_fuzz.XXXXXX";
    if (::mkdtemp(folder) == nullptr) std::abort();
    return std::string(folder) + "/tavrix.ini";
  }();
  return path;
}

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

// Section and key names that occur in the input, so lookups reach what the file holds.
struct Names {
  std::vector<std::string> sections{"Options", ""};
  std::vector<std::string> keys{"Type", "Path", "AzidGain", "Gain"};
};

Names NamesIn(std::string_view text) {
  Names names;
  constexpr std::size_t kMaxNames = 16;
  std::size_t start = 0;
  while (start < text.size() && names.sections.size() + names.keys.size() < kMaxNames) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    std::size_t open = line.find('[');
    std::size_t close = line.find(']');
    if (open != std::string_view::npos && close != std::string_view::npos && open < close)
      names.sections.emplace_back(line.substr(open + 1, close - open - 1));
    else if (std::size_t equals = line.find('='); equals != std::string_view::npos)
      names.keys.emplace_back(line.substr(0, equals));
    start = end + 1;
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = FuzzFile();
  WriteBytes(path, data, size);
  Names names = NamesIn(std::string_view(reinterpret_cast<const char*>(data), size));

  tavrix::ProfileFile profile(path);
  for (const auto& section : names.sections) {
    for (const auto& key : names.keys) {
      for (std::size_t limit : {0, 1, 6, 260}) {
        std::string text = profile.GetString(section, key, "def", limit);
        if (limit > 0 && text.size() > limit - 1) std::abort();
      }
      (void)profile.GetInt(section, key, -1);
      unsigned char small[4];
      unsigned char large[64];
      (void)profile.GetStruct(section, key, small, sizeof small);
      (void)profile.GetStruct(section, key, large, sizeof large);
    }
  }
  (void)tavrix::GetPrivateProfileInt("Options", "Type", 0, path);

  // A written key reads back after a save, whatever else the file holds.
  if (profile.WriteString("Options", "FuzzKey", "written value") && profile.Save()) {
    tavrix::ProfileFile reloaded(path);
    if (reloaded.GetString("Options", "FuzzKey", "", 260) != "written value") std::abort();
  }
  return 0;
}
