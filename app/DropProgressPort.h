#pragma once
// How far the files queued since the window was last idle have got, as the window shows it below
// its log: files done of the total, failures, the time left, and a bar.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tavrix {

struct DropProgressState {
  int done = 0;  // jobs with a result line
  int total = 0;
  int failed = 0;               // results other than 0
  std::uint64_t bytesDone = 0;  // the sizes of the sources of the jobs done
  std::uint64_t bytesTotal = 0;
  std::chrono::seconds elapsed{0};
  std::optional<std::chrono::seconds> left;  // known once a job is done, while some are not
};

// Nothing before the first drop; "Файлы: 2 из 3, ошибок: 0, осталось около 0:12" while it runs,
// "Файлы: 3 из 3, ошибок: 1, за 0:05" once it has ended.
std::string DropProgressText(const DropProgressState& state);
// The bar in thousandths: the share of the sources' bytes done (of the files, when they hold none).
int DropProgressPermille(const DropProgressState& state);

class DropProgressPort {
 public:
  virtual ~DropProgressPort() = default;
  virtual void ShowDropProgress(const DropProgressState& state) = 0;
};

// A host without such a line (tavrix-cli keeps its own on the terminal).
DropProgressPort& NoDropProgress();

}  // namespace tavrix
