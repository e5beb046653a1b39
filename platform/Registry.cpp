#include "platform/Registry.h"

namespace tavrix {
namespace {

// Registry key and value names compare without regard to case.
std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

std::string FakeRegistry::KeyId(RegistryRoot root, const std::string& key) {
  return std::to_string(static_cast<int>(root)) + ":" + LowerAscii(key);
}

void FakeRegistry::Set(RegistryRoot root, const std::string& key, const std::string& name,
                       const std::string& value) {
  keys_[KeyId(root, key)][LowerAscii(name)] = value;
}

void FakeRegistry::AddKey(RegistryRoot root, const std::string& key) {
  keys_[KeyId(root, key)];
}

std::optional<std::string> FakeRegistry::ReadString(RegistryRoot root, const std::string& key,
                                                    const std::string& name, std::size_t maxBytes) const {
  auto found = keys_.find(KeyId(root, key));
  if (found == keys_.end()) return std::nullopt;
  auto value = found->second.find(LowerAscii(name));
  if (value == found->second.end()) return std::nullopt;
  if (maxBytes == 0) return std::string();
  return value->second.substr(0, maxBytes - 1);
}

bool FakeRegistry::KeyExists(RegistryRoot root, const std::string& key) const {
  return keys_.count(KeyId(root, key)) != 0;
}

}  // namespace tavrix
