#pragma once
// The three priority classes, indexed by the setting Priority (also the priority list's index).
#include <array>
#include <optional>

namespace tavrix {

struct PriorityClass {
  const char* name;             // the system's class name
  const char* label;            // the priority list's item
  std::optional<int> niceness;  // what the class means here; nothing keeps the program's own
};

inline constexpr std::array<PriorityClass, 3> priorityClasses{{
    {"IDLE_PRIORITY_CLASS", "Низкая", 19},
    {"NORMAL_PRIORITY_CLASS", "Средняя", std::nullopt},
    {"HIGH_PRIORITY_CLASS", "Высокая", -10},
}};

// The niceness of the class at `priorityIndex`; an index outside the table keeps the program's own.
inline std::optional<int> NicenessForPriority(int priorityIndex) {
  if (priorityIndex < 0 || priorityIndex >= static_cast<int>(priorityClasses.size())) return std::nullopt;
  return priorityClasses[static_cast<std::size_t>(priorityIndex)].niceness;
}

}  // namespace tavrix
