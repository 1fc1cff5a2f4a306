/*
 * Turns the messages between host and clients into bytes and back, and reads the join codes and
 * addresses a player types. Every message starts with the protocol version and a type byte. Writer
 * appends numbers low byte first and texts behind a one-byte length. Reader reads them back and
 * keeps the first error, so each read_* decoder runs through all of its fields and finish() checks
 * once that nothing failed and no bytes are left over. Decoders check each number against its
 * range and each count against both its limit and the bytes left. Join codes pack an IPv4 address
 * and a port into ten base-32 characters.
 */
#include "src/net/protocol.hpp"

#include <algorithm>
#include <string_view>

#include "src/configs/rule_amounts.hpp"
#include "src/match/lineup.hpp"
#include "src/utils/utf8.hpp"

namespace veltrix::net {

namespace {

// Builds one message: the constructor writes the version and type bytes before any field, which is
// where read_header looks for them.
class Writer {
 public:
  explicit Writer(MessageType type) {
    bytes_.push_back(PROTOCOL_VERSION);
    bytes_.push_back(static_cast<std::uint8_t>(type));
  }
  void u8(unsigned value) { bytes_.push_back(static_cast<std::uint8_t>(value)); }
  // Writes the two's-complement byte, so -1 goes out as 0xFF and Reader::i8 reads it back as -1.
  void i8(int value) { u8(static_cast<std::uint8_t>(static_cast<std::int8_t>(value))); }
  // Only the low 16 bits are kept, so callers clamp larger values first, as the seat's VP is
  // clamped to 0xFFFF.
  void u16(unsigned value) {
    u8(value & 0xFF);
    u8((value >> 8) & 0xFF);
  }
  void u32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) u8((value >> shift) & 0xFF);
  }
  void u64(std::uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) u8(static_cast<unsigned>((value >> shift) & 0xFF));
  }
  // Texts longer than a message allows are cut at a character boundary.
  void text(std::string_view value) {
    // `end` counts the bytes kept. Each step moves on by the length of the next decoded character,
    // and by at least 1 so that an undecodable byte still moves the loop forward. A character that
    // would pass MAX_TEXT_BYTES is dropped whole, along with everything after it, so no character
    // is ever split.
    std::size_t end = 0;
    while (end < value.size()) {
      const std::size_t next = end + std::max<std::size_t>(1, utf8::decode(value.substr(end)).length);
      if (next > MAX_TEXT_BYTES) break;
      end = next;
    }
    // The length goes out as a single byte, which is what Reader::text reads before the text's
    // bytes.
    u8(static_cast<unsigned>(end));
    bytes_.insert(bytes_.end(), value.begin(), value.begin() + static_cast<std::ptrdiff_t>(end));
  }
  // Moves the bytes out, so the writer is empty afterwards and is meant to be used once.
  Bytes take() { return std::move(bytes_); }

 private:
  Bytes bytes_;
};

