#pragma once
// A thread's message queue: post from any thread, get or peek on the owner.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace tavrix {

inline constexpr unsigned kWmCommand = 0x0111;
inline constexpr unsigned kWmQuit = 0x0012;

template <class Payload>
struct ThreadMessage {
  unsigned message = kWmCommand;
  unsigned command = 0;               // wParam of a WM_COMMAND
  std::unique_ptr<Payload> payload;   // lParam: ownership travels with the message
};

template <class Payload>
class MessageQueue {
 public:
  using Message = ThreadMessage<Payload>;

  void Post(unsigned message, unsigned command, std::unique_ptr<Payload> payload = nullptr) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(Message{message, command, std::move(payload)});
    }
    ready_.notify_one();
  }
  // Blocks until a message is there and removes it.
  Message Get() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return !queue_.empty(); });
    Message m = std::move(queue_.front());
    queue_.pop_front();
    return m;
  }
  // Removes the first message without blocking.
  std::optional<Message> TryGet() {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return std::nullopt;
    Message m = std::move(queue_.front());
    queue_.pop_front();
    return m;
  }
  // Whether a message of this number is waiting, without removing anything.
  bool Peek(unsigned message) const {
    std::lock_guard lock(mutex_);
    for (const auto& m : queue_)
      if (m.message == message) return true;
    return false;
  }
  std::size_t Size() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Message> queue_;
};

}  // namespace tavrix
