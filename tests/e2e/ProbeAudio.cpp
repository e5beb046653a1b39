#include "tests/e2e/ProbeAudio.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace tavrix::test {

std::optional<std::string> ProgramOutput(const std::vector<std::string>& args) {
  int fds[2];
  if (args.empty() || pipe(fds) != 0) return std::nullopt;
  std::vector<std::string> store = args;
  std::vector<char*> argv;
  for (std::string& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(fds[1], 1);
    dup2(null, 2);
    close(fds[0]);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

std::optional<ProbedAudio> ProbeAudio(const std::string& path) {
  const auto layout = ProgramOutput({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                     "stream=channels,sample_rate", "-of", "default=nw=1", path});
  if (!layout) return std::nullopt;
  ProbedAudio audio;
  std::istringstream lines(*layout);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("channels=")) audio.channels = std::atoi(line.c_str() + 9);
    if (line.starts_with("sample_rate=")) audio.sampleRate = std::atoi(line.c_str() + 12);
  }
  if (audio.channels <= 0 || audio.sampleRate <= 0) return std::nullopt;
  const auto samples = ProgramOutput({"ffmpeg", "-v", "error", "-nostdin", "-i", path, "-map", "0:a:0", "-f",
                                      "s16le", "-c:a", "pcm_s16le", "-"});
  if (!samples) return std::nullopt;
  const std::size_t frames = samples->size() / 2 / static_cast<std::size_t>(audio.channels);
  audio.seconds = static_cast<double>(frames) / audio.sampleRate;
  for (std::size_t i = 0; i + 1 < samples->size(); i += 2) {
    const auto s = static_cast<std::int16_t>(static_cast<unsigned char>((*samples)[i]) |
                                             static_cast<unsigned char>((*samples)[i + 1]) << 8);
    audio.peak = std::max(audio.peak, std::abs(static_cast<int>(s)));
  }
  return audio;
}

}  // namespace tavrix::test
