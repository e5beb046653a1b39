#include "engine/TempName.h"

#include "platform/NameLimit.h"
#include "platform/Paths.h"

namespace tavrix {

std::string TempPathFor(const std::string& targetBase, std::string_view suffix, std::size_t nameLimit) {
  const std::string name = FileNamePart(targetBase);
  if (name.size() + suffix.size() <= nameLimit || nameLimit < suffix.size())
    return targetBase + std::string(suffix);
  return targetBase.substr(0, targetBase.size() - name.size()) + FitName(name, nameLimit - suffix.size()) +
         std::string(suffix);
}

std::string TempPathFor(const std::string& targetBase, std::string_view suffix) {
  return TempPathFor(targetBase, suffix, NameLimit(FolderPart(targetBase)));
}

}  // namespace tavrix
