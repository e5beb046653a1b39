#include "tests/support/TestSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "platform/Files.h"

namespace tavrix::test {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Throw(const std::string& what) {
  throw std::runtime_error(what);
}

// Removes `name` under `parentFd` entry by entry relative to descriptors, so a tree deeper than
// the system's path limit goes too.
void RemoveTreeAt(int parentFd, const std::string& name) {
  if (unlinkat(parentFd, name.c_str(), 0) == 0) return;
  const int fd = openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  std::vector<std::string> entries;
  if (const int listFd = dup(fd); listFd >= 0) {
    if (DIR* listing = fdopendir(listFd)) {
      while (const dirent* entry = readdir(listing)) {
        const std::string entryName = entry->d_name;
        if (entryName != "." && entryName != "..") entries.push_back(entryName);
      }
      closedir(listing);
    } else {
      close(listFd);
    }
  }
  for (const std::string& entry : entries) RemoveTreeAt(fd, entry);
  close(fd);
  unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
}

std::string UnescapeField(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    switch (field[++i]) {
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        out += field[i];
    }
  }
  return out;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (;;) {
    std::size_t tab = line.find('\t', from);
    fields.push_back(
        UnescapeField(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from)));
    if (tab == std::string::npos) return fields;
    from = tab + 1;
  }
}

}  // namespace

std::string TempRoot() {
  const char* base = std::getenv("TMPDIR");
  return base && *base ? base : "/tmp";
}

TempDir::TempDir() {
  std::string pattern = TempRoot() + "/tavrix-test-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) Throw("mkdtemp failed for " + pattern);
  // Resolved, so that paths compare equal to what a child reads from getcwd().
  path_ = fs::canonical(pattern).string();
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
  if (!fs::exists(path_, ec)) return;
  // What remove_all could not reach by path (a tree deeper than the system's limit).
  const fs::path whole(path_);
  const int parentFd = open(whole.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return;
  RemoveTreeAt(parentFd, whole.filename().string());
  close(parentFd);
}

std::string TempDir::operator/(const std::string& name) const {
  return path_ + "/" + name;
}

CurrentDirGuard::CurrentDirGuard(const std::string& folder) : previous_(fs::current_path().string()) {
  fs::current_path(folder);
}

CurrentDirGuard::~CurrentDirGuard() {
  std::error_code ec;
  fs::current_path(previous_, ec);
}

PathGuard::PathGuard(const std::string& path) {
  if (const char* old = std::getenv("PATH")) previous_ = old, hadPath_ = true;
  setenv("PATH", path.c_str(), 1);
}

PathGuard::~PathGuard() {
  if (hadPath_) {
    setenv("PATH", previous_.c_str(), 1);
  } else {
    unsetenv("PATH");
  }
}

std::string InstallFakeTool(const std::string& folder, const std::string& name, const std::string& script) {
  const char* fake = std::getenv("TAVRIX_FAKE_TOOL");
  if (fake == nullptr || *fake == '\0') Throw("TAVRIX_FAKE_TOOL is not set");
  std::string target = folder + "/" + name;
  // Written beside the target through a close-on-exec descriptor and renamed over it: a write
  // descriptor leaked into a child spawned meanwhile would make starting the copy fail with
  // "text file busy".
  if (!CopyFileOver(fake, target))
    Throw(std::string("cannot install the fake tool ") + fake + " as " + target);
  chmod(target.c_str(), 0755);
  std::string scriptPath = target + ".script";
  if (script.empty()) {
    unlink(scriptPath.c_str());
  } else {
    WriteFile(scriptPath, script);
  }
  return target;
}

std::string FakeLogPath(const std::string& folder) {
  return folder + "/fake_tool.log";
}

std::vector<FakeRun> ReadFakeRuns(const std::string& folder) {
  std::vector<FakeRun> runs;
  std::ifstream in(FakeLogPath(folder), std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields = SplitTabs(line);
    if (fields.size() < 2) continue;
    FakeRun run;
    run.name = fields[0];
    run.workingFolder = fields[1];
    run.args.assign(fields.begin() + 2, fields.end());
    runs.push_back(std::move(run));
  }
  return runs;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Throw("cannot write " + path);
}

void WriteFileOfSize(const std::string& path, std::size_t size) {
  WriteFile(path, std::string(size, 'x'));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Throw("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> ListFolder(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool RealToolAvailable(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::stringstream entries(path);
  for (std::string dir; std::getline(entries, dir, ':');) {
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + program;
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return true;
  }
  return false;
}

bool ProcessGone(pid_t pid) {
  return kill(pid, 0) != 0 && errno == ESRCH;
}

bool ProcessEnds(pid_t pid, int seconds) {
  for (int i = 0; i < seconds * 100; ++i) {
    if (ProcessGone(pid)) return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

pid_t WaitForPidFile(const std::string& pidFile) {
  for (int i = 0; i < 6000; ++i) {
    if (Exists(pidFile)) {
      const std::string text = ReadFile(pidFile);
      if (text.find('\n') != std::string::npos) return std::stoi(text);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

std::string MaskPrivateNames(std::string text) {
  static const std::regex kPrivate(R"(\.tavrix-[0-9]+-(wavegain-[A-Za-z0-9]{6}|[0-9a-f]+))");
  return std::regex_replace(text, kPrivate, "<P>");
}

bool NoPrivateNames(const std::string& folder) {
  for (const std::string& name : ListFolder(folder))
    if (name.starts_with(".tavrix-")) return false;
  return true;
}

std::optional<double> ProbedSeconds(const std::string& path) {
  const std::string command =
      "ffprobe -v error -show_entries format=duration -of csv=p=0 '" + path + "' 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  char buffer[128] = {};
  const bool read = std::fgets(buffer, sizeof buffer, pipe) != nullptr;
  pclose(pipe);
  if (!read) return std::nullopt;
  char* end = nullptr;
  const double seconds = std::strtod(buffer, &end);
  if (end == buffer) return std::nullopt;
  return seconds;
}

}  // namespace tavrix::test
