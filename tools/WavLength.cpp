#include "tools/WavLength.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace tavrix {
namespace {

constexpr std::size_t kHeaderWindow = 1 << 16;  // the chunks before the samples lie within this

std::uint32_t Le(const std::uint8_t* p, int size) {
  std::uint32_t v = 0;
  for (int i = 0; i < size; ++i) v |= std::uint32_t{p[i]} << (8 * i);
  return v;
}

class Descriptor {
 public:
  explicit Descriptor(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::size_t ReadAt(int fd, std::uint8_t* buffer, std::size_t size, std::uint64_t offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = pread(fd, buffer + done, size - done, static_cast<off_t>(offset + done));
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

// A chunk header at `offset`: four printable characters and a size that fits the file.
bool ChunkFollows(int fd, std::uint64_t offset, std::uint64_t fileSize) {
  std::array<std::uint8_t, 8> head{};
  if (offset + head.size() > fileSize || ReadAt(fd, head.data(), head.size(), offset) != head.size())
    return false;
  for (int i = 0; i < 4; ++i)
    if (!std::isprint(head[i])) return false;
  return offset + head.size() + Le(head.data() + 4, 4) <= fileSize;
}

}  // namespace

std::optional<WavLength> MeasureWavAudio(const std::string& path) {
  const Descriptor file(path);
  struct stat st;
  if (file.get() < 0 || fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const auto fileSize = static_cast<std::uint64_t>(st.st_size);
  std::array<std::uint8_t, kHeaderWindow> header{};
  const std::size_t have = ReadAt(file.get(), header.data(), header.size(), 0);
  if (have < 12 || Le(header.data(), 4) != Le(reinterpret_cast<const std::uint8_t*>("RIFF"), 4) ||
      Le(header.data() + 8, 4) != Le(reinterpret_cast<const std::uint8_t*>("WAVE"), 4))
    return std::nullopt;

  std::uint32_t blockAlign = 0;
  WavLength length;
  for (std::size_t at = 12; at + 8 <= have;) {
    const std::uint8_t* chunk = header.data() + at;
    const std::uint32_t size = Le(chunk + 4, 4);
    if (std::equal(chunk, chunk + 4, "fmt ") && size >= 16 && at + 24 <= have) {
      length.rate = Le(chunk + 12, 4);
      blockAlign = Le(chunk + 20, 2);
    } else if (std::equal(chunk, chunk + 4, "data")) {
      if (blockAlign == 0 || length.rate == 0) return std::nullopt;
      const std::uint64_t start = at + 8;
      const std::uint64_t present = fileSize > start ? fileSize - start : 0;
      // The claimed size counts only where a further chunk shows where the samples end.
      std::uint64_t bytes = present;
      if (size > 0 && size < present && ChunkFollows(file.get(), start + size + (size & 1), fileSize))
        bytes = size;
      length.frames = bytes / blockAlign;
      return length;
    }
    at += 8 + static_cast<std::size_t>(size) + (size & 1);
  }
  return std::nullopt;
}

}  // namespace tavrix
