#pragma once
// What a tool binary answered once, kept for the next runs: a small file per binary in a folder
// private to the user ($XDG_RUNTIME_DIR/tavrix, else /tmp/tavrix-UID), keyed by the binary's
// identity (path, device, inode, modification time, size), so a replaced tool is asked again.
#include <optional>
#include <string>

namespace tavrix::adapters {

// The answer kept for `binary` under `question`; nothing when none is kept for this identity.
std::optional<std::string> CachedAnswer(const std::string& binary, const std::string& question);
// Keeps `answer` (one line) for `binary`; a folder that cannot be used is passed over.
void KeepAnswer(const std::string& binary, const std::string& question, const std::string& answer);

}  // namespace tavrix::adapters
