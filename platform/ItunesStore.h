#pragma once
// Where iTunes keeps its stored preferences, and the names of the AAC encoder's records there.
#include <functional>
#include <optional>
#include <string>

namespace tavrix {

inline constexpr const char* kItunesPreferencesSection = "User Preferences";
inline constexpr const char* kItunesEncoderKey = "iTunes.exe:AAC Encoder";
inline constexpr const char* kItunesCustomKey = "iTunes.exe:AAC Encoder:Custom";

// Below the user profile folder.
inline constexpr const char* kItunesProfileStorePath = "Application Data/Apple Computer/iTunes/itunes.pref";
inline constexpr const char* kItunesXmlStorePath = "Application Data/Apple Computer/iTunes/iTunesPrefs.xml";

// The folder of the user's own that holds the store where no USERPROFILE is set, below
// XDG_CONFIG_HOME (or ~/.config).
inline constexpr const char* kItunesOwnFolder = "tavrix/itunes";

// The store file: USERPROFILE joined with `belowProfile`; where USERPROFILE is not set, the file
// name of `belowProfile` in kItunesOwnFolder. Nothing when neither USERPROFILE nor a home
// folder (XDG_CONFIG_HOME, HOME) is known.
std::optional<std::string> ItunesStoreFile(const std::string& belowProfile);

// One iTunes for all of the user's runs: held from the preference edit to the end of the
// conversion, so another run's edit never reaches this run's conversion. The lock is taken on
// the store's folder (the store itself is replaced by each edit); where the folder cannot be
// opened nothing is held.
class ItunesStoreLock {
 public:
  // Waits until the lock is had or `giveUp` says so (asked every 100 ms; shutdown).
  ItunesStoreLock(const std::string& store, const std::function<bool()>& giveUp);
  ~ItunesStoreLock();
  ItunesStoreLock(const ItunesStoreLock&) = delete;
  ItunesStoreLock& operator=(const ItunesStoreLock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace tavrix
