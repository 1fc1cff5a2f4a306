// Whole frames of a busy game, drawn with every random and clock-driven input
// fixed, compared with reference pictures. Faster drawing code must keep
// these pictures: only the rounding of blends may differ, by a few levels.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/game_fixture.hpp"
#include "ui/game/Game.hpp"
#include "ui/theme/frame_ticks.hpp"
#include "ui/theme/theme.hpp"

namespace veltrix {
namespace {

namespace fs = std::filesystem;

constexpr int MAX_CHANNEL_DIFFERENCE = 4;
constexpr double MAX_MEAN_DIFFERENCE = 0.5;

// A stand-in avatar that does not depend on asset files or random hues: a
// striped disc with a soft, partly transparent rim.
ui::SurfacePtr synthetic_avatar(int seat) {
  constexpr int SIZE = 120;
  ui::SurfacePtr s = ui::make_alpha_surface(SIZE, SIZE);
  for (int y = 0; y < SIZE; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < SIZE; ++x) {
      const double d = std::hypot(x + 0.5 - SIZE / 2.0, y + 0.5 - SIZE / 2.0);
      const double cover = std::clamp(SIZE / 2.0 - d, 0.0, 4.0) / 4.0;
      const auto a = static_cast<Uint32>(cover * 255.0);
      const auto r = static_cast<Uint32>((x * 2 + seat * 50) % 256);
      const auto g = static_cast<Uint32>((y * 2 + seat * 90) % 256);
      const auto b = static_cast<Uint32>(((x + y) / 8 % 2) * 120 + seat * 25);
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  return s;
}

std::vector<ui::BackgroundParticle> fixed_background_particles() {
  std::vector<ui::BackgroundParticle> list;
  for (int i = 0; i < 50; ++i) list.push_back({(i * 97) % 1281, 40.5 + (i * 53) % 760, 1 + i % 4});
  return list;
}

struct Difference {
  int max_channel = 0;
  double mean = 0.0;
  long differing_pixels = 0;
};

Difference compare(SDL_Surface* actual, SDL_Surface* expected) {
  Difference d;
  long long sum = 0;
  for (int y = 0; y < actual->h; ++y) {
    const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(actual->pixels) + y * actual->pitch);
    const auto* e = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(expected->pixels) + y * expected->pitch);
    for (int x = 0; x < actual->w; ++x) {
      int pixel_max = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const int diff = std::abs(static_cast<int>((a[x] >> shift) & 0xFF) - static_cast<int>((e[x] >> shift) & 0xFF));
        sum += diff;
        pixel_max = std::max(pixel_max, diff);
      }
      d.max_channel = std::max(d.max_channel, pixel_max);
      if (pixel_max > 0) ++d.differing_pixels;
    }
  }
  d.mean = static_cast<double>(sum) / (3.0 * actual->w * actual->h);
  return d;
}

class FramePictureTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ui::pin_frame_ticks(987'654);
  }
  void TearDown() override {
    ui::pin_frame_ticks(std::nullopt);
    GameTest::TearDown();
  }

  void resize(int w, int h) {
    SDL_SetWindowSize(game->window, w, h);
    game->screen = SDL_GetWindowSurface(game->window);
    ASSERT_NE(game->screen, nullptr) << SDL_GetError();
    ASSERT_EQ(game->screen->w, w);
    ASSERT_EQ(game->screen->h, h);
    game->layout(w, h);
  }

  static void gain(PlayerRef& player, int vp) {
    for (; vp > 0; vp -= 3) player->gain_vp(std::min(vp, 3));
  }

  // Everything random is replaced by fixed values; health and points differ
  // per seat and the last seat has fallen.
  void stage_common() {
    for (int seat = 0; seat < 5; ++seat) {
      token(seat).avatar_surf = synthetic_avatar(seat);
      token(seat).pulse_phase = 0.9 * seat + 0.3;
    }
    token(0).player->take_damage(3);
    gain(token(0).player, 2);
    token(1).player->take_damage(11);
    gain(token(1).player, 4);
    gain(token(2).player, 13);
    token(3).player->take_damage(16);
    gain(token(3).player, 1);
    token(4).player->take_damage(20);
    game->bg_particles = fixed_background_particles();
    game->bg_scroll = 17.3;
  }

  void add_particles() {
    const ui::Vec2 at = token(2).pos;
    const ui::Colour stars[] = {ui::C_GOLD, ui::C_SUCCESS, ui::C_PINK, ui::C_ACCENT, ui::C_GOLD};
    for (int i = 0; i < 5; ++i) {
      game->particles.push_back({at, {-2.5 + i * 1.2, -3.5 + i * 0.6}, "\u2605", stars[i], 40 - i * 3});
    }
    game->particles.push_back({at, {0.4, -2.0}, "+3 VP", ui::C_GOLD, 60});
    game->particles.push_back({token(0).pos, {-0.7, -2.0}, "-4", ui::C_DANGER, 37});
    game->particles.push_back({token(3).pos, {0.2, -2.0}, "-1VP", ui::C_DANGER, 8});
  }

  void draw_frames(int n) {
    for (int i = 0; i < n; ++i) game->draw_frame();
  }

  void expect_picture(const std::string& name) {
    const fs::path golden = fs::path(VELTRIX_GOLDEN_DIR) / (name + ".png");
    if (std::getenv("VELTRIX_UPDATE_GOLDEN") != nullptr) {
      fs::create_directories(golden.parent_path());
      ASSERT_EQ(IMG_SavePNG(game->screen, golden.c_str()), 0) << IMG_GetError();
      return;
    }
    ui::SurfacePtr loaded(IMG_Load(golden.c_str()));
    ASSERT_NE(loaded, nullptr) << golden << ": " << IMG_GetError();
    ui::SurfacePtr expected(SDL_ConvertSurfaceFormat(loaded.get(), game->screen->format->format, 0));
    ASSERT_NE(expected, nullptr) << SDL_GetError();
    ASSERT_EQ(expected->w, game->screen->w);
    ASSERT_EQ(expected->h, game->screen->h);
    const Difference d = compare(game->screen, expected.get());
    RecordProperty("max_channel_difference", d.max_channel);
    RecordProperty("differing_pixels", std::to_string(d.differing_pixels));
    const bool same = d.max_channel <= MAX_CHANNEL_DIFFERENCE && d.mean <= MAX_MEAN_DIFFERENCE;
    EXPECT_TRUE(same) << name << ": largest channel difference " << d.max_channel << ", mean " << d.mean << ", "
                      << d.differing_pixels << " pixels differ";
    if (!same) {
      const fs::path actual = fs::path(VELTRIX_ACTUAL_PICTURES_DIR) / (name + ".png");
      fs::create_directories(actual.parent_path());
      IMG_SavePNG(game->screen, actual.c_str());
      ADD_FAILURE() << "the frame drawn is in " << actual;
    }
  }
};

