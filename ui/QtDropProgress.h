#pragma once
// The progress line's port: hands each state to the window that draws it, and keeps the last one
// for a window that comes later.
#include <functional>
#include <utility>

#include "app/DropProgressPort.h"

namespace tavrix {

class QtDropProgress final : public DropProgressPort {
 public:
  using Handler = std::function<void(const DropProgressState&)>;

  void ShowDropProgress(const DropProgressState& state) override {
    last_ = state;
    if (handler_) handler_(state);
  }
  void SetHandler(Handler handler) { handler_ = std::move(handler); }
  const DropProgressState& last() const { return last_; }

 private:
  Handler handler_;
  DropProgressState last_;
};

}  // namespace tavrix
