#pragma once
// The files one drop has queued already: a file reached twice in a drop (dropped twice, or with
// its folder, or through a link) becomes one job.
#include <string>
#include <vector>

#include "engine/KeyTable.h"

namespace tavrix {

class DropSources {
 public:
  // Forgets the previous drop.
  void Clear() {
    seen_.clear();
    index_.Clear();
    lastFolder_.clear();
    lastResolved_.clear();
  }
  // True the first time this drop reaches the file `path` names. `notALink`: the name itself is
  // known to be no link (a scan's listing says so), so its folder resolved once serves every
  // file there.
  bool FirstTime(const std::string& path, bool notALink = false);

 private:
  // The resolved paths seen, found again by their hashes.
  bool Insert(std::string resolved);
  std::vector<std::string> seen_;
  KeyTable index_;          // hash to position in seen_, plus one
  std::string lastFolder_;  // lexically normal, with its resolved form
  std::string lastResolved_;
};

}  // namespace tavrix
