#pragma once
// Every text the option panel can put into a control: the items of its lists and the captions it
// gives the option box, over every format and every encoder, codec, mode, channel and rate choice
// that changes them. A view sizes its controls by them before any is shown.
#include <map>
#include <string>
#include <vector>

namespace tavrix {

// By control id, each text once, in the order first met.
std::map<int, std::vector<std::string>> EveryPanelText();

}  // namespace tavrix
