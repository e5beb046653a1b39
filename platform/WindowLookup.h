#pragma once
// Finding another program's top-level window by class name. There is none here.
#include <set>
#include <string>

namespace tavrix {

class WindowLookup {
 public:
  virtual ~WindowLookup() = default;
  virtual bool WindowExists(const std::string& className) const = 0;
};

class SystemWindowLookup final : public WindowLookup {
 public:
  bool WindowExists(const std::string&) const override { return false; }
};

class FakeWindowLookup final : public WindowLookup {
 public:
  void Add(const std::string& className) { windows_.insert(className); }
  void Remove(const std::string& className) { windows_.erase(className); }
  bool WindowExists(const std::string& className) const override { return windows_.count(className) != 0; }

 private:
  std::set<std::string> windows_;
};

}  // namespace tavrix
