#pragma once
// The main window's size, kept in the settings file beside its position in a section of its own
// ([Window] Width and Height, in pixels), so the option keys stay as they are and tavrix-cli,
// which has no window, never touches it. Written only once the size differs from the one the
// window opens with, or when a size is stored already.
#include <QSize>
#include <optional>
#include <string>

namespace tavrix {

inline constexpr const char* kWindowSection = "Window";

// The stored size; nothing when none (or no positive one) is stored.
std::optional<QSize> LoadWindowSize(const std::string& settingsFile);
// Stores `size` unless it equals `opening` and none is stored yet. False when writing failed.
bool SaveWindowSize(const std::string& settingsFile, QSize size, QSize opening);

}  // namespace tavrix
