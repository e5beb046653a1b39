#pragma once
// Registry reading. This platform has no registry: the system implementation finds nothing but
// the iTunes stand-in's server, where it is installed; tests install a fake.
#include <map>
#include <optional>
#include <string>

namespace tavrix {

enum class RegistryRoot { ClassesRoot, LocalMachine, CurrentUser };

class Registry {
 public:
  virtual ~Registry() = default;
  // The value of `name` (empty name: the key's default value) under root\key, or nothing when the
  // key or value is missing. Texts longer than maxBytes-1 are cut.
  virtual std::optional<std::string> ReadString(RegistryRoot root, const std::string& key,
                                                const std::string& name, std::size_t maxBytes) const = 0;
  virtual bool KeyExists(RegistryRoot root, const std::string& key) const = 0;
};

// The registry of this system: the key of iTunes' automation class, naming the stand-in's
// program, where the stand-in can encode.
class SystemRegistry final : public Registry {
 public:
  std::optional<std::string> ReadString(RegistryRoot root, const std::string& key, const std::string& name,
                                        std::size_t maxBytes) const override;
  bool KeyExists(RegistryRoot root, const std::string& key) const override;
};

// A registry with values set by a test. Key names compare without regard to case.
class FakeRegistry final : public Registry {
 public:
  void Set(RegistryRoot root, const std::string& key, const std::string& name, const std::string& value);
  void AddKey(RegistryRoot root, const std::string& key);
  std::optional<std::string> ReadString(RegistryRoot root, const std::string& key, const std::string& name,
                                        std::size_t maxBytes) const override;
  bool KeyExists(RegistryRoot root, const std::string& key) const override;

 private:
  std::map<std::string, std::map<std::string, std::string>> keys_;
  static std::string KeyId(RegistryRoot root, const std::string& key);
};

}  // namespace tavrix
