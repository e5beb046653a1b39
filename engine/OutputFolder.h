#pragma once
// The output folder of a job is made, with its parents, when the job is about to need it.
#include <string>

namespace tavrix {

// Makes the folder part of `targetBase` unless it is a folder already; 0, or
// kOutputFolderNotMade after naming the folder and the reason on standard error. Several
// workers may make the same folder at once.
int MakeOutputFolder(const std::string& targetBase);

}  // namespace tavrix
