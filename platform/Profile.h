#pragma once
// Private-profile (INI) files: "[Section]" and "key=value" lines, names without regard to case.
#include <cstdint>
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
  // Leading decimal number with its sign; `def` when the key is missing, 0 when it has no number.
  int GetInt(std::string_view section, std::string_view key, int def) const;
  // Struct stored as hex bytes plus a checksum byte; false when missing, malformed, of another
  // size or with a wrong checksum.
  bool GetStruct(std::string_view section, std::string_view key, void* data, std::size_t size) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInt(std::string_view section, std::string_view key, int value);
  void WriteStruct(std::string_view section, std::string_view key, const void* data, std::size_t size);

  // Writes the file through a sibling temporary file and a rename; false on failure, in which
  // case the old file is left whole.
  bool Save() const;

  const std::string& Path() const { return path_; }
  std::string Text() const;

 private:
  std::string path_;
  std::vector<std::string> lines_;
  long FindSection(std::string_view section) const;
  long FindKey(long sectionLine, std::string_view key) const;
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
