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
#include <optional>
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

// Every byte of the surface's rows, padding included.
std::vector<Uint8> bytes_of(const SDL_Surface* s) {
  const auto* p = static_cast<const Uint8*>(s->pixels);
  return std::vector<Uint8>(p, p + static_cast<std::ptrdiff_t>(s->pitch) * s->h);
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

// The picture in blocks of block x block pixels, each the mean of its red,
// green and blue: the structure of a frame, without the rounding of text and
// smooth edges that differs between sizes.
std::vector<double> block_means(SDL_Surface* s, int block) {
  const int bw = s->w / block;
  const int bh = s->h / block;
  std::vector<double> means(static_cast<std::size_t>(bw * bh * 3), 0.0);
  for (int y = 0; y < bh * block; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < bw * block; ++x) {
      Uint8 c[3];
      SDL_GetRGB(row[x], s->format, &c[0], &c[1], &c[2]);
      const auto at = static_cast<std::size_t>(((y / block) * bw + x / block) * 3);
      for (std::size_t k = 0; k < 3; ++k) means[at + k] += c[k];
    }
  }
  for (double& m : means) m /= block * block;
  return means;
}

struct BlockDifference {
  double mean = 0.0;    // over every block and channel
  double share = 0.0;   // of blocks with a channel more than 24 levels off
};

