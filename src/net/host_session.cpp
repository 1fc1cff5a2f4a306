#include "src/net/host_session.hpp"

#include <algorithm>

#include "src/configs/constants.hpp"
#include "src/configs/rule_amounts.hpp"
#include "src/services/History.hpp"

namespace veltrix::net {

namespace {

// The whole seconds a countdown shows, rounded up.
std::uint16_t whole_seconds(Millis left) {
  // Rounding up keeps a countdown above 0 until time is truly out: 1001 ms shows 2, 1000 shows 1,
  // 0 shows 0, and anything past 65535 s is capped.
  return static_cast<std::uint16_t>(std::min<Millis>((left + 999) / 1000, 0xFFFF));
}

std::uint64_t random_seed() {
  std::random_device device;
  // The first draw is shifted into the high half and the second XORed in, giving a 64-bit seed for
  // the seat tokens.
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// Enough to play a whole turn of one seat, and never a loop without end.
constexpr int MOST_MOVES_A_TICK = 64;

// What every peer is told once the match is over.
Ended game_over() { return {EndReason::GAME_OVER, "Game Over"}; }

}  // namespace

bool playable(const Match& match, const Command& command) {
  if (match.is_over()) return false;
  const std::vector<Option> offered = match.offered_options();
  switch (command.kind) {
    case CommandKind::ROLL: return match.state() == TurnState::IDLE;
    case CommandKind::PICK: return match.may_pick(command.arg);
    case CommandKind::CHOOSE:
      // RESTART is never playable from the network, even when the match offers it.
      return command.arg != static_cast<int>(Option::RESTART) &&
             std::find(offered.begin(), offered.end(), static_cast<Option>(command.arg)) != offered.end();
    default: return false;
  }
}

// names_are_remote decides whether a named human seat waits for a remote player of that name or is
// played locally; a remote seat with no name goes to anyone.
std::vector<SeatPlan> seat_plans(const Lineup& lineup, bool names_are_remote) {
  std::vector<SeatPlan> plans;
  for (const SeatChoice& choice : lineup.seats) {
    SeatPlan plan;
    if (choice.computer) {
      plan = {SeatKind::COMPUTER, choice.name, *choice.computer};
    } else if (choice.remote) {
      plan = {SeatKind::REMOTE, "", Skill::fair};
    } else {
      plan = {names_are_remote ? SeatKind::REMOTE : SeatKind::LOCAL, choice.name, Skill::fair};
    }
    plans.push_back(plan);
  }
  return plans;
}

HostSession::HostSession(std::vector<SeatPlan> seats, HostOptions options, DieDigits& digits)
    : HostSession(std::move(seats), options, std::make_unique<Match>(MatchSetup{}, digits), nullptr) {}

HostSession::HostSession(std::vector<SeatPlan> seats, HostOptions options, Match& table)
    : HostSession(std::move(seats), options, nullptr, &table) {}

// Each shown constructor sets exactly one of owned and table. match_ refers to whichever is given,
// and shared_ records that the match belongs to a window.
HostSession::HostSession(std::vector<SeatPlan> seats, HostOptions options, std::unique_ptr<Match> owned, Match* table)
    : options_(options),
      owned_(std::move(owned)),
      match_(table != nullptr ? *table : *owned_),
      tokens_(random_seed()),
      shared_(table != nullptr) {
  for (SeatPlan& plan : seats) {
    Seat seat;
    seat.name = plan.name;
    seat.plan = std::move(plan);
    seats_.push_back(std::move(seat));
  }
  shown_countdowns_.assign(seats_.size(), 0);
}

void HostSession::connected(PeerId id, Millis now) {
  Peer peer;
  // A new peer starts with a full burst of allowance, and its hello timer runs from now.
  peer.allowance = options_.rate_burst;
  peer.last = now;
  peer.since = now;
  peers_[id] = peer;
}

std::vector<std::string> HostSession::names_except(std::size_t index) const {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    if (i != index && !seats_[i].name.empty()) names.push_back(seats_[i].name);
  }
  return names;
}

void HostSession::received(PeerId id, std::span<const std::uint8_t> bytes, Millis now) {
  const auto found = peers_.find(id);
  if (found == peers_.end()) return;
  Peer& peer = found->second;
  if (peer.removed) return;

  // The allowance refills at the rate and holds at most a burst; a message
  // beyond it is dropped unread.
  peer.allowance = std::min(options_.rate_burst,
                            peer.allowance + static_cast<double>(std::max<Millis>(0, now - peer.last)) *
                                                 options_.rate_per_second / 1000.0);
  peer.last = now;
  // Example: with rate_per_second 5, 400 ms since the last message adds 2, so an allowance of 0.5
  // becomes 2.5, capped at rate_burst. An allowance below 1 refuses the message with a strike, and
  // 1 or more lets it through and spends 1.
  if (peer.allowance < 1) {
    refuse(id, peer, RefusalCode::RATE, "Too many messages.", true);
    return;
  }
  peer.allowance -= 1;

  const Decoded<ClientMessage> decoded = decode_client(bytes);
  if (!decoded.message) {
    refuse(id, peer, decoded.code, decoded.error, true);
    return;
  }
  if (const auto* greeting = std::get_if<Hello>(&*decoded.message)) {
    hello(id, peer, *greeting, now);
  } else {
    act(id, peer, std::get<Act>(*decoded.message), now);
  }
}

void HostSession::hello(PeerId id, Peer& peer, const Hello& greeting, Millis now) {
  // A second hello on the same connection is refused and counts as a strike.
  if (peer.greeted) {
    refuse(id, peer, RefusalCode::MALFORMED, "Already joined.", true);
    return;
  }
  std::optional<std::size_t> taken;
  if (!greeting.watch) {
    // First pass: a remote seat that already carries this name, either planned for it or taken
    // under it earlier.
    for (std::size_t i = 0; i < seats_.size() && !taken; ++i) {
      Seat& seat = seats_[i];
      if (seat.plan.kind != SeatKind::REMOTE || seat.name != greeting.name) continue;
      if (seat.token != 0) {
        // A seat that has had its player: only that player's token takes it back.
        if (greeting.token != seat.token) {
          refuse(id, peer, RefusalCode::NAME, "The seat of " + greeting.name + " is taken.", false);
          remove(id, "The seat of " + greeting.name + " is taken.");
          return;
        }
        // The old connection is removed so the seat keeps one peer, and its later disconnect is
        // ignored because seat.peer no longer names it.
        if (seat.peer) remove(*seat.peer, "The same player joined again.");
      }
      taken = i;
    }
    // An open seat, before the game starts, for a name no other seat has.
    for (std::size_t i = 0; i < seats_.size() && !taken && !started_; ++i) {
      Seat& seat = seats_[i];
      if (seat.plan.kind == SeatKind::REMOTE && seat.plan.name.empty() && !seat.peer && seat.token == 0) {
        // When name_refusal objects to the name given the other seats' names, the peer is sent to
        // watch instead and the search stops.
        if (name_refusal(greeting.name, names_except(i))) {
          refuse(id, peer, RefusalCode::NAME, "Another seat is called " + greeting.name + "; you are watching.", false);
          break;
        }
        taken = i;
      }
    }
  }
  if (!taken) {
    // Spectators are greeted peers without a seat; this peer is not greeted yet, so it is not
    // counted.
    const auto watching = static_cast<std::size_t>(
        std::count_if(peers_.begin(), peers_.end(), [](const auto& p) { return p.second.greeted && p.second.seat == NO_SEAT; }));
    if (watching >= options_.max_spectators) {
      refuse(id, peer, RefusalCode::NAME, "No seat is open and the table has all the spectators it takes.", false);
      remove(id, "The table is full.");
      return;
    }
  }

  peer.greeted = true;
  Welcome welcome;
  if (taken) {
    Seat& seat = seats_[*taken];
    // A token is drawn once per seat and kept for rejoining; 0 means no token, so a draw of 0 is
    // drawn again.
    if (seat.token == 0) {
      do {
        seat.token = tokens_();
      } while (seat.token == 0);
    }
    seat.name = greeting.name;
    seat.peer = id;
    seat.away_since.reset();
    seat.standin = false;
    peer.seat = static_cast<int>(*taken);
    welcome = {peer.seat, seat.token};
  }
  send(id, welcome);
  // The game so far, so the new window shows the same feed and can replay it.
  for (const Event& event : events_) send(id, event);
  // The state goes to everyone, the newcomer included, because a seat's connection may have
  // changed.
  broadcast_state(now);
  if (over()) send(id, game_over());
}

void HostSession::act(PeerId id, Peer& peer, const Act& request, Millis now) {
  // The request's seat must be the peer's own; a spectator's seat is NO_SEAT, so a spectator
  // always fails here.
  if (!peer.greeted || peer.seat == NO_SEAT || request.seat != peer.seat) {
    refuse(id, peer, RefusalCode::NOT_YOUR_SEAT, "That is not your seat.", true);
    return;
  }
  if (!started_ || match_.is_over()) {
    refuse(id, peer, RefusalCode::NO_GAME, "No game is being played.", true);
    return;
  }
  // at must equal the events told so far: a client that acted on the state at 7 after event 8 has
  // been told is stale.
  if (request.at != events_.size()) {
    refuse(id, peer, RefusalCode::STALE, "The game has moved on.", true);
    return;
  }
  if (match_.turn() != peer.seat) {
    refuse(id, peer, RefusalCode::NOT_YOUR_TURN, "It is not your turn.", true);
    return;
  }
  if (shared_) {
    // The window plays it as its own input, once it has played the one before.
    if (!incoming_.empty()) {
      // This refusal does not strike, because a second command can arrive before the window has
      // played the first.
      refuse(id, peer, RefusalCode::STALE, "The game has moved on.", false);
    } else if (!playable(match_, request.command)) {
      refuse(id, peer, RefusalCode::RULES, "That move is not open now.", true);
    } else {
      incoming_.push_back(request.command);
    }
    return;
  }
  const Outcome out = command(request.command, now);
  if (!out.accepted()) {
    refuse(id, peer, RefusalCode::RULES, *out.refused, true);
    return;
  }
  // A remote roll settles at once: the windows show the die's spin themselves.
  if (request.command.kind == CommandKind::ROLL) command({CommandKind::FINISH, 0}, now);
  broadcast_state(now);
}

Event HostSession::event_of(int actor, const Command& command, const Outcome& out, std::size_t history_before) const {
  Event event;
  event.at = static_cast<std::uint32_t>(events_.size() + 1);
  event.actor = actor;
  event.command = command;
  event.new_game = out.new_game;
  event.rolled = out.rolled;
  event.banner = out.banner;
  event.feed = out.feed;
  event.floats = out.floats;
  event.turn_began = out.turn_began;
  // A move ends a turn when it began a new turn or ended the match, but a game's opening event
  // never does.
  event.turn_ended = !out.new_game && (out.turn_began.has_value() || match_.is_over());
  // A refined sentence is attached only when this move added to the match's history.
  if (match_.history().history.size() > history_before) {
    const std::vector<std::string> sentences = HistoryService::refine_event(match_.history().get_events(-1));
    if (!sentences.empty()) event.sentence = sentences.back();
  }
  return event;
}

Outcome HostSession::command(const Command& request, Millis now) {
  const int actor = match_.turn();
  const std::size_t history_before = match_.history().history.size();
  Outcome out = request.kind == CommandKind::ROLL ? match_.roll() : apply(match_, request);
  if (!out.accepted()) return out;
  // A roll is stored and told as the command roll_command gives after rolling, not as the bare
  // ROLL request.
  const Command kept = request.kind == CommandKind::ROLL ? roll_command(match_) : request;
  if (recorder_ != nullptr) recorder_->record(match_, kept, out);
  told(actor, kept, out, history_before, now);
  return out;
}

void HostSession::told(int actor, const Command& command, const Outcome& out, std::size_t history_before, Millis now) {
  broadcast_event(event_of(actor, command, out, history_before));
  // actor_ and history_seen_ mark where played takes up next, because a window reports moves only
  // after making them.
  actor_ = match_.turn();
  history_seen_ = match_.history().history.size();
  if (match_.is_over()) {
    broadcast_state(now);
    outbox_.push_back({audience(), encode(HostMessage{game_over()})});
  }
}

void HostSession::played(const Command& command, const Outcome& out, Millis now) {
  // Only a started, shared session learns moves this way, and each accepted move is told as made
  // by actor_, the seat whose turn it was after the last told move.
  if (!shared_ || !started_ || !out.accepted()) return;
  told(actor_, command, out, history_seen_, now);
  if (!match_.is_over()) broadcast_state(now);
}

MatchSetup HostSession::table_setup() const {
  MatchSetup setup;
  for (const Seat& seat : seats_) setup.player_names.push_back(seat.name);
  setup.max_rounds = options_.rounds;
  return setup;
}

void HostSession::begun(const Outcome& out, Millis now) {
  // The players are seated only once every remote seat is filled (ready_, set in tick), and only
  // the first time.
  if (shared_ && ready_ && !started_) seated(out, now);
}

std::optional<std::string> HostSession::resume(const StoredGame& game) {
  const auto seats = static_cast<int>(game.setup.player_names.size());
  // A seat count outside 1 to MAX_NET_SEATS refuses the resume before the match is touched.
  if (seats < 1 || seats > MAX_NET_SEATS) return "game " + std::to_string(game.id) + " has " + std::to_string(seats) + " seats";
  TOTAL_PLAYERS = std::max(TOTAL_PLAYERS, seats);
  std::vector<Seat> seated;
  for (const std::string& name : game.setup.player_names) {
    const auto planned = std::find_if(seats_.begin(), seats_.end(), [&](const Seat& seat) {
      return seat.plan.kind == SeatKind::COMPUTER && seat.plan.name == name;
    });
    Seat seat;
    // A stored name keeps its computer plan when a computer seat is planned under that name; every
    // other name becomes a remote seat kept for that name.
    seat.plan = planned != seats_.end() ? planned->plan : SeatPlan{SeatKind::REMOTE, name};
    seat.name = name;
    seated.push_back(std::move(seat));
  }
  // The stored commands again, each told as the event it was.
  events_.clear();
  const Outcome begun = match_.start(game.setup);
  // The start becomes event 1, with actor 0 and a FINISH command, just as seated tells a fresh
  // start.
  broadcast_event(event_of(0, {CommandKind::FINISH, 0}, begun, 0));
  for (std::size_t i = 0; i < game.commands.size(); ++i) {
    const int actor = match_.turn();
    const std::size_t history_before = match_.history().history.size();
    const Outcome out = apply(match_, game.commands[i]);
    if (!out.accepted()) {
      events_.clear();
      outbox_.clear();
      // A refused command throws away the replayed events and queued messages, and seats_ has not
      // been replaced yet.
      return "command " + std::to_string(i + 1) + " of game " + std::to_string(game.id) + " is refused: " + *out.refused;
    }
    broadcast_event(event_of(actor, game.commands[i], out, history_before));
  }
  outbox_.clear();  // nobody has joined yet
  // A finished game is also refused, after the replay, and seats_ and resumed_ stay as they were.
  if (match_.is_over()) return "game " + std::to_string(game.id) + " is over";
  seats_ = std::move(seated);
  shown_countdowns_.assign(seats_.size(), 0);
  resumed_ = true;
  if (recorder_ != nullptr) recorder_->resumed(game);
  return std::nullopt;
}

void HostSession::refuse(PeerId id, Peer& peer, RefusalCode code, std::string text, bool strike) {
  ++refusals_;
  send(id, Refusal{code, std::move(text)});
  // Only refusals that strike are counted: with a strike_limit of 3, the third such refusal
  // removes the peer.
  if (strike && ++peer.strikes >= options_.strike_limit) remove(id, "Too many refused messages.");
}

void HostSession::remove(PeerId id, std::string why) {
  const auto found = peers_.find(id);
  // Removing twice does nothing, so a peer gets one Ended and one disconnect.
  if (found == peers_.end() || found->second.removed) return;
  found->second.removed = true;
  send(id, Ended{EndReason::REMOVED, std::move(why)});
  removals_.push_back(id);
}

void HostSession::disconnected(PeerId id, Millis now) {
  const auto found = peers_.find(id);
  if (found == peers_.end()) return;
  const int seat_index = found->second.seat;
  peers_.erase(found);
  if (seat_index == NO_SEAT) return;
  Seat& seat = seats_[static_cast<std::size_t>(seat_index)];
  if (seat.peer != id) return;  // the player already came back on another connection
  seat.peer.reset();
  if (!started_) {
    // Before the game the seat is simply open again.
    seat.token = 0;
    seat.name = seat.plan.name;
  } else if (!match_.is_over()) {
    // During a game the seat starts its away countdown; once the match is over no countdown
    // starts.
    seat.away_since = now;
  }
  broadcast_state(now);
}

void HostSession::start(Millis now) {
  // The seating registry holds TOTAL_PLAYERS players: this process's table
  // is the one it is for.
  TOTAL_PLAYERS = std::max(TOTAL_PLAYERS, static_cast<int>(seats_.size()));
  Outcome out;
  // A resumed match was already started in resume, so only a new match is started here.
  if (!resumed_) {
    out = match_.start(table_setup());
    if (recorder_ != nullptr) recorder_->started();
  }
  seated(out, now);
}

void HostSession::seated(const Outcome& out, Millis now) {
  started_ = true;
  if (!resumed_) {
    // The match seats the players in its own order: the seats follow it.
    std::vector<Seat> seated;
    // Each match player's seat is found by name in the match's order, so afterwards seat i is
    // match player i.
    for (int i = 0; i < match_.seats(); ++i) {
      const auto found = std::find_if(seats_.begin(), seats_.end(),
                                      [&](const Seat& seat) { return seat.name == match_.player(i)->name; });
      seated.push_back(std::move(*found));
    }
    seats_ = std::move(seated);
  }
  // Seat indexes may have moved, so each seated peer's index is worked out again and it is
  // welcomed again with the whole event list.
  for (auto& [id, peer] : peers_) {
    if (peer.seat == NO_SEAT) continue;
    for (std::size_t i = 0; i < seats_.size(); ++i) {
      if (seats_[i].peer == id) peer.seat = static_cast<int>(i);
    }
    send(id, Welcome{peer.seat, seats_[static_cast<std::size_t>(peer.seat)].token});
    // A welcome starts the client's record afresh: a resumed game's so far.
    for (const Event& event : events_) send(id, event);
  }
  computers_.clear();
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    const Skill skill = seats_[i].plan.kind == SeatKind::COMPUTER ? seats_[i].plan.skill : Skill::fair;
    computers_.emplace_back(skill, options_.computer_seed + static_cast<std::uint32_t>(i));
  }
  if (!resumed_) broadcast_event(event_of(0, {CommandKind::FINISH, 0}, out, 0));
  actor_ = match_.turn();
  history_seen_ = match_.history().history.size();
  // A game kept just after a roll: the die settles now, as it would have.
  if (match_.state() == TurnState::ROLLING && !shared_) command({CommandKind::FINISH, 0}, now);
  broadcast_state(now);
}

