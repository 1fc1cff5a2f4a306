#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "src/match/outcome.hpp"
#include "src/match/turn_types.hpp"
#include "src/storage/game_log.hpp"

// The messages of network play, and their byte form. Every message starts with
// the protocol version and its type; numbers are little-endian, texts are a
// one-byte length and UTF-8 bytes without control characters. Decoding checks
// every length and every value against its range before anything is built,
// and refuses a message with bytes left over, so one message has one form.
namespace veltrix::net {

inline constexpr std::uint8_t PROTOCOL_VERSION = 1;
inline constexpr std::uint16_t DEFAULT_PORT = 47000;
// What a client may send: a hello is the longest (name, token, flags).
inline constexpr std::size_t MAX_CLIENT_MESSAGE = 96;
// What the host may send: an event of a game-over with eight seats' lines.
inline constexpr std::size_t MAX_HOST_MESSAGE = 4096;
inline constexpr std::size_t MAX_TEXT_BYTES = 160;
inline constexpr std::size_t MAX_FEED_LINES = 24;
inline constexpr std::size_t MAX_FLOATS = 16;
inline constexpr int MAX_NET_SEATS = 8;
inline constexpr int NO_SEAT = -1;  // a spectator's seat

enum class MessageType : std::uint8_t {
  // client to host
  HELLO = 1,
  ACT = 2,
  // host to client
  WELCOME = 16,
  REFUSAL = 17,
  STATE = 18,
  EVENT = 19,
  ENDED = 20,
};

// A client asks for a seat (or to watch). A returning player sends the token
// the host gave it on its first join.
struct Hello {
  std::string name;
  std::uint64_t token = 0;  // 0: a first join
  bool watch = false;
  bool operator==(const Hello&) const = default;
};

// A command for the sender's own seat, decided on the state numbered `at`.
// A roll carries no face (the host rolls); a pick names the target seat; a
// choice names an option (never a restart).
struct Act {
  std::uint32_t at = 0;
  int seat = 0;
  Command command;
  bool operator==(const Act&) const = default;
};

// The seat the host gave, and the token that takes it back after a drop.
struct Welcome {
  int seat = NO_SEAT;
  std::uint64_t token = 0;
  bool operator==(const Welcome&) const = default;
};

enum class RefusalCode : std::uint8_t {
  MALFORMED = 1,    // could not be read
  VERSION = 2,      // another protocol version
  RATE = 3,         // too many messages
  NOT_YOUR_SEAT = 4,
  NOT_YOUR_TURN = 5,
  STALE = 6,        // decided on an older state, or sent twice
  RULES = 7,        // the match refused the command
  NAME = 8,         // the name cannot be used
  NO_GAME = 9,      // no game is running
};

struct Refusal {
  RefusalCode code = RefusalCode::MALFORMED;
  std::string text;
  bool operator==(const Refusal&) const = default;
};

// Who plays a seat, as every window shows it.
enum class SeatKind : std::uint8_t { LOCAL = 0, REMOTE = 1, COMPUTER = 2 };

struct SeatView {
  std::string name;
  SeatKind kind = SeatKind::LOCAL;
  bool connected = true;           // a remote seat whose player is there
  std::uint16_t away_seconds = 0;  // while away: seconds left before a computer takes over
  bool standin = false;            // a computer plays it until its player returns
  int hp = 0;
  int vp = 0;
  bool alive = true;
  bool operator==(const SeatView&) const = default;
};

// The whole shared state after the command numbered `at`.
struct StateView {
  std::uint32_t at = 0;
  bool started = false;
  int round = 1;
  int max_rounds = 1;
  int turn = 0;
  TurnState state = TurnState::IDLE;
  std::string prompt;
  std::string sub_prompt;
  int face = 0;  // the face code of the roll in progress; 0 for none
  std::vector<SeatView> seats;
  std::uint8_t pickable = 0;  // one bit a seat: may_pick
  std::uint8_t aimed = 0;     // one bit a seat: is_target
  std::vector<Option> offered;
  std::vector<int> standings;  // seats, best first
  bool operator==(const StateView&) const = default;
};

// One accepted command and what it did (the Outcome), numbered `at`.
struct Event {
  std::uint32_t at = 0;
  int actor = 0;
  Command command{CommandKind::FINISH, 0};  // a roll carries its face
  bool new_game = false;
  std::optional<int> rolled;
  std::optional<Banner> banner;
  std::vector<FeedLine> feed;
  std::vector<FloatingText> floats;
  std::optional<int> turn_began;
  bool turn_ended = false;  // the actor's turn is over (the game may be too)
  std::string sentence;  // the history's sentence for a turn that ended; may be empty
  bool operator==(const Event&) const = default;
};

enum class EndReason : std::uint8_t { GAME_OVER = 1, HOST_LEFT = 2, REMOVED = 3 };

struct Ended {
  EndReason reason = EndReason::GAME_OVER;
  std::string text;
  bool operator==(const Ended&) const = default;
};

using ClientMessage = std::variant<Hello, Act>;
using HostMessage = std::variant<Welcome, Refusal, StateView, Event, Ended>;
using Bytes = std::vector<std::uint8_t>;

Bytes encode(const ClientMessage& message);
Bytes encode(const HostMessage& message);

// The message, or why it was refused.
template <class Message>
struct Decoded {
  std::optional<Message> message;
  RefusalCode code = RefusalCode::MALFORMED;
  std::string error;
};

Decoded<ClientMessage> decode_client(std::span<const std::uint8_t> bytes);
Decoded<HostMessage> decode_host(std::span<const std::uint8_t> bytes);

// The short code to read out to friends: the address and port in a few
// letters. It is no secret and no password; anyone who can reach the port can
// join or watch.
std::string join_code(std::uint32_t ipv4_host_order, std::uint16_t port);
// An address in host order as people write it: "192.168.1.20".
std::string dotted_ipv4(std::uint32_t ipv4_host_order);
// The address and port a join code stands for.
struct CodeAddress {
  std::uint32_t ipv4 = 0;  // host order
  std::uint16_t port = 0;
};
std::optional<CodeAddress> parse_join_code(std::string_view code);

// "HOST", "HOST:PORT" or a join code: the host name and the port.
struct JoinTarget {
  std::string host;
  std::uint16_t port = DEFAULT_PORT;
};
std::optional<JoinTarget> parse_join_target(std::string_view text);

// The token a player was given on joining, as typed: at most 19 digits.
std::optional<std::uint64_t> parse_token(std::string_view text);

}  // namespace veltrix::net
