// The pieces of tavrix-cli's own output: escaped names, the progress and summary texts, the
// progress line kept below the log lines, and value checks that follow the other settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "cli/CliReport.h"
#include "cli/CliSetChecks.h"
#include "cli/PrintableText.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

TEST(PrintableTextTest, ControlCharactersAreEscapedAndTheRestKept) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain name.mp3", "plain name.mp3"},
      {"Ёлка — трек 1.flac", "Ёлка — трек 1.flac"},
      {"a\nb", "a\\nb"},
      {"a\r\tb", "a\\r\\tb"},
      {"\x1b[31mred", "\\e[31mred"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"\x7f\x1f", "\\x7F\\x1F"},
      {"back\\slash", "back\\slash"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(EscapeControlCharacters(text), expected);
}

TEST(CliReportTextTest, ClockSummaryAndProgress) {
  using std::chrono::seconds;
  EXPECT_EQ(ClockText(seconds(0)), "0:00");
  EXPECT_EQ(ClockText(seconds(65)), "1:05");
  EXPECT_EQ(ClockText(seconds(3600 + 62)), "1:01:02");
  EXPECT_EQ(SummaryText({3, 1, 2}, seconds(75)), "3 converted, 1 failed, 2 skipped in 1:15");
  EXPECT_EQ(ProgressText(0, 4, "a.wav", seconds(3), 0), "[0/4] a.wav  0:03 elapsed");
  EXPECT_EQ(ProgressText(1, 4, "a\nb.wav", seconds(10), 0), "[1/4] a\\nb.wav  0:10 elapsed, about 0:30 left");
  EXPECT_EQ(ProgressText(4, 4, "", seconds(10), 0), "[4/4]  0:10 elapsed");
  // Cut to the terminal's width (less one column, so the cursor never wraps), by characters.
  EXPECT_EQ(ProgressText(0, 4, "ёёёё", seconds(3), 10), "[0/4] ёёё");
}

std::string ReadAll(std::FILE* f) {
  std::rewind(f);
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(CliProgressTest, TheProgressLineIsClearedBeforeEachLogLineAndDrawnAgainAfterIt) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_TRUE(out && err);
  {
    CliReport report(out, err, true);
    report.LogLine("a.wav");  // nothing queued yet: no progress line
    report.Queued(2);
    report.CaptionChanged("a.wav");
    report.LogLine("a.wav [Ok]");
    report.Finished(0);
    report.PrintSummary();
    EXPECT_EQ(report.counts().converted, 1);
    EXPECT_EQ(report.counts().skipped, 1);  // never finished
  }
  EXPECT_EQ(ReadAll(out), "a.wav\na.wav [Ok]\n");
  const std::string progress = ReadAll(err);
  EXPECT_EQ(progress.rfind("[0/2]  0:00 elapsed\r\033[K[0/2] a.wav  0:00 elapsed\r\033[K", 0), 0u)
      << progress;
  EXPECT_NE(progress.find("\r\033[K[1/2] a.wav  0:00 elapsed, about 0:00 left\r\033[Ktavrix-cli: "
                          "1 converted, 0 failed, 1 skipped in 0:00\n"),
            std::string::npos)
      << progress;
  std::fclose(out);
  std::fclose(err);
}

TEST(CliProgressTest, WithoutATerminalOnlyTheSummaryGoesToStandardError) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_TRUE(out && err);
  {
    CliReport report(out, err, false);
    report.Queued(1);
    report.CaptionChanged("a.wav");
    report.LogLine("a.wav");
    report.Finished(10000);
    report.PrintSummary();
  }
  EXPECT_EQ(ReadAll(err), "tavrix-cli: 0 converted, 0 failed, 1 skipped in 0:00\n");
  std::fclose(out);
  std::fclose(err);
}

// While one file converts for long, the line is still redrawn, so its times move.
TEST(CliProgressTest, OnATerminalTheProgressLineIsRedrawnWithoutEvents) {
  test::TempDir dir;
  std::FILE* out = std::fopen((dir / "out").c_str(), "w");
  std::FILE* err = std::fopen((dir / "err").c_str(), "w");
  ASSERT_TRUE(out && err);
  {
    CliReport report(out, err, true);
    report.Queued(1);
    report.CaptionChanged("long.wav");
    const std::string once = test::ReadFile(dir / "err");
    bool redrawn = false;
    for (int i = 0; i < 200 && !redrawn; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      redrawn = test::ReadFile(dir / "err").size() > once.size();
    }
    EXPECT_TRUE(redrawn) << once;
  }
  EXPECT_NE(test::ReadFile(dir / "err").find("\r\033[K[0/1] long.wav  0:0"), std::string::npos);
  std::fclose(out);
  std::fclose(err);
}

TEST(CliSetChecksTest, ListsFollowTheSettingsInEffect) {
  PanelSettings settings;
  settings.MP4CH = 1;  // iTunes mono: 15 bitrates
  EXPECT_TRUE(CheckSetValues({{"iTunesVBR", "15"}}, 0, settings));
  EXPECT_FALSE(CheckSetValues({{"iTunesVBR", "14"}}, 0, settings));
  settings.MP4CH = 0;
  EXPECT_FALSE(CheckSetValues({{"iTunesVBR", "18"}}, 0, settings));
  // BR follows the format Type selects: MP3 has three modes, FLAC one.
  EXPECT_FALSE(CheckSetValues({{"BR", "2"}}, 5, settings));
  EXPECT_TRUE(CheckSetValues({{"BR", "1"}}, 3, settings));
  EXPECT_EQ(AllowedText("br", 3, settings), "0 to 0 (0 VBR)");
  EXPECT_EQ(AllowedText("NoSuchKey", 3, settings), std::nullopt);
}

}  // namespace
}  // namespace tavrix
