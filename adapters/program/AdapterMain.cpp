// The adapter program: one binary under every name of the thin adapters (build/adapters/<name>
// are links to it), serving each by the name it was started as. A real tool of that name on PATH
// stays authoritative and gets the whole command line.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/aac/AacAdapters.h"
#include "adapters/decoders/DecoderAdapters.h"
#include "adapters/mac/Mac.h"
#include "adapters/mpcenc/Mpcenc.h"
#include "adapters/support/AdapterSupport.h"
#include "adapters/ttaenc/Ttaenc.h"
#include "adapters/venc/Venc.h"
#include "adapters/wavpack/Wavpack.h"
#include "adapters/wma/WmaAdapters.h"

namespace {

using namespace tavrix::adapters;

struct AdapterRow {
  std::string_view name;      // as AdapterName gives it
  std::string_view realTool;  // the real tool's spelling on the command lines; empty: the row's
                              // Debian tool has this name itself, and the row hands over to it
  Serve serve;
};

constexpr std::array kAdapters = std::to_array<AdapterRow>({
    {.name = "venc", .realTool = "venc", .serve = ServeVenc},
    {.name = "ttaenc", .realTool = "ttaenc", .serve = ServeTtaenc},
    {.name = "mac", .realTool = "mac", .serve = ServeMac},
    {.name = "mpcenc", .realTool = "", .serve = ServeMpcenc},
    {.name = "mppenc", .realTool = "mppenc", .serve = ServeMpcenc},
    {.name = "wavpack", .realTool = "", .serve = ServeWavpack},
    {.name = "wvunpack", .realTool = "", .serve = ServeWavpack},
    {.name = "faac", .realTool = "faac", .serve = ServeFaac},
    {.name = "neroaacenc", .realTool = "neroAacEnc", .serve = ServeNeroAacEnc},
    {.name = "enc_aacplus", .realTool = "enc_aacplus", .serve = ServeEncAacPlus},
    {.name = "naacenc", .realTool = "naacenc", .serve = ServeNaacenc},
    {.name = "wm8eutil", .realTool = "WM8EUTIL", .serve = ServeWm8eutil},
    {.name = "cscript", .realTool = "cscript", .serve = ServeCscript},
    {.name = "besweet", .realTool = "besweet", .serve = ServeBeSweet},
    {.name = "wmadec", .realTool = "wmadec", .serve = ServeWmadec},
    {.name = "neroaacdec", .realTool = "neroaacdec", .serve = ServeNeroAacDec},
});

}  // namespace

int main(int argc, char** argv) {
  DieWithParent();
  const std::vector<std::string> args(argv, argv + argc);
  const std::string name = AdapterName(argc > 0 ? argv[0] : "");
  const auto row =
      std::find_if(kAdapters.begin(), kAdapters.end(), [&](const AdapterRow& r) { return r.name == name; });
  if (row == kAdapters.end()) return Usage(name, "started under a name it does not serve");
  if (!row->realTool.empty()) {
    if (std::optional<int> status = ServeWithRealTool(args, row->realTool)) return *status;
  }
  return row->serve(args, name);
}
