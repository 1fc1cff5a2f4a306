#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "src/helpers/die_digits.hpp"
#include "src/match/Match.hpp"
#include "src/match/computer_player.hpp"
#include "src/match/lineup.hpp"
#include "src/net/protocol.hpp"
#include "src/storage/game_recorder.hpp"

namespace veltrix::net {

using PeerId = std::uint32_t;
using Millis = std::int64_t;  // a steady clock's reading; the caller's clock

// One seat as the host sets it up.
struct SeatPlan {
  SeatKind kind = SeatKind::REMOTE;
  // LOCAL and COMPUTER: the seat's name. REMOTE: the name of the player it is
  // kept for, or empty for anyone who joins.
  std::string name;
  Skill skill = Skill::fair;  // COMPUTER
  bool operator==(const SeatPlan&) const = default;
};

// The seats of a lineup: `remote` entries are open seats; with
// `names_are_remote` (a host without a window) a named seat is kept for the
// remote player of that name.
std::vector<SeatPlan> seat_plans(const Lineup& lineup, bool names_are_remote);

// Whether the match takes the command now as a player's: a roll, a pick or
// an option offered (a restart is the host's alone).
bool playable(const Match& match, const Command& command);

struct HostOptions {
  std::optional<int> rounds;
  Millis away_ms = 30'000;        // a dropped player's seat waits this long for it
  int strike_limit = 5;           // refused messages before a peer is removed
  double rate_per_second = 20;    // messages a peer may send, on average
  double rate_burst = 30;         // and at once
  std::size_t max_spectators = 32;
  Millis hello_ms = 10'000;       // a connection that has not said who it is by then is closed
  std::uint32_t computer_seed = 1;  // the computer players' own randomness
};

// A message for some peers. Encoded once, however many receive it.
struct Outgoing {
  std::vector<PeerId> to;
  Bytes bytes;
};

// The host's side of network play, without any networking: it owns the match,
// the seats and the peers, and turns what peers send into match commands. The
// match is the only authority; a peer may only act for its own seat, in its
// turn, on the state it has seen, at a limited rate, and every message is
// decoded with all checks first. Whatever a peer sends, the worst it earns is
// a refusal, and removal after repeats.
//
// The transport reports connections, messages and drops with the time; the
// session answers through its outbox. tick() moves time on: it starts the game
// once every remote seat is taken, runs the away countdowns and plays the
// computer seats (and the seats of players gone past their countdown).
class HostSession {
 public:
  HostSession(std::vector<SeatPlan> seats, HostOptions options, DieDigits& digits);
  // A table whose match is a window's own (`table`): the window plays it, its
  // computer seats and the stand-ins of players gone too, and tells the
  // session each command it played with played(). The remote commands the
  // session accepts wait in take_commands() for the window to play as input.
  // Once ready(), the window begins its match with table_setup() and says so
  // with begun().
  HostSession(std::vector<SeatPlan> seats, HostOptions options, Match& table);

  // Keeps the game as it is played, as the window keeps its games; the
  // recorder must outlive the session. Without one nothing is kept.
  void keep_in(GameRecorder* recorder) { recorder_ = recorder; }
  // Seats a stored game instead of a new one, before anyone joins: each seat
  // stays a computer's when the set-up names it as one, and waits for the
  // remote player of its name otherwise; the game goes on once every remote
  // seat is taken again. The reason when the stored game cannot be replayed.
  std::optional<std::string> resume(const StoredGame& game);

  void connected(PeerId peer, Millis now);
  void received(PeerId peer, std::span<const std::uint8_t> bytes, Millis now);
  void disconnected(PeerId peer, Millis now);
  void tick(Millis now);
  // The host is closing: tells every peer the game is over for them.
  void closing(std::string why);
  // The reason closing() gives when the host leaves a game under way.
  static constexpr const char* HOST_CLOSED = "The host closed the table.";

