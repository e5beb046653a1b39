#pragma once
// SHA-256 of a byte string, as lower-case hex: tests compare files before and after a run by it.
#include <string>

namespace tavrix::test {

std::string Sha256Hex(const std::string& bytes);

}  // namespace tavrix::test
