/*
 * Connects to a host, drives the connection by polling, passes each received message to the client
 * session, and turns the session's list of events into commands for a window that replays the
 * game. join services in 10 ms steps until the session holds a started state with seats, then
 * returns the feed. game() gives the seating and every command so far. poll then appends only
 * events past the count in given_, and send allows one command for each state number.
 */
#include "src/net/watch_feed.hpp"

#include <iostream>

#include "src/net/enet_transport.hpp"
#include "src/net/headless_host.hpp"
#include "src/utils/list_form.hpp"

namespace veltrix::net {

WatchFeed::WatchFeed(std::unique_ptr<EnetEndpoint> endpoint, const Hello& hello, std::ostream& out)
    : endpoint_(std::move(endpoint)), session_(hello), out_(out) {}

WatchFeed::~WatchFeed() = default;

std::variant<std::unique_ptr<WatchFeed>, std::string> WatchFeed::join(const JoinTarget& target, const Hello& hello,
                                                                     std::ostream& out) {
  try {
    std::unique_ptr<WatchFeed> feed(
        new WatchFeed(EnetEndpoint::connect(target.host, target.port, MAX_HOST_MESSAGE), hello, out));
    // The deadline only counts before a welcome; once welcomed, the loop waits for the game to
    // begin with no limit.
    const Millis until = steady_millis() + CONNECT_MS;
    bool told = false;
    for (;;) {
      if (!feed->service(10)) return "the host " + target.host + " left before its game began";
      const auto& state = feed->session_.state();
      // Seats must be present because game() builds its seating from them.
      if (state && state->started && !state->seats.empty()) break;
      if (!feed->session_.welcomed() && steady_millis() > until) {
        return "cannot reach " + target.host + ":" + std::to_string(target.port);
      }
      // The `told` flag makes the notice print once, however many more rounds the loop waits.
      if (feed->session_.welcomed() && !told) {
        told = true;
        out << (feed->seat() == NO_SEAT ? "Watching " : "Playing a seat at ") << target.host << ":" << target.port
            << "; waiting for its game to begin." << std::endl;
        if (feed->seat() != NO_SEAT) {
          out << "To take the seat back after a drop: --token " << feed->session_.token() << std::endl;
        }
      }
    }
    return feed;
  } catch (const NetError& error) {
    return std::string(error.what());
  }
}

bool WatchFeed::service(int timeout_ms) {
  if (gone_) return false;
  for (const NetEvent& event : endpoint_->service(timeout_ms)) {
    // The hello goes out on each CONNECTED event, so a new connection asks for its seat (or to
    // watch) straight away.
    if (event.kind == NetEvent::Kind::CONNECTED) endpoint_->send(EnetEndpoint::SERVER, session_.hello());
    if (event.kind == NetEvent::Kind::DISCONNECTED) {
      // When the session has already recorded an end, no second notice is printed.
      if (!session_.ended()) out_ << "The host has left; the game is over." << std::endl;
      gone_ = true;
      return false;
    }
    if (event.kind != NetEvent::Kind::RECEIVED) continue;
    // An empty result means the bytes were refused; session_.error() gives the reason, and the
    // feed stops for good.
    const auto message = session_.receive(event.data);
    if (!message) {
      out_ << "The host sent a message that cannot be read: " << escape_text(session_.error()) << std::endl;
      gone_ = true;
      return false;
    }
    if (const auto* refusal = std::get_if<Refusal>(&*message)) out_ << "The host refused: " << escape_text(refusal->text) << std::endl;
    if (const auto* ended = std::get_if<Ended>(&*message)) {
      // A game over is not announced here; only the texts for a host leaving or a removal are
      // printed.
      if (ended->reason != EndReason::GAME_OVER) out_ << escape_text(ended->text) << std::endl;
    }
  }
  return true;
}

std::vector<Command> WatchFeed::commands_from(std::size_t first) const {
  std::vector<Command> commands;
  const std::vector<Event>& events = session_.events();
  for (std::size_t i = first; i < events.size(); ++i) {
    // New-game events are left out, so they add no command to the window's match.
    if (!events[i].new_game) commands.push_back(events[i].command);
  }
  return commands;
}

StoredGame WatchFeed::game() const {
  StoredGame game;
  // join returns a feed only once a state exists, so the dereference relies on that.
  const StateView& state = *session_.state();
  for (const SeatView& seat : state.seats) {
    game.setup.player_names.push_back(seat.name);
    game.setup.seat_names.push_back(seat.name);
  }
  game.setup.max_rounds = state.max_rounds;
  game.setup.seated = true;
  game.commands = commands_from(0);
  return game;
}

void WatchFeed::send(const Command& command) {
  // One command for each state: with sent_at_ at 12, further sends are ignored until a state
  // numbered 13 arrives.
  if (gone_ || !session_.state() || sent_at_ == session_.state()->at) return;
  // When act() yields no bytes, sent_at_ stays unchanged, so another command may be tried on the
  // same state.
  if (const std::optional<Bytes> bytes = session_.act(command)) {
    sent_at_ = session_.state()->at;
    endpoint_->send(EnetEndpoint::SERVER, *bytes);
    endpoint_->flush();
  }
}

void WatchFeed::poll(std::vector<Command>& commands) {
  // The commands that game() gave are the window's already.
  if (given_ == 0) given_ = session_.events().size();
  service(0);
  // A welcome after a drop sends the whole game again: only what is new counts.
  if (session_.events().size() < given_) return;
  const std::vector<Command> fresh = commands_from(given_);
  commands.insert(commands.end(), fresh.begin(), fresh.end());
  given_ = session_.events().size();
}

}  // namespace veltrix::net
