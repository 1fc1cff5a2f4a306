#pragma once

#include <iosfwd>

#include "src/net/protocol.hpp"

namespace veltrix::net {

struct ConsoleJoin {
  JoinTarget target;
  Hello hello;
};

// Plays one remote seat in a terminal, as the console game plays a seat: it
// rolls when the seat's turn comes, asks for what the face needs (answers are
// lines read from `input_fd`), and prints the shared game's events and
// standings. Returns the exit status: 0 after the game is over, 1 when the
// host cannot be reached, leaves or removes this client, 3 when input ends
// while an answer is needed.
int run_console_client(const ConsoleJoin& join, int input_fd, std::ostream& out, std::ostream& err);

}  // namespace veltrix::net
