// Every text that the UI tests draw comes from the suite's own fonts (the
// configuration made by tests/fonts/CMakeLists.txt), however the test binary
// is started and whatever else the machine has installed. Fontconfig reads
// FONTCONFIG_FILE when it first loads, which is after static initialisation.
// The answers the game keeps between runs go to a folder of the build's, never
// to the user's cache.

#include <cstdlib>

namespace {

[[maybe_unused]] const bool suite_fonts_chosen = [] {
  return ::setenv("FONTCONFIG_FILE", VELTRIX_TEST_FONTCONFIG, 1) == 0 &&
         ::setenv("XDG_CACHE_HOME", VELTRIX_TEST_CACHE_HOME, 1) == 0;
}();

}  // namespace
