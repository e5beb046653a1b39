#pragma once
// What the worker may do to the main window. Captions and results travel in one ordered stream.
#include <memory>
#include <string>

#include "engine/ResultBlock.h"

namespace tavrix {

inline constexpr unsigned kResultCommand = 24987;
inline constexpr const char* kDropPrompt = "Перетащите каталог или файл в окно";

class WindowPort {
 public:
  virtual ~WindowPort() = default;
  // Posts the result of a job (WM_COMMAND 24987); ownership passes to the window.
  virtual void PostResult(std::unique_ptr<ResultBlock> block) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // Whether the main window still exists.
  virtual bool IsWindow() const = 0;
};

}  // namespace tavrix
