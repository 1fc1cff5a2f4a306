#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "src/helpers/die_digits.hpp"
#include "src/match/Match.hpp"
#include "src/match/computer_player.hpp"
#include "src/match/lineup.hpp"
#include "src/net/headless_host.hpp"
#include "src/storage/game_recorder.hpp"
#include "ui/components/Dice.hpp"
#include "ui/components/LogFeed.hpp"
#include "ui/components/PlayerVisual.hpp"
#include "ui/game/effects.hpp"
#include "ui/game/focus.hpp"
#include "ui/game/gamepad.hpp"
#include "ui/game/layout.hpp"
#include "ui/game/seat_layout.hpp"
#include "ui/game/setup_screen.hpp"
#include "ui/platform/buttons.hpp"
#include "ui/platform/frame_clock.hpp"
#include "ui/platform/sdl_handles.hpp"
#include "ui/platform/sdl_platform.hpp"

namespace veltrix::ui {

inline constexpr int FPS = 60;

struct GameOptions {
  std::optional<std::uint32_t> dice_seed;   // the rules' die; the clock when absent
  std::optional<std::uint32_t> looks_seed;  // particles, pulses, the die's tumble
  // The seats of every new game; TOTAL_PLAYERS seats of the profiles when absent.
  std::optional<Lineup> lineup;
  std::optional<int> rounds;  // MAX_ROUNDS when absent and the lineup names none
  // The database the games are kept in; nothing is kept without one.
  std::optional<std::filesystem::path> save_file;
  // Continue the newest unfinished game at once instead of offering it.
  bool resume = false;
  // Play a kept game back instead (0: the newest that ended); nothing is saved.
  std::optional<std::int64_t> replay;
  std::optional<double> scale;  // every measure's factor; from the window's size when absent
  // START of the set-up screen keeps its seats in the seats file, and a run
  // without a lineup plays the kept one (ui/game/choosing_seats.cpp).
  bool remember_seats = false;
  // A game watched over the network: played back as its commands come.
  std::optional<StoredGame> live;
  std::function<void(std::vector<Command>&)> live_commands;
  // The watched game's seat played in this window, and where its commands go
  // (to the host, which sends them back with the others once accepted).
  int live_seat = -1;
  std::function<void(const Command&)> live_send;
  // A network game hosted by this window (ui/game/hosting.cpp): its match is
  // the game; `remote` seats of the lineup wait for players who join.
  std::optional<net::HeadlessHost> host;
};

// What a computer seat shows before it acts, so people can follow its move.
struct ComputerGaze {
  bool die = false;               // the pointer rests on the die
  std::optional<int> seat;        // the token it is about to pick
};

// The graphical game: the window and its frame loop around one match. Input
// becomes match commands; what a command did becomes pictures and sound.
}  // namespace veltrix::ui

namespace veltrix::net {
class WindowTable;
}

namespace veltrix::ui {

class Game {
 public:
  explicit Game(GameOptions options = {});
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Runs frames until the window is closed; returns the exit status.
  int run();
  // One pass of the frame loop with the pointer at `pointer` (the real pointer
  // when absent). False once the window has been asked to close.
  bool frame(std::optional<SDL_Point> pointer = std::nullopt);

  // The frame's steps.
  void handle_input(const SDL_Event& event, int mx, int my);
  // A key press: rolls, moves the focus ring, picks (ui/game/keyboard.cpp).
  void handle_key(const SDL_KeyboardEvent& key);
  // What a key or a pad asks for, as match commands (ui/game/focus.cpp).
  void act(Intent intent);
  void pick_seat(int seat);
  void update(int mx, int my);
  void advance_effects();
  // Draws the frame in bands of rows (ui/theme/bands.hpp); the same pixels
  // whatever the bands' size. With the buttons, they go over each band last,
  // as the window shows them.
  void draw_frame(bool with_buttons = false) const;
  void draw_frame_in_bands(int band_bytes, bool with_buttons = false) const;

  // Commands as the player gives them; each shows what it did.
  void roll_dice(std::optional<Face> face = std::nullopt);
  void restart_game();
  void toggle_fullscreen() { platform_.toggle_fullscreen(); }
  void toggle_mute();

