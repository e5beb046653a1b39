#pragma once
// The files one drop has queued already: a file reached twice in a drop (dropped twice, or with
// its folder, or through a link) becomes one job.
#include <string>
#include <unordered_set>

namespace tavrix {

class DropSources {
 public:
  // Forgets the previous drop.
  void Clear() { seen_.clear(); }
  // True the first time this drop reaches the file `path` names.
  bool FirstTime(const std::string& path);

 private:
  std::unordered_set<std::string> seen_;  // resolved paths
};

}  // namespace tavrix
