#include "aac/EncodeWithItunes.h"

#include <cstdlib>

#include "aac/ItunesAutomation.h"
#include "aac/ItunesProfileStore.h"
#include "aac/ItunesXmlStore.h"
#include "engine/OutputFormat.h"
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
  if (job.formatId == kFormatAac) job.outputPath += ".tmp";
  job.outputPath += ctx.settings.mp4Extension();
  return ConvertWithItunes(job, ctx);
}

}  // namespace tavrix
