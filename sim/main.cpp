#include <cstdio>
#include <cstring>

namespace {

const char kUsage[] =
    "Usage: kivopex-sim [options]\n"
    "The Kivo Pex service on this machine: account service, market feed,\n"
    "strategy feed and the maker's web server, for demos and tests.\n"
    "\n"
    "  -h, --help   Show this help and exit.\n";

}  // namespace

int main(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  std::fputs(kUsage, stderr);
  return 2;
}