bool HostSession::played_here(int seat) const {
  const Seat& s = seats_[static_cast<std::size_t>(seat)];
  return s.plan.kind == SeatKind::COMPUTER || s.standin;
}

void HostSession::tick(Millis now) {
  for (const auto& [id, peer] : peers_) {
    // Timed from since, which is set on connecting; peers already greeted or removed are left
    // alone.
    if (!peer.greeted && !peer.removed && now - peer.since >= options_.hello_ms) remove(id, "No hello came.");
  }
  if (!started_) {
    // A table with no seats is never full, so it never starts.
    const bool full = !seats_.empty() && std::all_of(seats_.begin(), seats_.end(), [](const Seat& seat) {
      return seat.plan.kind != SeatKind::REMOTE || seat.peer.has_value();
    });
    if (shared_) {
      // A shared table only marks itself ready; the window starts the match and reports it through
      // begun.
      ready_ = full;
    } else if (full) {
      start(now);
    }
    return;
  }
  bool changed = false;
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    Seat& seat = seats_[i];
    std::uint16_t countdown = 0;
    if (seat.away_since && !seat.standin && !match_.is_over()) {
      const Millis left = away_left(seat, now);
      if (left <= 0) {
        seat.standin = true;
      } else {
        countdown = whole_seconds(left);
      }
    }
    if (countdown != shown_countdowns_[i] || (seat.standin && seat.away_since)) changed = true;
    shown_countdowns_[i] = countdown;
    if (seat.standin) seat.away_since.reset();
  }
  int moves = 0;
  // A window's table: its computers are the window's to play.
  while (!shared_ && !match_.is_over() && played_here(match_.turn()) && moves++ < MOST_MOVES_A_TICK) {
    const std::optional<Move> move = computers_[static_cast<std::size_t>(match_.turn())].next(match_);
    if (!move || !command(command_of(*move), now).accepted()) break;
    changed = true;
  }
  if (changed) broadcast_state(now);
}

