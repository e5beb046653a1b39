#include "tests/e2e/TagTools.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

namespace tavrix::test {
namespace {

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

std::string Unhex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return out;
}

struct EncoderRow {
  const char* extension;
  std::vector<std::string> args;  // "IN" and "OUT" stand for the WAV and the result
};

const EncoderRow kEncoders[] = {
    {"mp3", {"lame", "--silent", "IN", "OUT"}},
    {"mp2", {"twolame", "--quiet", "IN", "OUT"}},
    {"flac", {"flac", "-s", "IN", "-o", "OUT"}},
    {"ogg", {"oggenc", "-Q", "IN", "-o", "OUT"}},
    {"wv", {"wavpack", "-q", "IN", "-o", "OUT"}},
    {"mpc", {"mpcenc", "--silent", "IN", "OUT"}},
    {"m4a", {"ffmpeg", "-v", "error", "-i", "IN", "-c:a", "aac", "OUT"}},
    {"wma", {"ffmpeg", "-v", "error", "-i", "IN", "-c:a", "wmav2", "OUT"}},
    {"tta", {"ffmpeg", "-v", "error", "-i", "IN", "-c:a", "tta", "OUT"}},
    {"opus", {"opusenc", "--quiet", "IN", "OUT"}},
};

const EncoderRow* EncoderRowFor(const std::string& extension) {
  for (const EncoderRow& row : kEncoders) {
    if (extension == row.extension) return &row;
  }
  return nullptr;
}

}  // namespace

std::string EncoderFor(const std::string& extension) {
  const EncoderRow* row = EncoderRowFor(extension);
  return row ? row->args.front() : std::string();
}

bool EncodeTone(const std::string& path) {
  const EncoderRow* row = EncoderRowFor(path.substr(path.rfind('.') + 1));
  if (row == nullptr) return false;
  TempDir scratch;
  const std::string wav = scratch / "tone.wav";
  WriteFile(wav, ToneWav(kTagTone));
  std::vector<std::string> argv = row->args;
  for (std::string& a : argv) {
    if (a == "IN") a = wav;
    if (a == "OUT") a = path;
  }
  return RunProgram(argv).status == 0 && Exists(path);
}

Ran RunProgram(const std::vector<std::string>& argv, const RunIn& in) {
  TempDir scratch;
  const std::string outFile = in.stdoutFile.empty() ? scratch / "out" : in.stdoutFile;
  Ran ran;
  ChildSpec spec;
  spec.argv = argv;
  spec.folder = in.folder;
  spec.env = in.env;
  spec.fileSizeLimit = in.fileSizeLimit;
  spec.stdoutFile = outFile;
  ran.status = WaitChild(StartChild(spec)).status;
  if (in.stdoutFile.empty()) ran.out = ReadFile(outFile);
  return ran;
}

std::string MutagenPython() {
  static const std::string found = [] {
    for (const char* candidate : {"/usr/bin/python3", "python3"}) {
      if (RunProgram({candidate, TAG_FIELDS_PY, "check"}).status == 0) return std::string(candidate);
    }
    return std::string();
  }();
  return found;
}

bool WriteFields(const std::string& path, const std::string& style, const Fields& fields) {
  std::vector<std::string> argv{MutagenPython(), TAG_FIELDS_PY, "write", path, style};
  argv.reserve(argv.size() + fields.size());
  for (const auto& [name, value] : fields) argv.push_back(name + "=" + Hex(value));
  return RunProgram(argv).status == 0;
}

Fields ReadFields(const std::string& path) {
  const Ran ran = RunProgram({MutagenPython(), TAG_FIELDS_PY, "read", path});
  Fields fields;
  std::istringstream lines(ran.out);
  for (std::string name, hex; lines >> name >> hex;) fields[name] = Unhex(hex);
  // A field whose value is empty prints no hex word; the reader gives none of those.
  return fields;
}

std::optional<std::string> DecodedPcm(const std::string& path) {
  const Ran ran = RunProgram({"ffmpeg", "-v", "error", "-i", path, "-f", "s16le", "-ac", "2", "-"});
  if (ran.status != 0 || ran.out.empty()) return std::nullopt;
  return ran.out;
}

}  // namespace tavrix::test
