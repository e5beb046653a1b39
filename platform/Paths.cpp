#include "platform/Paths.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace tavrix {

namespace {

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Position of the extension dot in a file name, npos when the name has no extension dot.
std::size_t ExtensionDot(std::string_view fileName) {
  std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return dot;
  std::string_view after = fileName.substr(dot + 1);
  if (after.find(' ') != std::string_view::npos) return std::string_view::npos;
  return dot;
}

}  // namespace

std::string CurrentFolder() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

std::string FileNamePart(std::string_view path) {
  std::size_t slash = path.rfind(kPathSeparator);
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FolderPart(std::string_view path) {
  std::size_t slash = path.rfind(kPathSeparator);
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string ExtensionOf(std::string_view fileName) {
  std::string name = FileNamePart(fileName);
  std::size_t dot = ExtensionDot(name);
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string StemOf(std::string_view fileName) {
  std::string name = FileNamePart(fileName);
  std::size_t dot = ExtensionDot(name);
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string AddSeparator(std::string_view path) {
  std::string out(path);
  if (!out.empty() && out.back() != kPathSeparator) out += kPathSeparator;
  return out;
}

std::string PathAppend(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  if (name.empty()) return std::string(folder);
  while (!name.empty() && name.front() == kPathSeparator) name.remove_prefix(1);
  std::string out(folder);
  while (out.size() > 1 && out.back() == kPathSeparator && out[out.size() - 2] == kPathSeparator)
    out.pop_back();
  return AddSeparator(out) + std::string(name);
}

std::string TrimChars(std::string_view text, std::string_view chars) {
  std::size_t first = text.find_first_not_of(chars);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(chars);
  return std::string(text.substr(first, last - first + 1));
}

std::string MakeAbsolute(std::string_view path) {
  std::string full = (!path.empty() && path.front() == kPathSeparator)
                         ? std::string(path)
                         : AddSeparator(CurrentFolder()) + std::string(path);
  // Drop empty and "." components; ".." stays, since resolving it would need the links. Every
  // component gets a leading separator, so an unknown current folder reads as the root.
  std::string out;
  std::size_t i = 0;
  while (i < full.size()) {
    std::size_t next = full.find(kPathSeparator, i);
    if (next == std::string::npos) next = full.size();
    std::string_view part(full.data() + i, next - i);
    if (!part.empty() && part != ".") {
      out += kPathSeparator;
      out += part;
    }
    i = next + 1;
  }
  if (out.empty()) return std::string(1, kPathSeparator);
  if (full.back() == kPathSeparator || full.ends_with("/.")) out += kPathSeparator;
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

}  // namespace tavrix
