#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "src/net/client_session.hpp"
#include "src/net/host_session.hpp"

namespace veltrix::testing {

// Plays a client's seat: it rolls in its turn, then picks a seat that may be
// picked and an option offered, at random from its seed. It decides once on
// each state.
class Bot {
 public:
  explicit Bot(std::uint32_t seed) : random_(seed) {}

  std::optional<net::Bytes> next(const net::ClientSession& client) {
    if (!client.my_turn() || client.state()->at == decided_at_) return std::nullopt;
    const net::StateView& state = *client.state();
    decided_at_ = state.at;
    if (state.state == TurnState::IDLE) return client.act({CommandKind::ROLL, 0});
    if (!state.offered.empty()) {
      const auto option = state.offered[random_() % state.offered.size()];
      return client.act({CommandKind::CHOOSE, static_cast<int>(option)});
    }
    std::vector<int> seats;
    for (int seat = 0; seat < static_cast<int>(state.seats.size()); ++seat) {
      if ((state.pickable >> seat) & 1) seats.push_back(seat);
    }
    if (seats.empty()) return std::nullopt;
    return client.act({CommandKind::PICK, seats[random_() % seats.size()]});
  }

 private:
  std::mt19937 random_;
  std::uint32_t decided_at_ = ~0u;
};

// A table's options with only the number of rounds set.
inline net::HostOptions rounds(int count) {
  net::HostOptions options;
  options.rounds = count;
  return options;
}

}  // namespace veltrix::testing
