#include "tools/WavHeader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Files.h"

namespace tavrix {

namespace {

class HeaderWriter {
 public:
  explicit HeaderWriter(std::array<std::uint8_t, kWavHeaderSize>& bytes) : bytes_(bytes) {}
  void Text(const char (&text)[5]) {
    for (int i = 0; i < 4; ++i) bytes_[at_++] = static_cast<std::uint8_t>(text[i]);
  }
  void U16(std::uint16_t v) { Little(v, 2); }
  void U32(std::uint32_t v) { Little(v, 4); }

 private:
  void Little(std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) bytes_[at_++] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  std::array<std::uint8_t, kWavHeaderSize>& bytes_;
  std::size_t at_ = 0;
};

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool CopyRest(int in, int out) {
  std::uint8_t buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || !WriteAll(out, buffer, static_cast<std::size_t>(n))) return false;
  }
}

}  // namespace

std::array<std::uint8_t, kWavHeaderSize> BuildWavHeader(const WavPcmFormat& format, std::uint32_t dataSize) {
  const std::uint32_t frameBits = std::uint32_t{format.channels} * format.bitsPerSample;
  std::array<std::uint8_t, kWavHeaderSize> bytes{};
  HeaderWriter w(bytes);
  w.Text("RIFF");
  w.U32(dataSize + 36u);  // file size minus 8
  w.Text("WAVE");
  w.Text("fmt ");
  w.U32(16);
  w.U16(1);  // PCM
  w.U16(format.channels);
  w.U32(format.samplesPerSecond);
  w.U32(frameBits * format.samplesPerSecond / 8);
  w.U16(static_cast<std::uint16_t>(frameBits / 8));
  w.U16(format.bitsPerSample);
  w.Text("data");
  w.U32(dataSize);
  return bytes;
}

bool PrependWavHeader(const std::string& path, const WavPcmFormat& format) {
  const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  const std::string tempName = SiblingTempName(path);
  const int out = fstat(in, &st) == 0 ? CreateFileNoFollow(tempName) : -1;
  if (out < 0) {
    close(in);
    return false;
  }
  const auto header =
      BuildWavHeader(format, static_cast<std::uint32_t>(static_cast<std::uint64_t>(st.st_size)));
  bool ok = WriteAll(out, header.data(), header.size()) && CopyRest(in, out);
  close(in);
  ok = close(out) == 0 && ok;
  if (ok && ReplaceFile(tempName, path)) return true;
  DeleteFileAt(tempName);
  return false;
}

}  // namespace tavrix
