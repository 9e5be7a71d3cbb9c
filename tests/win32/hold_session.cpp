// Keeps a Wine session up while the test programs come and go: while no
// program of the session runs, Wine stops its own service processes and the
// next program waits seconds for them to start again. Ends by itself after
// the given number of seconds (default 600), or when Wine's server is ended.
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv) {
  const long seconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 600;
  if (seconds > 0) Sleep(static_cast<DWORD>(seconds) * 1000u);
  return 0;
}
