#pragma once
// Catches what is written to one of this process's standard descriptors, children included.
#include <string>

namespace tavrix::test {

class StdCapture {
 public:
  // Sends descriptor `fd` (1 or 2) to a fresh file until Release() or destruction.
  explicit StdCapture(int fd);
  ~StdCapture();
  StdCapture(const StdCapture&) = delete;
  StdCapture& operator=(const StdCapture&) = delete;
  // Puts the descriptor back and returns everything written meanwhile.
  std::string Release();

 private:
  int fd_;
  int saved_ = -1;
  std::string file_;
  std::string text_;
};

}  // namespace tavrix::test
