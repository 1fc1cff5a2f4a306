#include <SDL_mixer.h>

#include "src/configs/constants.hpp"
#include "ui/game/Game.hpp"
#include "ui/player_profiles/player_profiles.hpp"

namespace veltrix::ui {

namespace {

// A player is named after the first word of its profile's display name.
std::string player_name_for(int creation_index) {
  const auto profile = PLAYER_PROFILES.find(creation_index);
  return short_name(profile != PLAYER_PROFILES.end() ? &profile->second : nullptr, creation_index);
}

}  // namespace

MatchSetup seats_from_profiles() {
  MatchSetup setup;
  for (int i = 0; i < TOTAL_PLAYERS; ++i) {
    setup.player_names.push_back(player_name_for(i));
    // Seats without a profile show their player's own name.
    const auto profile = PLAYER_PROFILES.find(i);
    if (profile != PLAYER_PROFILES.end() && static_cast<int>(setup.seat_names.size()) == i) {
      setup.seat_names.push_back(profile->second.name);
    }
  }
  return setup;
}

void Game::new_game() {
  screen_ = platform_.surface();
  clock_ = FrameClock();
  setup_.reset();  // its buttons are the old toolkit's
  buttons_.clear();
  manager_ = std::make_unique<UIManager>(DEFAULT_W, DEFAULT_H);
  voice_channel_ = 0;

  music_.reset();
  music_ = start_music();
  if (muted_ && audio_open()) Mix_VolumeMusic(0);

  const std::vector<Outcome> started = start_match();
  tokens_.clear();
  for (int seat = 0; seat < match_.seats(); ++seat) {
    std::optional<int> face;
    if (options_.lineup) {
      // The face follows the player wherever the seating put it.
      const std::vector<SeatChoice>& chosen = options_.lineup->seats;
      const SeatChoice* choice = choice_of(*options_.lineup, match_.player(seat)->name);
      face = choice && choice->face >= 0 ? choice->face : static_cast<int>(choice ? choice - chosen.data() : seat);
    }
    tokens_.push_back(std::make_unique<PlayerVisual>(match_.player(seat), seat, looks_, face));
  }
  seat_computers();
  dice_ = std::make_unique<Dice>(looks_);
  log_feed_.reset();
  last_played_player_ = -1;
  effects_.reset();

  layout(DEFAULT_W, DEFAULT_H);
  present_start(started);
}

MatchSetup Game::setup_for_game() const {
  MatchSetup setup = options_.lineup ? match_setup(*options_.lineup) : seats_from_profiles();
  if (options_.rounds) setup.max_rounds = options_.rounds;
  return setup;
}

void Game::restart_game() {
  clear_buttons();
  // A new game gets the window back at its starting size and caption.
  platform_.reset_window();
  new_game();
}

void Game::place_widgets() {
  const ArenaLayout& l = layout_;
  seat_layout_ = ui::seat_layout(l, seats());
  for (auto& token : tokens_) {
    token->size_factor = seat_layout_.token_scale;
    token->set_scale(l.scale);
    token->stand_at(seat_layout_.tokens.at(static_cast<std::size_t>(token->idx)));
  }
  if (dice_) {
    dice_->set_scale(l.scale);
    dice_->rect.x = l.cx - dice_->rect.w / 2;
    dice_->rect.y = l.cy - dice_->rect.h / 2;
  }
  manager_->set_scale(l.scale);
  const SDL_Rect feed_rect = seat_layout_.feed;
  // A resize moves the feed and keeps its lines.
  if (log_feed_) {
    log_feed_->place(feed_rect);
  } else {
    log_feed_ = std::make_unique<LogFeed>(feed_rect.x, feed_rect.y, feed_rect.w, feed_rect.h);
  }
  log_feed_->set_scale(l.scale);
}

void Game::play_voice(int seat) {
  if (last_played_player_ == seat) return;
  last_played_player_ = seat;
  if (!audio_open()) return;
  if (Mix_Playing(voice_channel_)) Mix_HaltChannel(voice_channel_);
  if (Mix_Chunk* clip = token(seat).voice()) Mix_PlayChannel(voice_channel_, clip, 0);
}

}  // namespace veltrix::ui
