#pragma once
// An environment variable set (or unset) for an object's life, restored after it.
#include <cstdlib>
#include <optional>
#include <string>

namespace tavrix::test {

class EnvSetting {
 public:
  // `value` nullptr: the variable is unset.
  EnvSetting(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvSetting() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvSetting(const EnvSetting&) = delete;
  EnvSetting& operator=(const EnvSetting&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace tavrix::test
