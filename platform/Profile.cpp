#include "platform/Profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/Paths.h"

namespace tavrix {
namespace {

enum class LineKind { Other, Section, Key };

struct ParsedLine {
  LineKind kind = LineKind::Other;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// "[Name]" is a section, "name=value" a key; comments (";") and anything else are kept as they
// are and never read.
ParsedLine ParseLine(std::string_view line) {
  ParsedLine parsed;
  std::string_view text = Trim(line);
  if (text.empty() || text.front() == ';') return parsed;
  if (text.front() == '[') {
    std::size_t close = text.find(']');
    if (close == std::string_view::npos) return parsed;
    parsed.kind = LineKind::Section;
    parsed.name = Trim(text.substr(1, close - 1));
    return parsed;
  }
  std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return parsed;
  parsed.name = Trim(text.substr(0, equals));
  if (parsed.name.empty()) return parsed;
  parsed.kind = LineKind::Key;
  parsed.value = Trim(text.substr(equals + 1));
  return parsed;
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// Names that would not read back as themselves are refused.
bool IsWritableSection(std::string_view name) {
  return !name.empty() && Trim(name) == name && !HasLineBreak(name) &&
         name.find(']') == std::string_view::npos;
}

bool IsWritableKey(std::string_view name) {
  return !name.empty() && Trim(name) == name && !HasLineBreak(name) &&
         name.find('=') == std::string_view::npos && name.front() != ';' && name.front() != '[';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void AppendHexByte(std::string& out, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out.push_back(kDigits[byte >> 4]);
  out.push_back(kDigits[byte & 0x0F]);
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Creates the sibling temporary file without following a link left in its place. A regular file
// of that name can only be the leftover of a crashed save of this process id.
// The file a path names once its symbolic links are followed (the path itself when it is none);
// nothing for a loop of links.
std::optional<std::string> LinkTarget(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n < 0) return std::nullopt;
    link.resize(static_cast<std::size_t>(n));
    path = !link.empty() && link.front() == '/' ? link : FolderOf(path) + "/" + link;
  }
  errno = ELOOP;
  return std::nullopt;
}

int CreateTemporary(const std::string& tempPath) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
    struct stat st {};
    if (::lstat(tempPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::unlink(tempPath.c_str()) != 0)
      return -1;
  }
  return -1;
}

}  // namespace

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    unreadable_ = errno != ENOENT && errno != ENOTDIR;
    return;
  }
  std::string content;
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      unreadable_ = true;
      break;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (unreadable_) return;

  std::size_t start = 0;
  bool firstEnd = true;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    std::size_t next = end == std::string::npos ? content.size() : end + 1;
    if (end == std::string::npos) end = content.size();
    bool cr = end > start && content[end - 1] == '\r';
    if (firstEnd && end < content.size()) {
      crlf_ = cr;
      firstEnd = false;
    }
    lines_.emplace_back(content, start, end - start - (cr ? 1 : 0));
    start = next;
  }
}

long ProfileFile::FindSection(std::string_view section) const {
  section = Trim(section);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    ParsedLine parsed = ParseLine(lines_[i]);
    if (parsed.kind == LineKind::Section && EqualsNoCase(parsed.name, section)) return static_cast<long>(i);
  }
  return -1;
}

long ProfileFile::FindKey(long sectionLine, std::string_view key) const {
  key = Trim(key);
  for (std::size_t i = static_cast<std::size_t>(sectionLine) + 1; i < lines_.size(); ++i) {
    ParsedLine parsed = ParseLine(lines_[i]);
    if (parsed.kind == LineKind::Section) break;
    if (parsed.kind == LineKind::Key && EqualsNoCase(parsed.name, key)) return static_cast<long>(i);
  }
  return -1;
}

std::optional<std::string_view> ProfileFile::FindValue(std::string_view section, std::string_view key) const {
  long sectionLine = FindSection(section);
  if (sectionLine < 0) return std::nullopt;
  long keyLine = FindKey(sectionLine, key);
  if (keyLine < 0) return std::nullopt;
  return Unquote(ParseLine(lines_[static_cast<std::size_t>(keyLine)]).value);
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key, std::string_view def,
                                   std::size_t size) const {
  if (size == 0) return {};
  std::string_view value = FindValue(section, key).value_or(def);
  return std::string(value.substr(0, size - 1));
}

int ProfileFile::GetInt(std::string_view section, std::string_view key, int def) const {
  std::optional<std::string_view> value = FindValue(section, key);
  // An empty value reads as the default, as a missing key does.
  if (!value || value->empty()) return def;
  std::string_view text = *value;
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Too many digits saturate rather than overflow.
  constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
  long long number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
    if (number > kLimit) number = kLimit;
  }
  if (negative) number = -number;
  if (number > std::numeric_limits<int>::max()) number = std::numeric_limits<int>::max();
  return static_cast<int>(number);
}

