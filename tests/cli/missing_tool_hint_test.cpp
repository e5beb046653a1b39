// tavrix-cli's hint on standard error for a tool that could not be started: the tool and its
// Debian package, once per tool, the log line unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/MissingToolHint.h"
#include "engine/ResultCodes.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

TEST(MissingToolText, NamesTheToolAndItsPackage) {
  struct Row {
    int code;
    const char* text;
  };
  const Row rows[] = {
      {kFlacNotStarted, "tavrix-cli: flac could not be started; install the Debian package flac"},
      {kVencNotStarted, "tavrix-cli: venc could not be started; install the Debian package vorbis-tools"},
      {kMacNotStarted,
       "tavrix-cli: mac could not be started; install the Debian package libjmac-java default-jre-headless"},
      {kMacDecoderNotStarted, "tavrix-cli: mac could not be started; install the Debian package ffmpeg"},
      {kWvunpackNotStarted, "tavrix-cli: wvunpack could not be started; install the Debian package wavpack"},
      {kOfrNotStarted, "tavrix-cli: ofr could not be started; Debian has no package for it"},
      {kItunesNotStarted, "tavrix-cli: iTunes could not be started; install the Debian package ffmpeg"},
      {kItunesTooOld, "tavrix-cli: iTunes could not be started; install the Debian package ffmpeg"},
      {kOpusencNotStarted, "tavrix-cli: opusenc could not be started; install the Debian package opus-tools"},
      {kOpusdecNotStarted, "tavrix-cli: opusdec could not be started; install the Debian package opus-tools"},
      // Not a start failure: no hint.
      {kOk, ""},
      {kDecodeError, ""},
      {kNoResultFile, ""},
      {kOutputFolderNotMade, ""},
      {kSkippedResultExists, ""},
      {kInterrupted, ""},
      {3, ""},
  };
  for (const Row& row : rows) EXPECT_EQ(MissingToolText(row.code), row.text) << row.code;
}

TEST(MissingToolHint, PrintsEachToolOnce) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  MissingToolHint hint(out);
  for (int code : {kLameNotStarted, kOk, kLameNotStarted, kTtaencNotStarted, kDecodeError, kLameNotStarted})
    hint.Note(code);
  std::rewind(out);
  std::string text;
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) text += static_cast<char>(c);
  std::fclose(out);
  EXPECT_EQ(text,
            "tavrix-cli: lame could not be started; install the Debian package lame\n"
            "tavrix-cli: ttaenc could not be started; install the Debian package ffmpeg\n");
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// With nothing on PATH: flac itself is missing, and venc's adapter finds no oggenc (status 127).
TEST(MissingToolHintCli, FailedStartsAreNamedOnceOnStandardError) {
  struct Row {
    const char* type;
    const char* logText;
    const char* hint;
  };
  const Row rows[] = {
      {"Type=3", "[Ошибка: Не запустился flac]",
       "flac could not be started; install the Debian package flac"},
      {"Type=8", "[Ошибка: Не запустился venc]",
       "venc could not be started; install the Debian package vorbis-tools"},
  };
  for (const Row& row : rows) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "empty");
    test::WriteFile(dir / "a.wav", "RIFF....WAVE");
    test::WriteFile(dir / "b.wav", "RIFF....WAVE");
    test::PathGuard path(dir / "empty");
    const test::CliResult r = test::RunTavrixCli(dir.path(), {"--set", row.type, "a.wav", "b.wav"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, std::string("a.wav\nb.wav\na.wav ") + row.logText + "\nb.wav " + row.logText + "\n");
    EXPECT_EQ(Count(r.err, row.hint), 1u) << r.err;
  }
}

}  // namespace
}  // namespace tavrix
