/*
 * Draws one seat's token. The constructor picks the profile, shown name, cropped avatar and voice
 * path. set_scale(), stand_at() and calculate_position() keep rect a square of
 * base_size·size_factor centred on pos. update() eases the hover growth and advances the pulse.
 * draw() paints glow, avatar and ring, then either the eliminated label or the health bar, VP
 * badge and name. The avatar is resampled to base_size when the window factor isn't 1, then zoomed
 * to the drawn size through a most-recently-used cache whose opaque runs let the glows skip
 * covered pixels.
 */
#include "ui/components/PlayerVisual.hpp"

#include <SDL2_rotozoom.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "ui/platform/resample.hpp"
#include "ui/player_profiles/player_profiles.hpp"
#include "ui/theme/raster.hpp"
#include "ui/theme/text.hpp"
#include "ui/theme/theme.hpp"

namespace veltrix::ui {

namespace {

// Null when the seat has no profile.
const PlayerProfile* profile_of(int idx) {
  const auto it = PLAYER_PROFILES.find(idx);
  return it == PLAYER_PROFILES.end() ? nullptr : &it->second;
}

// Multiplies red and green by 30/255 and blue by 40/255; alpha stays.
void darken(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by pitch and their pixels read as 32-bit values.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
      // Integer arithmetic: 255 becomes 30 in red and green and 40 in blue.
      row[x] = SDL_MapRGBA(s->format, static_cast<Uint8>(r * 30 / 255), static_cast<Uint8>(g * 30 / 255),
                           static_cast<Uint8>(b * 40 / 255), a);
    }
  }
}

}  // namespace

PlayerVisual::PlayerVisual(PlayerRef seated, int seat, std::mt19937& looks, std::optional<int> face)
    : player(std::move(seated)), idx(seat), pulse_phase(std::uniform_real_distribution<double>(0.0, 6.28)(looks)) {
  // The seat's profile name is shown only without a face; with a face, or with no profile, the
  // player's own name is shown.
  const PlayerProfile* profile = face ? face_profile(*face) : profile_of(idx);
  display_name = profile && !face ? profile->name : player->name;
  rect = SDL_Rect{0, 0, base_size, base_size};
  // Without a profile an empty path is passed. The third argument is a random value from 0 to 360
  // drawn from looks.
  avatar_surf = load_and_crop_avatar(profile ? profile->img : std::string(), base_size,
                                     std::uniform_int_distribution<int>(0, 360)(looks));
  voice_file_ = profile ? profile->audio : std::string();
}

Mix_Chunk* PlayerVisual::voice() {
  // voice_ holds a result after the first call, even a null one, so a clip that failed to load is
  // not loaded again.
  if (!voice_) voice_ = load_clip(voice_file_);
  return voice_->get();
}

void PlayerVisual::set_scale(double s) {
  ui_scale = s;
  // Only the size changes; rect's corner stays put until the next stand_at() centres it again.
  base_size = static_cast<int>(std::lround(120 * s));
  rect.w = rect.h = static_cast<int>(base_size * size_factor);
}

