#include <algorithm>
#include <iostream>

#include "src/configs/constants.hpp"
#include "src/match/seat_settings.hpp"
#include "src/net/window_table.hpp"
#include "ui/game/Game.hpp"
#include "ui/player_profiles/player_profiles.hpp"

namespace veltrix::ui {

namespace {

constexpr const char* SEATS_ACTION = "seats";

// What each face is called when a new seat takes it.
std::vector<std::string> face_names() {
  std::vector<std::string> names;
  for (int face = 0; face < FACE_COUNT; ++face) names.push_back(short_name(face_profile(face), face));
  return names;
}

// The default game's seats as the set-up screen shows them.
Lineup profile_lineup() {
  Lineup lineup;
  const MatchSetup setup = seats_from_profiles();
  for (std::size_t i = 0; i < setup.player_names.size(); ++i) {
    lineup.seats.push_back(SeatChoice{setup.player_names[i], std::nullopt, static_cast<int>(i)});
  }
  return lineup;
}

}  // namespace

bool Game::at_welcome() const {
  return match_.state() == TurnState::IDLE && match_.round() == 1 && match_.turn() == 0 &&
         match_.history().history.empty();
}

SDL_Rect Game::seats_button_rect() const {
  // Under the round pill, in the sidebar's head, where nothing else is drawn
  // whatever the seats and the window's size.
  const ArenaLayout& l = layout_;
  return SDL_Rect{l.w - l.px(100), l.px(58), l.px(80), l.px(28)};
}

void Game::show_seats_button() {
  const bool offered = at_welcome() && !setup_ && !playback_ && !table_;
  if (offered == (seats_button_ != nullptr)) return;
  if (!offered) {
    manager_->destroy_button(seats_button_);
    seats_button_ = nullptr;
    return;
  }
  seats_button_ = manager_->create_button(seats_button_rect(), "SEATS");
  seats_button_->action = SEATS_ACTION;
}

bool Game::press_seats_button(int button_id) {
  if (seats_button_ == nullptr || seats_button_->id != button_id) return false;
  open_setup();
  return true;
}

void Game::open_setup() {
  if (setup_ || playback_ || !at_welcome() || (table_ && table_->session().started())) return;
  // The keys panel belongs to the arena; Esc on the set-up screen means BACK.
  key_overlay_ = false;
  Lineup current = table_ ? options_.host->lineup : options_.lineup ? *options_.lineup : profile_lineup();
  if (options_.rounds) current.rounds = options_.rounds;
  SeatSetup setup(current, MAX_ROUNDS, face_names());
  if (table_) setup.offer_remote();
  setup_ = std::make_unique<SetupScreen>(std::move(setup), *manager_, layout_);
  show_seats_button();
  show_saving_buttons();
}

void Game::setup_event(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
    const SDL_Keycode key = event.key.keysym.sym;
    if (key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT))) {
      toggle_fullscreen();
      manager_->process_events(event);
      return;
    }
    // While a name is typed, M is a letter of it.
    if (key == SDLK_m && !setup_->typing()) toggle_mute();
  }
  if (const std::optional<Intent> intent = pads_.handle(event)) {
    act(*intent);
  } else {
    finish_setup(setup_->handle(event));
  }
  if (setup_) manager_->process_events(event);
}

void Game::finish_setup(SetupScreen::Result result) {
  if (result == SetupScreen::Result::NONE || !setup_) return;
  const std::optional<Lineup> chosen = setup_->setup().lineup();
  setup_.reset();
  if (result == SetupScreen::Result::START && chosen) {
    play_chosen(*chosen);
  } else {
    show_seats_button();
    show_saving_buttons();
  }
}

void Game::play_chosen(const Lineup& lineup) {
  options_.lineup = lineup;
  seats_chosen_ = true;
  options_.rounds.reset();  // the rounds chosen are the game's
  if (table_) reseat_table(lineup);
  // The seating registry takes as many players as the lineup has.
  TOTAL_PLAYERS = static_cast<int>(lineup.seats.size());
  if (options_.remember_seats && !save_lineup(lineup)) {
    std::cout << "The seats cannot be kept in " << seat_settings_path().string() << std::endl;
  }
  clear_buttons();
  new_game();
  fit_window();
}

}  // namespace veltrix::ui
