// Every text that the UI tests draw comes from the suite's own fonts (the
// configuration made by tests/fonts/CMakeLists.txt), however the test binary
// is started and whatever else the machine has installed. Fontconfig reads
// FONTCONFIG_FILE when it first loads, which is after static initialisation.

#include <cstdlib>

namespace {

[[maybe_unused]] const bool suite_fonts_chosen = [] {
  return ::setenv("FONTCONFIG_FILE", VELTRIX_TEST_FONTCONFIG, 1) == 0;
}();

}  // namespace