BlockDifference compare_blocks(const std::vector<double>& a, const std::vector<double>& b) {
  BlockDifference d;
  long far = 0;
  for (std::size_t i = 0; i < a.size(); i += 3) {
    double worst = 0.0;
    for (std::size_t k = 0; k < 3; ++k) {
      const double diff = std::abs(a[i + k] - b[i + k]);
      d.mean += diff;
      worst = std::max(worst, diff);
    }
    if (worst > 24.0) ++far;
  }
  d.mean /= static_cast<double>(a.size());
  d.share = static_cast<double>(far) / static_cast<double>(a.size() / 3);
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
    SDL_SetWindowSize(game->window(), w, h);
    game->fit_window();
    ASSERT_NE(game->screen(), nullptr) << SDL_GetError();
    ASSERT_EQ(game->screen()->w, w);
    ASSERT_EQ(game->screen()->h, h);
  }

  // Plays on to `seat`'s turn in `round` (or to the end) with faces that
  // change nothing, then takes back the survivors' points.
  void play_to(int round, int seat) {
    const Match& match = game->match();
    while (!match.is_over() && (match.round() != round || match.turn() != seat)) {
      roll(actor().alive() ? Face(ActiveFace::RECOVER) : Face(FallenFace::NOTHING_1));
    }
    for (int s = 0; s < 5; ++s) {
      PlayerRef& player = token(s).player;
      while (player->vp() > 0) player->reduce_vp(std::min(player->vp(), 3));
    }
  }

  // What the moves so far left on screen goes: the die at rest, the feed of
  // a new game, nothing floating, no banner, the pulses at fixed phases.
  void clear_presentation() {
    for (int seat = 0; seat < 5; ++seat) token(seat).pulse_phase = 0.9 * seat + 0.3;
    game->feed().messages.clear();
    game->feed().add("System Ready. Game Initialized.", ui::C_SUCCESS);
    game->effects().particles.clear();
    game->effects().move_display.reset();
    ui::Dice& die = game->die();
    die.val = 6;
    die.rolling = false;
    die.offset_x = 0.0;
    die.offset_y = 0.0;
    die.hover_scale = 1.0;
  }

  static void gain(PlayerRef& player, int vp) {
    for (; vp > 0; vp -= 3) player->gain_vp(std::min(vp, 3));
  }

  // Everything random is replaced by fixed values; health and points differ
  // per seat and the last seat has fallen.
  void stage_common() {
    for (int seat = 0; seat < 5; ++seat) token(seat).avatar_surf = synthetic_avatar(seat);
    token(0).player->take_damage(3);
    gain(token(0).player, 2);
    token(1).player->take_damage(11);
    gain(token(1).player, 4);
    gain(token(2).player, 13);
    token(3).player->take_damage(16);
    gain(token(3).player, 1);
    token(4).player->take_damage(20);
    game->effects().bg_particles = fixed_background_particles();
    game->effects().bg_scroll = 17.3;
  }

  void add_particles() {
    const ui::Vec2 at = token(2).pos;
    const ui::Colour stars[] = {ui::C_GOLD, ui::C_SUCCESS, ui::C_PINK, ui::C_ACCENT, ui::C_GOLD};
    for (int i = 0; i < 5; ++i) {
      game->effects().particles.push_back({at, {-2.5 + i * 1.2, -3.5 + i * 0.6}, "\u2605", stars[i], 40 - i * 3});
    }
    game->effects().particles.push_back({at, {0.4, -2.0}, "+3 VP", ui::C_GOLD, 60});
    game->effects().particles.push_back({token(0).pos, {-0.7, -2.0}, "-4", ui::C_DANGER, 37});
    game->effects().particles.push_back({token(3).pos, {0.2, -2.0}, "-1VP", ui::C_DANGER, 8});
  }

  void draw_frames(int n) {
    for (int i = 0; i < n; ++i) {
      game->advance_effects();
      game->draw_frame();
    }
  }

  // A target pick with the banner, particles and a full feed.
  void stage_target_pick();

  void expect_picture(const std::string& name) {
    const fs::path golden = fs::path(VELTRIX_GOLDEN_DIR) / (name + ".png");
    if (std::getenv("VELTRIX_UPDATE_GOLDEN") != nullptr) {
      fs::create_directories(golden.parent_path());
      ASSERT_EQ(IMG_SavePNG(game->screen(), golden.c_str()), 0) << IMG_GetError();
      return;
    }
    ui::SurfacePtr loaded(IMG_Load(golden.c_str()));
    ASSERT_NE(loaded, nullptr) << golden << ": " << IMG_GetError();
    ui::SurfacePtr expected(SDL_ConvertSurfaceFormat(loaded.get(), game->screen()->format->format, 0));
    ASSERT_NE(expected, nullptr) << SDL_GetError();
    ASSERT_EQ(expected->w, game->screen()->w);
    ASSERT_EQ(expected->h, game->screen()->h);
    const Difference d = compare(game->screen(), expected.get());
    RecordProperty("max_channel_difference", d.max_channel);
    RecordProperty("differing_pixels", std::to_string(d.differing_pixels));
    const bool same = d.max_channel <= MAX_CHANNEL_DIFFERENCE && d.mean <= MAX_MEAN_DIFFERENCE;
    EXPECT_TRUE(same) << name << ": largest channel difference " << d.max_channel << ", mean " << d.mean << ", "
                      << d.differing_pixels << " pixels differ";
    if (!same) {
      const fs::path actual = fs::path(VELTRIX_ACTUAL_PICTURES_DIR) / (name + ".png");
      fs::create_directories(actual.parent_path());
      IMG_SavePNG(game->screen(), actual.c_str());
      ADD_FAILURE() << "the frame drawn is in " << actual;
    }
  }
};

TEST_F(FramePictureTest, TargetPickWithBannerParticlesAndFullFeed) {
  resize(1280, 800);
  stage_target_pick();
  expect_picture("target_1280x800");
}