bool ProfileFile::GetStruct(std::string_view section, std::string_view key, void* data,
                            std::size_t size) const {
  std::optional<std::string_view> value = FindValue(section, key);
  if (!value || value->size() != 2 * (size + 1)) return false;
  std::string bytes;
  bytes.reserve(size + 1);
  for (std::size_t i = 0; i < value->size(); i += 2) {
    int high = HexDigit((*value)[i]);
    int low = HexDigit((*value)[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  unsigned char sum = 0;
  for (std::size_t i = 0; i < size; ++i)
    sum = static_cast<unsigned char>(sum + static_cast<unsigned char>(bytes[i]));
  if (sum != static_cast<unsigned char>(bytes[size])) return false;
  if (size > 0) std::memcpy(data, bytes.data(), size);
  return true;
}

bool ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (!IsWritableSection(section) || !IsWritableKey(key) || HasLineBreak(value)) return false;
  std::string line = std::string(key) + "=" + std::string(value);
  long sectionLine = FindSection(section);
  if (sectionLine < 0) {
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(std::move(line));
    return true;
  }
  long keyLine = FindKey(sectionLine, key);
  if (keyLine >= 0) {
    lines_[static_cast<std::size_t>(keyLine)] = std::move(line);
    return true;
  }
  // After the section's last key line, so comments and blank lines that follow it stay below.
  std::size_t insertAt = static_cast<std::size_t>(sectionLine) + 1;
  for (std::size_t i = insertAt; i < lines_.size(); ++i) {
    LineKind kind = ParseLine(lines_[i]).kind;
    if (kind == LineKind::Section) break;
    if (kind == LineKind::Key) insertAt = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<long>(insertAt), std::move(line));
  return true;
}

bool ProfileFile::WriteInt(std::string_view section, std::string_view key, int value) {
  return WriteString(section, key, std::to_string(value));
}

bool ProfileFile::WriteStruct(std::string_view section, std::string_view key, const void* data,
                              std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::string text;
  text.reserve(2 * (size + 1));
  unsigned char sum = 0;
  for (std::size_t i = 0; i < size; ++i) {
    AppendHexByte(text, bytes[i]);
    sum = static_cast<unsigned char>(sum + bytes[i]);
  }
  AppendHexByte(text, sum);
  return WriteString(section, key, text);
}

std::string ProfileFile::Text() const {
  const char* end = crlf_ ? "\r\n" : "\n";
  std::string text;
  for (const auto& line : lines_) {
    text += line;
    text += end;
  }
  return text;
}

bool ProfileFile::Save() const {
  if (unreadable_ || path_.empty()) return false;
  // A linked settings file is written through to the file it names, in that file's folder.
  const std::optional<std::string> target = LinkTarget(path_);
  if (!target) return false;
  // A file the user cannot write is not replaced.
  struct stat old {};
  const bool exists = ::stat(target->c_str(), &old) == 0;
  if (exists &&
      ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target->c_str(), W_OK) != 0)) {
    errno = EACCES;
    return false;
  }
  const std::string tempPath = *target + ".tmp" + std::to_string(::getpid());
  int fd = CreateTemporary(tempPath);
  if (fd < 0) return false;
  // The new file keeps the permissions of the one it replaces.
  if (exists && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  bool written = WriteAll(fd, Text()) && ::fsync(fd) == 0;
  written = ::close(fd) == 0 && written;
  if (!written || ::rename(tempPath.c_str(), target->c_str()) != 0) {
    const int error = errno;
    ::unlink(tempPath.c_str());
    errno = error;
    return false;
  }
  int folder = ::open(FolderOf(*target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    std::size_t size, const std::string& file) {
  return ProfileFile(file).GetString(section, key, def, size);
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int def, const std::string& file) {
  return ProfileFile(file).GetInt(section, key, def);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::string& file) {
  ProfileFile profile(file);
  return profile.WriteString(section, key, value) && profile.Save();
}

bool GetPrivateProfileStruct(std::string_view section, std::string_view key, void* data, std::size_t size,
                             const std::string& file) {
  return ProfileFile(file).GetStruct(section, key, data, size);
}

bool WritePrivateProfileStruct(std::string_view section, std::string_view key, const void* data,
                               std::size_t size, const std::string& file) {
  ProfileFile profile(file);
  return profile.WriteStruct(section, key, data, size) && profile.Save();
}

}  // namespace tavrix
