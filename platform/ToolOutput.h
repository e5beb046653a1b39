#pragma once
// Whether a shown tool's own output reaches the program's standard error. The desktop program
// passes it on; tavrix-cli drops it unless asked (--verbose), so a terminal carries only its own
// lines.
namespace tavrix {

void SetShownToolOutputPassed(bool passed);
bool ShownToolOutputPassed();

}  // namespace tavrix