// At 2560 x 1600 every measure doubles: the frame, shrunk back by blocks, is
// the 1280 x 800 reference shrunk alike, up to the rounding of text and edges.
TEST_F(FramePictureTest, TwiceTheWindowIsTheSamePictureTwiceAsLarge) {
  struct Case {
    std::optional<double> scale;
    bool alike;
  };
  // The case drawn unscaled shows that the comparison tells pictures apart.
  for (const Case c : {Case{std::nullopt, true}, Case{1.0, false}}) {
    SCOPED_TRACE(c.scale ? "forced to 1" : "scaled");
    TearDown();
    SetUp();
    game->force_scale(c.scale);
    resize(2560, 1600);
    EXPECT_DOUBLE_EQ(game->arena_layout().scale, c.scale.value_or(2.0));
    stage_target_pick();
    ui::SurfacePtr loaded(IMG_Load((fs::path(VELTRIX_GOLDEN_DIR) / "target_1280x800.png").c_str()));
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    ui::SurfacePtr reference(SDL_ConvertSurfaceFormat(loaded.get(), game->screen()->format->format, 0));
    const BlockDifference d = compare_blocks(block_means(game->screen(), 16), block_means(reference.get(), 8));
    RecordProperty(c.scale ? "unscaled_block_mean" : "block_mean", std::to_string(d.mean));
    RecordProperty(c.scale ? "unscaled_block_share" : "block_share", std::to_string(d.share));
    const bool alike = d.mean < 2.0 && d.share < 0.02;
    EXPECT_EQ(alike, c.alike) << "blocks differ by " << d.mean << " on average; " << d.share * 100
                              << "% of them by more than 24 levels";
    if (alike != c.alike && !c.scale) {
      const fs::path actual = fs::path(VELTRIX_ACTUAL_PICTURES_DIR) / "target_2560x1600.png";
      fs::create_directories(actual.parent_path());
      IMG_SavePNG(game->screen(), actual.c_str());
      ADD_FAILURE() << "the frame drawn is in " << actual;
    }
  }
}

// A frame is drawn band by band to keep its rows in the cache: bands of any
// height give the pixels of one band the height of the window.
TEST_F(FramePictureTest, BandsOfAnyHeightDrawTheSameFrame) {
  resize(2560, 1600);
  stage_target_pick();
  SDL_Surface* screen = game->screen();
  game->draw_frame_in_bands(screen->pitch * screen->h);
  const std::vector<Uint8> whole = bytes_of(screen);
  for (const int rows : {1, 7, 64, 333}) {
    SDL_FillRect(screen, nullptr, 0);
    game->draw_frame_in_bands(rows * screen->pitch);
    EXPECT_TRUE(bytes_of(screen) == whole) << "bands of " << rows << " rows";
  }
}

// The window draws its buttons band by band too, over each band's scene:
// the same pixels as buttons drawn over the whole finished frame.
TEST_F(FramePictureTest, ButtonsDrawnBandByBandAreTheButtonsOverTheFrame) {
  resize(2560, 1600);
  stage_common();
  roll(ActiveFace::POWER_MOVE);
  ASSERT_EQ(game->match().state(), TurnState::CHOICE);
  ASSERT_FALSE(game->toolkit().buttons().empty());
  draw_frames(3);
  SDL_Surface* screen = game->screen();
  game->draw_frame_in_bands(screen->pitch * screen->h);
  game->toolkit().draw_ui(screen);
  const std::vector<Uint8> over_the_frame = bytes_of(screen);
  for (const int rows : {7, 64}) {
    SDL_FillRect(screen, nullptr, 0);
    game->draw_frame_in_bands(rows * screen->pitch, true);
    EXPECT_TRUE(bytes_of(screen) == over_the_frame) << "bands of " << rows << " rows";
  }
}

