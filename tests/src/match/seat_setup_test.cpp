/*
 * Tests the seat editor that shapes a lineup before a match. A SeatSetup is built from a Lineup, a
 * default round count and the list of face names. It keeps two to eight seats, each with a
 * NameField, a face index and a kind, and it clamps faces and rounds it is given. Names are
 * checked against emptiness and against the other seats. lineup() returns a Lineup only while
 * first_refused finds no seat.
 */
#include "src/match/seat_setup.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrix {
namespace {

// A seat's face indexes this list, and a new seat is named after its face when no other seat uses
// that name.
const std::vector<std::string> FACES{"Zolt", "Peluna", "Tavek", "Orlena", "Dribbon", "Varna", "Mirra", "Hoobin"};

// Ann is a human with face 0 and Bob a fair computer with face 1, over 7 rounds; the default
// passed in is 12.
SeatSetup two_seats() { return SeatSetup(Lineup{{{"Ann", std::nullopt, 0}, {"Bob", Skill::fair, 1}}, 7}, 12, FACES); }

std::vector<std::string> names(const SeatSetup& setup) {
  std::vector<std::string> out;
  for (int i = 0; i < setup.seats(); ++i) out.push_back(setup.seat(i).name.text());
  return out;
}

TEST(SeatSetupTest, StartsFromALineupWithinTwoToEightSeats) {
  struct Case {
    Lineup start;
    std::vector<std::string> names;
    std::vector<int> faces;
    int rounds;
  };
  Lineup nine;
  for (int i = 0; i < 9; ++i) nine.seats.push_back(SeatChoice{"P" + std::to_string(i)});
  // Out-of-range values are replaced: face 40 becomes 7 and -1 becomes 1. Rounds of 150 become 99,
  // and unset rounds take the default of 12. A lineup with fewer than two seats is filled with
  // face-named seats, and a ninth seat is dropped.
  const Case cases[] = {
      {Lineup{{{"Ann", std::nullopt, 3}, {"Bob", std::nullopt, -1}}, 7}, {"Ann", "Bob"}, {3, 1}, 7},
      {Lineup{{{"Ann", std::nullopt, 40}}, std::nullopt}, {"Ann", "Zolt"}, {7, 0}, 12},
      {Lineup{{}, 150}, {"Zolt", "Peluna"}, {0, 1}, 99},
      {nine, {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7"}, {0, 1, 2, 3, 4, 5, 6, 7}, 12},
  };
  for (const Case& c : cases) {
    const SeatSetup setup(c.start, 12, FACES);
    EXPECT_EQ(names(setup), c.names);
    std::vector<int> faces;
    for (int i = 0; i < setup.seats(); ++i) faces.push_back(setup.seat(i).face);
    EXPECT_EQ(faces, c.faces);
    EXPECT_EQ(setup.rounds(), c.rounds);
  }
}

TEST(SeatSetupTest, SeatsAreAddedUpToEightAndRemovedDownToTwo) {
  SeatSetup setup = two_seats();
  // With only two seats, removal is refused.
  EXPECT_FALSE(setup.remove_seat(0));
  for (int n = 3; n <= 8; ++n) {
    EXPECT_TRUE(setup.add_seat());
    EXPECT_EQ(setup.seats(), n);
  }
  EXPECT_FALSE(setup.can_add());
  EXPECT_FALSE(setup.add_seat());
  // Each new seat takes a face nobody shows, under that face's name.
  EXPECT_EQ(names(setup), (std::vector<std::string>{"Ann", "Bob", "Tavek", "Orlena", "Dribbon", "Varna", "Mirra", "Hoobin"}));
  // Removing seat 0 shifts the others down, leaving seven seats at indexes 0 to 6.
  EXPECT_TRUE(setup.remove_seat(0));
  // Index 7 is now past the end, so the removal is refused.
  EXPECT_FALSE(setup.remove_seat(7));
  EXPECT_TRUE(setup.remove_seat(6));
  EXPECT_EQ(names(setup), (std::vector<std::string>{"Bob", "Tavek", "Orlena", "Dribbon", "Varna", "Mirra"}));
  // Removing seat 0 repeatedly stops at two seats, leaving the last two.
  while (setup.remove_seat(0)) {
  }
  EXPECT_EQ(names(setup), (std::vector<std::string>{"Varna", "Mirra"}));
  // Zolt's face is free again; a taken name is not given twice.
  while (setup.erase(0)) {
  }
  // Seat 0 keeps Varna's face but is now named Zolt. Face 0 is shown by no seat, so the new seat
  // takes it, but the name Zolt is taken, so it gets "Player 1".
  setup.type(0, "Zolt");
  EXPECT_TRUE(setup.add_seat());
  EXPECT_EQ(setup.seat(2).face, 0);
  EXPECT_EQ(setup.seat(2).name.text(), "Player 1");
}

TEST(SeatSetupTest, NamesAreRefusedWhenEmptyTooLongOrTaken) {
  struct Case {
    std::vector<std::string> typed;  // into seat 0 after clearing it
    std::string name;
    std::optional<std::string> refusal;
  };
  // Blank-only names count as empty. The clash check ignores surrounding blanks (" Bob " clashes
  // with Bob) but not letter case ("bob" passes). A piece that would pass sixteen characters is
  // refused whole, while sixteen dice fit.
  const Case cases[] = {
      {{}, "", "A name cannot be empty."},
      {{"   "}, "   ", "A name cannot be empty."},
      {{"Bob"}, "Bob", "Another seat is already called Bob."},
      {{" Bob "}, " Bob ", "Another seat is already called Bob."},
      {{"bob"}, "bob", std::nullopt},
      {{"1234567890123456", "7"}, "1234567890123456", std::nullopt},
      {{"🎲🎲🎲🎲🎲🎲🎲🎲", "🎲🎲🎲🎲🎲🎲🎲🎲"}, "🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲", std::nullopt},
      {{"Zoë 🐉"}, "Zoë 🐉", std::nullopt},
  };
  for (const Case& c : cases) {
    SeatSetup setup = two_seats();
    while (setup.erase(0)) {
    }
    for (const std::string& text : c.typed) setup.type(0, text);
    EXPECT_EQ(setup.seat(0).name.text(), c.name);
    EXPECT_EQ(setup.refusal(0), c.refusal) << c.name;
    // A lineup is produced exactly when no seat is refused.
    EXPECT_EQ(setup.lineup().has_value(), !c.refusal) << c.name;
    // first_refused reports the index of the refused seat, here always seat 0.
    EXPECT_EQ(setup.first_refused(), c.refusal ? std::optional<int>(0) : std::nullopt);
  }
  // A name longer than sixteen characters never gets in.
  SeatSetup setup = two_seats();
  // Ann's three characters plus fourteen would be seventeen.
  EXPECT_FALSE(setup.type(0, "12345678901234"));
  EXPECT_EQ(setup.seat(0).name.text(), "Ann");
}

TEST(SeatSetupTest, BackspaceTakesAWholeEmoji) {
  const struct {
    const char* typed;
    const char* left;
  } cases[] = {
      {"Ann🐉", "Ann"},
      {"Ann❤️", "Ann"},                // with its variation selector
      {"A👍🏽", "A"},                   // with its skin tone
      {"A👩‍👩‍👧", "A"},                 // joined into one
      {"A👨‍", "A"},                     // a joiner left at the end
      {"Zoë", "Zo"},
  };
  // One erase removes a whole cluster: an emoji with its variation selector, skin tone or joiners,
  // or a trailing joiner. For plain text, ë goes as one character.
  for (const auto& c : cases) {
    SeatSetup setup = two_seats();
    while (setup.erase(0)) {
    }
    ASSERT_TRUE(setup.type(0, c.typed));
    EXPECT_TRUE(setup.erase(0));
    EXPECT_EQ(setup.seat(0).name.text(), c.left) << c.typed;
  }
}

TEST(SeatSetupTest, AClusterIsACharacterWithItsModifiersAndJoins) {
  const struct {
    const char* text;
    std::size_t length;
  } cases[] = {
      {"", 0},
      {"Ab", 1},
      {"ëx", 2},
      {"👍🏽A", 8},           // skin tone
      {"❤️A", 6},            // variation selector
      {"👩‍👩‍👧A", 18},        // a family of three joined
      {"👨‍", 7},             // a joiner with nothing after it
      {"\xFF\xFE", 1},
  };
  // The length is in bytes: ë is 2; thumbs-up with a skin tone is 4 + 4 = 8; heart with its
  // selector is 3 + 3 = 6; the family is 4+3+4+3+4 = 18; man plus joiner is 4 + 3 = 7. Invalid
  // bytes advance one at a time.
  for (const auto& c : cases) EXPECT_EQ(first_cluster_length(c.text), c.length) << c.text;
}

TEST(SeatSetupTest, FacesKindsAndRoundsCycleAndClamp) {
  SeatSetup setup = two_seats();
  std::vector<int> faces;
  // Face cycling wraps over the eight faces: from 0, nine steps give 1 to 7, then 0, then 1.
  for (int i = 0; i < 9; ++i) {
    setup.cycle_face(0, 1);
    faces.push_back(setup.seat(0).face);
  }
  EXPECT_EQ(faces, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1}));
  // From 1, two steps back wrap around to 7.
  setup.cycle_face(0, -2);
  EXPECT_EQ(setup.seat(0).face, 7);

  std::vector<std::string> kinds;
  // Without remote play, kinds cycle human, easy, fair, ruthless, then back to human.
  for (int i = 0; i < 4; ++i) {
    setup.cycle_kind(0, 1);
    kinds.push_back(kind_label(setup.seat(0).computer));
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"CPU EASY", "CPU FAIR", "CPU RUTHLESS", "HUMAN"}));
  // Stepping back from fair gives easy.
  setup.cycle_kind(1, -1);
  EXPECT_EQ(setup.seat(1).computer, Skill::easy);

  const struct {
    int delta;
    int rounds;
  } steps[] = {{1, 8}, {-7, 1}, {-1, 1}, {98, 99}, {1, 99}, {-200, 1}};
  for (const auto& s : steps) {
    setup.step_rounds(s.delta);
    EXPECT_EQ(setup.rounds(), s.rounds) << s.delta;
  }
}

