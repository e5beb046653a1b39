#include "adapters/aac/AacAdapters.h"

#include "adapters/aac/EncodeAac.h"
#include "adapters/support/AdapterSupport.h"

namespace tavrix::adapters {

int ServeAac(const std::vector<std::string>& args, std::string_view adapter, AacArgumentParser parse) {
  std::string error;
  const std::optional<AacRequest> request =
      parse(std::vector<std::string>(args.begin() + (args.empty() ? 0 : 1), args.end()), error);
  if (!request) return Usage(adapter, error);
  return EncodeAac(adapter, *request);
}

bool TakeSourceAndTarget(const std::vector<std::string>& files, const char* usage, AacRequest& request,
                         std::string& error) {
  if (files.size() != 2) {
    error = usage;
    return false;
  }
  request.source = files[0];
  request.output = files[1];
  return true;
}

}  // namespace tavrix::adapters
