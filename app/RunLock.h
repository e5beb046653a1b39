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
  // when another run holds it or the lock file cannot be made (failure() says which). The lock
  // file goes when the lock is given up.
  bool Acquire(const std::string& folder = "./");
  // Why the last Acquire failed, for the user: kRunLockedText when another run holds the folder,
  // otherwise what stood in the way, with the path.
  const std::string& failure() const { return failure_; }

 private:
  int fd_ = -1;
  std::string path_;
  std::string failure_;
};

// The text for a lock file that cannot be made: a folder the run may not write is named as such.
std::string RunLockFailureText(int error, const std::string& lockPath);

}  // namespace tavrix
