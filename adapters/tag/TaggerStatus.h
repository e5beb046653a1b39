#pragma once
// The exit statuses of the taggers (tag and tg), which the program's tag steps read.
namespace tavrix::adapters {

inline constexpr int kTaggerUsage = 1;       // the argument list is not one the tagger takes
inline constexpr int kTaggerUnreadable = 2;  // a file could not be read as a tagged file
inline constexpr int kTaggerSaveFailed = 3;  // the target could not be saved; it is left as it was

}  // namespace tavrix::adapters
