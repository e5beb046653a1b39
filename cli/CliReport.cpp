#include "cli/CliReport.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "cli/PrintableText.h"
#include "engine/ResultCodes.h"
#include "engine/WindowPort.h"

namespace tavrix {
namespace {

// Cuts UTF-8 text to at most `columns` characters (one per code point).
std::string CutToColumns(const std::string& text, std::size_t columns) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (++count > columns) return text.substr(0, i);
  }
  return text;
}

void Write(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

std::string SummaryText(const CliCounts& counts, std::chrono::seconds elapsed) {
  return std::to_string(counts.converted) + " converted, " + std::to_string(counts.failed) + " failed, " +
         std::to_string(counts.skipped) + " skipped in " + ClockText(elapsed);
}

std::string ProgressText(int done, int total, const std::string& current, std::chrono::seconds elapsed,
                         std::size_t columns) {
  std::string text = "[" + std::to_string(done) + "/" + std::to_string(total) + "]";
  if (!current.empty()) text += " " + EscapeControlCharacters(current);
  text += "  " + ClockText(elapsed) + " elapsed";
  if (done > 0 && total > done) {
    const auto left = std::chrono::seconds(elapsed.count() * (total - done) / done);
    text += ", about " + ClockText(left) + " left";
  }
  return columns == 0 ? text : CutToColumns(text, columns - 1);
}

bool StderrIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

std::size_t TerminalColumns() {
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

CliReport::CliReport(std::FILE* out, std::FILE* err, bool progressShown)
    : out_(out), err_(err), progressShown_(progressShown) {
  if (progressShown_) ticker_ = std::thread([this] { Tick(); });
}

CliReport::~CliReport() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  if (ticker_.joinable()) ticker_.join();
}

void CliReport::Tick() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; })) {
    if (!drawn_) continue;
    Clear();
    Draw();
  }
}

CliCounts CliReport::counts() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return counts_;
}

void CliReport::LogLine(const std::string& line) {
  const std::lock_guard<std::mutex> lock(mutex_);
  Clear();
  Write(out_, EscapeControlCharacters(line) + "\n");
  Draw();
}

void CliReport::CaptionChanged(const std::string& caption) {
  const std::lock_guard<std::mutex> lock(mutex_);
  current_ = caption == kDropPrompt ? std::string() : caption;
  Clear();
  Draw();
}

void CliReport::Queued(int pending) {
  const std::lock_guard<std::mutex> lock(mutex_);
  total_ = done_ + pending;
  Clear();
  Draw();
}

void CliReport::Details(const JobDetails& details) {
  const std::lock_guard<std::mutex> lock(mutex_);
  Clear();
  std::string text;
  for (const std::string& line : details.Lines())
    text += "tavrix-cli:   " + EscapeControlCharacters(line) + "\n";
  Write(err_, text);
  Draw();
}

void CliReport::Notice(const std::string& text) {
  const std::lock_guard<std::mutex> lock(mutex_);
  Clear();
  Write(err_, "tavrix-cli: " + EscapeControlCharacters(text) + "\n");
  Draw();
}

void CliReport::Finished(int code) {
  const std::lock_guard<std::mutex> lock(mutex_);
  ++done_;
  if (done_ > total_) total_ = done_;
  if (code == 0)
    ++counts_.converted;
  else if (code == kUnsupportedType || code == kSkippedResultExists)
    ++counts_.skipped;
  else
    ++counts_.failed;
  Clear();
  Draw();
}

void CliReport::PrintSummary() {
  const std::lock_guard<std::mutex> lock(mutex_);
  Clear();
  counts_.skipped += total_ - done_;
  done_ = total_;
  Write(err_, "tavrix-cli: " + SummaryText(counts_, Elapsed()) + "\n");
}

void CliReport::Clear() {
  if (!drawn_) return;
  Write(err_, "\r\033[K");
  drawn_ = false;
}

void CliReport::Draw() {
  if (!progressShown_ || total_ == 0) return;
  Write(err_, ProgressText(done_, total_, current_, Elapsed(), TerminalColumns()));
  drawn_ = true;
}

std::chrono::seconds CliReport::Elapsed() const {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start_);
}

}  // namespace tavrix
