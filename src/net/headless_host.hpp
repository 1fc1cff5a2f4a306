#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "src/match/lineup.hpp"
#include "src/net/host_session.hpp"

namespace veltrix::net {

struct HeadlessHost {
  Lineup lineup;
  std::string bind = "0.0.0.0";
  std::uint16_t port = DEFAULT_PORT;
  std::optional<std::uint32_t> seed;  // the die's digits; the clock's when absent
  Millis away_ms = 30'000;
  // Where games are kept (none: nothing is kept), and whether the newest
  // unfinished one goes on.
  std::optional<std::filesystem::path> save_file;
  bool resume = false;
};

// A table without a window: named seats are kept for the remote players of
// those names, `remote` seats go to whoever joins, computer seats play at
// once. A resumed game waits for its players to join again by name. Prints the port and join code, then the game's feed; returns the exit
// status: 0 after the game is over, 1 when the network fails, 130 when
// interrupted (the players are told the host left).
int run_headless_host(const HeadlessHost& host, std::ostream& out, std::ostream& err);

class EnetEndpoint;

// The session's options for a table: its rounds and its players' time away.
HostOptions host_options(const HeadlessHost& table);
// The table's listening endpoint, with room for every seat, the spectators and
// a few connections waiting to be told no; throws NetError when it cannot listen.
std::unique_ptr<EnetEndpoint> listen_for(const HeadlessHost& table);

// A steady clock in milliseconds.
Millis steady_millis();

}  // namespace veltrix::net
