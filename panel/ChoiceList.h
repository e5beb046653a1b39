#pragma once
// Filling the option lists and reading and positioning them: the mechanism every panel builder
// shares.
#include <span>
#include <string>

#include "framework/DialogModel.h"

namespace tavrix {

using ChoiceItems = std::span<const char* const>;

// Refills a list with `items` in order and selects `selection`: a negative selection leaves the
// list without one; one past the end is clamped to the last item and written back.
void FillChoiceList(DialogModel& dialog, int id, ChoiceItems items, int& selection);
// Refills a list and selects its first item, remembering nothing.
void FillChoiceListFirst(DialogModel& dialog, int id, ChoiceItems items);

// The bitrate mode code (VBR 0, CBR 1, ABR 2, -1 for none) of the text shown in 1004.
int ReadBitrateMode(const DialogModel& dialog);
// The channel mode code (Auto 0, Mono 1, Stereo 2, -1 for none) of the text shown in 1006.
int ReadChannelMode(const DialogModel& dialog);

// Selects the first item of 1006 that begins with the name of `code`, ignoring case. When there
// is none, `code` becomes 0 (unless `keepMissingCode`) and item 0 is selected.
void SelectChannelMode(DialogModel& dialog, int& code, bool keepMissingCode);

// Selects the first item of a list that begins with `store`, ignoring case; when none does,
// selects item 0 and copies its text into the 16-byte `store`.
void SelectStoredText(DialogModel& dialog, int id, std::string& store);

}  // namespace tavrix
