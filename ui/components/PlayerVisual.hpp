#pragma once

#include <SDL.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "src/models/Player.hpp"
#include "ui/platform/sdl_handles.hpp"
#include "ui/theme/raster.hpp"
#include "ui/theme/vec2.hpp"

namespace veltrix::ui {

// One seat of the arena: the seated player's avatar on the circle with its
// health bar, VP badge and name, or its fallen look.
class PlayerVisual {
 public:
  // The pulse's phase and the colour of a stand-in avatar come from `looks`.
  // The seat's own profile gives the avatar, voice and shown name; with
  // `face`, that profile's avatar and voice under the player's own name.
  PlayerVisual(PlayerRef player, int idx, std::mt19937& looks, std::optional<int> face = std::nullopt);

  // A seat's point on the circle: 360/seats degrees apart, seat 0 at the top.
  static Vec2 seat_point(Vec2 center, double radius, int seat, int seats);
  // Stands the token on its seat's point.
  void calculate_position(Vec2 center, double radius, int seats = 5);
  void stand_at(Vec2 point);
  // Draws at `s` times the 1280 x 800 measures.
  void set_scale(double s);
  void update(bool is_hovered);
  // Draws the token; only the cache of the scaled avatar changes.
  void draw(SDL_Surface* surf, bool is_active, bool is_target);

  int hp() const { return player->hp(); }
  int max_hp() const { return MAX_HP; }
  int vp() const { return player->vp(); }
  bool alive() const { return player->status == Status::ALIVE; }
  const std::string& name() const { return player->name; }

  PlayerRef player;
  int idx;
  std::string display_name;
  Vec2 pos;
  int base_size = 120;
  SDL_Rect rect{0, 0, 120, 120};
  double scale = 1.0;        // the hover growth
  double size_factor = 1.0;  // below 1 where many seats or a small window leave less room
  double ui_scale = 1.0;     // the window's factor
  double pulse_phase = 0.0;
  SurfacePtr avatar_surf;
  // The seat's voice, decoded the first time it is asked for: decoding every
  // clip while the game starts would hold back its first frame. Null when
  // the seat has no playable clip.
  Mix_Chunk* voice();

 private:
  // The avatar scaled to the sizes it was lately drawn at (darkened when
  // fallen), so that neither a token at rest nor the active token's pulse,
  // which comes back to the same few sizes, scales it every frame. Most
  // recently used first; a token that is not active keeps only its size.
  struct Scaled {
    int size;
    bool fallen;
    SurfacePtr surface;
    std::vector<raster::ColumnRun> opaque;  // its opaque middle, row by row
  };
  static constexpr std::size_t SCALED_SIZES = 24;
  std::vector<Scaled> scaled_;
  const Scaled* scaled_avatar(SDL_Surface* source, int size, bool fallen, bool keep_others);
  // Above factor 1, the avatar resampled once to the token's size, which the
  // hover growth then zooms from.
  SurfacePtr sized_;
  const SDL_Surface* sized_from_ = nullptr;
  std::string voice_file_;
  std::optional<ChunkPtr> voice_;  // once decoded (or found unplayable)
};

}  // namespace veltrix::ui
