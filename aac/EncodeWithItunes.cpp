#include "aac/EncodeWithItunes.h"

#include "engine/ResultCodes.h"

namespace tavrix {

int EncodeWithItunes(JobRecord& job, StepContext& ctx) {
  if (ctx.settings.itunesMajorVersion() < kItunesFirstSupportedVersion) return kItunesTooOld;
  return EditItunesPreferencesAndConvert(job, ctx);
}

}  // namespace tavrix
