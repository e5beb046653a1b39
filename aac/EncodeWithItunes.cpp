#include "aac/EncodeWithItunes.h"

#include <mutex>
#include <optional>
#include <string>

#include "aac/ItunesAutomation.h"
#include "aac/ItunesProfileStore.h"
#include "aac/ItunesXmlStore.h"
#include "aac/Mp4OutputPath.h"
#include "engine/ResultCodes.h"
#include "platform/ItunesStore.h"

namespace tavrix {

int EncodeWithItunes(JobRecord& job, StepContext& ctx) {
  const int version = ctx.settings.itunesMajorVersion();
  if (version < kItunesFirstSupportedVersion) return kItunesTooOld;
  std::lock_guard turn(ctx.shutdown.itunesTurn);
  // Without a store iTunes converts with whatever it has stored.
  if (version < kItunesFirstXmlVersion) {
    if (const std::optional<std::string> store = ItunesStoreFile(kItunesProfileStorePath))
      EditItunesProfileStore(job, *store);
  } else if (const std::optional<std::string> store = ItunesStoreFile(kItunesXmlStorePath)) {
    const int edited = EditItunesXmlStore(job, *store, ctx.windows);
    if (edited != kOk) return edited;
  }
  job.outputPath = Mp4OutputPath(job.outputPath, job.formatId, ctx.settings.mp4Extension());
  return ConvertWithItunes(job, ctx);
}

}  // namespace tavrix
