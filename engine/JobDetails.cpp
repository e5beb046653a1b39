#include "engine/JobDetails.h"

namespace tavrix {

std::vector<std::string> JobDetails::Lines() const {
  std::vector<std::string> lines;
  if (!commandLine.empty()) {
    lines.push_back(commandLine);
    if (!outcome.empty()) lines.push_back(outcome);
    std::size_t from = 0;
    while (from < output.size()) {
      const std::size_t end = output.find('\n', from);
      lines.push_back(output.substr(from, end == std::string::npos ? std::string::npos : end - from));
      if (end == std::string::npos) break;
      from = end + 1;
    }
  }
  lines.insert(lines.end(), notes.begin(), notes.end());
  return lines;
}

std::string JobDetails::Text() const {
  std::string text;
  for (const std::string& line : Lines()) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace tavrix
