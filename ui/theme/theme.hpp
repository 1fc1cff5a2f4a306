#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

#include "ui/platform/sdl_handles.hpp"
#include "ui/theme/colour.hpp"
#include "ui/theme/raster.hpp"

namespace veltrix::ui {

inline constexpr Colour C_BG_TOP{15, 12, 25};
inline constexpr Colour C_BG_BOTTOM{5, 5, 10};
inline constexpr Colour C_LINE{60, 60, 80};
inline constexpr Colour C_TEXT_MAIN{240, 240, 250};
inline constexpr Colour C_TEXT_DIM{150, 150, 170};
inline constexpr Colour C_ACCENT{100, 100, 255};
inline constexpr Colour C_DANGER{255, 80, 100};
inline constexpr Colour C_SUCCESS{50, 220, 150};
inline constexpr Colour C_GOLD{255, 215, 0};
inline constexpr Colour C_PURPLE{180, 100, 255};
inline constexpr Colour C_PINK{255, 105, 180};

// Where assets are looked up, found once: the folder named by the environment
// variable VELTRIX_DATA_DIR when it is set, else the folder holding assets/
// beside the executable or in the source tree of a build, or share/veltrix of
// an install.
const std::filesystem::path& BASE_DIR();
const std::filesystem::path& IMG_DIR();
const std::filesystem::path& AUD_DIR();

// A filled rounded rectangle; below alpha 255 it is blended, otherwise written.
// Only the colour's red, green and blue take effect.
void draw_rounded_rect(SDL_Surface* surf, Colour col, SDL_Rect rect, int rad = 10, int alpha = 255);

// The translucent glass panel with its highlight row and outline (`line`
// pixels wide, as is the highlight).
void draw_glass_rect(SDL_Surface* surf, SDL_Rect rect, int rad = 10, int line = 1);
// Row `row` (0 = the top) of that panel alone.
void draw_glass_row(SDL_Surface* surf, SDL_Rect rect, int rad, int line, int row);
// The plain rows of that panel, counted from its top (first..end-1): an
// outline `line` pixels wide at each end and the glass between, nothing else.
raster::RowRange plain_glass_rows(SDL_Rect rect, int rad, int line);
// A plain row written straight over a backdrop row of one colour, `under`:
// the same pixels as drawing the backdrop row and then draw_glass_row over
// it, written once.
void write_plain_glass_row(SDL_Surface* surf, SDL_Rect rect, int line, int row, Colour under);

// The vertical background gradient over the whole surface.
void draw_gradient_bg(SDL_Surface* surf);

// An anti-aliased filled circle; a colour with alpha is blended. Pixels under
// `cover` are left as they are.
void draw_smooth_circle(SDL_Surface* surf, Colour col, double x, double y, double radius,
                        const raster::Cover* cover = nullptr);

// The image IMG_DIR/filename cut to a size x size disc, or a random-hue disc
// with "?" when the image cannot be used. Never null for a positive size.
SurfacePtr load_and_crop_avatar(const std::string& filename, int size, int fallback_hue = 0);

}  // namespace veltrix::ui
