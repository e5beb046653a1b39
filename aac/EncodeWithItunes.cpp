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
  const bool xmlStore = version >= kItunesFirstXmlVersion;
  const std::optional<std::string> store =
      ItunesStoreFile(xmlStore ? kItunesXmlStorePath : kItunesProfileStorePath);
  // Another run of the user's waits too; shutdown ends the wait (nothing starts then anyway).
  std::optional<ItunesStoreLock> storeLock;
  if (store) storeLock.emplace(*store, [&ctx] { return ctx.launcher.ShuttingDown(); });
  if (storeLock && !storeLock->held() && ctx.launcher.ShuttingDown()) return kItunesNotStarted;
  // Without a store iTunes converts with whatever it has stored.
  if (store && !xmlStore) {
    EditItunesProfileStore(job, *store);
  } else if (store) {
    const int edited = EditItunesXmlStore(job, *store, ctx.windows);
    if (edited != kOk) return edited;
  }
  job.outputPath = Mp4OutputPath(job.outputPath, job.formatId, ctx.settings.mp4Extension());
  return ConvertWithItunes(job, ctx);
}

}  // namespace tavrix
