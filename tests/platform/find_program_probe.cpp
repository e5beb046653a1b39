// Prints where FindProgram finds argv[1], or "none"; copied into a test folder so that its own
// folder is one the test controls.
#include <cstdio>

#include "platform/Process.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::optional<std::string> found = tavrix::FindProgram(argv[1]);
  std::printf("%s\n", found ? found->c_str() : "none");
  return 0;
}
