/*
 * Checks the wire format from both ends. Every client and host message is encoded and decoded
 * back, and the largest messages a full table can send must fit their caps. Hand-built byte
 * strings and deliberately broken messages must be refused by decode_client and decode_host, each
 * with an error text. Join codes and join targets must parse back to a host and port. The byte
 * helpers write each message's fields in order: version, message type, then the fields.
 */
#include "src/net/protocol.hpp"

#include "src/configs/rule_amounts.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace veltrix::net {
namespace {

// Each int is cut to its low byte, so 255 stands for -1 and 0xFE for -2 in signed one-byte fields;
// the refusal cases below rely on this.
Bytes bytes(std::initializer_list<int> values) {
  Bytes out;
  for (const int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// A hello's bytes with the name's bytes given as they are.
Bytes hello_bytes(const std::string& name, int watch = 0) {
  // Hello layout as written here: version, type 1, one length byte, the name bytes as given
  // (unchecked, so bad UTF-8 can be sent), eight zero bytes, then the watch byte.
  Bytes out = bytes({PROTOCOL_VERSION, 1, static_cast<int>(name.size())});
  out.insert(out.end(), name.begin(), name.end());
  for (int i = 0; i < 8; ++i) out.push_back(0);
  out.push_back(static_cast<std::uint8_t>(watch));
  return out;
}

// Act layout: version, type 2, four bytes taken as given, then seat, command kind and argument,
// one byte each; a seat or argument of 255 reads as -1.
Bytes act_bytes(int seat, int kind, int arg) { return bytes({PROTOCOL_VERSION, 2, 5, 0, 0, 0, seat, kind, arg}); }

// Mid-game state with three seats and non-ASCII names; the masks 0b101 mark seats 0 and 2, and
// standings are a permutation of the seats. The malformed-host cases break one rule of this
// otherwise valid value.
StateView sample_state() {
  StateView state;
  state.at = 41;
  state.started = true;
  state.round = 3;
  state.max_rounds = 12;
  state.turn = 1;
  state.state = TurnState::BUFF_CHOICE;
  state.prompt = "GHOST";
  state.sub_prompt = "Select Alive Player to Bless";
  state.face = 12;
  state.seats = {{"Ann", SeatKind::REMOTE, false, 17, false, 12, 3, true},
                 {"Ghost 👻", SeatKind::LOCAL, true, 0, false, 0, 1, false},
                 {"CPU 1", SeatKind::COMPUTER, true, 0, true, 20, 0, true}};
  state.pickable = 0b101;
  state.aimed = 0b101;
  state.offered = {Option::BUFF_HP, Option::BUFF_VP};
  state.standings = {0, 2, 1};
  return state;
}

// A roll event whose command carries a face (arg 14) and a rolled value. The malformed cases need
// this, and every prefix of its encoding is cut at the end of the test.
Event sample_event() {
  Event event;
  event.at = 42;
  event.actor = 2;
  event.command = {CommandKind::ROLL, 14};
  event.rolled = 4;
  event.banner = Banner{"STRIKE", Tone::DANGER};
  event.feed = {{"CPU 1 rolled 5", Tone::DANGER}, {"--- ROUND 4 START ---", Tone::DIM}};
  event.floats = {{0, "-4", Tone::DANGER}};
  event.turn_began = 0;
  event.turn_ended = true;
  event.sentence = " CPU 1 got STRIKE and dealt -4 damage to Ann.";
  return event;
}

// Boundary values ride along: the 0xFFFFFFFF first field of an Act, a 64-bit token with every byte
// different, and a multi-byte UTF-8 name.
TEST(ProtocolTest, EveryMessageReadsBackAsItWasWritten) {
  const std::vector<ClientMessage> from_clients = {Hello{"Ann", 0, false}, Hello{"Zoë 🎲", 0xFEDCBA9876543210, true},
                                                   Act{7, 3, {CommandKind::ROLL, 0}}, Act{9, 0, {CommandKind::PICK, 7}},
                                                   Act{0xFFFFFFFF, 7, {CommandKind::CHOOSE, 5}}};
  for (const ClientMessage& message : from_clients) {
    const auto decoded = decode_client(encode(message));
    ASSERT_TRUE(decoded.message) << decoded.error;
    EXPECT_EQ(*decoded.message, message);
  }
  // Default-constructed StateView and Event must also round-trip, so empty seats, standings and
  // lists are valid on the wire.
  const std::vector<HostMessage> from_host = {Welcome{NO_SEAT, 0}, Welcome{7, 12345},
                                              Refusal{RefusalCode::STALE, "The game has moved on."},
                                              sample_state(), StateView{}, sample_event(), Event{},
                                              Ended{EndReason::HOST_LEFT, "bye"}};
  for (const HostMessage& message : from_host) {
    const auto decoded = decode_host(encode(message));
    ASSERT_TRUE(decoded.message) << decoded.error;
    EXPECT_EQ(*decoded.message, message);
  }
}

// Worst case for size: MAX_NET_SEATS seats with 16-character names and full stats, plus one long
// feed line and one float per seat. These are measured against the fixed caps the endpoints are
// opened with.
TEST(ProtocolTest, EightSeatsAtGameOverFitTheCap) {
  StateView state = sample_state();
  Event event = sample_event();
  state.seats.clear();
  state.standings.clear();
  for (int i = 0; i < MAX_NET_SEATS; ++i) {
    state.seats.push_back({std::string(16, 'W'), SeatKind::REMOTE, true, 30, false, 20, 300, true});
    state.standings.push_back(i);
    event.feed.push_back({"#" + std::to_string(i + 1) + " " + std::string(64, 'W') + ": 300VP (ALIVE)", Tone::MAIN});
    event.floats.push_back({i, "+3 VP", Tone::GOLD});
  }
  EXPECT_LE(encode(HostMessage{state}).size(), MAX_HOST_MESSAGE);
  EXPECT_LE(encode(HostMessage{event}).size(), MAX_HOST_MESSAGE);
  // Sixteen four-byte emoji make a 64-byte name, sent with the largest token and the watch flag.
  EXPECT_LE(encode(ClientMessage{Hello{"🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲", ~0ull, true}}).size(), MAX_CLIENT_MESSAGE);
}

// The code defaults to MALFORMED, so only cases expecting VERSION or NAME give one; the host-side
// test ignores the code.
struct Malformed {
  const char* what;
  Bytes bytes;
  RefusalCode code = RefusalCode::MALFORMED;
};

TEST(ProtocolTest, MalformedClientMessagesAreRefused) {
  // resize pads the valid act with zero bytes up to one past MAX_CLIENT_MESSAGE, so only the
  // length is wrong.
  Bytes too_long = act_bytes(0, 0, 0);
  too_long.resize(MAX_CLIENT_MESSAGE + 1);
  Bytes trailing = act_bytes(0, 0, 0);
  trailing.push_back(0);
  // Dropping the last byte removes the watch flag.
  Bytes hello_cut = hello_bytes("Ann");
  hello_cut.pop_back();
  // The length byte says 200, but only one name byte follows.
  Bytes name_past_end = bytes({PROTOCOL_VERSION, 1, 200, 'A'});
  // "another version" has just two bytes yet expects VERSION, so the version is judged before the
  // rest is read. An empty name or a 17-character name gives NAME, while control characters and
  // bad UTF-8 are MALFORMED. Only 0 and 1 are taken as a watch flag. Act kinds as tested: 0 is a
  // roll and must have argument 0; 1 is refused from a client; 2 targets seats 0 to 7; 3 takes an
  // option, but not RESTART or 7; 4 is unknown.
  const std::vector<Malformed> cases = {
      {"empty", {}},
      {"version only", bytes({PROTOCOL_VERSION})},
      {"another version", bytes({PROTOCOL_VERSION + 1, 1}), RefusalCode::VERSION},
      {"version 0", bytes({0, 2, 0, 0, 0, 0, 0, 0, 0}), RefusalCode::VERSION},
      {"unknown type", bytes({PROTOCOL_VERSION, 99})},
      {"a host's message", bytes({PROTOCOL_VERSION, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"longer than the cap", too_long},
      {"bytes left over", trailing},
      {"hello cut short", hello_cut},
      {"name longer than its message", name_past_end},
      {"empty name", hello_bytes(""), RefusalCode::NAME},
      {"seventeen characters", hello_bytes(std::string(17, 'a')), RefusalCode::NAME},
      {"control character", hello_bytes("A\x1b[2J")},
      {"C1 control", hello_bytes("A\xc2\x85")},
      {"not UTF-8", hello_bytes("A\xff")},
      {"overlong UTF-8", hello_bytes("\xc0\xaf")},
      {"watch flag 2", hello_bytes("Ann", 2)},
      {"act cut short", bytes({PROTOCOL_VERSION, 2, 0, 0, 0, 0, 0, 0})},
      {"seat 8", act_bytes(8, 0, 0)},
      {"seat 255", act_bytes(255, 0, 0)},
      {"a roll naming its face", act_bytes(0, 0, 6)},
      {"a finish from a client", act_bytes(0, 1, 0)},
      {"command kind 4", act_bytes(0, 4, 0)},
      {"target seat 8", act_bytes(0, 2, 8)},
      {"target seat -1", act_bytes(0, 2, 255)},
      {"a restart", act_bytes(0, 3, static_cast<int>(Option::RESTART))},
      {"option 7", act_bytes(0, 3, 7)},
      {"option -1", act_bytes(0, 3, 255)},
  };
  // A refusal must leave no message, carry the expected code and give a non-empty error.
  for (const Malformed& c : cases) {
    const auto decoded = decode_client(c.bytes);
    EXPECT_FALSE(decoded.message) << c.what;
    EXPECT_EQ(decoded.code, c.code) << c.what;
    EXPECT_FALSE(decoded.error.empty()) << c.what;
  }
}

TEST(ProtocolTest, MalformedHostMessagesAreRefused) {
  // state_with and event_with change a valid sample before encoding, so the writer itself emits
  // the broken value. poked edits bytes the writer would never write.
  const auto state_with = [](auto change) {
    StateView state = sample_state();
    change(state);
    return encode(HostMessage{state});
  };
  const auto event_with = [](auto change) {
    Event event = sample_event();
    change(event);
    return encode(HostMessage{event});
  };
  // Bytes changed after encoding, where the writer would never put them.
  const auto poked = [](Bytes b, std::size_t at, std::uint8_t value) {
    // at throws on a wrong offset instead of writing out of range.
    b.at(at) = value;
    return b;
  };
  const Bytes state = encode(HostMessage{sample_state()});
  // at(4) started(1) round(1) max(1) turn(1) state(1): the turn is byte 9;
  // then the prompts, the face, the seat count, and the first seat's name,
  // kind, connected, away(2) and stand-in before its HP.
  const StateView shown = sample_state();
  const std::size_t hp_at = 11 + (1 + shown.prompt.size()) + (1 + shown.sub_prompt.size()) + 1 + 1 +
                            (1 + shown.seats[0].name.size()) + 1 + 1 + 2 + 1;
  // The byte there must hold Ann's HP of 17, so a change in layout fails here instead of poking
  // the wrong byte.
  ASSERT_EQ(state.at(hp_at), shown.seats[0].hp);
  // The turn poke writes 3 into a three-seat table, one past the last seat. A pickable bit for
  // seat 3 and a standing of 5 likewise point past the seats.
  const std::vector<Malformed> cases = {
      {"a client's message", encode(ClientMessage{Hello{"Ann"}})},
      {"welcome seat -2", bytes({PROTOCOL_VERSION, 16, 0xFE, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"welcome seat 8", bytes({PROTOCOL_VERSION, 16, 8, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"refusal code 0", bytes({PROTOCOL_VERSION, 17, 0, 0})},
      {"ended reason 9", bytes({PROTOCOL_VERSION, 20, 9, 0})},
      {"turn past the seats", poked(state, 9, 3)},
      {"turn state 8", poked(state, 10, 8)},
      {"round 0", poked(state, 7, 0)},
      {"a mask past the seats", state_with([](StateView& s) { s.pickable = 0b1000; })},
      {"a seat standing twice", state_with([](StateView& s) { s.standings = {0, 0, 1}; })},
      {"a standing past the seats", state_with([](StateView& s) { s.standings = {0, 1, 5}; })},
      {"a face code 7", state_with([](StateView& s) { s.face = 7; })},
      {"HP 21", poked(state, hp_at, MAX_HP + 1)},
      {"three options", state_with([](StateView& s) { s.offered.push_back(Option::DMG_6); })},
      {"nine seats", state_with([](StateView& s) {
         // Standings are cleared, and empty standings decode (see the empty StateView above), so
         // the seat count is what gets refused.
         s.seats.resize(9);
         s.standings.clear();
       })},
      {"a roll with no face", event_with([](Event& e) { e.command.arg = 0; })},
      {"a rolled 7", event_with([](Event& e) { e.rolled = 7; })},
      {"a tone 6", event_with([](Event& e) { e.feed[0].tone = static_cast<Tone>(6); })},
      {"a float on seat 8", event_with([](Event& e) { e.floats[0].seat = 8; })},
      {"a control in the feed", event_with([](Event& e) { e.feed[0].text = "\x1b]0;owned\x07"; })},
  };
  for (const Malformed& c : cases) {
    const auto decoded = decode_host(c.bytes);
    EXPECT_FALSE(decoded.message) << c.what;
    EXPECT_FALSE(decoded.error.empty()) << c.what;
  }
  // Every cut of a valid message is refused.
  const Bytes event = encode(HostMessage{sample_event()});
  // Every proper prefix, from zero bytes to one short, must fail to decode.
  for (std::size_t size = 0; size < event.size(); ++size) {
    EXPECT_FALSE(decode_host(std::span(event.data(), size)).message) << size;
  }
}

// The address and port are packed into an 11-character code that parses back to dotted form;
// parsing ignores case.
TEST(ProtocolTest, JoinCodesStandForTheAddressAndPort) {
  const std::string code = join_code(0xC0A8010A, 47000);  // 192.168.1.10
  EXPECT_EQ(code.size(), 11u);
  const auto target = parse_join_target(code);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->host, "192.168.1.10");
  EXPECT_EQ(target->port, 47000);
  std::string lower = code;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(parse_join_code(lower)->port, 47000);
  EXPECT_FALSE(parse_join_code("UUUUU-UUUUU"));
  // A well-formed code is still refused when its decoded address and port are not accepted.
  EXPECT_FALSE(parse_join_code(join_code(1, 0)));
}

// With no port, DEFAULT_PORT is used. A port must be all digits in 1 to 65535, and the host must
// be non-empty and free of spaces and shell characters.
TEST(ProtocolTest, JoinTargetsAreHostsAndPorts) {
  struct Case {
    const char* text;
    std::optional<std::pair<std::string, int>> expected;
  };
  const std::vector<Case> cases = {
      {"127.0.0.1", std::pair<std::string, int>{"127.0.0.1", DEFAULT_PORT}},
      {"table.local:47001", std::pair<std::string, int>{"table.local", 47001}},
      {"host:0", std::nullopt},
      {"host:65536", std::nullopt},
      {"host:", std::nullopt},
      {":47000", std::nullopt},
      {"host:47x", std::nullopt},
      {"a b", std::nullopt},
      {"$(reboot)", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto target = parse_join_target(c.text);
    ASSERT_EQ(target.has_value(), c.expected.has_value()) << c.text;
    if (target) {
      EXPECT_EQ(target->host, c.expected->first) << c.text;
      EXPECT_EQ(target->port, c.expected->second) << c.text;
    }
  }
}

}  // namespace
}  // namespace veltrix::net
