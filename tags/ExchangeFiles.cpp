#include "tags/ExchangeFiles.h"

#include <unistd.h>

#include "platform/Files.h"
#include "tags/PictureSideFile.h"
#include "tags/ReadSourceTags.h"

namespace tavrix {
namespace {

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool CreateTagBufferStub() {
  const int fd = CreateFileNoFollow(kTagBufferMpc);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, TagBufferStub.data(), TagBufferStub.size());
  return ::close(fd) == 0 && written;
}

bool CreateEmptyExchangeFile(const std::string& name) {
  const int fd = CreateFileNoFollow(name);
  if (fd < 0) return false;
  return ::close(fd) == 0;
}

void DeleteExchangeFiles() {
  DeleteFileAt(kTagBufferMpc);
  DeleteFileAt(kTagBufferText);
  DeleteFileAt(kTagBufferPictures);
}

}  // namespace tavrix
