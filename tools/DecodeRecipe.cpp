#include "tools/DecodeRecipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/ResultCodes.h"
#include "platform/Paths.h"
#include "platform/PrivateNames.h"

namespace tavrix {

std::optional<std::uint32_t> OpenSourceSize(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  const bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  if (!ok) return std::nullopt;
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(st.st_size));
}

std::optional<std::string> CreateTempWav(const JobRecord& job) {
  return CreatePrivateFile(FolderPart(job.targetBase), ".wav");
}

int JudgedExitCode(ExitRule rule, int exitCode) {
  switch (rule) {
    case ExitRule::ExitCode:
      return exitCode;
    case ExitRule::OutputCheckOnly:
      return kOk;
    case ExitRule::MinusOneIsDecodeError:
      return exitCode == -1 ? kDecodeError : exitCode;
  }
  return exitCode;
}

}  // namespace tavrix
