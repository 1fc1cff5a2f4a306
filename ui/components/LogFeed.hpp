#pragma once

#include <SDL.h>

#include <deque>
#include <string>

#include "ui/platform/sdl_handles.hpp"
#include "ui/theme/colour.hpp"
#include "ui/theme/theme.hpp"

namespace veltrix::ui {

// The "GAME HISTORY" panel: the ten latest lines, newest first, each sliding
// and fading in when added.
class LogFeed {
 public:
  struct Entry {  // offset is in 1280 x 800 pixels
    std::string text;
    SurfacePtr surf;  // the line's text, drawn once at insertion
    Colour col;
    int offset = -20;
    int alpha = 0;
  };

  static constexpr std::size_t MAX_LINES = 10;

  LogFeed(int x, int y, int w, int h);

  void add(const std::string& text, Colour color = C_TEXT_MAIN);
  // Slides and fades the visible lines in by one frame.
  void advance();
  void draw(SDL_Surface* screen) const;
  // Moves the panel, keeping its lines.
  void place(SDL_Rect new_rect) { rect = new_rect; }
  // Draws at `s` times the 1280 x 800 measures; the lines are rasterised anew
  // at the scaled font size.
  void set_scale(double s);

  SDL_Rect rect;
  double scale = 1.0;
  std::deque<Entry> messages;
};

}  // namespace veltrix::ui