Vec2 PlayerVisual::seat_point(Vec2 center, double radius, int seat, int seats) {
  // -90° puts seat 0 at the top, with y growing downward. With 4 seats they are 90° apart, so seat
  // 1 sits to the right. max(1, seats) avoids dividing by zero.
  const double angle = (-90.0 + seat * (360.0 / std::max(1, seats))) * std::numbers::pi / 180.0;
  return Vec2{center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
}

void PlayerVisual::calculate_position(Vec2 center, double radius, int seats) {
  stand_at(seat_point(center, radius, idx, seats));
}

void PlayerVisual::stand_at(Vec2 point) {
  pos = point;
  const int size = static_cast<int>(base_size * size_factor);
  rect = SDL_Rect{static_cast<int>(pos.x) - size / 2, static_cast<int>(pos.y) - size / 2, size, size};
}

void PlayerVisual::update(bool is_hovered) {
  const double goal = is_hovered ? 1.25 : 1.0;
  // Closes 15% of the gap to the goal each frame.
  scale += (goal - scale) * 0.15;
  pulse_phase += 0.05;
}

const PlayerVisual::Scaled* PlayerVisual::scaled_avatar(SDL_Surface* source, int size, bool fallen,
                                                         bool keep_others) {
  auto found = std::find_if(scaled_.begin(), scaled_.end(),
                            [&](const Scaled& s) { return s.size == size && s.fallen == fallen; });
  if (found == scaled_.end()) {
    // Zoom is measured from the source's width: a 120-wide source drawn at 150 zooms by 1.25.
    const double zoom = static_cast<double>(size) / source->w;
    SurfacePtr scaled(zoomSurface(source, zoom, zoom, SMOOTHING_ON));
    // If zooming fails, draw() shows no avatar.
    if (!scaled) return nullptr;
    if (fallen) darken(scaled.get());
    SDL_SetSurfaceBlendMode(scaled.get(), SDL_BLENDMODE_BLEND);
    // At 24 entries the least recently used one, at the back, is dropped.
    if (scaled_.size() >= SCALED_SIZES) scaled_.pop_back();
    std::vector<raster::ColumnRun> opaque = raster::opaque_runs(scaled.get());
    scaled_.insert(scaled_.begin(), Scaled{size, fallen, std::move(scaled), std::move(opaque)});
  } else if (found != scaled_.begin()) {
    // Moves the hit to the front and keeps the order of the others.
    std::rotate(scaled_.begin(), found, found + 1);
  }
  // Erasing after the front leaves the returned pointer valid.
  if (!keep_others) scaled_.erase(scaled_.begin() + 1, scaled_.end());
  return &scaled_.front();
}

void PlayerVisual::draw(SDL_Surface* surf, bool is_active, bool is_target) {
  const double cx = pos.x;
  const double cy = pos.y;
  const int icx = static_cast<int>(cx);
  const int icy = static_cast<int>(cy);
  const bool is_alive = alive();
  // s grows with the hover and the pulse; k is the window's factor.
  double s = scale;
  if (is_active && is_alive) s += std::sin(pulse_phase) * 0.03;
  s *= size_factor;
  const double k = ui_scale;
  const auto px = [k](double v) { return static_cast<int>(std::lround(v * k)); };
  // For example, hover 1.25 at size_factor 1 and k 1 gives a size of 150.
  const int size = static_cast<int>(120 * s * k);

  // The avatar first, so that the glow beneath it can leave out what the
  // avatar's opaque middle will cover anyway.
  const Scaled* avatar = nullptr;
  if (avatar_surf && size > 0) {
    SDL_Surface* source = avatar_surf.get();
    if (k != 1.0) {
      // Resamples again when the source changed or set_scale() changed base_size. The cached zooms
      // came from the old image, so they are cleared.
      if (!sized_ || sized_from_ != source || sized_->w != base_size) {
        sized_ = resample(source, base_size, base_size);
        sized_from_ = source;
        scaled_.clear();
      }
      // If resampling fails, the original avatar is zoomed instead.
      if (sized_) source = sized_.get();
    }
    // Only the active token keeps several sizes, since its pulse revisits them.
    avatar = scaled_avatar(source, size, !is_alive, is_active);
  }
  SDL_Surface* avatar_image = avatar ? avatar->surface.get() : nullptr;
  const int avatar_x = avatar_image ? icx - avatar_image->w / 2 : 0;
  const int avatar_y = avatar_image ? icy - avatar_image->h / 2 : 0;
  raster::Cover cover;
  const raster::Cover* under_avatar = nullptr;
  // Without this cover, the glows are drawn in full beneath the avatar.
  if (avatar_image && raster::blit_replaces_opaque(avatar_image, surf)) {
    cover = raster::Cover{avatar_x, avatar_y, avatar->opaque};
    under_avatar = &cover;
  }

  if (is_alive) {
    if (is_active) {
      // The glow's radius is 0.6 of the size, swinging by ±5 window pixels at twice the pulse
      // rate.
      const int glow = static_cast<int>(size * 0.6 + std::sin(2 * pulse_phase) * 5 * k);
      draw_smooth_circle(surf, C_ACCENT.with_alpha(60), cx, cy, glow + px(10), under_avatar);
      draw_smooth_circle(surf, C_ACCENT.with_alpha(100), cx, cy, glow, under_avatar);
    } else if (is_target) {
      draw_smooth_circle(surf, C_DANGER.with_alpha(80), cx, cy, static_cast<int>(size * 0.6), under_avatar);
    } else {
      draw_smooth_circle(surf, Colour(0, 0, 0, 80), cx, cy + px(8), static_cast<int>(size * 0.5), under_avatar);
    }
  }
  if (avatar_image) raster::blit(avatar_image, surf, avatar_x, avatar_y);

  Colour ring_colour = C_LINE;
  int ring_width = px(3);
  if (is_active) {
    ring_colour = C_ACCENT;
    ring_width = px(4);
  } else if (is_target) {
    ring_colour = C_DANGER;
    ring_width = px(4);
  } else if (!is_alive) {
    ring_colour = Colour(60, 60, 70);
  }
  raster::ring(surf, icx, icy, size / 2, ring_width, raster::Paint{ring_colour});

  if (!is_alive) {
    draw_text(surf, "ELIMINATED", TextFont{"Verdana", static_cast<int>(16 * s * k), true}, C_DANGER, icx,
              static_cast<int>(cy + 60 * s * k), Anchor::Centre);
    // A fallen token shows no bar, badge or name.
    return;
  }

  s *= k;  // from here on every measure grows with both
  const double bar_w = 80 * s;
  const double bar_h = 10 * s;
  const int bw = static_cast<int>(bar_w);
  const int bh = static_cast<int>(bar_h);
  const int bar_cx = icx;
  const int bar_cy = static_cast<int>(cy + 70 * s);
  const SDL_Rect bar{bar_cx - bw / 2, bar_cy - bh / 2, bw, bh};
  draw_rounded_rect(surf, Colour(40, 40, 50), bar, px(5));
  // max() clamps a negative hp to an empty bar. For example, 6/10 shows green, 3/10 gold and 2/10
  // danger red.
  const double fraction = std::max(0.0, hp() / static_cast<double>(max_hp()));
  const int fill_w = static_cast<int>(bar_w * fraction);
  if (fill_w > 0) {
    const Colour fill = fraction > 0.5 ? C_SUCCESS : (fraction > 0.25 ? C_GOLD : C_DANGER);
    draw_rounded_rect(surf, fill, SDL_Rect{bar.x, bar.y, fill_w, bh}, px(5));
  }
  // s / k undoes the window factor, leaving hover, pulse and size_factor. The pulse alone adds at
  // most 0.03, so the numbers show mainly under hover.
  if (s / k > 1.05) {
    const std::string health = std::to_string(hp()) + "/" + std::to_string(max_hp());
    draw_text_shadowed(surf, health, TextFont{"Verdana", static_cast<int>(11 * s), true}, C_TEXT_MAIN,
                       bar.x + bar.w / 2, bar.y + bar.h / 2, Anchor::Centre);
  }

  // The VP badge sits up and to the right of the centre; the name below goes above the token.
  const double badge_x = cx + 40 * s;
  const double badge_y = cy - 45 * s;
  draw_smooth_circle(surf, C_GOLD, badge_x, badge_y, 14 * s);
  draw_text(surf, std::to_string(vp()), TextFont{"Verdana", static_cast<int>(14 * s), true}, Colour(20, 20, 20),
            static_cast<int>(badge_x), static_cast<int>(badge_y), Anchor::Centre);

  draw_text_shadowed(surf, display_name, TextFont{"segoeuiemoji", static_cast<int>(20 * s), true}, C_TEXT_MAIN, icx,
                     static_cast<int>(cy - 75 * s), Anchor::Centre);
}

}  // namespace veltrix::ui