  // Lays the window out for a size; fit_window() for the size it has now.
  void layout(int w, int h);
  void fit_window();
  // Draws every measure at `scale` (--scale, VELTRIX_SCALE); the window's own
  // factor when absent.
  void force_scale(std::optional<double> scale);
  void set_fps_cap(int fps) { fps_cap_ = fps; }  // 0: frames as fast as they come

  const Match& match() const { return match_; }
  const FocusRing& focus() const { return focus_; }
  std::vector<FocusItem> focus_items() const;
  bool key_overlay_shown() const { return key_overlay_; }
  const Gamepads& gamepads() const { return pads_; }
  // Frames drawn and presented since the game began.
  std::uint64_t frames_drawn() const { return frames_drawn_; }
  int seats() const { return static_cast<int>(tokens_.size()); }
  PlayerVisual& token(int seat) { return *tokens_.at(static_cast<std::size_t>(seat)); }
  const std::vector<std::unique_ptr<PlayerVisual>>& tokens() const { return tokens_; }
  Dice& die() { return *dice_; }
  const Dice& die() const { return *dice_; }
  LogFeed& feed() { return *log_feed_; }
  const LogFeed& feed() const { return *log_feed_; }
  Effects& effects() { return effects_; }
  const Effects& effects() const { return effects_; }
  const std::vector<PushButton*>& buttons() const { return buttons_; }
  const UIManager& toolkit() const { return *manager_; }
  const ArenaLayout& arena_layout() const { return layout_; }
  const SeatLayout& seat_layout() const { return seat_layout_; }
  // Whether a computer plays the active seat (people's clicks wait then).
  bool computer_turn() const;
  const ComputerPlayer* computer(int seat) const;
  SDL_Window* window() const { return platform_.window(); }
  SDL_Surface* screen() const { return screen_; }
  bool muted() const { return muted_; }
  int last_voiced_seat() const { return last_played_player_; }
  // Saving (ui/game/saving.cpp): null when nothing is kept.
  const GameRecorder* recorder() const { return recorder_.get(); }
  // The unfinished game the welcome screen offers to resume.
  std::optional<std::int64_t> resume_offer() const { return unfinished_; }
  const std::vector<PushButton*>& saving_buttons() const { return saving_buttons_; }
  // Playing a kept game back (ui/game/playback.cpp): Space pauses, Right steps,
  // F plays faster.
  bool playing_back() const { return playback_.has_value(); }
  // Input is ignored: a kept game played back, or a watched one without a seat here.
  bool input_closed() const { return playback_.has_value() && !options_.live_send; }
  // In a watched game with a seat here, gives the command to the host: true
  // when the input is the host's to judge and nothing is applied here.
  bool forwarded(const Command& command);
  void playback_key(SDL_Keycode key);
  // The set-up screen (ui/game/choosing_seats.cpp): SEATS in the welcome's
  // sidebar, or S, opens it; its START plays the seats chosen, BACK leaves
  // everything as it was.
  void open_setup();
  const SetupScreen* setup_screen() const { return setup_.get(); }
  const PushButton* seats_button() const { return seats_button_; }
  // Whether no move of the game has been made yet.
  bool at_welcome() const;
  // The network table this window hosts; null when it hosts none.
  const net::WindowTable* table() const { return table_.get(); }

