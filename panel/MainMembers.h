#pragma once
// The values the main window exchanges with its controls (one member per exchanged control), with
// the constructor values. The window owns one; the option panel reads and writes it.
#include <string>

namespace tavrix {

struct MainMembers {
  int channelsIndex = -1;    // index of 1006 (setting Channels)
  std::string outputFolder;  // text of 1011 (setting Path)
  int formatIndex = -1;      // index of 1003 (setting Type)
  int modeIndex = -1;        // index of 1004 (setting BR)
  int useSourceFolder = 0;   // check 1016 (setting UseSrcPath)
  int deleteSource = 0;      // check 1017 (no setting)
  int priorityIndex = -1;    // index of 1020 (setting Priority)
  int replayGainIndex = -1;  // index of 1027 (setting Norm)
  int gainDb = 0;            // integer in 1029, -12..12 (setting Gain)
  int recurse = 0;           // check 1034 (setting Rcs)
  int primaryIndex = -1;     // index of 1047
  int secondaryIndex = -1;   // index of 1048
  int encoderIndex = -1;     // index of 1050
  int passIndex = -1;        // index of 1051
  int valueNumber = 0;       // integer in 1039, checked against the range of 1043 while shown
  int optionChecked = 0;     // check 1010
  int extraIndex = -1;       // index of 1044
};

}  // namespace tavrix
