#include "app/PostedWindowPort.h"

namespace tavrix {

void PostedWindowPort::Post(unsigned command, std::unique_ptr<WindowMessage> message) {
  if (!windowExists_.load()) return;
  queue_.Post(kWmCommand, command, std::move(message));
  if (wake_) wake_();
}

void PostedWindowPort::PostResult(std::unique_ptr<ResultBlock> block) {
  auto message = std::make_unique<WindowMessage>();
  message->block = std::move(block);
  Post(kResultCommand, std::move(message));
}

void PostedWindowPort::SetCaption(const std::string& caption) {
  auto message = std::make_unique<WindowMessage>();
  message->caption = caption;
  Post(kCaptionCommand, std::move(message));
}

}  // namespace tavrix
