#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "src/net/protocol.hpp"

namespace veltrix::net {

// A remote window's or terminal's side of network play, without any
// networking: it mirrors the shared game from the host's messages (the seat it
// was given, every event in order, the latest state) and writes the commands
// of its own seat. Whatever the host sends is decoded with all checks; a
// message that cannot be read, or that does not follow the last one, is
// refused and changes nothing.
class ClientSession {
 public:
  explicit ClientSession(Hello hello) : hello_(std::move(hello)) {}

  Bytes hello() const { return encode(ClientMessage{hello_}); }

  // Takes one message of the host's; none (with error() set) when it is refused.
  std::optional<HostMessage> receive(std::span<const std::uint8_t> bytes);
  const std::string& error() const { return error_; }

  // The command for this client's seat, decided on the latest state; none
  // when it has no seat or there is no state yet.
  std::optional<Bytes> act(const Command& command) const;

  int seat() const { return seat_; }
  std::uint64_t token() const { return token_; }
  bool welcomed() const { return welcomed_; }
  const std::optional<StateView>& state() const { return state_; }
  const std::vector<Event>& events() const { return events_; }
  const std::optional<Ended>& ended() const { return ended_; }
  // Whether the game waits for this client's seat.
  bool my_turn() const;

 private:
  Hello hello_;
  bool welcomed_ = false;
  int seat_ = NO_SEAT;
  std::uint64_t token_ = 0;
  std::optional<StateView> state_;
  std::vector<Event> events_;
  std::optional<Ended> ended_;
  std::string error_;
};

}  // namespace veltrix::net
