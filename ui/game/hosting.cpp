// A network game hosted by the window: the window's match is the game. The
// table (src/net/window_table.hpp) hears of every command the window plays
// and hands over the remote players' commands, which the window plays as
// input; computer seats, and the seats of players gone too long, are the
// window's computers.
#include <iostream>
#include <stdexcept>

#include "src/net/window_table.hpp"
#include "src/storage/game_log.hpp"
#include "ui/game/Game.hpp"
#include "ui/theme/text.hpp"
#include "ui/theme/theme.hpp"

namespace veltrix::ui {

namespace {

const TextFont FONT_TABLE{"Consolas", 12, false};

// The seats as shown while the remote ones wait: each open seat under a name
// of its own.
Lineup waiting_lineup(Lineup lineup) {
  for (std::size_t i = 0; i < lineup.seats.size(); ++i) {
    SeatChoice& seat = lineup.seats[i];
    if (seat.remote) seat = SeatChoice{"Seat " + std::to_string(i + 1), std::nullopt, seat.face};
  }
  return lineup;
}

}  // namespace

void Game::open_table() {
  auto opened = net::WindowTable::open(*options_.host, match_);
  if (const auto* refusal = std::get_if<std::string>(&opened)) throw std::runtime_error(*refusal);
  table_ = std::get<std::unique_ptr<net::WindowTable>>(std::move(opened));
  // A kept game is not offered: the table's game is a new one.
  unfinished_.reset();
  resuming_ = false;
  options_.lineup = waiting_lineup(options_.host->lineup);
  std::cout << table_->address() << " (no secret: anyone who can reach this port may join or watch)" << std::endl;
}

void Game::reseat_table(const Lineup& lineup) {
  options_.host->lineup = lineup;
  options_.host->port = table_->port();
  table_.reset();
  open_table();
}

void Game::serve_table() {
  if (!table_) return;
  table_->serve();
  net::HostSession& session = table_->session();
  if (!session.started()) {
    if (session.ready()) begin_table();
    return;
  }
  // A stand-in plays for a player gone too long, and leaves when it returns.
  for (int seat = 0; seat < seats() && seat < static_cast<int>(computers_.size()); ++seat) {
    std::optional<ComputerPlayer>& slot = computers_[static_cast<std::size_t>(seat)];
    const bool wanted = session.computer_plays(seat);
    if (wanted && !slot) slot.emplace(Skill::fair, computer_seed(seat));
    if (!wanted && slot) {
      slot.reset();
      if (seat == match_.turn()) planned_.reset();
    }
  }
  for (const Command& command : session.take_commands()) {
    const Outcome out = command.kind == CommandKind::ROLL ? match_.roll() : apply(match_, command);
    present(keep(command.kind == CommandKind::ROLL ? roll_command(match_) : command, out));
  }
}

void Game::begin_table() {
  // The remote seats go under their players' names, in the lineup's order.
  const MatchSetup seated = table_->session().table_setup();
  Lineup lineup = options_.host->lineup;
  for (std::size_t i = 0; i < lineup.seats.size() && i < seated.player_names.size(); ++i) {
    if (lineup.seats[i].remote) lineup.seats[i] = SeatChoice{seated.player_names[i], std::nullopt, lineup.seats[i].face};
  }
  options_.lineup = std::move(lineup);
  TOTAL_PLAYERS = static_cast<int>(options_.lineup->seats.size());
  clear_buttons();
  new_game();  // tells the table the game has begun
  fit_window();
}

bool Game::table_holds_input() const {
  const net::HostSession& session = table_->session();
  if (!session.started() || match_.is_over()) return true;
  const net::StateView state = session.state(0);
  const auto turn = static_cast<std::size_t>(match_.turn());
  return turn >= state.seats.size() || state.seats[turn].kind == net::SeatKind::REMOTE;
}

std::string Game::table_prompt() const {
  if (table_->session().started()) return match_.sub_prompt();
  int open = 0;
  for (const net::SeatView& seat : table_->session().state(0).seats) open += seat.kind == net::SeatKind::REMOTE && !seat.connected;
  return "Waiting for " + std::to_string(open) + (open == 1 ? " player" : " players") + " to join";
}

void Game::draw_table_address() const {
  const ArenaLayout& l = layout_;
  draw_text(screen_, table_->address(), scaled(FONT_TABLE, l.scale), C_TEXT_DIM, l.sidebar.x + l.px(20), l.px(74));
}

std::vector<std::string> Game::table_seat_notes() const {
  if (table_->session().started()) return table_->seat_notes();
  // Before the game the match seats the waiting names in an order of its own.
  std::vector<std::string> notes(static_cast<std::size_t>(seats()));
  const std::vector<SeatChoice>& planned = options_.host->lineup.seats;
  for (int seat = 0; seat < seats(); ++seat) {
    for (std::size_t i = 0; i < planned.size(); ++i) {
      if (planned[i].remote && match_.player(seat)->name == "Seat " + std::to_string(i + 1)) {
        notes[static_cast<std::size_t>(seat)] = "open";
      }
    }
  }
  return notes;
}

void Game::draw_seat_note(const std::string& note, const SDL_Rect& card) const {
  if (note.empty()) return;
  const ArenaLayout& l = layout_;
  draw_text(screen_, note, scaled(FONT_TABLE, l.scale), C_ACCENT, card.x + l.px(150), card.y + l.px(8));
}

}  // namespace veltrix::ui