TEST_F(FramePictureTest, TargetPickWithBannerParticlesAndFullFeed) {
  resize(1280, 800);
  stage_common();
  game->state = ui::TurnState::TARGET;
  game->turn = 1;
  game->round = 4;
  game->prompt = "STRIKE";
  game->sub_prompt = "Select Target for 4 DMG";
  for (int i = 0; i < 7; ++i) game->add_log("Line " + std::to_string(i) + " of the history", ui::C_TEXT_MAIN);
  draw_frames(12);
  game->add_log("--- ROUND 4 START ---", ui::C_TEXT_DIM);
  game->add_log(token(1).display_name + " rolled 5", ui::C_TEXT_MAIN);
  game->add_log("A line long enough to run past the right edge of the history panel", ui::C_PURPLE);
  token(3).scale = 1.2499;
  game->dice->hover_scale = 1.149;
  game->dice->offset_y = -3.7;
  game->move_display = ui::MoveBanner{"Strike", ui::C_TEXT_MAIN, 97};
  add_particles();
  draw_frames(3);
  expect_picture("target_1280x800");
}

TEST_F(FramePictureTest, GhostTurnWhileRollingAtAnOddSize) {
  resize(1283, 797);
  stage_common();
  game->state = ui::TurnState::TARGET_FALLEN;
  game->turn = 4;
  game->round = 9;
  game->prompt = "SPIRIT BLESS";
  game->sub_prompt = "Select Alive Player to Bless";
  for (int i = 0; i < 10; ++i) {
    game->add_log("Event " + std::to_string(i), i % 2 ? ui::C_SUCCESS : ui::C_DANGER);
  }
  token(4).scale = 1.2;
  token(0).scale = 1.06;
  game->dice->rolling = true;
  game->dice->val = 3;
  game->dice->offset_x = 3;
  game->dice->offset_y = -2;
  game->move_display = ui::MoveBanner{"Spirit Bless", ui::C_SUCCESS, 21};
  add_particles();
  draw_frames(2);
  expect_picture("ghost_1283x797");
}

TEST_F(FramePictureTest, GameOverAtFullHd) {
  resize(1920, 1080);
  stage_common();
  game->state = ui::TurnState::GAME_OVER;
  game->turn = 0;
  game->round = 13;
  game->prompt = "GAME OVER";
  game->sub_prompt = "See Standings";
  game->add_log("--- FINAL STANDINGS ---", ui::C_GOLD);
  for (int i = 0; i < 5; ++i) {
    // Player names follow the random seating, so the seat number stands in.
    game->add_log("#" + std::to_string(i + 1) + " SEAT" + std::to_string(i) + ": " + std::to_string(token(i).vp()) +
                      "VP (" + (token(i).alive() ? "ALIVE" : "DEAD") + ")",
                  ui::C_TEXT_MAIN);
  }
  add_particles();
  draw_frames(20);
  expect_picture("game_over_1920x1080");
}

TEST_F(FramePictureTest, SmallWindowWithParticlesPastItsEdges) {
  // The background particles are spread over 1280 x 800, so here many lie
  // beyond the right and bottom edges, and some straddle them.
  resize(1000, 640);
  stage_common();
  game->bg_particles.push_back({998, 300.2, 4});
  game->bg_particles.push_back({1001, 120.7, 4});
  game->bg_particles.push_back({500, 638.9, 4});
  game->bg_particles.push_back({-1, 200.0, 4});
  game->state = ui::TurnState::IDLE;
  game->turn = 2;
  game->round = 2;
  game->prompt = "PELUNA  \U0001F319'S TURN";
  game->sub_prompt = "Click Dice to Roll";
  game->add_log("System Ready. Game Initialized.", ui::C_SUCCESS);
  token(1).scale = 1.2499;
  game->dice->hover_scale = 1.149;
  draw_frames(4);
  expect_picture("small_window_1000x640");
}

}  // namespace
}  // namespace veltrix
