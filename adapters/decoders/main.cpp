// besweet, wmadec and neroaacdec: one program that serves each by the name it was started as.
// A real tool of that name on PATH is run instead.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/decoders/DecoderAdapters.h"
#include "adapters/support/AdapterSupport.h"

namespace {

using namespace tavrix::adapters;

struct DecoderAdapter {
  std::string_view name;
  int (*serve)(const std::vector<std::string>& args, std::string_view adapter);
};

constexpr std::array<DecoderAdapter, 3> kDecoderAdapters{{
    {"besweet", ServeBeSweet},
    {"wmadec", ServeWmadec},
    {"neroaacdec", ServeNeroAacDec},
}};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  const std::string name = AdapterName(argc > 0 ? argv[0] : "");
  for (const DecoderAdapter& adapter : kDecoderAdapters) {
    if (adapter.name != name) continue;
    if (const auto real = FindRealTool(name)) return PassThrough(*real, args);
    return adapter.serve(args, name);
  }
  return Fail(name, "started under a name it does not serve");
}