// Reads fields from the front; the first failure sticks, and every later
// read gives 0 or an empty text, so a decoder reads on and checks ok() once
// before it builds anything from what it read.
class Reader {
 public:
  // Keeps only a view, so the bytes must outlive the reader.
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  bool at_end() const { return pos_ == bytes_.size(); }
  void fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
  }

  // After a failure, or at the end of the bytes, this gives 0 and leaves pos_ where it is, so a
  // decoder can read on without effect.
  unsigned u8() {
    if (!ok()) return 0;
    if (pos_ >= bytes_.size()) {
      fail("the message ends early");
      return 0;
    }
    return bytes_[pos_++];
  }
  int i8() { return static_cast<std::int8_t>(static_cast<std::uint8_t>(u8())); }
  unsigned u16() {
    // The low byte is read in a statement of its own because the order of two u8() calls inside
    // one expression would be unspecified.
    const unsigned low = u8();
    return low | (u8() << 8);
  }
  std::uint32_t u32() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) value |= static_cast<std::uint32_t>(u8()) << shift;
    return value;
  }
  std::uint64_t u64() {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 8) value |= static_cast<std::uint64_t>(u8()) << shift;
    return value;
  }
  bool flag() {
    // Any byte above 1 fails the read, so 2 is refused instead of being taken as true.
    const unsigned value = u8();
    if (value > 1) fail("a flag is neither 0 nor 1");
    return value == 1;
  }
  // A number that must lie in [low, high].
  int ranged(int value, int low, int high, const char* what) {
    // On failure this returns `low`, so a caller that casts the result to an enum still gets one
    // of its values.
    if (value < low || value > high) {
      fail(std::string(what) + " is out of range");
      return low;
    }
    return value;
  }
  int u8_in(int low, int high, const char* what) { return ranged(static_cast<int>(u8()), low, high, what); }
  int i8_in(int low, int high, const char* what) { return ranged(i8(), low, high, what); }
  // A count of items that follow, each at least `item_bytes` long.
  std::size_t count(std::size_t most, std::size_t item_bytes, const char* what) {
    const std::size_t value = u8();
    if (value > most) fail(std::string("too many ") + what);
    // The claim is checked against the bytes left, so a short message cannot announce many items:
    // 5 seats at 9 bytes each need 45 bytes still unread. On failure this returns 0, so the
    // caller's loop reads nothing.
    if (value * item_bytes > bytes_.size() - std::min(pos_, bytes_.size())) fail(std::string("too few bytes for ") + what);
    return ok() ? value : 0;
  }
  std::string text() {
    const std::size_t length = u8();
    if (!ok()) return {};
    // The length is checked against both the limit and the bytes left before anything is copied.
    if (length > MAX_TEXT_BYTES || length > bytes_.size() - pos_) {
      fail("a text is longer than its message");
      return {};
    }
    std::string value(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    // pos_ moves past the text even when its content is refused, so the reads after it stay
    // aligned while the error sticks.
    pos_ += length;
    const utf8::TextFault fault = utf8::text_fault(value);
    if (fault == utf8::TextFault::NOT_UTF8) fail("a text is not UTF-8");
    if (fault == utf8::TextFault::CONTROL) fail("a text holds a control character");
    return fault == utf8::TextFault::NONE ? value : std::string();
  }
  // Tones run from 0 to PURPLE, and anything above that fails.
  Tone tone() { return static_cast<Tone>(u8_in(0, static_cast<int>(Tone::PURPLE), "a tone")); }
  // A seat index must be below MAX_NET_SEATS; whether that seat exists is for each caller to check
  // against its own seats.
  int seat(const char* what) { return u8_in(0, MAX_NET_SEATS - 1, what); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  std::string error_;
};

// A face code is valid exactly when face_from_code maps it to a face.
bool valid_face_code(int code) { return face_from_code(code).has_value(); }

// A command: its kind and argument, each checked for its kind. A roll's face
// is 0 (none) only where `face_optional` allows it.
Command read_command(Reader& in, bool from_client) {
  Command command;
  const int kind = in.u8_in(0, static_cast<int>(CommandKind::CHOOSE), "a command kind");
  command.kind = static_cast<CommandKind>(kind);
  const int arg = in.i8();
  switch (command.kind) {
    case CommandKind::ROLL:
      // A client's roll must carry 0 because the host rolls the die; the host's roll must carry a
      // real face code.
      if (from_client ? arg != 0 : !valid_face_code(arg)) in.fail("a roll's face is out of range");
      break;
    case CommandKind::FINISH:
      // Only the host may send FINISH, and it carries no argument from either side.
      if (from_client) in.fail("the host finishes rolls");
      if (arg != 0) in.fail("a finish carries no argument");
      break;
    // This checks only the range; whether the target seat is alive or allowed is left to the
    // match.
    case CommandKind::PICK: in.ranged(arg, 0, MAX_NET_SEATS - 1, "a target seat"); break;
    case CommandKind::CHOOSE:
      if (!option_from_code(arg)) in.fail("an option is out of range");
      break;
  }
  // The argument is stored even after a failure, because finish() throws away the whole message
  // when any read failed.
  command.arg = arg;
  return command;
}

// Writes the kind byte, then the signed argument, in the order read_command reads them.
void write_command(Writer& out, const Command& command) {
  out.u8(static_cast<unsigned>(command.kind));
  out.i8(command.arg);
}

// A result with no message, carrying the refusal code and the reason.
template <class Message>
Decoded<Message> failed(RefusalCode code, std::string error) {
  return Decoded<Message>{std::nullopt, code, std::move(error)};
}

// The version and type bytes; the type, or an error set on `in`.
std::optional<MessageType> read_header(Reader& in, std::span<const std::uint8_t> bytes, std::size_t cap,
                                       RefusalCode& code) {
  // The size is checked before any byte is read, against the cap each side passes in.
  if (bytes.size() > cap) {
    in.fail("the message is longer than " + std::to_string(cap) + " bytes");
    return std::nullopt;
  }
  const unsigned version = in.u8();
  const unsigned type = in.u8();
  // A message shorter than two bytes stops here and keeps the MALFORMED code.
  if (!in.ok()) return std::nullopt;
  if (version != PROTOCOL_VERSION) {
    // A version mismatch changes the code to VERSION, so the peer is told why it was refused, not
    // just that its message was malformed.
    code = RefusalCode::VERSION;
    in.fail("protocol version " + std::to_string(version) + " is not " + std::to_string(PROTOCOL_VERSION));
    return std::nullopt;
  }
  // The type is not checked here; the callers' switch refuses any type that is not theirs.
  return static_cast<MessageType>(type);
}

// Reads the name, then the token, then the watch flag, in the order encode writes a Hello.
Hello read_hello(Reader& in) {
  Hello hello;
  hello.name = in.text();
  hello.token = in.u64();
  hello.watch = in.flag();
  return hello;
}

// Read with from_client set, so a client can neither give its roll a face nor send FINISH.
Act read_act(Reader& in) {
  Act act;
  act.at = in.u32();
  act.seat = in.seat("the acting seat");
  act.command = read_command(in, true);
  return act;
}

// A seat takes at least nine bytes, which is the size read_state gives count().
SeatView read_seat(Reader& in) {
  SeatView seat;
  seat.name = in.text();
  seat.kind = static_cast<SeatKind>(in.u8_in(0, static_cast<int>(SeatKind::COMPUTER), "a seat kind"));
  seat.connected = in.flag();
  seat.away_seconds = static_cast<std::uint16_t>(in.u16());
  seat.standin = in.flag();
  seat.hp = in.u8_in(0, MAX_HP, "a seat's HP");
  seat.vp = static_cast<int>(in.u16());
  seat.alive = in.flag();
  return seat;
}

StateView read_state(Reader& in) {
  StateView state;
  state.at = in.u32();
  state.started = in.flag();
  state.round = in.u8_in(1, 255, "the round");
  state.max_rounds = in.i8_in(-128, 127, "the rounds");
  state.turn = in.seat("the turn");
  state.state = static_cast<TurnState>(in.u8_in(0, static_cast<int>(TurnState::GAME_OVER), "the turn state"));
  state.prompt = in.text();
  state.sub_prompt = in.text();
  state.face = in.u8();
  if (state.face != 0 && !valid_face_code(state.face)) in.fail("the face is out of range");
  // Each seat must have room for at least nine bytes in what is left of the message.
  const std::size_t seats = in.count(MAX_NET_SEATS, 9, "seats");
  for (std::size_t i = 0; i < seats && in.ok(); ++i) state.seats.push_back(read_seat(in));
  const int seat_count = static_cast<int>(state.seats.size());
  // Before the game starts the turn only needs to be in seat range; once it has started it must
  // name one of the seats that were sent.
  if (state.started && state.turn >= seat_count) in.fail("the turn names no seat");
  state.pickable = static_cast<std::uint8_t>(in.u8());
  state.aimed = static_cast<std::uint8_t>(in.u8());
  // Bits above the seat count are refused: with 3 seats, the mask 0b1000 shifted right by 3 leaves
  // 1 and fails, while 0b0111 leaves 0.
  if ((state.pickable | state.aimed) >> seat_count != 0) in.fail("a seat mask names no seat");
  // At most two options may be offered, at one byte each.
  const std::size_t options = in.count(2, 1, "options");
  for (std::size_t i = 0; i < options && in.ok(); ++i) {
    state.offered.push_back(static_cast<Option>(in.u8_in(0, static_cast<int>(Option::RESTART), "an option")));
  }
  const std::size_t ranks = in.count(MAX_NET_SEATS, 1, "standings");
  for (std::size_t i = 0; i < ranks && in.ok(); ++i) {
    const int seat = in.seat("a standing");
    if (seat >= seat_count) in.fail("a standing names no seat");
    // A seat that stands twice fails the read; it is still pushed, but finish() discards the whole
    // message.
    if (std::find(state.standings.begin(), state.standings.end(), seat) != state.standings.end()) {
      in.fail("a seat stands twice");
    }
    state.standings.push_back(seat);
  }
  return state;
}

Event read_event(Reader& in) {
  Event event;
  event.at = in.u32();
  event.actor = in.seat("the actor");
  event.command = read_command(in, false);
  event.new_game = in.flag();
  // Each optional field is a flag followed by the field only when the flag is 1, matching the
  // encoder.
  if (in.flag()) event.rolled = in.u8_in(1, 6, "the rolled number");
  if (in.flag()) {
    // The text is read before the tone, in the order the encoder writes them.
    std::string text = in.text();
    event.banner = Banner{std::move(text), in.tone()};
  }
  // Each feed line needs at least its length byte and its tone byte.
  const std::size_t lines = in.count(MAX_FEED_LINES, 2, "feed lines");
  for (std::size_t i = 0; i < lines && in.ok(); ++i) {
    std::string text = in.text();
    event.feed.push_back({std::move(text), in.tone()});
  }
  // Each floating text needs at least its seat, its length byte and its tone.
  const std::size_t floats = in.count(MAX_FLOATS, 3, "floating texts");
  for (std::size_t i = 0; i < floats && in.ok(); ++i) {
    const int seat = in.seat("a floating text's seat");
    std::string text = in.text();
    event.floats.push_back({seat, std::move(text), in.tone()});
  }
  if (in.flag()) event.turn_began = in.seat("the seat whose turn began");
  event.turn_ended = in.flag();
  event.sentence = in.text();
  return event;
}

Ended read_ended(Reader& in) {
  Ended ended;
  // Reasons start at 1, so a zero byte is refused.
  ended.reason = static_cast<EndReason>(in.u8_in(1, static_cast<int>(EndReason::REMOVED), "the end reason"));
  ended.text = in.text();
  return ended;
}

// Builds the message only when every read succeeded and every byte was used; trailing bytes are
// refused too.
template <class Message, class Body>
Decoded<Message> finish(Reader& in, RefusalCode code, Body&& body) {
  if (!in.ok()) return failed<Message>(code, in.error());
  if (!in.at_end()) return failed<Message>(code, "bytes are left over after the message");
  return Decoded<Message>{Message{std::forward<Body>(body)}, code, {}};
}

}  // namespace

