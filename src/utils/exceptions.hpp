#pragma once

#include <stdexcept>

namespace veltrix {

// The four rule error kinds. Each derives straight from the common base and
// carries only its message.

// A player tries to join a full seating registry.
class MaxPlayersValidator : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An action that the rules forbid in the present state.
class InvalidPlayerActionValidator : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An amount outside its allowed range, and the console driver's bad choices.
class GameStateValidator : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A malformed history event, or a name the standings do not hold.
class InputDataValidator : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace veltrix
