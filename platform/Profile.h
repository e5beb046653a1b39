#pragma once
// Private-profile (INI) files: "[Section]" and "key=value" lines, names without regard to case.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

// One profile file loaded once, changed in memory, saved once (atomically). Lines that are not
// touched are kept as they were.
class ProfileFile {
 public:
  // Loads `path`; a missing or unreadable file gives an empty profile.
  explicit ProfileFile(std::string path);

  // Value of the key, blanks trimmed, matching outer quotes removed; `def` when missing. The
  // result is cut to size-1 characters (size 0 gives an empty text).
  std::string GetString(std::string_view section, std::string_view key, std::string_view def,
                        std::size_t size) const;
  // Leading decimal number with its sign; `def` when the key is missing or its value empty, 0 when
  // it has no number.
  int GetInt(std::string_view section, std::string_view key, int def) const;
  // Struct stored as hex bytes plus a checksum byte; false when missing, malformed, of another
  // size or with a wrong checksum.
  bool GetStruct(std::string_view section, std::string_view key, void* data, std::size_t size) const;

  // Sets the key, keeping every other line; a new key goes after the last key line of its
  // section, a new section at the end. Refused (false, nothing changed) when a name is empty or
  // would not read back as itself, or the value holds a line break.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInt(std::string_view section, std::string_view key, int value);
  bool WriteStruct(std::string_view section, std::string_view key, const void* data, std::size_t size);

  // Writes the file through a sibling temporary file and a rename; false on failure, in which
  // case the old file is left whole. A file that exists but could not be read is never replaced.
  // A symbolic link at the path is replaced by the new file, nothing is written through it.
  bool Save() const;

  const std::string& Path() const { return path_; }
  std::string Text() const;

 private:
  std::string path_;
  std::vector<std::string> lines_;  // without their line ends
  bool crlf_ = false;               // the loaded file ended its lines with CR LF
  bool unreadable_ = false;         // the file exists but could not be read
  long FindSection(std::string_view section) const;
  long FindKey(long sectionLine, std::string_view key) const;
  // The value text of the key (trimmed, unquoted), or nothing when missing.
  std::optional<std::string_view> FindValue(std::string_view section, std::string_view key) const;
};

// The Windows-style free functions, each loading (and for writes saving) the file once.
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    std::size_t size, const std::string& file);
int GetPrivateProfileInt(std::string_view section, std::string_view key, int def, const std::string& file);
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::string& file);
bool GetPrivateProfileStruct(std::string_view section, std::string_view key, void* data, std::size_t size,
                             const std::string& file);
bool WritePrivateProfileStruct(std::string_view section, std::string_view key, const void* data,
                               std::size_t size, const std::string& file);

}  // namespace tavrix
