#include "aac/EncodeWithItunes.h"
#include "engine/ResultCodes.h"

namespace tavrix {

// The preference store edit and the automation conversion are not built yet. Until they are, a
// registered iTunes of version 6 or later is reported as not started: no preference is written
// and no file is produced.
int EditItunesPreferencesAndConvert(JobRecord&, StepContext&) {
  return kItunesNotStarted;
}

}  // namespace tavrix