void HostSession::closing(std::string why) {
  outbox_.push_back({audience(), encode(HostMessage{Ended{EndReason::HOST_LEFT, std::move(why)}})});
}

Millis HostSession::away_left(const Seat& seat, Millis now) const {
  // Example: with away_ms 30000, away since 1000 and now 25000, 6000 ms are left; the result goes
  // negative once time is up.
  return options_.away_ms - (now - *seat.away_since);
}

StateView HostSession::state(Millis now) const {
  StateView view;
  view.at = static_cast<std::uint32_t>(events_.size());
  view.started = started_;
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    const Seat& seat = seats_[i];
    SeatView shown;
    shown.name = seat.name;
    shown.kind = seat.plan.kind;
    // Computer and local seats always show as connected.
    shown.connected = seat.plan.kind != SeatKind::REMOTE || seat.peer.has_value();
    if (seat.away_since && !seat.standin) {
      shown.away_seconds = whole_seconds(std::max<Millis>(0, away_left(seat, now)));
    }
    shown.standin = seat.standin;
    if (started_) {
      const PlayerRef& player = match_.player(static_cast<int>(i));
      shown.hp = player->hp();
      shown.vp = player->vp();
      shown.alive = player->is_alive();
    } else {
      shown.hp = MAX_HP;
    }
    view.seats.push_back(std::move(shown));
  }
  // Before the start the rounds come from the options, or else from the match, clamped to a signed
  // byte's range.
  view.max_rounds = std::clamp(options_.rounds.value_or(match_.max_rounds()), -128, 127);
  if (!started_) return view;
  view.round = std::clamp(match_.round(), 1, 255);
  view.max_rounds = std::clamp(match_.max_rounds(), -128, 127);
  view.turn = match_.turn();
  view.state = match_.state();
  view.prompt = match_.prompt();
  view.sub_prompt = match_.sub_prompt();
  const bool rolled = view.state != TurnState::IDLE && view.state != TurnState::GAME_OVER;
  // A face is shown only between a roll and the end of the turn, and only when the match has a
  // payload.
  if (rolled && match_.payload()) view.face = face_code(match_.payload()->face_value);
  for (int seat = 0; seat < match_.seats(); ++seat) {
    // Bit n of pickable and aimed stands for seat n, so a uint8_t holds at most eight seats.
    if (match_.may_pick(seat)) view.pickable |= static_cast<std::uint8_t>(1u << seat);
    if (match_.is_target(seat)) view.aimed |= static_cast<std::uint8_t>(1u << seat);
  }
  for (const Option option : match_.offered_options()) {
    // A restart is the host's to give; the clients are not offered it.
    if (option != Option::RESTART) view.offered.push_back(option);
  }
  // standings lists seat indexes in rank order, found by matching each record's player name.
  for (const RankRecord& record : match_.standings()) {
    for (int seat = 0; seat < match_.seats(); ++seat) {
      if (match_.player(seat)->name == record.player_name) view.standings.push_back(seat);
    }
  }
  return view;
}

std::vector<PeerId> HostSession::audience() const {
  std::vector<PeerId> to;
  for (const auto& [id, peer] : peers_) {
    // Removed peers get no more broadcasts; their last messages were addressed to them alone.
    if (peer.greeted && !peer.removed) to.push_back(id);
  }
  return to;
}

void HostSession::broadcast_event(Event event) {
  // The event is kept before it is sent, so events_.size() already counts it when the next state
  // is built.
  events_.push_back(event);
  outbox_.push_back({audience(), encode(HostMessage{std::move(event)})});
}

void HostSession::broadcast_state(Millis now) { outbox_.push_back({audience(), encode(HostMessage{state(now)})}); }

void HostSession::send(PeerId id, const HostMessage& message) { outbox_.push_back({{id}, encode(message)}); }

// Taking the outbox empties it, so each message is handed over only once.
std::vector<Outgoing> HostSession::take_outbox() { return std::exchange(outbox_, {}); }

std::vector<PeerId> HostSession::take_removals() { return std::exchange(removals_, {}); }

}  // namespace veltrix::net
