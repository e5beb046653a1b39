#include "aac/EncodeWithItunes.h"

#include <cstdlib>

#include "aac/ItunesAutomation.h"
#include "aac/ItunesProfileStore.h"
#include "aac/ItunesXmlStore.h"
#include "aac/Mp4OutputPath.h"
#include "engine/ResultCodes.h"
#include "platform/Paths.h"

namespace tavrix {

std::optional<std::string> UserProfileFolder() {
  const char* folder = std::getenv("USERPROFILE");
  if (folder == nullptr) return std::nullopt;
  return std::string(folder);
}

int EncodeWithItunes(JobRecord& job, StepContext& ctx) {
  const int version = ctx.settings.itunesMajorVersion();
  if (version < kItunesFirstSupportedVersion) return kItunesTooOld;
  // Without a profile folder iTunes converts with whatever it has stored.
  if (const std::optional<std::string> profile = UserProfileFolder()) {
    if (version < kItunesFirstXmlVersion) {
      EditItunesProfileStore(job, PathAppend(*profile, kItunesProfileStorePath));
    } else {
      const int edited = EditItunesXmlStore(job, PathAppend(*profile, kItunesXmlStorePath), ctx.windows);
      if (edited != kOk) return edited;
    }
  }
  job.outputPath = Mp4OutputPath(job.outputPath, job.formatId, ctx.settings.mp4Extension());
  return ConvertWithItunes(job, ctx);
}

}  // namespace tavrix
