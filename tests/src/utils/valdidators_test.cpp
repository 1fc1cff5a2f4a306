/*
 * Checks EventRecordValidator::validate by the message of the InputDataValidator it throws. The
 * fixture builds a minimal valid record in which player a is the only participant, listed twice,
 * and also the roller. Each case breaks one rule and expects that rule's message. Where a record
 * breaks two rules, the earlier check wins: a null participant is reported before a null
 * rolled_by, and a bad amount before too many effect lists. RulesTest resets the settings, the
 * registry and the standings around every test.
 */
#include "src/utils/valdidators.hpp"

#include <gtest/gtest.h>

#include "src/utils/exceptions.hpp"
#include "support/rules_fixture.hpp"

namespace veltrix {
namespace {

class ValidatorTest : public testing::RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    a = Player::create("A");
    b = Player::create("B");
  }

  EventRecord record() const {
    // No effect list is set, which the validator accepts as a no-effect event.
    return EventRecord{.participants = {a, a}, .rolled_by = a, .dice_face_value = ActiveFace::JAB};
  }

  // Returns the thrown message, or "valid" if validate returns normally. Only InputDataValidator
  // is caught, so any other exception fails the test rather than reading as a message.
  static std::string failure(const EventRecord& event) {
    try {
      EventRecordValidator::validate(event);
    } catch (const InputDataValidator& error) {
      return error.what();
    }
    return "valid";
  }

  PlayerRef a, b;
};

TEST_F(ValidatorTest, RulesInOrder) {
  EXPECT_EQ(failure(record()), "valid");

  auto e = record();
  e.participants.clear();
  EXPECT_EQ(failure(e), "participants must be a non-empty list of Player instances.");

  e = record();
  // Six entries against the default maximum, which the message shows as 5.
  e.participants = {a, b, a, b, a, b};
  EXPECT_EQ(failure(e), "participants list exceeds maximum of 5 players.");

  e = record();
  e.participants = {a, nullptr};
  e.rolled_by = nullptr;
  EXPECT_EQ(failure(e), "each participant must be a Player instance.");

  e = record();
  e.rolled_by = nullptr;
  EXPECT_EQ(failure(e), "rolled_by must be a Player instance.");

  // Same name, different player.
  TOTAL_PLAYERS = 6;
  // The twin has an equal name but is a distinct object, so the membership rule does not compare
  // by name.
  const auto twin = Player::create("A");
  e = record();
  e.rolled_by = twin;
  EXPECT_EQ(failure(e), "rolled_by must be included in participants.");
}

TEST_F(ValidatorTest, EffectListBoundsAndShape) {
  struct Case {
    // A pointer to member chooses which optional effect list a case fills, so one loop covers all
    // four lists.
    std::optional<EffectList> EventRecord::*field;
    int amount;
    const char* expected;
  };
  // Damage and healing amounts accept 1-10 and VP amounts accept 1-5, with both ends inclusive.
  const Case cases[] = {
      {&EventRecord::damage_dealt, 1, "valid"},
      {&EventRecord::damage_dealt, 10, "valid"},
      {&EventRecord::damage_dealt, 0, "second element of each damage_dealt tuple must be int in range 1-10."},
      {&EventRecord::damage_dealt, 11, "second element of each damage_dealt tuple must be int in range 1-10."},
      {&EventRecord::healing_done, 0, "second element of each healing_done tuple must be int in range 1-10."},
      {&EventRecord::healing_done, 11, "second element of each healing_done tuple must be int in range 1-10."},
      {&EventRecord::vp_gained, 5, "valid"},
      {&EventRecord::vp_gained, 6, "second element of each vp_gained tuple must be int in range 1-5."},
      {&EventRecord::vp_stolen, 1, "valid"},
      {&EventRecord::vp_stolen, 0, "second element of each vp_stolen tuple must be int in range 1-5."},
  };
  for (const auto& c : cases) {
    auto e = record();
    e.*c.field = EffectList{{b, c.amount}};  // an effect player outside the participants is allowed
    EXPECT_EQ(failure(e), c.expected) << c.amount;
  }

  auto e = record();
  // A present but empty list is refused, unlike an absent one.
  e.vp_stolen = EffectList{};
  EXPECT_EQ(failure(e), "vp_stolen must be a non-empty list of (Player, int) tuples or None.");

  e = record();
  // The player is checked before the amount, so the out-of-range 99 is never reported.
  e.damage_dealt = EffectList{{nullptr, 99}};
  EXPECT_EQ(failure(e), "first element of each damage_dealt tuple must be a Player.");
}

TEST_F(ValidatorTest, AllListsAreTestedBeforeTheCount) {
  auto e = record();
  e.damage_dealt = EffectList{{a, 2}};
  e.vp_gained = EffectList{{a, 9}};
  EXPECT_EQ(failure(e), "second element of each vp_gained tuple must be int in range 1-5.");
  // With the amount fixed, damage_dealt and vp_gained are both set, which breaks the count rule.
  e.vp_gained = EffectList{{a, 1}};
  EXPECT_EQ(failure(e),
            "An event must have either zero (no-effect) or exactly one of damage_dealt, healing_done, vp_gained, "
            "vp_stolen set.");
}

TEST_F(ValidatorTest, MaximumFollowsTheSetting) {
  // The maximum is read at validation time. With a limit of 1, the two-entry record is too long
  // even though both entries are the same player.
  TOTAL_PLAYERS = 1;
  EXPECT_EQ(failure(record()), "participants list exceeds maximum of 1 players.");
}

}  // namespace
}  // namespace veltrix
