#pragma once
// A scripted stand-in for iTunes' automation server: the application, window, encoder
// collection, encoder, operation, track collection and tracks answer the calls the conversion
// makes, and every call is written to one journal ("app get 60020018", "window put 60020005 1").
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "aac/ItunesAutomation.h"
#include "platform/Automation.h"
#include "tests/support/TestSupport.h"

namespace tavrix::test {

inline std::string Hex(int id) {
  std::ostringstream out;
  out << std::hex << id;
  return out.str();
}

inline std::string Show(const Variant& value) {
  if (const auto* b = std::get_if<bool>(&value)) return *b ? "1" : "0";
  if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
  if (const auto* s = std::get_if<std::string>(&value)) return "\"" + *s + "\"";
  if (std::holds_alternative<std::shared_ptr<AutomationObject>>(value)) return "object";
  return "";
}

class ScriptedObject final : public AutomationObject {
 public:
  using Answer = std::function<Variant(const std::vector<Variant>& args)>;
  ScriptedObject(std::string name, std::vector<std::string>& journal)
      : name_(std::move(name)), journal_(journal) {}

  Variant GetProperty(int dispatchId, const std::vector<Variant>& args) override {
    return Answered("get", gets, dispatchId, args);
  }
  void PutProperty(int dispatchId, const Variant& value) override {
    journal_.push_back(name_ + " put " + Hex(dispatchId) + " " + Show(value));
    if (auto it = puts.find(dispatchId); it != puts.end()) it->second({value});
  }
  Variant Call(int dispatchId, const std::vector<Variant>& args) override {
    return Answered("call", calls, dispatchId, args);
  }

  std::map<int, Answer> gets;
  std::map<int, Answer> puts;
  std::map<int, Answer> calls;

 private:
  Variant Answered(const char* kind, std::map<int, Answer>& answers, int dispatchId,
                   const std::vector<Variant>& args) {
    std::string line = name_ + " " + kind + " " + Hex(dispatchId);
    for (const Variant& arg : args) line += " " + Show(arg);
    journal_.push_back(line);
    auto it = answers.find(dispatchId);
    return it == answers.end() ? Variant() : it->second(args);
  }

  std::string name_;
  std::vector<std::string>& journal_;
};

// What the conversion meets; each field changes one answer of the default, successful script.
struct ItunesScript {
  bool createFails = false;
  bool noWindowObject = false;
  bool noEncoders = false;
  bool noAacEncoder = false;
  bool noOperation = false;
  bool noTracks = false;
  // The answers to the operation's running flag, in order; after the last one it reports false.
  // An entry with a status throws an automation error with it instead.
  struct Poll {
    bool running = false;
    std::optional<std::int32_t> throwStatus;
    bool throwWithoutStatus = false;
  };
  std::vector<Poll> polls;
  static Poll Running() { return Poll{true, std::nullopt, false}; }
  static Poll Ended() { return Poll{false, std::nullopt, false}; }
  static Poll Failed(std::uint32_t status) { return Poll{false, static_cast<std::int32_t>(status), false}; }
  static Poll FailedWithoutStatus() { return Poll{false, std::nullopt, true}; }
  // The files iTunes reports, one per track; each is written (with its own name as content)
  // when the conversion is started.
  std::vector<std::string> trackFiles;
  // A call that fails with this message: {"app", id} and so on.
  std::optional<std::pair<std::string, int>> failingCall;
  std::string failureMessage = "iTunes reports a failure";
};

class FakeItunesServer final : public AutomationServer {
 public:
  std::shared_ptr<AutomationObject> Create(const std::string& classId) override {
    journal.push_back("create " + classId);
    if (script.createFails)
      throw AutomationError("class not registered", static_cast<std::int32_t>(0x80040154u));
    return Build();
  }

  ItunesScript script;
  std::vector<std::string> journal;
  std::size_t pollsAnswered = 0;

 private:
  std::shared_ptr<ScriptedObject> Object(const std::string& name) {
    auto object = std::make_shared<ScriptedObject>(name, journal);
    objects_.push_back(object);
    return object;
  }

  // A call of the script's failing call throws.
  ScriptedObject::Answer Failing(const std::string& object, int id, ScriptedObject::Answer answer) {
    if (script.failingCall && script.failingCall->first == object && script.failingCall->second == id) {
      const std::string message = script.failureMessage;
      return [message](const std::vector<Variant>&) -> Variant { throw AutomationError(message, 42); };
    }
    return answer;
  }

  std::shared_ptr<AutomationObject> Build() {
    namespace id = itunes_dispatch;
    auto app = Object("app");
    auto window = Object("window");
    auto encoders = Object("encoders");
    auto encoder = Object("encoder");
    auto operation = Object("operation");
    auto tracks = Object("tracks");
    const auto value = [](Variant v) -> ScriptedObject::Answer {
      return [v](const std::vector<Variant>&) { return v; };
    };
    const ScriptedObject::Answer none = [](const std::vector<Variant>&) { return Variant(); };

    app->gets[id::kAppWindow] = Failing("app", id::kAppWindow, script.noWindowObject ? none : value(window));
    window->puts[id::kWindowFirstFlag] = Failing("window", id::kWindowFirstFlag, none);
    app->gets[id::kAppEncoders] =
        Failing("app", id::kAppEncoders, script.noEncoders ? none : value(encoders));
    encoders->gets[id::kEncodersByName] =
        Failing("encoders", id::kEncodersByName, script.noAacEncoder ? none : value(encoder));
    app->puts[id::kAppCurrentEncoder] = Failing("app", id::kAppCurrentEncoder, none);
    app->calls[id::kAppConvertFile] =
        Failing("app", id::kAppConvertFile, [this, operation](const std::vector<Variant>&) {
          for (const std::string& file : script.trackFiles) WriteFile(file, file);
          return script.noOperation ? Variant() : Variant(std::shared_ptr<AutomationObject>(operation));
        });
    operation->gets[id::kOperationInProgress] = [this](const std::vector<Variant>&) -> Variant {
      if (pollsAnswered >= script.polls.size()) return false;
      const ItunesScript::Poll poll = script.polls[pollsAnswered++];
      if (poll.throwStatus) throw AutomationError("call rejected", *poll.throwStatus);
      if (poll.throwWithoutStatus) throw AutomationError("no status");
      return poll.running;
    };
    operation->gets[id::kOperationTracks] =
        Failing("operation", id::kOperationTracks, script.noTracks ? none : value(tracks));
    tracks->gets[id::kTracksCount] = value(static_cast<std::int32_t>(script.trackFiles.size()));
    tracks->gets[id::kTracksItem] = [this](const std::vector<Variant>& args) -> Variant {
      const std::int32_t index = std::get<std::int32_t>(args.at(0));
      auto track = Object("track" + std::to_string(index));
      track->gets[itunes_dispatch::kTrackLocation] =
          [path = script.trackFiles.at(static_cast<std::size_t>(index - 1))](const std::vector<Variant>&) {
            return Variant(path);
          };
      return std::shared_ptr<AutomationObject>(track);
    };
    return app;
  }

  std::vector<std::shared_ptr<ScriptedObject>> objects_;
};

}  // namespace tavrix::test
