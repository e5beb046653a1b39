#pragma once
// Version resources of program files. Files here carry none: the system implementation gives 0
// but for the iTunes stand-in's program, which reports itself as iTunes 7.
#include <cstdint>
#include <map>
#include <string>

namespace tavrix {

class FileVersionReader {
 public:
  virtual ~FileVersionReader() = default;
  // The most significant 32 bits of the file version (major << 16 | minor), 0 when there is none.
  virtual std::uint32_t FileVersionMS(const std::string& path) const = 0;
};

class SystemFileVersionReader final : public FileVersionReader {
 public:
  std::uint32_t FileVersionMS(const std::string& path) const override;
};

class FakeFileVersionReader final : public FileVersionReader {
 public:
  void Set(const std::string& path, std::uint32_t versionMS) { versions_[path] = versionMS; }
  std::uint32_t FileVersionMS(const std::string& path) const override {
    auto it = versions_.find(path);
    return it == versions_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, std::uint32_t> versions_;
};

}  // namespace tavrix
