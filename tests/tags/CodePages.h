#pragma once
// Choosing the system's ANSI and OEM code pages for a test.
#include <cstdlib>

namespace tavrix::test {

// Sets the ANSI and OEM code pages for the object's life (each test case runs in its own process).
class CodePages {
 public:
  CodePages(const char* ansi, const char* oem = nullptr) {
    Set("TAVRIX_ANSI_CODEPAGE", ansi);
    Set("TAVRIX_OEM_CODEPAGE", oem);
  }
  ~CodePages() {
    ::unsetenv("TAVRIX_ANSI_CODEPAGE");
    ::unsetenv("TAVRIX_OEM_CODEPAGE");
  }
  CodePages(const CodePages&) = delete;
  CodePages& operator=(const CodePages&) = delete;

 private:
  static void Set(const char* variable, const char* value) {
    if (value) {
      ::setenv(variable, value, 1);
    } else {
      ::unsetenv(variable);
    }
  }
};

}  // namespace tavrix::test