Bytes encode(const ClientMessage& message) {
  // A Hello is written field by field; any other client message is read as an Act.
  if (const auto* hello = std::get_if<Hello>(&message)) {
    Writer out(MessageType::HELLO);
    out.text(hello->name);
    out.u64(hello->token);
    out.u8(hello->watch ? 1 : 0);
    return out.take();
  }
  const Act& act = std::get<Act>(message);
  Writer out(MessageType::ACT);
  out.u32(act.at);
  out.u8(static_cast<unsigned>(act.seat));
  write_command(out, act.command);
  return out.take();
}

Bytes encode(const HostMessage& message) {
  // One overload for each host message, each writing its fields in the order its read_* decoder
  // reads them. Numbers are clamped to what their bytes can carry.
  struct Visitor {
    Bytes operator()(const Welcome& welcome) const {
      Writer out(MessageType::WELCOME);
      out.i8(welcome.seat);
      out.u64(welcome.token);
      return out.take();
    }
    Bytes operator()(const Refusal& refusal) const {
      Writer out(MessageType::REFUSAL);
      out.u8(static_cast<unsigned>(refusal.code));
      out.text(refusal.text);
      return out.take();
    }
    Bytes operator()(const StateView& state) const {
      Writer out(MessageType::STATE);
      out.u32(state.at);
      out.u8(state.started ? 1 : 0);
      // Clamped to the range read_state accepts, so a round of 300 goes out as 255.
      out.u8(static_cast<unsigned>(std::clamp(state.round, 1, 255)));
      out.i8(std::clamp(state.max_rounds, -128, 127));
      out.u8(static_cast<unsigned>(state.turn));
      out.u8(static_cast<unsigned>(state.state));
      out.text(state.prompt);
      out.text(state.sub_prompt);
      out.u8(static_cast<unsigned>(state.face));
      out.u8(static_cast<unsigned>(state.seats.size()));
      for (const SeatView& seat : state.seats) {
        out.text(seat.name);
        out.u8(static_cast<unsigned>(seat.kind));
        out.u8(seat.connected ? 1 : 0);
        out.u16(seat.away_seconds);
        out.u8(seat.standin ? 1 : 0);
        out.u8(static_cast<unsigned>(std::clamp(seat.hp, 0, MAX_HP)));
        out.u16(static_cast<unsigned>(std::clamp(seat.vp, 0, 0xFFFF)));
        out.u8(seat.alive ? 1 : 0);
      }
      out.u8(state.pickable);
      out.u8(state.aimed);
      out.u8(static_cast<unsigned>(state.offered.size()));
      for (const Option option : state.offered) out.u8(static_cast<unsigned>(option));
      out.u8(static_cast<unsigned>(state.standings.size()));
      for (const int seat : state.standings) out.u8(static_cast<unsigned>(seat));
      return out.take();
    }
    Bytes operator()(const Event& event) const {
      Writer out(MessageType::EVENT);
      out.u32(event.at);
      out.u8(static_cast<unsigned>(event.actor));
      write_command(out, event.command);
      out.u8(event.new_game ? 1 : 0);
      out.u8(event.rolled ? 1 : 0);
      if (event.rolled) out.u8(static_cast<unsigned>(*event.rolled));
      out.u8(event.banner ? 1 : 0);
      if (event.banner) {
        out.text(event.banner->text);
        out.u8(static_cast<unsigned>(event.banner->tone));
      }
      // The feed and the floating texts are cut to the counts the reader allows, and the extra
      // entries are dropped.
      const std::size_t lines = std::min(event.feed.size(), MAX_FEED_LINES);
      out.u8(static_cast<unsigned>(lines));
      for (std::size_t i = 0; i < lines; ++i) {
        out.text(event.feed[i].text);
        out.u8(static_cast<unsigned>(event.feed[i].tone));
      }
      const std::size_t floats = std::min(event.floats.size(), MAX_FLOATS);
      out.u8(static_cast<unsigned>(floats));
      for (std::size_t i = 0; i < floats; ++i) {
        out.u8(static_cast<unsigned>(event.floats[i].seat));
        out.text(event.floats[i].text);
        out.u8(static_cast<unsigned>(event.floats[i].tone));
      }
      out.u8(event.turn_began ? 1 : 0);
      if (event.turn_began) out.u8(static_cast<unsigned>(*event.turn_began));
      out.u8(event.turn_ended ? 1 : 0);
      out.text(event.sentence);
      return out.take();
    }
    Bytes operator()(const Ended& ended) const {
      Writer out(MessageType::ENDED);
      out.u8(static_cast<unsigned>(ended.reason));
      out.text(ended.text);
      return out.take();
    }
  };
  return std::visit(Visitor{}, message);
}

