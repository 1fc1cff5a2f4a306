#pragma once

#include <SDL.h>

#include <array>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "src/controllers/api.hpp"
#include "src/services/History.hpp"
#include "src/services/Rank.hpp"
#include "ui/components/Dice.hpp"
#include "ui/components/LogFeed.hpp"
#include "ui/components/PlayerVisual.hpp"
#include "ui/game/frame_clock.hpp"
#include "ui/game/turn_types.hpp"
#include "ui/platform/buttons.hpp"
#include "ui/platform/sdl_handles.hpp"
#include "ui/theme/colour.hpp"

namespace veltrix::ui {

inline constexpr int DEFAULT_W = 1280;
inline constexpr int DEFAULT_H = 800;
inline constexpr int FPS = 60;
inline constexpr int SIDEBAR_W = 340;
inline constexpr int MIN_W = 640;
inline constexpr int MIN_H = 480;

// The graphical game: the window, the frame loop and one game at a time.
class Game {
 public:
  Game();
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Runs frames until the window is closed; returns the exit status.
  int run();

  // One pass of the frame loop with the pointer at `pointer` (the real pointer
  // when absent). False once the window has been asked to close.
  bool frame(std::optional<SDL_Point> pointer = std::nullopt);

  void layout(int w, int h);
  void create_buttons(const std::vector<std::string>& labels, const std::vector<std::string>& actions);
  // Destroys every shown button through the toolkit.
  void clear_buttons();

  // The turn flow.
  void handle_input(const SDL_Event& event, int mx, int my);
  void update(int mx, int my);
  void roll_dice();
  // Starts the roll animation and the turn of an already rolled face.
  void start_roll(const Face& face);
  void finish_roll();
  void handle_target(PlayerVisual& target_visual);
  void handle_choice(const std::string& action_id);
  void next_turn();
  void game_over();
  void restart_game();

  // The frame drawing.
  void draw_frame();
  void draw_bg();
  void add_particle(Vec2 pos, const std::string& text, Colour col);

  // Set-up helpers used by the turn flow.
  void add_log(const std::string& text, Colour col);
  void play_audio(bool force = false);

  // Desktop keys: full screen and mute.
  void toggle_fullscreen();
  void toggle_mute();

  // Platform fields.
  SDL_Window* window = nullptr;
  SDL_Surface* screen = nullptr;
  FrameClock clock;
  std::unique_ptr<UIManager> manager;
  int voice_channel = 0;
  std::vector<PushButton*> buttons;
  int w = DEFAULT_W;
  int h = DEFAULT_H;
  SDL_Rect sidebar_rect{};
  SDL_Rect arena_rect{};
  int cx = 0;
  int cy = 0;
  double radius = 0.0;
  bool muted = false;
  int fps_cap = FPS;  // 0 runs frames as fast as they come (headless runs)

  // Per-game fields.
  std::unique_ptr<HistoryService> history_service;
  std::unique_ptr<Action_service> action_service;
  std::unique_ptr<IngameRankService> ranking_service;
  std::vector<std::unique_ptr<PlayerVisual>> player_visuals;
  std::unique_ptr<Dice> dice;
  std::unique_ptr<LogFeed> log_feed;
  MusicPtr music;
  int round = 1;
  int turn = 0;
  TurnState state = TurnState::IDLE;
  std::string prompt;
  std::string sub_prompt;
  std::optional<TurnPayload> payload;
  std::vector<FloatingParticle> particles;
  std::optional<MoveBanner> move_display;
  double bg_scroll = 0.0;
  std::vector<BackgroundParticle> bg_particles;
  int last_played_player = -1;

 private:
  void construct();
  void init_platform();
  void init_audio();
  void new_game_setup();
  void place_widgets();
  void shutdown();
  PlayerVisual& active_visual() { return *player_visuals[static_cast<std::size_t>(turn)]; }
  bool acceptable_target(const PlayerVisual& token) const;
  bool enter_target_state(TurnState target_state, const std::string& prompt_text);
  void apply(const PlayerRef& target = nullptr, const std::optional<std::string>& choice = std::nullopt);

  void draw_sidebar();
  void draw_connector();
  void draw_tokens();
  void draw_banner();
  void draw_prompts();
  void draw_round_pill();
  void draw_status_cards();
  void draw_particles();

  std::mt19937 rng_;
  bool quit_ = false;
};

}  // namespace veltrix::ui

namespace veltrix::ui {

// Constructs the one Game of the process and runs it; returns the exit status.
int run_game();

}  // namespace veltrix::ui
