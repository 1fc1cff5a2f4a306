#pragma once

#include <SDL.h>

#include <span>
#include <vector>

#include "ui/theme/colour.hpp"

// Pixel-level drawing on 32-bit surfaces, clipped to the surface's clip
// rectangle. "Write" replaces pixels; "blend" composites the colour over them
// with the given alpha, as a blit with per-pixel alpha would (a target with an
// alpha channel gets the combined alpha).
namespace veltrix::ui::raster {

enum class Mode { Write, Blend };

struct Paint {
  Colour colour;  // red, green, blue used; alpha below
  int alpha = 255;
  Mode mode = Mode::Write;
};

void pixel(SDL_Surface* s, int x, int y, const Paint& p);
void span(SDL_Surface* s, int y, int x0, int x1, const Paint& p);  // x0..x1 inclusive

// Plain (not anti-aliased) discs and rings: the pixels whose centres lie within
// the radius of the point (cx, cy), so the diameter is 2r.
void disc(SDL_Surface* s, int cx, int cy, int r, const Paint& p);
void ring(SDL_Surface* s, int cx, int cy, int r, int width, const Paint& p);

// The columns first..end-1 of one row.
struct ColumnRun {
  int first;
  int end;
};

// The pixels that a sprite blitted next at (x, y) will replace whatever lies
// beneath them: on the sprite's row k, the columns x + rows[k].first to
// x + rows[k].end - 1. A layer drawn just before the sprite may leave them.
struct Cover {
  int x = 0;
  int y = 0;
  std::span<const ColumnRun> rows;
};

// Per row of an ARGB8888 sprite, its longest run of fully opaque pixels
// (empty for other formats).
std::vector<ColumnRun> opaque_runs(const SDL_Surface* sprite);

// Whether blit(sprite, target, ...) gives its fully opaque pixels exactly
// their own colour, whatever the target held there.
bool blit_replaces_opaque(SDL_Surface* sprite, SDL_Surface* target);

// An anti-aliased filled disc of radius r centred on the pixel (cx, cy),
// composited with alpha scaled by each pixel's coverage; pixels under
// `cover` are left as they are.
void smooth_disc(SDL_Surface* s, int cx, int cy, int r, Colour colour, int alpha, const Cover* cover = nullptr);

// Rounded rectangles; the radius is clamped to half the shorter side.
int clamp_radius(SDL_Rect r, int radius);
void rounded_fill(SDL_Surface* s, SDL_Rect r, int radius, const Paint& p);
void rounded_outline(SDL_Surface* s, SDL_Rect r, int radius, int width, const Paint& p);
// Row `row` (0 = the top) of that outline alone.
void rounded_outline_row(SDL_Surface* s, SDL_Rect r, int radius, int width, int row, const Paint& p);

// An opaque rounded rectangle with smooth corners, written over the target:
// each corner pixel gets the colour in the share of its 4 x 4 sample points
// that fall within the arc, mixed with what is there and rounded to nearest.
void smooth_rounded_fill(SDL_Surface* s, SDL_Rect r, int radius, Colour colour);

// A straight line `width` pixels thick (the thickness runs across the line's
// minor axis).
void line(SDL_Surface* s, int x0, int y0, int x1, int y1, int width, const Paint& p);

// Draws src with its top-left corner at (x, y) as SDL_BlitSurface(src,
// nullptr, dst, {x, y}) would, only faster, for a blended ARGB8888 sprite
// over an XRGB8888 target: with a surface alpha the pixels are SDL's own;
// with per-pixel alpha alone they follow SDL's SSE4.1 blitter (SDL's other
// blitters round up to 2 levels apart). Other surfaces go to SDL_BlitSurface.
void blit(SDL_Surface* src, SDL_Surface* dst, int x, int y);

// The colour that blending p over `under` gives (p's alpha, p's colour).
Colour blended(Colour under, const Paint& p);

// Row y of a vertical gradient h rows tall: each channel top + (bottom - top)
// * y / h in real arithmetic, truncated.
Colour gradient_row(Colour top, Colour bottom, int y, int h);

// The rows first..end-1 (counted from y) of a shape h rows tall at y that
// lie within the surface's clip rectangle; empty when none do.
struct RowRange {
  int first;
  int end;
};
RowRange clipped_rows(const SDL_Surface* s, int y, int h);

// Left inset of row `row` (0 = top) of a rounded shape of height h with the
// given corner radius.
int corner_inset(int row, int h, int radius);

}  // namespace veltrix::ui::raster
