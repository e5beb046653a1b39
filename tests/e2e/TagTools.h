#pragma once
// What the tag tests share: running a program and reading its output, small tagged audio files
// made by Debian tools, and the seven fields written and read by an independent library
// (mutagen, through tag_fields.py).
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TestWav.h"

namespace tavrix::test {

struct Ran {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out;  // its standard output
};

struct RunIn {
  std::string folder;                                    // empty: the current one
  std::vector<std::pair<std::string, std::string>> env;  // set in the child only
  std::optional<unsigned long> fileSizeLimit;            // RLIMIT_FSIZE in bytes, SIGXFSZ ignored
  std::string stdoutFile;                                // empty: collected into Ran::out
};

// Runs argv[0] (a path, or a name searched on PATH) without a shell and waits for it.
Ran RunProgram(const std::vector<std::string>& argv, const RunIn& in = {});

// Field name ("title", "artist", "album", "year", "track", "genre", "comment") to UTF-8 value.
using Fields = std::map<std::string, std::string>;

// The seven fields the tag tests carry: Cyrillic and Latin, a quote, and a two-line comment.
inline const Fields kFields = {
    {"title", "Заголовок \"в кавычках\""},
    {"artist", "Artist Артист"},
    {"album", "Альбом"},
    {"year", "2001"},
    {"track", "7/12"},
    {"genre", "Рок"},
    {"comment", "line one\r\nстрока два"},
};

// The values as they arrive through a command line: the program leaves double quotes out.
inline Fields WithoutQuotes(Fields fields) {
  for (auto& [name, value] : fields) std::erase(value, '"');
  return fields;
}

// A Python that has mutagen; empty when there is none.
std::string MutagenPython();
#define TAVRIX_REQUIRE_MUTAGEN()                                  \
  do {                                                            \
    if (::tavrix::test::MutagenPython().empty()) {                \
      if (std::getenv("CI")) FAIL() << "missing python3-mutagen"; \
      GTEST_SKIP() << "missing python3-mutagen";                  \
    }                                                             \
  } while (0)

// style: id3v23, id3v24, vorbis, mp4, asf or apev2.
bool WriteFields(const std::string& path, const std::string& style, const Fields& fields);
Fields ReadFields(const std::string& path);

// The tone the tag tests encode: 0.5 s of 440 Hz, 44100 Hz, 16-bit stereo.
inline constexpr Tone kTagTone{.seconds = 0.5, .frequency = 440};

// The Debian program that makes a file with this extension from a WAV; empty when there is none.
std::string EncoderFor(const std::string& extension);
// Writes the tone to `path` in the format of its extension with that encoder.
bool EncodeTone(const std::string& path);
// The file's audio decoded by ffmpeg to 16-bit PCM; nothing when it does not decode.
std::optional<std::string> DecodedPcm(const std::string& path);

}  // namespace tavrix::test
