#pragma once
// The main window's data exchange: every member of MainMembers with its control, in the window's
// order, with the gain check and, last of all, the value box checked against its up-down range.
#include "framework/DataExchange.h"
#include "framework/DialogModel.h"
#include "panel/MainMembers.h"

namespace tavrix {

inline constexpr int kGainMin = -12;
inline constexpr int kGainMax = 12;

void ExchangeMainMembers(DataExchange& dx, const DialogModel& dialog, MainMembers& members);

}  // namespace tavrix
