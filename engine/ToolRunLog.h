#pragma once
// The tool runs of the job a worker thread is on, as the launcher saw them, so that a failed job
// can say which tool failed and how. A worker binds its job's log to its thread for the job's
// length; the launcher adds every run started on that thread.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/JobDetails.h"
#include "platform/Process.h"

namespace tavrix {

struct ToolRunRecord {
  std::string commandLine;
  std::string program;          // the first word as the command line gives it
  std::string file;             // the file it was started from, when it was found
  std::optional<int> exitCode;  // nothing: not started
  StartFailure failure;         // when not started
  std::string output;           // the last lines of its output (shown tools)
};

class ToolRunLog {
 public:
  // Binds the log to the calling thread until the scope ends.
  class Scope {
   public:
    explicit Scope(ToolRunLog& log);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ToolRunLog* previous_;
  };

  // The log bound to the calling thread; nullptr outside a job.
  static ToolRunLog* Current();

  // A new run; only the last few of a job are kept.
  ToolRunRecord& Add(std::string commandLine, std::string program);
  // Something the job passed over, named with its path or key.
  void Note(std::string note) { notes_.push_back(std::move(note)); }
  const std::vector<ToolRunRecord>& runs() const { return runs_; }

  // The report of a failed job: the last run that failed (or the last run), and the notes;
  // nullptr when there is nothing to say.
  std::unique_ptr<JobDetails> Details() const;
  // The notes alone, for a job that did not fail; nullptr when there are none.
  std::unique_ptr<JobDetails> Notes() const;

 private:
  std::vector<ToolRunRecord> runs_;
  std::vector<std::string> notes_;
};

// "exit code 2", "ended by signal 9"…, for the report.
std::string ExitCodeText(int exitCode);

}  // namespace tavrix
