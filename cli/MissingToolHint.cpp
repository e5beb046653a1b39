#include "cli/MissingToolHint.h"

#include "engine/ToolRows.h"

namespace tavrix {

std::string MissingToolText(int resultCode) {
  const ToolRow* row = ToolRowForCode(resultCode);
  if (row == nullptr) return {};
  const std::string head = std::string("tavrix-cli: ") + row->name + " could not be started; ";
  if (row->package == nullptr) return head + "Debian has no package for it";
  return head + "install the Debian package " + row->package;
}

void MissingToolHint::Note(int resultCode, const JobDetails* details) {
  std::string text = MissingToolText(resultCode);
  if (!text.empty() && details && details->notStarted && !details->toolMissing)
    text = "tavrix-cli: " + details->outcome;
  if (text.empty() || !printed_.insert(text).second) return;
  std::fputs((text + "\n").c_str(), out_);
  std::fflush(out_);
}

}  // namespace tavrix
