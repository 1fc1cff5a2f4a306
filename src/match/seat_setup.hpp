#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/match/lineup.hpp"
#include "src/match/seat_settings.hpp"

namespace veltrix {

inline constexpr int MIN_SETUP_SEATS = 2;
inline constexpr int MIN_ROUNDS = 1;
inline constexpr int MAX_CHOSEN_ROUNDS = 99;

// The seats and rounds of the next game while the people at the table edit
// them: names as typed, a face and a kind for each seat, 2 to MAX_SEATS seats
// and 1 to 99 rounds. It knows nothing of the window; lineup() is what START
// plays.
class SeatSetup {
 public:
  struct Seat {
    NameField name;
    std::optional<Skill> computer;  // a person plays the seat when absent
    int face = 0;
    bool remote = false;  // left open for a network player (its name is theirs)
  };

  // Starts from `start` (its seats cut to MAX_SEATS, filled to two, faces
  // brought into 0 .. face_names.size() - 1) with `rounds` when it names none.
  // A seat added later takes the first face no seat shows and that face's name
  // from `face_names`, when free.
  SeatSetup(const Lineup& start, int rounds, std::vector<std::string> face_names);

  int seats() const { return static_cast<int>(seats_.size()); }
  const Seat& seat(int i) const { return seats_.at(static_cast<std::size_t>(i)); }
  int rounds() const { return rounds_; }
  int face_count() const { return static_cast<int>(face_names_.size()); }

  bool can_add() const { return seats() < MAX_SEATS; }
  bool can_remove() const { return seats() > MIN_SETUP_SEATS; }
  bool add_seat();
  bool remove_seat(int i);

  // Text input for seat i's name; false when refused (too long, not printable).
  bool type(int i, std::string_view text);
  // Backspace: the last character, a whole emoji included.
  bool erase(int i);
  // A host's table: the kinds go on to REMOTE, a seat left open.
  void offer_remote() { remote_offered_ = true; }
  bool remote_offered() const { return remote_offered_; }
  // The next face or kind (human, easy, fair, ruthless, remote) by `step`, wrapping round.
  void cycle_face(int i, int step);
  void cycle_kind(int i, int step);
  // The rounds moved by `delta`, kept within 1 .. 99.
  void step_rounds(int delta);

  // Why seat i's name cannot be played (empty, too long, another seat's),
  // none when it can. Blanks around a name do not count.
  std::optional<std::string> refusal(int i) const;
  // The first seat whose name is refused, if any.
  std::optional<int> first_refused() const;
  // The lineup to play; none while a name is refused.
  std::optional<Lineup> lineup() const;

 private:
  std::string free_name(int face) const;

  std::vector<Seat> seats_;
  int rounds_;
  std::vector<std::string> face_names_;
  bool remote_offered_ = false;
};

// The bytes at the start of `text` that show as one character: a code point
// with the modifiers after it and whatever zero-width joiners join to it.
std::size_t first_cluster_length(std::string_view text);

// What a kind is called on the set-up screen: HUMAN, CPU EASY, CPU FAIR, CPU RUTHLESS.
std::string kind_label(const std::optional<Skill>& computer);
std::string kind_label(const SeatSetup::Seat& seat);

}  // namespace veltrix
