// Loads the suite's font configuration (FONTCONFIG_FILE) once before the tests
// that draw text start, which writes its fontconfig cache, so that those tests
// only read the cache and never write one file together. Fails, naming them,
// when the fonts found are not exactly the files given as arguments.

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <iostream>
#include <set>
#include <string>

int main(int argc, char** argv) {
  const char* file = std::getenv("FONTCONFIG_FILE");
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) {
    std::cerr << "cannot load the font configuration " << (file ? file : "(FONTCONFIG_FILE is not set)") << "\n";
    return 1;
  }
  std::set<std::string> found;
  if (const FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem)) {
    for (int i = 0; i < fonts->nfont; ++i) {
      FcChar8* path = nullptr;
      if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) == FcResultMatch) {
        found.insert(reinterpret_cast<const char*>(path));
      }
    }
  }
  std::set<std::string> wanted(argv + 1, argv + argc);
  int status = 0;
  for (const std::string& path : wanted) {
    if (found.count(path) == 0) {
      std::cerr << "missing font " << path << " (tools/install-deps test installs it)\n";
      status = 1;
    }
  }
  for (const std::string& path : found) {
    if (wanted.count(path) == 0) {
      std::cerr << "font not in the suite's list: " << path << "\n";
      status = 1;
    }
  }
  FcConfigDestroy(config);
  FcFini();
  return status;
}
