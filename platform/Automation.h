#pragma once
// Automation objects called by dispatch id. The system implementation creates only the iTunes
// stand-in's application object; tests install a fake server.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/ToolPort.h"

namespace tavrix {

class AutomationObject;

using Variant =
    std::variant<std::monostate, std::int32_t, double, bool, std::string, std::shared_ptr<AutomationObject>>;

// A failed automation call: a message and, where there is one, a status code.
class AutomationError : public std::runtime_error {
 public:
  explicit AutomationError(const std::string& message, std::optional<std::int32_t> status = std::nullopt)
      : std::runtime_error(message), status_(status) {}
  std::optional<std::int32_t> Status() const { return status_; }

 private:
  std::optional<std::int32_t> status_;
};

class AutomationObject {
 public:
  virtual ~AutomationObject() = default;
  virtual Variant GetProperty(int dispatchId, const std::vector<Variant>& args = {}) = 0;
  virtual void PutProperty(int dispatchId, const Variant& value) = 0;
  virtual Variant Call(int dispatchId, const std::vector<Variant>& args) = 0;
};

class AutomationServer {
 public:
  virtual ~AutomationServer() = default;
  // Creates the local server object of a class id; throws AutomationError when it cannot.
  virtual std::shared_ptr<AutomationObject> Create(const std::string& classId) = 0;
};

// The iTunes stand-in, where it is installed (see ItunesStandIn.h); its encoder runs through
// `tools`.
class SystemAutomationServer final : public AutomationServer {
 public:
  explicit SystemAutomationServer(ToolPort& tools) : tools_(tools) {}
  std::shared_ptr<AutomationObject> Create(const std::string& classId) override;

 private:
  ToolPort& tools_;
};

}  // namespace tavrix
