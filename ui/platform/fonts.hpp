#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <string_view>

namespace veltrix::ui {

// A system font by family, pixel size and boldness, found through fontconfig
// (the default font when the family is not installed). Fonts are opened once
// and cached. Null only when no font at all can be opened.
TTF_Font* get_font(const std::string& family, int size, bool bold);

// The text drawn anti-aliased in `colour` (its alpha is ignored), with every
// character that the family's face lacks (emoji included) drawn from a face
// that has it, scaled to the line's height. The surface has per-pixel alpha
// and belongs to a cache: it stays valid until the next render_text call that
// may evict it, so callers blit it at once or copy it. Null for empty text.
SDL_Surface* render_text(std::string_view text, const std::string& family, int size, bool bold, SDL_Color colour);

// Closes every cached font and rendered text; called before TTF_Quit.
void shutdown_fonts();

}  // namespace veltrix::ui