 private:
  bool dispatch(const SDL_Event& event, SDL_Point pointer);
  bool visible() const;
  void new_game();
  MatchSetup setup_for_game() const;
  void seat_computers();
  // A seat's computer's own seed: its picks replay with the die's seed.
  std::uint32_t computer_seed(int seat) const;
  // Lets a computer seat think, show and give its move; what it looks at.
  ComputerGaze pace_computer();
  void place_widgets();
  void present(const Outcome& outcome);
  void show_options();
  void clear_buttons();
  SDL_Rect button_rect(int i, int n) const;  // the i-th of n option buttons
  void play_voice(int seat);
  // Texts of a frame that take finding: found once a frame, not once a band.
  struct FrameTexts {
    std::string sub_prompt;
    std::vector<std::string> seat_notes;  // a hosted table's, one a seat
  };
  FrameTexts frame_texts() const;
  void draw_scene(const FrameTexts& texts) const;  // one band of draw_frame()
  void draw_sidebar() const;
  void draw_connector() const;
  void draw_tokens() const;
  void draw_prompts(const std::string& sub_prompt) const;
  void draw_round_pill() const;
  void draw_status_cards(const std::vector<std::string>& seat_notes) const;
  // Saving (ui/game/saving.cpp).
  void open_store(const GameOptions& options);
  std::vector<Outcome> start_match();
  void present_start(const std::vector<Outcome>& outcomes);
  // Records an accepted command; what it did, with the all-time wins when it ended the game.
  Outcome keep(const Command& command, Outcome outcome);
  void show_saving_buttons();
  SDL_Rect saving_button_rect(int i) const;
  void show_seats_button();
  SDL_Rect seats_button_rect() const;
  bool press_seats_button(int button_id);
  void setup_event(const SDL_Event& event);
  void finish_setup(SetupScreen::Result result);
  void play_chosen(const Lineup& lineup);
  bool press_saving_button(int button_id);
  void load_playback(const GameOptions& options);
  void advance_playback();
  void follow_focus();
  void draw_focus() const;
  void draw_key_overlay() const;
  // Hosting (ui/game/hosting.cpp).
  void open_table();
  void serve_table();
  void begin_table();
  // The set-up screen's seats for the table: it listens again on its port.
  void reseat_table(const Lineup& lineup);
  bool table_holds_input() const;
  void draw_table_address() const;
  std::string table_prompt() const;
  std::vector<std::string> table_seat_notes() const;
  void draw_seat_note(const std::string& note, const SDL_Rect& card) const;

  // Declared first, so it closes after everything that holds SDL resources.
  SdlPlatform platform_;
  SDL_Surface* screen_ = nullptr;
  FrameClock clock_;
  int fps_cap_ = FPS;
  std::unique_ptr<UIManager> manager_;
  std::vector<PushButton*> buttons_;
  ArenaLayout layout_;
  SeatLayout seat_layout_;
  bool muted_ = false;
  std::uint64_t frames_drawn_ = 0;
  Gamepads pads_;
  FocusRing focus_;
  bool key_overlay_ = false;

  GameOptions options_;
  bool seats_chosen_ = false;  // START on the set-up screen gave options_.lineup
  std::unique_ptr<DieDigits> digits_;
  Match match_;
  std::unique_ptr<GameRecorder> recorder_;
  std::optional<std::int64_t> unfinished_;  // offered until the first roll
  bool resuming_ = false;
  std::vector<PushButton*> saving_buttons_;
  struct Playback {
    StoredGame game;
    std::size_t next = 0;  // the next command to give
    int wait = 0;          // frames until then
    int speed = 1;
    bool paused = false;
  };
  std::optional<Playback> playback_;
  std::mt19937 looks_;

  MusicPtr music_;
  std::vector<std::unique_ptr<PlayerVisual>> tokens_;
  std::unique_ptr<Dice> dice_;
  std::unique_ptr<LogFeed> log_feed_;
  Effects effects_{looks_};
  std::optional<double> forced_scale_;
  int last_played_player_ = -1;
  int voice_channel_ = 0;

  std::vector<std::optional<ComputerPlayer>> computers_;  // by seat
  std::optional<Move> planned_;  // the computer's next move, shown before it is given
  int think_frames_ = 0;

  PushButton* seats_button_ = nullptr;
  std::unique_ptr<net::WindowTable> table_;
  // Last, so that it goes before the toolkit that holds its buttons.
  std::unique_ptr<SetupScreen> setup_;
};

// The players of a new game: TOTAL_PLAYERS seats, each player named after
// the first word of its profile's name and each seat shown under its profile's.
MatchSetup seats_from_profiles();

// Constructs the one Game of the process and runs it; returns the exit status.
int run_game(GameOptions options = {});

}  // namespace veltrix::ui
