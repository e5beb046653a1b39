#pragma once
// The three priority classes, indexed by the setting Priority (also the priority list's index).
#include <array>

namespace tavrix {

struct PriorityClass {
  const char* name;   // the system's class name
  const char* label;  // the priority list's item
  int niceness;       // what the class means here; kOwnNiceness keeps the program's own
};

inline constexpr int kOwnNiceness = 1000;

inline constexpr std::array<PriorityClass, 3> priorityClasses{{
    {"IDLE_PRIORITY_CLASS", "Низкая", 19},
    {"NORMAL_PRIORITY_CLASS", "Средняя", kOwnNiceness},
    {"HIGH_PRIORITY_CLASS", "Высокая", -10},
}};

}  // namespace tavrix
