#pragma once
// The worker's report of one job, handed to the window.
#include <memory>
#include <string>

#include "engine/JobDetails.h"

namespace tavrix {

inline constexpr std::size_t kResultNameSize = 264;

struct ResultBlock {
  int code = 0;                 // the job's final result code
  std::string name;             // file name part of the source path, at most 263 characters
  std::string itunesErrorText;  // for code 1002000: the text the iTunes automation left
  // Why it failed, and what it passed over; nullptr when there is nothing to say.
  std::unique_ptr<JobDetails> details;
};

}  // namespace tavrix