// Accepts only HELLO and ACT, no longer than MAX_CLIENT_MESSAGE.
Decoded<ClientMessage> decode_client(std::span<const std::uint8_t> bytes) {
  Reader in(bytes);
  RefusalCode code = RefusalCode::MALFORMED;
  const std::optional<MessageType> type = read_header(in, bytes, MAX_CLIENT_MESSAGE, code);
  if (!type) return failed<ClientMessage>(code, in.error());
  switch (*type) {
    case MessageType::HELLO: {
      Decoded<ClientMessage> hello = finish<ClientMessage>(in, code, read_hello(in));
      // A name that cannot be a seat's is refused as such, so the player can pick another.
      if (hello.message) {
        // Only a hello that decoded without any fault reaches the name check.
        if (auto refusal = name_refusal(std::get<Hello>(*hello.message).name, {})) {
          return failed<ClientMessage>(RefusalCode::NAME, *refusal);
        }
      }
      return hello;
    }
    case MessageType::ACT: return finish<ClientMessage>(in, code, read_act(in));
    default: return failed<ClientMessage>(code, "message type " + std::to_string(static_cast<int>(*type)) + " is not a client's");
  }
}

Decoded<HostMessage> decode_host(std::span<const std::uint8_t> bytes) {
  Reader in(bytes);
  RefusalCode code = RefusalCode::MALFORMED;
  const std::optional<MessageType> type = read_header(in, bytes, MAX_HOST_MESSAGE, code);
  if (!type) return failed<HostMessage>(code, in.error());
  switch (*type) {
    case MessageType::WELCOME: {
      Welcome welcome;
      // The range starts at NO_SEAT, so a welcome with no seat decodes.
      welcome.seat = in.i8_in(NO_SEAT, MAX_NET_SEATS - 1, "the seat");
      welcome.token = in.u64();
      return finish<HostMessage>(in, code, welcome);
    }
    case MessageType::REFUSAL: {
      Refusal refusal;
      // Codes run from 1 through NO_GAME.
      refusal.code = static_cast<RefusalCode>(in.u8_in(1, static_cast<int>(RefusalCode::NO_GAME), "the refusal code"));
      refusal.text = in.text();
      return finish<HostMessage>(in, code, std::move(refusal));
    }
    case MessageType::STATE: return finish<HostMessage>(in, code, read_state(in));
    case MessageType::EVENT: return finish<HostMessage>(in, code, read_event(in));
    case MessageType::ENDED: return finish<HostMessage>(in, code, read_ended(in));
    default: return failed<HostMessage>(code, "message type " + std::to_string(static_cast<int>(*type)) + " is not the host's");
  }
}

