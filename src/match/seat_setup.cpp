/*
 * Holds the editable seats and round count for the set-up screen, and turns them into a Lineup
 * once every name passes name_refusal. Names are edited through each seat's NameField. erase
 * widens a backspace to a whole visible character by walking back over emoji modifiers and
 * zero-width joiners, and first_cluster_length applies the same rules going forward. Faces index
 * into face_names_, which the constructor makes non-empty. New seats and remote seats take their
 * default names from it through free_name. Remote seats skip the name checks and carry an empty
 * name into the lineup.
 */
#include "src/match/seat_setup.hpp"

#include <algorithm>
#include <cctype>

#include "src/utils/utf8.hpp"
#include "src/utils/ring_step.hpp"

namespace veltrix {

namespace {

// The last code point of a text (0 for none or a broken one).
char32_t last_code_point(const std::string& text) {
  // Walks back over the trailing continuation bytes, then one step more to the lead byte: for 61
  // C3 A9, start goes from 3 to 2 to 1, and C3 A9 is decoded.
  std::size_t start = text.size();
  while (start > 0 && utf8::is_continuation(static_cast<unsigned char>(text[start - 1]))) --start;
  if (start > 0) --start;
  return utf8::decode(std::string_view(text).substr(start)).code_point;
}

// A code point that only changes the one before it: a variation selector, a
// skin tone, the keycap frame.
bool modifies_previous(char32_t cp) {
  return cp == 0xFE0E || cp == 0xFE0F || cp == 0x20E3 || (cp >= 0x1F3FB && cp <= 0x1F3FF);
}

constexpr char32_t ZERO_WIDTH_JOINER = 0x200D;

}  // namespace

SeatSetup::SeatSetup(const Lineup& start, int rounds, std::vector<std::string> face_names)
    : rounds_(std::clamp(start.rounds.value_or(rounds), MIN_ROUNDS, MAX_CHOSEN_ROUNDS)),
      face_names_(std::move(face_names)) {
  // A fallback name keeps face_count() at least 1, so the clamp below and face_names_.at() always
  // have a valid range.
  if (face_names_.empty()) face_names_.push_back("Player");
  for (const SeatChoice& choice : start.seats) {
    if (seats() == MAX_SEATS) break;
    // A seat without a face of its own shows the one of its place.
    const int face = choice.face >= 0 ? choice.face : seats();
    // Keeps saved faces within the names given: with three names, a saved face of 7 shows as 2.
    const int shown = std::clamp(face, 0, face_count() - 1);
    // A remote seat's saved name is not kept. It gets a free name instead, and that name is
    // checked against the seats built so far.
    seats_.push_back(Seat{NameField(choice.remote ? free_name(shown) : choice.name), choice.computer, shown, choice.remote});
  }
  while (seats() < MIN_SETUP_SEATS) add_seat();
}

std::string SeatSetup::free_name(int face) const {
  std::vector<std::string> taken;
  // Names are compared trimmed, as refusal compares them, so " Ada" blocks "Ada".
  for (const Seat& s : seats_) taken.emplace_back(trimmed(s.name.text()));
  const auto is_free = [&](const std::string& name) {
    return std::find(taken.begin(), taken.end(), name) == taken.end();
  };
  const std::string& own = face_names_.at(static_cast<std::size_t>(face));
  if (is_free(own)) return own;
  // Tries "Player 1", "Player 2" and so on. It always ends, because there are fewer seats than
  // numbers to try.
  for (int n = 1;; ++n) {
    std::string name = "Player " + std::to_string(n);
    if (is_free(name)) return name;
  }
}

bool SeatSetup::add_seat() {
  if (!can_add()) return false;
  int face = 0;
  // Scans from the top down, so the last assignment is the lowest unshown face: with faces 0 and 2
  // shown out of 4, face becomes 3 and then 1. When every face is shown, it stays 0.
  for (int f = face_count() - 1; f >= 0; --f) {
    const bool shown = std::any_of(seats_.begin(), seats_.end(), [f](const Seat& s) { return s.face == f; });
    if (!shown) face = f;
  }
  seats_.push_back(Seat{NameField(free_name(face)), std::nullopt, face});
  return true;
}

bool SeatSetup::remove_seat(int i) {
  // The seat count never drops below MIN_SETUP_SEATS.
  if (!can_remove() || i < 0 || i >= seats()) return false;
  seats_.erase(seats_.begin() + i);
  return true;
}

bool SeatSetup::type(int i, std::string_view text) {
  return i >= 0 && i < seats() && seats_[static_cast<std::size_t>(i)].name.insert(text);
}

bool SeatSetup::erase(int i) {
  if (i < 0 || i >= seats()) return false;
  NameField& name = seats_[static_cast<std::size_t>(i)].name;
  // One press takes what shows as one character: an emoji with its
  // modifiers, and the emoji joined to it.
  char32_t removed = last_code_point(name.text());
  // removed holds the code point just taken. The loop keeps erasing while that code point leaned
  // on the one before it, or while a joiner now ends the text.
  if (!name.erase_last()) return false;
  for (;;) {
    // A joiner left at the end counts as a modifier of the character before it.
    if ((modifies_previous(removed) || removed == ZERO_WIDTH_JOINER) && !name.text().empty()) {
      removed = last_code_point(name.text());
      name.erase_last();
    } else if (last_code_point(name.text()) == ZERO_WIDTH_JOINER) {
      name.erase_last();
      removed = last_code_point(name.text());
      name.erase_last();
    } else {
      return true;
    }
  }
}

void SeatSetup::cycle_face(int i, int step) {
  if (i < 0 || i >= seats()) return;
  int& face = seats_[static_cast<std::size_t>(i)].face;
  face = ring_step(face, step, face_count());
}

void SeatSetup::cycle_kind(int i, int step) {
  if (i < 0 || i >= seats()) return;
  static constexpr std::optional<Skill> KINDS[] = {std::nullopt, Skill::easy, Skill::fair, Skill::ruthless};
  // The fifth kind, when offered, is a remote seat.
  const int n = remote_offered_ ? 5 : 4;
  Seat& seat = seats_[static_cast<std::size_t>(i)];
  // A remote seat sits at index 4, past the four KINDS entries. Otherwise the index is the seat's
  // position in KINDS, with a human seat at 0.
  const int at = seat.remote ? 4 : static_cast<int>(std::find(std::begin(KINDS), std::end(KINDS), seat.computer) - std::begin(KINDS));
  const int next = ring_step(at, step, n);
  // Leaving index 4 clears remote. Reaching it clears computer, so a remote seat never also has a
  // skill.
  seat.remote = next == 4;
  seat.computer = seat.remote ? std::nullopt : KINDS[next];
}

void SeatSetup::step_rounds(int delta) { rounds_ = std::clamp(rounds_ + delta, MIN_ROUNDS, MAX_CHOSEN_ROUNDS); }

std::optional<std::string> SeatSetup::refusal(int i) const {
  // A remote seat's name is its player's.
  if (i < 0 || i >= seats() || seat(i).remote) return std::nullopt;
  std::vector<std::string> others;
  for (int j = 0; j < seats(); ++j) {
    // Remote seats are left out of the comparison, so an open seat never makes a local name a
    // duplicate.
    if (j != i && !seat(j).remote) others.emplace_back(trimmed(seat(j).name.text()));
  }
  return name_refusal(trimmed(seat(i).name.text()), others);
}

std::optional<int> SeatSetup::first_refused() const {
  for (int i = 0; i < seats(); ++i) {
    if (refusal(i)) return i;
  }
  return std::nullopt;
}

std::optional<Lineup> SeatSetup::lineup() const {
  if (first_refused()) return std::nullopt;
  Lineup out;
  out.rounds = rounds_;
  for (const Seat& s : seats_) {
    // A remote seat goes out with an empty name and no skill.
    out.seats.push_back(s.remote ? SeatChoice{"", std::nullopt, s.face, true}
                                 : SeatChoice{std::string(trimmed(s.name.text())), s.computer, s.face});
  }
  return out;
}

std::size_t first_cluster_length(std::string_view text) {
  std::size_t at = 0;
  bool joined = true;  // the first code point always belongs
  while (at < text.size()) {
    const utf8::Sequence next = utf8::decode(text.substr(at));
    // After the first code point, a code point is added only if it is a modifier, a joiner, or
    // follows a joiner. For "👍🏽x", the thumb (4 bytes) and the tone (4 bytes) are taken, and the
    // result is 8.
    if (!joined && !modifies_previous(next.code_point) && next.code_point != ZERO_WIDTH_JOINER) break;
    joined = next.code_point == ZERO_WIDTH_JOINER;
    // Steps at least one byte, so a broken sequence that decodes with length 0 cannot stall the
    // loop.
    at += std::max<std::size_t>(1, next.length);
  }
  return at;
}

std::string kind_label(const std::optional<Skill>& computer) {
  if (!computer) return "HUMAN";
  std::string label = "CPU " + std::string(to_string(*computer));
  // Upper-cases the whole label, including the skill name, so a skill named easy shows as CPU
  // EASY.
  std::transform(label.begin(), label.end(), label.begin(), [](unsigned char c) { return std::toupper(c); });
  return label;
}

std::string kind_label(const SeatSetup::Seat& seat) { return seat.remote ? "REMOTE" : kind_label(seat.computer); }

}  // namespace veltrix
