#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "src/configs/constants.hpp"
#include "src/storage/game_table.hpp"
#include "src/net/window_table.hpp"
#include "ui/game/Game.hpp"

namespace veltrix::ui {

namespace {

constexpr int SAVE_BUTTON_W = 150;
constexpr int SAVE_BUTTON_H = 32;
constexpr const char* RESUME_ACTION = "resume";
constexpr const char* NEW_GAME_ACTION = "new_game";

}  // namespace

void Game::open_store(const GameOptions& options) {
  std::unique_ptr<GameStore> store;
  if (options.live) {
    playback_ = Playback{*options.live};
  } else if (options.replay) {
    load_playback(options);
  } else if (options.save_file) {
    try {
      store = GameStore::open_making_folder(*options.save_file);
      unfinished_ = store->latest_unfinished();
    } catch (const StoreError& error) {
      std::cout << saving_off_line(error.what()) << std::endl;
      store.reset();
      unfinished_.reset();
    }
  }
  recorder_ = std::make_unique<GameRecorder>(std::move(store), std::cout);
  if (options.resume) {
    if (unfinished_) {
      resuming_ = true;
    } else {
      std::cout << "No unfinished game to resume; a new game begins." << std::endl;
    }
  }
}

std::vector<Outcome> Game::start_match() {
  // The toolkit that held them is gone.
  saving_buttons_.clear();
  seats_button_ = nullptr;
  if (playback_) {
    playback_->next = 0;
    playback_->wait = 0;
    return {match_.start(playback_->game.setup)};
  }
  if (resuming_ && unfinished_ && recorder_->store()) {
    resuming_ = false;
    const std::int64_t id = *unfinished_;
    unfinished_.reset();
    try {
      const StoredGame game = recorder_->store()->load(id);
      // Seats chosen for this run (on the set-up screen or with --players)
      // leave room for a larger kept game; TOTAL_PLAYERS set by hand does
      // not, unless START has since replaced it.
      if (options_.lineup && (seats_chosen_ || std::getenv("TOTAL_PLAYERS") == nullptr)) {
        TOTAL_PLAYERS = std::max(TOTAL_PLAYERS, static_cast<int>(game.setup.player_names.size()));
      }
      Replay replayed = replay(match_, game);
      if (!replayed.error) {
        recorder_->resumed(game);
        return std::move(replayed.outcomes);
      }
      std::cout << "Game " << id << " cannot be resumed: " << *replayed.error << std::endl;
    } catch (const StoreError& error) {
      std::cout << "Game " << id << " cannot be resumed: " << error.what() << std::endl;
    }
  }
  resuming_ = false;
  recorder_->started(unfinished_);
  return {match_.start(setup_for_game())};
}

void Game::present_start(const std::vector<Outcome>& outcomes) {
  present(outcomes.front());
  if (table_) table_->session().begun(outcomes.front(), net::steady_millis());
  if (outcomes.size() == 1) return;
  // A resumed game: its feed is rebuilt from what its commands did, without
  // the moments that belonged to them (banners, floating texts, the die).
  for (std::size_t i = 1; i < outcomes.size(); ++i) {
    Outcome lines;
    lines.feed = outcomes[i].feed;
    present(lines);
  }
  // The face rolled before the game closed settles again, as it was.
  if (match_.state() == TurnState::ROLLING && match_.payload()) dice_->roll(die_number(match_.payload()->face_value));
  play_voice(match_.turn());
}

Outcome Game::keep(const Command& command, Outcome outcome) {
  if (!outcome.accepted()) return outcome;
  recorder_->record(match_, command, outcome);
  if (table_) table_->session().played(command, outcome, net::steady_millis());
  if (command.kind == CommandKind::ROLL && unfinished_) {
    // The new game has begun: the recorder files the old one as abandoned.
    unfinished_.reset();
    show_saving_buttons();
  }
  if (match_.is_over() && recorder_->saving()) {
    try {
      std::vector<std::string> names;
      for (const PlayerRef& player : match_.players()) names.push_back(player->name);
      outcome.feed.push_back({wins_line(names, recorder_->store()->wins_by_name()), Tone::GOLD});
    } catch (const StoreError& error) {
      recorder_->fail(error.what());
    }
  }
  return outcome;
}

void Game::show_saving_buttons() {
  const bool offered = unfinished_ && recorder_->saving() && match_.state() == TurnState::IDLE && !setup_;
  if (offered == !saving_buttons_.empty()) return;
  for (PushButton* button : saving_buttons_) manager_->destroy_button(button);
  saving_buttons_.clear();
  if (!offered) return;
  const std::pair<const char*, const char*> shown[] = {{"RESUME", RESUME_ACTION}, {"NEW GAME", NEW_GAME_ACTION}};
  for (int i = 0; i < 2; ++i) {
    PushButton* button = manager_->create_button(saving_button_rect(i), shown[i].first);
    button->action = shown[i].second;
    saving_buttons_.push_back(button);
  }
}

SDL_Rect Game::saving_button_rect(int i) const {
  // Under the last status card of the welcome sidebar.
  const ArenaLayout& l = layout_;
  const std::vector<SDL_Rect>& cards = seat_layout_.cards;
  const int y = cards.empty() ? l.px(CARD_TOP) : cards.back().y + cards.back().h + l.px(10);
  return SDL_Rect{l.sidebar.x + l.px(15 + i * (SAVE_BUTTON_W + 10)), y, l.px(SAVE_BUTTON_W), l.px(SAVE_BUTTON_H)};
}

bool Game::press_saving_button(int button_id) {
  const auto pressed = std::find_if(saving_buttons_.begin(), saving_buttons_.end(),
                                    [&](const PushButton* b) { return b->id == button_id; });
  if (pressed == saving_buttons_.end()) return false;
  if ((*pressed)->action == RESUME_ACTION) {
    resuming_ = true;
    clear_buttons();
    new_game();
    return true;
  }
  // A new game: the old one is filed as abandoned now.
  if (unfinished_ && recorder_->store()) {
    try {
      recorder_->store()->abandon(*unfinished_);
    } catch (const StoreError& error) {
      recorder_->fail(error.what());
    }
  }
  unfinished_.reset();
  recorder_->started();
  show_saving_buttons();
  return true;
}

}  // namespace veltrix::ui