namespace {

// Crockford's base 32: no I, L, O or U, so a code read aloud is not misheard.
constexpr std::string_view CODE_LETTERS = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int CODE_CHARS = 10;  // 48 bits: the address and the port

}  // namespace

std::string join_code(std::uint32_t ipv4, std::uint16_t port) {
  // The address fills the high 32 bits and the port the low 16 bits, 48 bits in all.
  const std::uint64_t bits = (static_cast<std::uint64_t>(ipv4) << 16) | port;
  std::string code;
  // Ten 5-bit groups are written, highest first, with a hyphen after the fifth; the top two of the
  // 50 bits are always 0. Example: address 0 and port 1 give "00000-00001".
  for (int i = CODE_CHARS - 1; i >= 0; --i) {
    code += CODE_LETTERS[(bits >> (5 * i)) & 31];
    if (i == CODE_CHARS / 2) code += '-';
  }
  return code;
}

std::optional<CodeAddress> parse_join_code(std::string_view code) {
  std::uint64_t bits = 0;
  int digits = 0;
  for (const char c : code) {
    if (c == '-') continue;
    char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper == 'O') upper = '0';
    if (upper == 'I' || upper == 'L') upper = '1';
    const std::size_t value = CODE_LETTERS.find(upper);
    // The count is checked inside the loop, so an overlong code fails before bits could shift out.
    if (value == std::string_view::npos || ++digits > CODE_CHARS) return std::nullopt;
    bits = (bits << 5) | value;
  }
  // The code needs exactly ten characters, and the bits above 48 must be 0, so the first character
  // can only stand for a value from 0 to 3.
  if (digits != CODE_CHARS || (bits >> 48) != 0) return std::nullopt;
  const auto port = static_cast<std::uint16_t>(bits & 0xFFFF);
  // Port 0 is refused, so a code made from it never parses.
  if (port == 0) return std::nullopt;
  return CodeAddress{static_cast<std::uint32_t>(bits >> 16), port};
}

