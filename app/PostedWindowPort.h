#pragma once
// The window as the worker reaches it: results and caption changes are posted into one ordered
// queue that the window thread drains, so both are handled on the window thread only.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ResultBlock.h"
#include "engine/WindowPort.h"
#include "platform/MessageQueue.h"

namespace tavrix {

// WM_COMMAND of a caption change; results travel as kResultCommand.
inline constexpr unsigned kCaptionCommand = 24988;

struct WindowMessage {
  std::unique_ptr<ResultBlock> block;  // kResultCommand
  std::string caption;                 // kCaptionCommand
};

class PostedWindowPort final : public WindowPort {
 public:
  using Message = MessageQueue<WindowMessage>::Message;
  // Called after every post, from the posting thread: lets the host wake its window thread.
  // Set it before the worker starts.
  using Wake = std::function<void()>;

  void SetWake(Wake wake) { wake_ = std::move(wake); }

  // Worker side.
  void PostResult(std::unique_ptr<ResultBlock> block) override;
  void SetCaption(const std::string& caption) override;
  bool IsWindow() const override { return windowExists_.load(); }

  // Window side: the window says when it comes and goes; once it is gone, posts are dropped.
  void SetWindowExists(bool exists) { windowExists_.store(exists); }
  std::optional<Message> TryGet() { return queue_.TryGet(); }
  std::size_t Waiting() const { return queue_.Size(); }
  Message Get() { return queue_.Get(); }

 private:
  void Post(unsigned command, std::unique_ptr<WindowMessage> message);

  MessageQueue<WindowMessage> queue_;
  std::atomic<bool> windowExists_{false};
  Wake wake_;
};

}  // namespace tavrix
