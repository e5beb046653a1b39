#pragma once
// The table of the option controls' change handlers.

namespace tavrix {

class OptionPanel;

// Whether a notification is one of the change handlers' (for any format).
bool IsPanelChange(int id, int code);
// Runs the handler of the notification for the current format; formats without one do nothing.
void HandlePanelChange(OptionPanel& panel, int id, int code);

}  // namespace tavrix
