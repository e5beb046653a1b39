#pragma once
// One run per working folder: the exchange files there (tagbuf.txt, tagbuf.mpc) belong to one
// run at a time, so a run holds an exclusive lock beside them for its whole life.
#include <string>

namespace tavrix {

inline constexpr const char* kRunLockFile = "tavrix.lock";
inline constexpr const char* kRunLockedText =
    "В этом каталоге уже идёт другая обработка TAVRIX: она пользуется теми же файлами обмена. "
    "Дождитесь её окончания или запустите программу из другого каталога.";

class RunLock {
 public:
  RunLock() = default;
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // Takes the lock of `folder` (the current one by default) at once, without waiting. False
  // when another run holds it or the lock file cannot be made. The lock file goes when the
  // lock is given up.
  bool Acquire(const std::string& folder = "./");

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace tavrix