  // A window's table (see above).
  bool ready() const { return ready_; }
  MatchSetup table_setup() const;
  void begun(const Outcome& out, Millis now);
  void played(const Command& command, const Outcome& out, Millis now);
  std::vector<Command> take_commands() { return std::exchange(incoming_, {}); }
  // Whether a computer plays the seat: a computer seat's, or a stand-in's.
  bool computer_plays(int seat) const { return played_here(seat); }

  std::vector<Outgoing> take_outbox();
  // Peers to disconnect, after their last messages.
  std::vector<PeerId> take_removals();

  bool started() const { return started_; }
  bool over() const { return started_ && match_.is_over(); }
  const Match& match() const { return match_; }
  // Every event so far, oldest first: what each client has been sent.
  const std::vector<Event>& events() const { return events_; }
  StateView state(Millis now) const;
  // How many peers are connected, and how many of them were refused.
  std::size_t peers() const { return peers_.size(); }
  std::uint64_t refusals() const { return refusals_; }

 private:
  struct Seat {
    SeatPlan plan;
    std::string name;  // the name shown; a remote seat's player's once it is taken
    std::optional<PeerId> peer;
    std::uint64_t token = 0;
    std::optional<Millis> away_since;
    bool standin = false;
  };
  struct Peer {
    bool greeted = false;
    int seat = NO_SEAT;
    double allowance = 0;
    Millis last = 0;
    Millis since = 0;  // when it connected
    int strikes = 0;
    bool removed = false;  // told to go; what it still sends is dropped
  };

  HostSession(std::vector<SeatPlan> seats, HostOptions options, std::unique_ptr<Match> owned, Match* table);
  void hello(PeerId id, Peer& peer, const Hello& hello, Millis now);
  void act(PeerId id, Peer& peer, const Act& act, Millis now);
  void refuse(PeerId id, Peer& peer, RefusalCode code, std::string text, bool strike);
  void remove(PeerId id, std::string why);
  void start(Millis now);
  // The match has begun: the seats follow its order and the peers hear of it.
  void seated(const Outcome& out, Millis now);
  // Gives the match a command for the seat whose turn it is; false when refused.
  Outcome command(const Command& command, Millis now);
  // Tells everyone of a command the match accepted.
  void told(int actor, const Command& command, const Outcome& out, std::size_t history_before, Millis now);
  // The event of a command the match accepted.
  Event event_of(int actor, const Command& command, const Outcome& out, std::size_t history_before) const;
  void broadcast_event(Event event);
  void broadcast_state(Millis now);
  void send(PeerId id, const HostMessage& message);
  std::vector<PeerId> audience() const;
  bool played_here(int seat) const;
  // The time an away seat's player has left to return (0 or less once gone).
  Millis away_left(const Seat& seat, Millis now) const;
  std::vector<std::string> names_except(std::size_t seat) const;

  std::vector<Seat> seats_;
  HostOptions options_;
  std::unique_ptr<Match> owned_;  // the session's own match; none for a window's table
  Match& match_;
  std::vector<ComputerPlayer> computers_;  // one a seat, for computer seats and stand-ins
  std::map<PeerId, Peer> peers_;
  std::vector<Event> events_;
  std::vector<Outgoing> outbox_;
  std::vector<PeerId> removals_;
  std::vector<std::uint16_t> shown_countdowns_;
  std::mt19937_64 tokens_;
  std::uint64_t refusals_ = 0;
  GameRecorder* recorder_ = nullptr;
  bool started_ = false;
  bool resumed_ = false;  // the match holds a stored game, already under way
  // A window's table: whether every remote seat is taken; the remote commands
  // accepted and not yet played; whose turn and how much history the last
  // command left.
  bool shared_ = false;
  bool ready_ = false;
  std::vector<Command> incoming_;
  int actor_ = 0;
  std::size_t history_seen_ = 0;
};

}  // namespace veltrix::net
