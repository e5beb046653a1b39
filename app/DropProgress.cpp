#include "app/DropProgress.h"

#include <algorithm>
#include <cmath>

#include "app/ClockText.h"
#include "engine/ResultBlock.h"
#include "platform/Paths.h"

namespace tavrix {
namespace {

using std::chrono::duration_cast;
using std::chrono::seconds;

// The name a result block carries for a source path.
std::string ResultName(const std::string& sourcePath) {
  std::string name = FileNamePart(sourcePath);
  if (name.size() >= kResultNameSize) name.resize(kResultNameSize - 1);
  return name;
}

}  // namespace

std::string DropProgressText(const DropProgressState& state) {
  if (state.total == 0) return std::string();
  std::string text = "Файлы: " + std::to_string(state.done) + " из " + std::to_string(state.total) +
                     ", ошибок: " + std::to_string(state.failed);
  if (state.done == state.total) return text + ", за " + ClockText(state.elapsed);
  if (state.left) text += ", осталось около " + ClockText(*state.left);
  return text;
}

int DropProgressPermille(const DropProgressState& state) {
  if (state.total == 0) return 0;
  if (state.done == state.total) return 1000;
  if (state.bytesTotal == 0) return static_cast<int>(1000LL * state.done / state.total);
  return static_cast<int>(static_cast<double>(state.bytesDone) * 1000 /
                          static_cast<double>(state.bytesTotal));
}

DropProgressPort& NoDropProgress() {
  class None final : public DropProgressPort {
   public:
    void ShowDropProgress(const DropProgressState&) override {}
  };
  static None none;
  return none;
}

DropProgress::DropProgress(Clock clock) : clock_(std::move(clock)) {}

void DropProgress::BeginDrop() {
  inDrop_ = true;
  dropCounted_ = false;
}

void DropProgress::EndDrop() {
  inDrop_ = false;
}

void DropProgress::Queued(std::uint64_t bytes) {
  if (state_.done == state_.total && !(inDrop_ && dropCounted_)) {
    state_ = DropProgressState{};
    start_ = lastDone_ = clock_();
  }
  if (inDrop_) dropCounted_ = true;
  ++state_.total;
  state_.bytesTotal += bytes;
  queuedBytes_.push_back(bytes);
}

void DropProgress::HandedOut(const std::string& sourcePath) {
  std::uint64_t bytes = 0;
  if (!queuedBytes_.empty()) {
    bytes = queuedBytes_.front();
    queuedBytes_.pop_front();
  }
  out_.emplace_back(ResultName(sourcePath), bytes);
}

void DropProgress::Finished(const std::string& name, int code) {
  if (state_.done >= state_.total) return;
  auto job =
      std::find_if(out_.begin(), out_.end(), [&name](const auto& entry) { return entry.first == name; });
  if (job == out_.end()) job = out_.begin();
  if (job != out_.end()) {
    state_.bytesDone += job->second;
    out_.erase(job);
  }
  ++state_.done;
  if (code != 0) ++state_.failed;
  lastDone_ = clock_();
  state_.elapsed = duration_cast<seconds>(lastDone_ - start_);
}

void DropProgress::Dropped() {
  queuedBytes_.clear();
  out_.clear();
}

DropProgressState DropProgress::State() const {
  DropProgressState state = state_;
  if (state.done == state.total || state.total == 0) return state;
  const auto now = clock_();
  state.elapsed = duration_cast<seconds>(now - start_);
  if (state.done == 0) return state;
  // The pace of the jobs done so far, by the sizes of their sources (by their count when the
  // sources done hold no bytes), over what is still to do; counted down since the last result.
  const double doneShare = state.bytesDone > 0 ? static_cast<double>(state.bytesDone) : state.done;
  const double toDo = state.bytesDone > 0 ? static_cast<double>(state.bytesTotal - state.bytesDone)
                                          : static_cast<double>(state.total - state.done);
  const double spent = std::chrono::duration<double>(lastDone_ - start_).count();
  const double since = std::chrono::duration<double>(now - lastDone_).count();
  state.left = seconds(std::llround(std::max(0.0, spent * toDo / doneShare - since)));
  return state;
}

}  // namespace tavrix
