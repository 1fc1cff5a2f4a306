#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrix::ui {

// A font by family, pixel size and boldness, found through fontconfig. The
// families the game draws with are answered by faces it has chosen, not by
// whatever else is installed: "Consolas" and "monospace" by DejaVu Sans Mono,
// "Arial" by Liberation Sans, "Verdana", "segoeuiemoji" and "sans-serif" by
// DejaVu Sans. Any other family is used when installed, with DejaVu Sans
// standing in when it is not. When the family resolves to a colour emoji face,
// which has one fixed bitmap size, the family's best text face is given
// instead; render_text still draws the emoji in colour. A bold request on a
// face without a bold weight is emboldened. Sizes below 1 count as 1. Fonts
// are opened once and cached by (family, size, bold). Null only when no font
// at all can be opened.
TTF_Font* get_font(const std::string& family, int size, bool bold);

// The text drawn anti-aliased in `colour` (its alpha is ignored), with every
// character that the family's face lacks drawn from a face that has it; emoji
// come from a colour face, scaled to the line's height and set on the same
// baseline. Bytes that are not UTF-8 are drawn as U+FFFD. The ARGB8888
// surface has per-pixel alpha and belongs to a cache of recent texts: it stays
// valid until the next render_text call that may evict it, so callers blit it
// at once or copy it. Null for empty text.
SDL_Surface* render_text(std::string_view text, const std::string& family, int size, bool bold, SDL_Color colour);

// How many rendered texts the cache holds now; it never exceeds a few hundred.
std::size_t cached_text_count();

// A height in pixels that no line of text at `size` has exceeded: 4 x size
// + 2, or more once a line drawn with some fallback face stood taller than
// that.
int tallest_line(int size);

// Makes the first font lookups cheap. The answers fontconfig gave at earlier
// starts are kept in the user's cache folder (ui/platform/font_match_cache.hpp);
// when they still hold, fontconfig is not started at all, and only a lookup
// they do not answer reads its configuration. Otherwise this starts
// fontconfig's reading of its configuration and font caches, which takes
// longer than any text drawn before the first frame, on a thread of its own;
// the first font lookup waits for it. The window calls this once SDL has
// started, so that the reading overlaps the loading of pictures and sounds.
// Nothing may change the environment until the first lookup.
void begin_font_lookup();

// Closes every cached font and rendered text, writes the answers fontconfig
// gave since the last call to the cache folder (when there are new ones and
// the folder can be written) and releases fontconfig's own data; called
// before TTF_Quit. Fonts are found and opened again on demand, with the
// environment as it is then.
void shutdown_fonts();

}  // namespace veltrix::ui