std::optional<std::uint64_t> parse_token(std::string_view text) {
  // At most 19 digits keeps the value below 2^64, so stoull cannot go out of range.
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  return std::stoull(std::string(text));
}

// Writes the highest byte first, as in 192.168.0.1.
std::string dotted_ipv4(std::uint32_t ip) {
  return std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 255) + "." + std::to_string((ip >> 8) & 255) +
         "." + std::to_string(ip & 255);
}

std::optional<JoinTarget> parse_join_target(std::string_view text) {
  // A text shaped like a code is tried as one first; if it does not parse, it falls through and is
  // read as a host name like any other text.
  if (text.size() == CODE_CHARS + 1 && text[CODE_CHARS / 2] == '-') {
    if (const auto address = parse_join_code(text)) {
      return JoinTarget{dotted_ipv4(address->ipv4), address->port};
    }
  }
  JoinTarget target;
  std::string_view host = text;
  // The last colon splits off the port; without a colon the port keeps JoinTarget's default.
  if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    host = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos) {
      return std::nullopt;
    }
    // With at most five digits, stoi cannot overflow, and the range check that follows rejects 0
    // and values above 65535.
    const int number = std::stoi(std::string(port));
    if (number < 1 || number > 65535) return std::nullopt;
    target.port = static_cast<std::uint16_t>(number);
  }
  // A host name or a dotted address: letters, digits, dots and hyphens.
  if (host.empty() || host.size() > 253) return std::nullopt;
  // Brackets and colons are not allowed, so a bracketed IPv6 address such as [::1] is refused.
  const bool plain = std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
  });
  if (!plain) return std::nullopt;
  target.host = std::string(host);
  return target;
}

}  // namespace veltrix::net
