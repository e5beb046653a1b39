#pragma once
// libsndfile, loaded only when a WAV needs it: the 16- and 24-bit path never pays for loading it
// and the codec libraries behind it.
#include <sndfile.h>

namespace tavrix::adapters {

struct SndfileApi {
  decltype(&sf_open) open;
  decltype(&sf_open_fd) openFd;
  decltype(&sf_close) close;
  decltype(&sf_strerror) strerror;
  decltype(&sf_error) error;
  decltype(&sf_seek) seek;
  decltype(&sf_command) command;
  decltype(&sf_readf_double) readfDouble;
  decltype(&sf_readf_int) readfInt;
  decltype(&sf_writef_double) writefDouble;
  decltype(&sf_writef_int) writefInt;
};

// Nothing when the library cannot be loaded.
const SndfileApi* Sndfile();

}  // namespace tavrix::adapters
