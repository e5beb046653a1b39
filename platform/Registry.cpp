#include "platform/Registry.h"

#include "platform/ItunesDispatch.h"
#include "platform/ItunesStandIn.h"

namespace tavrix {
namespace {

// Registry key and value names compare without regard to case.
std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool IsItunesServerKey(RegistryRoot root, const std::string& key) {
  return root == RegistryRoot::ClassesRoot && LowerAscii(key) == LowerAscii(kItunesServerKey);
}

}  // namespace

std::optional<std::string> SystemRegistry::ReadString(RegistryRoot root, const std::string& key,
                                                      const std::string& name, std::size_t maxBytes) const {
  if (!IsItunesServerKey(root, key) || !name.empty()) return std::nullopt;
  const std::optional<std::string> server = FindItunesStandIn();
  if (!server) return std::nullopt;
  // A path cut short would name another file: none rather than that.
  if (server->size() + 1 > maxBytes) return std::nullopt;
  return server;
}

bool SystemRegistry::KeyExists(RegistryRoot root, const std::string& key) const {
  return IsItunesServerKey(root, key) && FindItunesStandIn().has_value();
}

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
