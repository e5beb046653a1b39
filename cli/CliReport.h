#pragma once
// What tavrix-cli tells its user besides the log: on a terminal, one progress line on standard
// error redrawn in place (done/total, the current file, elapsed time and an estimate of the time
// left), and at the end one summary line. The log lines themselves go to standard output as the
// window shows them, with control characters escaped.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "app/ClockText.h"
#include "engine/JobDetails.h"

namespace tavrix {

struct CliCounts {
  int converted = 0;
  int failed = 0;
  int skipped = 0;  // not a supported source, its result there already, or dropped unrun at an interruption
};

// "3 converted, 1 failed, 0 skipped in 1:05".
std::string SummaryText(const CliCounts& counts, std::chrono::seconds elapsed);
// "[3/10] name  0:12 elapsed, about 0:28 left", cut to `columns` characters (0: not cut).
std::string ProgressText(int done, int total, const std::string& current, std::chrono::seconds elapsed,
                         std::size_t columns);

class CliReport {
 public:
  // The progress line is drawn only when `progressShown` (standard error is a terminal); it is
  // then also redrawn every second, so the times move while one long file converts.
  CliReport(std::FILE* out, std::FILE* err, bool progressShown);
  ~CliReport();
  CliReport(const CliReport&) = delete;
  CliReport& operator=(const CliReport&) = delete;

  // A line added to the log: printed escaped to `out`, the progress line kept below it.
  void LogLine(const std::string& line);
  // The window's caption changed: it names the file now converting, or the drop prompt.
  void CaptionChanged(const std::string& caption);
  // The jobs of the drop are queued: `pending` of them.
  void Queued(int pending);
  // The details of the job whose line was just printed, to `err`, each line indented under it.
  void Details(const JobDetails& details);
  // Something the window passed over, to `err`.
  void Notice(const std::string& text);
  // A job ended with `code`.
  void Finished(int code);
  // Prints the summary line to `err`; jobs never finished count as skipped.
  void PrintSummary();

  CliCounts counts() const;

 private:
  void Tick();
  // With mutex_ held.
  void Clear();
  void Draw();
  std::chrono::seconds Elapsed() const;

  std::FILE* out_;
  std::FILE* err_;
  bool progressShown_;
  bool drawn_ = false;
  int total_ = 0;
  int done_ = 0;
  std::string current_;
  CliCounts counts_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();

  mutable std::mutex mutex_;  // the ticker and the window thread both draw
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread ticker_;
};

// Whether standard error is a terminal, and its width in columns (0 when unknown).
bool StderrIsTerminal();
std::size_t TerminalColumns();

}  // namespace tavrix
