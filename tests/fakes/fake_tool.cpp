// Stand-in for every external tool in the tests. Copied under a tool's name into a folder, it logs
// how it was run to <folder>/fake_tool.log and then carries out <its own path>.script line by line.
// The commands are described in README.md. Deliberately self-contained: it uses no project code.
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string OwnPath() {
  std::vector<char> buffer(4096);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

std::string CurrentFolder() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// Log fields are separated by tabs and records by newlines, so those (and the escape itself) are
// escaped; ReadFakeRuns undoes exactly this.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void AppendLog(const std::string& logPath, const std::string& record) {
  int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  WriteAll(fd, record.data(), record.size());  // one write: records of quick runs do not interleave
  close(fd);
}

struct Context {
  std::vector<std::string> args;  // argv[1..]
  std::string cwd;
};

// Replaces $N, $LAST, $CWD and $$ inside one operand.
std::string Substitute(const std::string& text, const Context& ctx) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '$' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    std::string rest = text.substr(i + 1);
    if (rest[0] == '$') {
      out += '$';
      i += 1;
    } else if (rest.rfind("LAST", 0) == 0) {
      if (!ctx.args.empty()) out += ctx.args.back();
      i += 4;
    } else if (rest.rfind("CWD", 0) == 0) {
      out += ctx.cwd;
      i += 3;
    } else if (rest[0] >= '0' && rest[0] <= '9') {
      std::size_t digits = 0;
      while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
      std::size_t index = std::stoul(rest.substr(0, digits));
      if (index >= 1 && index <= ctx.args.size()) out += ctx.args[index - 1];
      i += digits;
    } else {
      out += '$';
    }
  }
  return out;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool ReadAll(const std::string& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  content = s.str();
  return true;
}

bool WriteWhole(const std::string& path, const std::string& content, bool append) {
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  int fd = open(path.c_str(), flags, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, content.data(), content.size());
  return close(fd) == 0 && ok;
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "fake_tool: %s\n", what.c_str());
  std::exit(98);
}

// A whole decimal number operand; anything else ends the run as a failed command.
long long Number(const std::string& text) {
  std::size_t used = 0;
  long long value = 0;
  try {
    value = std::stoll(text, &used);
  } catch (const std::exception&) {
    Fail("not a number: " + text);
  }
  if (used != text.size()) Fail("not a number: " + text);
  return value;
}

int NiceValue() {
  errno = 0;
  return getpriority(PRIO_PROCESS, 0);
}

int FromHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void WriteOut(int fd, const std::string& bytes) {
  std::fflush(stdout);
  WriteAll(fd, bytes.data(), bytes.size());
}

// One script line taken apart: `ops` are its blank-separated operands after substitution, `text`
// the rest of the line after the command and one separator, `tail` the rest after the first operand.
struct Line {
  std::string source;
  std::vector<std::string> ops;
  std::string text;
  std::string tail;
};

void DoExit(const Line& l) {
  std::fflush(stdout);
  std::exit(static_cast<int>(Number(l.ops[0])));
}
void DoWrite(const Line& l) {
  if (!WriteWhole(l.ops[0], std::string(static_cast<std::size_t>(std::max(0LL, Number(l.ops[1]))), 'x'),
                  false))
    Fail("cannot write " + l.ops[0]);
}
void DoCopy(const Line& l) {
  std::string content;
  if (!ReadAll(l.ops[0], content) || !WriteWhole(l.ops[1], content, false)) Fail("cannot copy " + l.ops[0]);
}
void DoDelete(const Line& l) {
  if (unlink(l.ops[0].c_str()) != 0) Fail("cannot delete " + l.ops[0]);
}
void DoAppend(const Line& l) {
  if (!WriteWhole(l.ops[0], l.tail + "\n", true)) Fail("cannot append to " + l.ops[0]);
}
void DoStdout(const Line& l) {
  WriteOut(1, l.text + "\n");
}
void DoStderr(const Line& l) {
  WriteOut(2, l.text + "\n");
}
void DoStdoutHex(const Line& l) {
  std::string hex;
  for (char c : l.text)
    if (FromHex(c) >= 0) hex += c;
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(FromHex(hex[i]) * 16 + FromHex(hex[i + 1]));
  WriteOut(1, bytes);
}
void DoStdoutFile(const Line& l) {
  std::string content;
  if (!ReadAll(l.ops[0], content)) Fail("cannot read " + l.ops[0]);
  WriteOut(1, content);
}
void DoSleep(const Line& l) {
  std::this_thread::sleep_for(std::chrono::milliseconds(Number(l.ops[0])));
}
void DoSignal(const Line& l) {
  int sig = static_cast<int>(Number(l.ops[0]));
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);  // no core files in the test folders
  std::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::fflush(stdout);
  kill(getpid(), sig);
  Fail("signal did not end the process");
}
void DoIgnore(const Line& l) {
  std::signal(static_cast<int>(Number(l.ops[0])), SIG_IGN);
}

// Where the trapped signal leaves its mark (one trap at a time).
char trapMark[4096];

