#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src/match/turn_types.hpp"

namespace veltrix {

// A line for the history feed.
struct FeedLine {
  std::string text;
  Tone tone;
  bool operator==(const FeedLine&) const = default;
};

// A short text that floats up from a seat's token.
struct FloatingText {
  int seat;
  std::string text;
  Tone tone;
  bool operator==(const FloatingText&) const = default;
};

// The big name of the move, shown over the arena for a moment.
struct Banner {
  std::string text;
  Tone tone;
  bool operator==(const Banner&) const = default;
};

// What one command did, for a front-end to show. A refused command carries
// only its reason and changed nothing.
struct Outcome {
  std::optional<std::string> refused;
  bool new_game = false;               // the seats were filled anew
  std::optional<int> rolled;           // the number the die settles on
  std::optional<Banner> banner;
  std::vector<FeedLine> feed;          // oldest first
  std::vector<FloatingText> floats;
  std::optional<int> turn_began;       // the seat whose turn began (its voice plays)

  bool accepted() const { return !refused; }
};

}  // namespace veltrix
