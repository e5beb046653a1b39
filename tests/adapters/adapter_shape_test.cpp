// The adapters' code read as text: one adapter program beside the library-backed three, each
// handing over to a real tool through the same prologue, tools started and found only through
// platform/, temporary names only from platform's private-name maker, and every exit status named.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace tavrix::test {
namespace {

namespace fs = std::filesystem;

// The code without its comments, its string and character literals kept (a "//" in one stays) or
// emptied (so that a message's words are not read as code).
std::string WithoutComments(const std::string& text, bool keepLiterals) {
  std::string code;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '/' && next == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      code += '\n';
    } else if (c == '/' && next == '*') {
      const std::size_t end = text.find("*/", i + 2);
      i = end == std::string::npos ? text.size() : end + 1;
      code += ' ';
    } else if (c == '"' || c == '\'') {
      code += c;
      for (++i; i < text.size() && text[i] != c; ++i) {
        const bool escaped = text[i] == '\\' && i + 1 < text.size();
        if (keepLiterals) code += text.substr(i, escaped ? 2 : 1);
        if (escaped) ++i;
      }
      code += c;
    } else {
      code += c;
    }
  }
  return code;
}

// Every C++ file under adapters/, by its path there, without comments.
std::map<std::string, std::string> AdapterSources(bool keepLiterals = false) {
  std::map<std::string, std::string> sources;
  const fs::path root = fs::path(TAVRIX_SOURCE_DIR) / "adapters";
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    sources[fs::relative(entry.path(), root).string()] =
        WithoutComments(ReadFile(entry.path().string()), keepLiterals);
  }
  return sources;
}

std::vector<std::string> FilesMatching(const std::map<std::string, std::string>& sources,
                                       const std::string& pattern) {
  const std::regex re(pattern);
  std::vector<std::string> files;
  for (const auto& [path, code] : sources)
    if (std::regex_search(code, re)) files.push_back(path);
  return files;
}

using Files = std::vector<std::string>;

TEST(AdapterShape, ToolsAreStartedFoundAndNamedOnlyThroughPlatform) {
  const auto sources = AdapterSources();
  ASSERT_GT(sources.size(), 20u);
  struct Rule {
    const char* what;
    const char* pattern;
    Files allowed;
  };
  const Rule rules[] = {
      {"a launcher of its own", R"(\b(v?fork|execv\w*|execl\w*|posix_spawn\w*|popen|system|clone)\s*\()", {}},
      {"an executable check of its own", R"(\baccess\s*\(|\bX_OK\b|\bfaccessat\s*\()", {}},
      {"a temporary-name maker of its own",
       R"(\b(mkstemps?|mkdtemp|mkostemps?|tmpnam|tempnam|tmpfile)\s*\()",
       {}},
      {"a process id in a name", R"(\bgetpid\s*\()", {}},
  };
  for (const Rule& rule : rules) {
    SCOPED_TRACE(rule.what);
    EXPECT_EQ(FilesMatching(sources, rule.pattern), rule.allowed);
  }
  // The folders come from platform's ProgramFolders, which is handed the variable.
  EXPECT_EQ(FilesMatching(AdapterSources(true), R"(getenv\s*\(\s*"PATH"\s*\))"),
            Files{"support/RealTool.cpp"});
  // The launcher's own results keep why a start failed; its bare process-id forms drop it.
  EXPECT_EQ(FilesMatching(sources, R"(\bStart(Program|Process)\s*\()"), Files{});
  EXPECT_EQ(FilesMatching(sources, R"(\bLaunchProgram\s*\()"), Files{"support/AdapterSupport.cpp"});
  EXPECT_EQ(FilesMatching(sources, R"(\bLookUpProgram\s*\()"), Files{"support/RealTool.cpp"});
  EXPECT_EQ(FilesMatching(sources, R"(\bCreatePrivateFiles?\s*\()"),
            (Files{"support/StagedFiles.cpp", "wavpack/VersionCache.cpp"}));
}

TEST(AdapterShape, OneProgramBesideTheLibraryBackedOnesEachHandingOverTheSameWay) {
  const auto sources = AdapterSources();
  const Files programs = FilesMatching(sources, R"(\bint\s+main\s*\()");
  EXPECT_EQ(programs,
            (Files{"program/AdapterMain.cpp", "replaygain/main.cpp", "tag/TagMain.cpp", "tg/TgMain.cpp"}));
  // wavegain makes the WAV a file of its own between finding the real tool and handing over.
  for (const std::string& program : programs) {
    SCOPED_TRACE(program);
    EXPECT_TRUE(
        std::regex_search(sources.at(program), std::regex(R"(\b(ServeWithRealTool|RealToolFor)\s*\()")));
  }
  EXPECT_EQ(FilesMatching(sources, R"(\bFindRealTool\s*\([^)]*\)\s*\)\s*return\s+PassThrough)"), Files{});
}

TEST(AdapterShape, EachFactIsWrittenOnce) {
  const auto sources = AdapterSources();
  struct Fact {
    const char* pattern;
    Files where;
  };
  const Fact facts[] = {
      {R"(\bstruct\s+ProfileOption\b)", {"aac/AacRequest.h"}},
      {R"(\bint\s+kUsageStatus\b)", {"support/AdapterSupport.h"}},
      {R"(\bint\s+kMissingToolStatus\b)", {"support/AdapterSupport.h"}},
      {R"(\bint\s+kTagger\w+\s*=)", {"tag/TaggerStatus.h"}},
      {R"(\bkExe\s*=)", {"support/AdapterSupport.cpp"}},
      {R"(\bbool\s+WriteAll\s*\()", {"support/StagedFiles.cpp", "support/StagedFiles.h"}},
      {R"(\bO_TRUNC\b)", {"support/StagedFiles.cpp"}},
  };
  for (const Fact& fact : facts) {
    SCOPED_TRACE(fact.pattern);
    EXPECT_EQ(FilesMatching(sources, fact.pattern), fact.where);
  }
}

// An exit status is a named constant (or a tool's own status passed on), never a bare number.
TEST(AdapterShape, EveryExitStatusIsNamed) {
  const auto sources = AdapterSources();
  EXPECT_EQ(FilesMatching(sources, R"(\b(Fail|Usage)\s*\([^;]*,\s*-?\d+\s*\)\s*;)"), Files{});
  EXPECT_EQ(FilesMatching(sources, R"(\bexit\s*\(\s*-?\d+\s*\))"), Files{});
  EXPECT_EQ(FilesMatching(sources, R"(\bint\s+main\s*\([^)]*\)\s*\{[^}]*return\s+[1-9]\d*\s*;)"), Files{});
}

}  // namespace
}  // namespace tavrix::test
