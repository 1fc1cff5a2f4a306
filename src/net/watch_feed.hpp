#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "src/net/client_session.hpp"
#include "src/net/protocol.hpp"
#include "src/storage/game_log.hpp"

namespace veltrix::net {

class EnetEndpoint;

// A window that watches a network game plays the host's accepted commands
// (each roll with its face) into its own match, as it plays a kept game
// back: this feed gives it the game's seating and its commands as they come,
// and takes the commands of the seat played in the window, if any, to the
// host.
class WatchFeed {
 public:
  // Connects, asks for a seat (or to watch), and waits until the host's game
  // has begun; the reason when it cannot.
  static std::variant<std::unique_ptr<WatchFeed>, std::string> join(const JoinTarget& target, const Hello& hello,
                                                                   std::ostream& out);
  ~WatchFeed();

  // The game as far as it has come: its seating, in seat order, and commands.
  StoredGame game() const;
  // Appends the commands that came since the last call; says once on `out`
  // when the game ends or the host leaves.
  void poll(std::vector<Command>& commands);
  // The seat this window plays; NO_SEAT when it watches.
  int seat() const { return session_.seat(); }
  // Sends a command for that seat, once for each state of the game.
  void send(const Command& command);
  // The game is over, or the host has gone.
  bool ended() const { return gone_ || session_.ended().has_value(); }

 private:
  WatchFeed(std::unique_ptr<EnetEndpoint> endpoint, const Hello& hello, std::ostream& out);
  bool service(int timeout_ms);
  std::vector<Command> commands_from(std::size_t first) const;

  std::unique_ptr<EnetEndpoint> endpoint_;
  ClientSession session_;
  std::ostream& out_;
  std::size_t given_ = 0;  // events already turned into commands
  bool gone_ = false;
  std::optional<std::uint32_t> sent_at_;  // the state the last command was decided on
};

}  // namespace veltrix::net
