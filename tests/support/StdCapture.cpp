#include "tests/support/StdCapture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/TestSupport.h"

namespace tavrix::test {

StdCapture::StdCapture(int fd) : fd_(fd) {
  std::string pattern = TempRoot() + "/tavrix-capture-XXXXXX";
  int file = mkostemp(pattern.data(), O_CLOEXEC);
  if (file < 0) throw std::runtime_error("cannot create " + pattern);
  file_ = pattern;
  std::fflush(nullptr);
  saved_ = fcntl(fd_, F_DUPFD_CLOEXEC, 3);
  dup2(file, fd_);
  close(file);
}

StdCapture::~StdCapture() {
  Release();
}

std::string StdCapture::Release() {
  if (saved_ < 0) return text_;
  std::fflush(nullptr);
  dup2(saved_, fd_);
  close(saved_);
  saved_ = -1;
  text_ = ReadFile(file_);
  unlink(file_.c_str());
  return text_;
}

}  // namespace tavrix::test