// The sidebar's glass is laid with the backdrop, most rows of it written
// finished at once: the same pixels as the backdrop with the glass panel
// drawn over it, whatever the size, the scale and where the dots are.
TEST_F(FramePictureTest, TheGlazedBackdropIsTheBackdropUnderTheSidebarsGlass) {
  struct Case {
    int w, h;
    std::optional<double> scale;
    double scroll;
  };
  stage_common();
  for (const Case c : {Case{1280, 800, std::nullopt, 17.3}, Case{1283, 797, std::nullopt, 0.0},
                       Case{2001, 1333, std::nullopt, 41.9}, Case{1000, 640, 1.5, 79.7}, Case{640, 480, std::nullopt, 3.0}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    game->force_scale(c.scale);
    resize(c.w, c.h);
    game->effects().bg_scroll = c.scroll;
    SDL_Surface* screen = game->screen();
    const ui::ArenaLayout& layout = game->arena_layout();
    game->effects().draw_backdrop(screen, layout, false);
    ui::draw_glass_rect(screen, layout.sidebar, 0, layout.px(1));
    const std::vector<Uint8> drawn_over = bytes_of(screen);
    SDL_FillRect(screen, nullptr, 0);
    game->effects().draw_backdrop(screen, layout, true);
    EXPECT_TRUE(bytes_of(screen) == drawn_over);
  }
}

void FramePictureTest::stage_target_pick() {
  play_to(4, 1);
  stage_common();
  roll(ActiveFace::STRIKE);
  ASSERT_EQ(game->match().state(), TurnState::TARGET);
  ASSERT_EQ(game->match().sub_prompt(), "Select Target for 4 DMG");
  clear_presentation();
  for (int i = 0; i < 7; ++i) game->feed().add("Line " + std::to_string(i) + " of the history", ui::C_TEXT_MAIN);
  draw_frames(12);
  game->feed().add("--- ROUND 4 START ---", ui::C_TEXT_DIM);
  game->feed().add(token(1).display_name + " rolled 5", ui::C_TEXT_MAIN);
  game->feed().add("A line long enough to run past the right edge of the history panel", ui::C_PURPLE);
  token(3).scale = 1.2499;
  game->die().hover_scale = 1.149;
  game->die().offset_y = -3.7;
  game->effects().move_display = ui::MoveBanner{"Strike", ui::C_TEXT_MAIN, 97};
  add_particles();
  draw_frames(3);
}

TEST_F(FramePictureTest, GhostTurnWhileRollingAtAnOddSize) {
  resize(1283, 797);
  play_to(9, 4);
  stage_common();
  roll(FallenFace::PLUS2HP_OR_PLUS1VP);
  ASSERT_EQ(game->match().state(), TurnState::TARGET_FALLEN);
  ASSERT_EQ(game->match().prompt(), "SPIRIT BLESS");
  clear_presentation();
  for (int i = 0; i < 10; ++i) {
    game->feed().add("Event " + std::to_string(i), i % 2 ? ui::C_SUCCESS : ui::C_DANGER);
  }
  token(4).scale = 1.2;
  token(0).scale = 1.06;
  game->die().rolling = true;
  game->die().val = 3;
  game->die().offset_x = 3;
  game->die().offset_y = -2;
  game->effects().move_display = ui::MoveBanner{"Spirit Bless", ui::C_SUCCESS, 21};
  add_particles();
  draw_frames(2);
  expect_picture("ghost_1283x797");
}

TEST_F(FramePictureTest, GameOverAtFullHdUnscaled) {
  // The factor forced to 1 (--scale 1): a large window draws at the sizes of
  // 1280 x 800, as before the picture grew with the window.
  game->force_scale(1.0);
  resize(1920, 1080);
  play_to(13, 0);
  ASSERT_EQ(game->match().state(), TurnState::GAME_OVER);
  ASSERT_EQ(game->match().round(), 13);
  stage_common();
  clear_presentation();
  game->feed().add("--- FINAL STANDINGS ---", ui::C_GOLD);
  for (int i = 0; i < 5; ++i) {
    // Player names follow the random seating, so the seat number stands in.
    game->feed().add("#" + std::to_string(i + 1) + " SEAT" + std::to_string(i) + ": " + std::to_string(token(i).vp()) +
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
  play_to(2, 2);
  stage_common();
  clear_presentation();
  game->effects().bg_particles.push_back({998, 300.2, 4});
  game->effects().bg_particles.push_back({1001, 120.7, 4});
  game->effects().bg_particles.push_back({500, 638.9, 4});
  game->effects().bg_particles.push_back({-1, 200.0, 4});
  ASSERT_EQ(game->match().prompt(), "PELUNA  \U0001F319'S TURN");
  ASSERT_EQ(game->match().sub_prompt(), "Click Dice to Roll");
  game->feed().add("System Ready. Game Initialized.", ui::C_SUCCESS);
  token(1).scale = 1.2499;
  game->die().hover_scale = 1.149;
  draw_frames(4);
  expect_picture("small_window_1000x640");
}

}  // namespace
}  // namespace veltrix