TEST(SeatSetupTest, RemoteIsAKindOnlyOnAHostsTable) {
  // REMOTE joins the kind cycle, between ruthless and human, only after offer_remote.
  for (const bool hosting : {false, true}) {
    SeatSetup setup = two_seats();
    if (hosting) setup.offer_remote();
    std::vector<std::string> kinds;
    for (int i = 0; i < 5; ++i) {
      setup.cycle_kind(1, 1);
      kinds.push_back(kind_label(setup.seat(1)));
    }
    const std::vector<std::string> expected =
        hosting ? std::vector<std::string>{"CPU RUTHLESS", "REMOTE", "HUMAN", "CPU EASY", "CPU FAIR"}
                : std::vector<std::string>{"CPU RUTHLESS", "HUMAN", "CPU EASY", "CPU FAIR", "CPU RUTHLESS"};
    EXPECT_EQ(kinds, expected) << hosting;
  }
  // A remote seat goes to the lineup open, whatever its name field holds.
  SeatSetup setup = two_seats();
  setup.offer_remote();
  // Two steps from fair reach ruthless, then remote.
  setup.cycle_kind(1, 2);
  ASSERT_EQ(setup.first_refused(), std::nullopt);
  const std::optional<Lineup> lineup = setup.lineup();
  ASSERT_TRUE(lineup.has_value());
  // The remote seat carries an empty name and no skill though its field still holds "Bob"; it
  // keeps face 1.
  EXPECT_EQ(lineup->seats.at(1), (SeatChoice{"", std::nullopt, 1, true}));
  // Building a setup from that lineup keeps the seat remote.
  EXPECT_EQ(SeatSetup(*lineup, 12, FACES).seat(1).remote, true);
}

TEST(SeatSetupTest, TheLineupHoldsWhatWasChosen) {
  SeatSetup setup = two_seats();
  // The text is appended, so Ann becomes "Ann 🐉".
  setup.type(0, " 🐉");
  // Face 1 moved five steps is 6, which frees face 1.
  setup.cycle_face(1, 5);
  setup.cycle_kind(1, 1);
  // The new seat takes face 1, the lowest face no seat shows, and its face name is then erased.
  setup.add_seat();
  while (setup.erase(2)) {
  }
  setup.type(2, " Ann ");  // played without the blanks around it
  // 7 + 2 gives 9 rounds.
  setup.step_rounds(2);
  const Lineup expected{{{"Ann 🐉", std::nullopt, 0}, {"Bob", Skill::ruthless, 6}, {"Ann", std::nullopt, 1}}, 9};
  EXPECT_EQ(setup.lineup(), expected);
}

}  // namespace
}  // namespace veltrix
