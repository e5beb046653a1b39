#pragma once
// The preference store of iTunes 7 and later: the two records as base64 text in an XML file. Only
// the first base64 line of each record is edited; the other lines are rewritten as zeros.
#include <string>
#include <string_view>

#include "aac/ItunesRecords.h"
#include "platform/WindowLookup.h"

namespace tavrix {

// Offset 20 of the custom record for voice optimisation in this store ("Q" at position 27).
inline constexpr std::uint32_t kXmlStoreVoiceOn = 16;

// The window iTunes is found by, class and title alike.
inline constexpr const char* kItunesWindowName = "iTunes";

struct ItunesXmlEdit {
  int result = 0;        // 0, or 1001014 when the text lacks what the edit needs
  bool changed = false;  // the text must be rewritten
  std::string text;      // the new text, when changed
};

// The edit of the file's text, changing nothing else: the text before the edited entries and
// everything after them are kept byte for byte.
ItunesXmlEdit EditItunesXmlText(std::string_view text, const JobRecord& job);

// Edits the file at `path`: 1001033 when it cannot be opened for reading and writing, 1001014
// when it cannot be read, lacks what the edit needs or cannot be rewritten (the old file is then
// left whole), else 0. When something changes, a running iTunes is first asked to close and
// waited for; the file is rewritten through a temporary file and a rename.
int EditItunesXmlStore(const JobRecord& job, const std::string& path, const WindowLookup& windows);

// Asks the iTunes window, when there is one, to close and waits until its process has ended.
void CloseItunes(const WindowLookup& windows);

}  // namespace tavrix
