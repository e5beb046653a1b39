#include "adapters/replaygain/Sndfile.h"

#include <dlfcn.h>

namespace tavrix::adapters {

namespace {

template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

const SndfileApi* Load() {
  void* library = dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  static SndfileApi api;
  const bool bound =
      Bind(library, "sf_open", api.open) && Bind(library, "sf_open_fd", api.openFd) &&
      Bind(library, "sf_close", api.close) && Bind(library, "sf_strerror", api.strerror) &&
      Bind(library, "sf_error", api.error) && Bind(library, "sf_seek", api.seek) &&
      Bind(library, "sf_command", api.command) && Bind(library, "sf_readf_double", api.readfDouble) &&
      Bind(library, "sf_readf_int", api.readfInt) && Bind(library, "sf_writef_double", api.writefDouble) &&
      Bind(library, "sf_writef_int", api.writefInt);
  return bound ? &api : nullptr;
}

}  // namespace

const SndfileApi* Sndfile() {
  static const SndfileApi* const api = Load();
  return api;
}

}  // namespace tavrix::adapters