extern "C" void OnTrappedSignal(int) {
  const int fd = open(trapMark, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) close(fd);
  _exit(0);
}

void DoTrap(const Line& l) {
  if (l.ops[1].size() >= sizeof trapMark) Fail("trap mark path too long");
  std::memcpy(trapMark, l.ops[1].c_str(), l.ops[1].size() + 1);
  struct sigaction action {};
  action.sa_handler = OnTrappedSignal;
  sigemptyset(&action.sa_mask);
  sigaction(static_cast<int>(Number(l.ops[0])), &action, nullptr);
}

void DoTouchCwd(const Line& l) {
  if (!WriteWhole(l.ops[0], {}, true)) Fail("cannot touch " + l.ops[0]);
}
void DoPidFile(const Line& l) {
  if (!WriteWhole(l.ops[0], std::to_string(getpid()) + "\n", false)) Fail("cannot write " + l.ops[0]);
}

// A child of the tool's own that sleeps until it is ended, in the tool's process group, with the
// tool's signal dispositions. Its id goes to PATH once it runs. A watched one dies with the tool,
// as a tool's helper started with a parent-death signal does.
void StartChild(const Line& l, bool watched) {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) Fail("cannot fork");
  if (pid > 0) return;
  if (watched) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(0);
  }
  WriteWhole(l.ops[0], std::to_string(getpid()) + "\n", false);
  for (;;) pause();
}
void DoChild(const Line& l) {
  StartChild(l, false);
}
void DoWatchedChild(const Line& l) {
  StartChild(l, true);
}
void DoNiceFile(const Line& l) {
  if (!WriteWhole(l.ops[0], std::to_string(NiceValue()) + "\n", false)) Fail("cannot write " + l.ops[0]);
}
void DoWaitFile(const Line& l) {
  struct stat st;
  while (stat(l.ops[0].c_str(), &st) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

struct Command {
  const char* name;
  std::size_t operands;  // at least this many
  void (*run)(const Line&);
};

constexpr Command kCommands[] = {
    {"exit", 1, DoExit},
    {"write", 2, DoWrite},
    {"copy", 2, DoCopy},
    {"delete", 1, DoDelete},
    {"append", 1, DoAppend},
    {"stdout", 0, DoStdout},
    {"stderr", 0, DoStderr},
    {"stdouthex", 0, DoStdoutHex},
    {"stdoutfile", 1, DoStdoutFile},
    {"sleep", 1, DoSleep},
    {"signal", 1, DoSignal},
    {"touchcwd", 1, DoTouchCwd},
    {"pidfile", 1, DoPidFile},
    {"nicefile", 1, DoNiceFile},
    {"waitfile", 1, DoWaitFile},
    {"ignore", 1, DoIgnore},
    {"trap", 2, DoTrap},
    {"child", 1, DoChild},
    {"watchedchild", 1, DoWatchedChild},
};

// Text after the first blank-separated word of `text` and one separator; empty when none.
std::string AfterFirstWord(const std::string& text) {
  std::size_t from = text.find_first_not_of(" \t");
  if (from == std::string::npos) return {};
  std::size_t blank = text.find_first_of(" \t", from);
  return blank == std::string::npos ? std::string() : text.substr(blank + 1);
}

// Carries out one script line (exit and signal end the run here).
void RunLine(const std::string& source, const Context& ctx) {
  std::size_t start = source.find_first_not_of(" \t");
  if (start == std::string::npos || source[start] == '#') return;
  std::size_t end = source.find_first_of(" \t", start);
  std::string name = source.substr(start, end == std::string::npos ? std::string::npos : end - start);
  std::string rest = end == std::string::npos ? std::string() : source.substr(end + 1);

  Line line;
  line.source = source;
  for (auto& word : Words(rest)) line.ops.push_back(Substitute(word, ctx));
  line.text = Substitute(rest, ctx);
  line.tail = Substitute(AfterFirstWord(rest), ctx);
  if (name == "touchcwd" && !line.ops.empty()) line.ops[0] = ctx.cwd + "/" + line.ops[0];

  for (const auto& command : kCommands) {
    if (name != command.name) continue;
    if (line.ops.size() < command.operands) Fail("too few operands: " + source);
    command.run(line);
    return;
  }
  Fail("unknown command: " + source);
}

}  // namespace

int main(int argc, char** argv) {
  std::string self = OwnPath();
  if (self.empty()) Fail("cannot read /proc/self/exe");
  std::size_t slash = self.rfind('/');
  std::string folder = self.substr(0, slash);
  std::string name = self.substr(slash + 1);

  Context ctx;
  ctx.cwd = CurrentFolder();
  for (int i = 1; i < argc; ++i) ctx.args.emplace_back(argv[i]);

  std::string record = Escape(name) + "\t" + Escape(ctx.cwd);
  for (const auto& arg : ctx.args) record += "\t" + Escape(arg);
  record += "\n";
  AppendLog(folder + "/fake_tool.log", record);

  std::string script;
  if (ReadAll(self + ".script", script)) {
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      RunLine(line, ctx);
    }
  }
  std::fflush(stdout);
  return 0;
}
