#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "ui/game/Game.hpp"

namespace veltrix::ui {

namespace {

// Frames between two commands at the slowest speed: time to read each move.
constexpr int PACE_FRAMES = 50;
constexpr int FASTEST = 8;
// Commands a watched game may lag behind its host before they come at once.
constexpr std::size_t LIVE_BACKLOG = 4;

}  // namespace

void Game::load_playback(const GameOptions& options) {
  if (!options.save_file) throw std::runtime_error("there is no home folder to find kept games in");
  if (!std::filesystem::exists(*options.save_file)) throw std::runtime_error("no games are kept yet");
  try {
    const auto store = GameStore::open(*options.save_file, GameStore::Mode::READ_ONLY);
    const std::optional<std::int64_t> id = *options.replay > 0 ? options.replay : store->latest_ended();
    if (!id) throw StoreError("no game has ended yet");
    StoredGame game = store->load(*id);
    if (game.end == GameEnd::PLAYING) throw StoreError("game " + std::to_string(*id) + " is still being played");
    // Refused now rather than half way through.
    SeededDigits digits(1);
    Match check(MatchSetup{}, digits);
    if (const auto error = replay(check, game).error) throw StoreError(*error);
    playback_ = Playback{std::move(game)};
  } catch (const StoreError& error) {
    throw std::runtime_error(std::string("cannot play the game back: ") + error.what());
  }
  std::cout << "Playing game " << playback_->game.id
            << " back: Space pauses and plays, Right steps while paused, F plays faster." << std::endl;
}

void Game::advance_playback() {
  if (!playback_) return;
  Playback& p = *playback_;
  if (options_.live_commands) {
    options_.live_commands(p.game.commands);
    // A watching window keeps up with the table.
    if (p.game.commands.size() - p.next > LIVE_BACKLOG) p.wait = 0;
  }
  // A roll's settling is its finishing command: the die gives it as it lands.
  while (p.next < p.game.commands.size() && p.game.commands[p.next].kind == CommandKind::FINISH) ++p.next;
  if (p.paused || p.next >= p.game.commands.size() || match_.state() == TurnState::ROLLING) return;
  if (p.wait > 0) {
    --p.wait;
    return;
  }
  present(apply(match_, p.game.commands[p.next++]));
  p.wait = PACE_FRAMES / p.speed;
}

bool Game::forwarded(const Command& command) {
  if (table_) return table_holds_input();
  if (!options_.live_send) return false;
  // Only once the window shows the game as the host has it, in this seat's turn.
  const bool caught_up = playback_ && playback_->next >= playback_->game.commands.size() &&
                         match_.state() != TurnState::ROLLING;
  if (!caught_up || match_.is_over() || match_.turn() != options_.live_seat) return true;
  // Only what the match here would take: the host counts refusals against the window.
  if (net::playable(match_, command)) options_.live_send(command);
  return true;
}

void Game::playback_key(SDL_Keycode key) {
  Playback& p = *playback_;
  if (key == SDLK_SPACE) p.paused = !p.paused;
  if (key == SDLK_f) p.speed = p.speed >= FASTEST ? 1 : p.speed * 2;
  if (key == SDLK_RIGHT && p.paused) {
    p.paused = false;
    p.wait = 0;
    advance_playback();
    p.paused = true;
  }
}

}  // namespace veltrix::ui
