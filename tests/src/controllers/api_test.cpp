/*
 * Exercises Action_service::execute_action, which applies one die face from an actor, optionally
 * to a target and with a choice string, and records the result as one event in a HistoryService. A
 * decision table walks the faces through their accepted and refused combinations. For each row it
 * checks HP and VP, the targeting marks on both players, and which effect list of the event
 * carries the amount. A refusal throws InvalidPlayerActionValidator with an exact message and must
 * leave the players, the marks and the history untouched. Further tests cover event ids, errors
 * raised by the players themselves, fallen-actor rules, an absent face, and events the history
 * declines to store.
 */
#include "src/controllers/api.hpp"

#include <gtest/gtest.h>

#include "src/utils/exceptions.hpp"
#include "support/rules_fixture.hpp"

namespace veltrix {
namespace {

class ActionTest : public testing::RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    actor = Player::create("Actor");
    target = Player::create("Target");
  }

  // Reads the newest stored event by position, so it needs at least one event in the history.
  const EventRecord& last_event() { return history.history.at_position(history.history.size() - 1).second; }

  HistoryService history;
  Action_service actions{history};
  PlayerRef actor, target;
};

// One row of the decision table: the face, the set-up, the call and what it leaves.
struct Row {
  const char* row;
  Face face;
  bool fallen_actor;
  bool with_target;
  std::optional<std::string> choice;
  // VP the target starts with, so that a steal has something to take.
  int target_vp;
  // expectations
  const char* refusal;  // nullptr when applied
  bool result;
  int actor_hp, actor_vp, target_hp, target_vp_after;
  // Whether the actor's last_targetedto and the target's last_targetedby are both set to each
  // other's names.
  bool marks;
  // Whether the event's second participant and its effect entry name the target rather than the
  // actor.
  bool consumer;
  const char* effect;  // "damage" "healing" "gained" "stolen" or "" for none
  int amount;
};

TEST_F(ActionTest, DecisionTable) {
  using A = ActiveFace;
  using F = FallenFace;
  // Worked rows: A7 deals 6 to a target at 20 HP, leaving 14, marks both players, and lists damage
  // 6 against the target. A12 picks the pocket of a target with 0 VP; it returns false and sets no
  // mark, yet still records one event with every effect list empty.
  const Row rows[] = {
      {"A1", A::BACKFIRE, false, false, {}, 0, nullptr, true, 17, 0, 20, 0, false, false, "damage", 3},
      {"A2", A::RECOVER, false, false, {}, 0, nullptr, true, 20, 0, 20, 0, false, false, "healing", 3},
      {"A3", A::POWER_MOVE, false, false, {}, 0, nullptr, true, 20, 3, 20, 0, false, false, "gained", 3},
      {"A3b", A::POWER_MOVE, false, false, "gain_vp", 0, nullptr, true, 20, 3, 20, 0, false, false, "gained", 3},
      {"A4", A::POWER_MOVE, false, false, "damage_hp", 0, "POWER_MOVE with 'damage_hp' requires a target"},
      {"A5", A::POWER_MOVE, false, false, "heal_hp", 0, "Invalid choice_action provided for POWER_MOVE"},
      {"A6", A::JAB, false, false, {}, 0, "This action requires a target"},
      {"A6b", A::PICKPOCKET, false, false, {}, 0, "This action requires a target"},
      {"A7", A::POWER_MOVE, false, true, "damage_hp", 0, nullptr, true, 20, 0, 14, 0, true, true, "damage", 6},
      {"A8", A::POWER_MOVE, false, true, "gain_vp", 0, nullptr, true, 20, 3, 20, 0, false, false, "gained", 3},
      {"A9", A::POWER_MOVE, false, true, {}, 0, "Invalid choice_action provided for POWER_MOVE"},
      {"A10", A::JAB, false, true, "anything", 0, nullptr, true, 20, 0, 18, 0, true, true, "damage", 2},
      {"A11", A::STRIKE, false, true, {}, 0, nullptr, true, 20, 0, 16, 0, true, true, "damage", 4},
      {"A12", A::PICKPOCKET, false, true, {}, 0, nullptr, false, 20, 0, 20, 0, false, true, "", 0},
      {"A13", A::PICKPOCKET, false, true, {}, 2, nullptr, true, 20, 1, 20, 1, true, true, "stolen", 1},
      {"A14", A::BACKFIRE, false, true, {}, 0, "Unhandled action or invalid parameters"},
      {"A14b", A::RECOVER, false, true, {}, 0, "Unhandled action or invalid parameters"},
      {"F1", F::PLUS2HP_OR_PLUS1VP_2, true, false, "heal_hp", 0, nullptr, true, 0, 0, 20, 0, false, false, "", 0},
      {"F2", F::PLUS2HP_OR_PLUS1VP, true, true, "heal_hp", 0, nullptr, true, 0, 0, 20, 0, true, true, "healing", 2},
      {"F3", F::PLUS2HP_OR_PLUS1VP_2, true, true, "gain_vp", 0, nullptr, true, 0, 0, 20, 1, true, true, "gained", 1},
      {"F4", F::PLUS2HP_OR_PLUS1VP, true, true, "steal_vp", 0, "Invalid choice_action provided for PLUS2HP_OR_PLUS1VP"},
      {"F5", F::REMOVE2HP_OR_MINUS1VP, true, true, "damage_hp", 0, nullptr, true, 0, 0, 18, 0, true, true, "damage", 2},
      {"F6", F::REMOVE2HP_OR_MINUS1VP, true, true, "steal_vp", 0, nullptr, false, 0, 0, 20, 0, false, true, "", 0},
      {"F7", F::REMOVE2HP_OR_MINUS1VP_2, true, true, "steal_vp", 2, nullptr, true, 0, 0, 20, 1, true, true, "stolen", 1},
      {"F8", F::REMOVE2HP_OR_MINUS1VP, true, true, {}, 0, "Invalid choice_action provided for REMOVE2HP_OR_MINUS1VP"},
      {"F9", F::NOTHING_2, true, true, "heal_hp", 0, "Unhandled action or invalid parameters"},
  };

  for (const Row& r : rows) {
    SCOPED_TRACE(r.row);
    // Each row gets reset rules state and its own history, so the row's single event must carry id
    // 1.
    reset();
    HistoryService fresh;
    Action_service service(fresh);
    // A fallen actor is built with 0 HP, 0 VP and FALLEN status, which is why the refusal check
    // expects its HP to stay 0.
    const auto a = r.fallen_actor ? Player::create("Actor", 0, 0, Status::FALLEN) : Player::create("Actor");
    const auto t = Player::create("Target", 20, r.target_vp);
    const PlayerRef chosen = r.with_target ? t : nullptr;

    if (r.refusal) {
      try {
        service.execute_action(a, r.face, chosen, r.choice);
        ADD_FAILURE() << "not refused";
      } catch (const InvalidPlayerActionValidator& error) {
        EXPECT_STREQ(error.what(), r.refusal);
      }
      // After a refusal, nothing may have moved: HP, VP, the actor's mark and the history are all
      // checked.
      EXPECT_EQ(a->hp(), r.fallen_actor ? 0 : 20);
      EXPECT_EQ(t->hp(), 20);
      EXPECT_EQ(t->vp(), r.target_vp);
      EXPECT_FALSE(a->last_targetedto);
      EXPECT_TRUE(fresh.history.empty());
      continue;
    }

    EXPECT_EQ(service.execute_action(a, r.face, chosen, r.choice), r.result);
    EXPECT_EQ(a->hp(), r.actor_hp);
    EXPECT_EQ(a->vp(), r.actor_vp);
    EXPECT_EQ(t->hp(), r.target_hp);
    EXPECT_EQ(t->vp(), r.target_vp_after);
    EXPECT_EQ(a->last_targetedto, r.marks ? std::optional<std::string>("Target") : std::nullopt);
    EXPECT_EQ(t->last_targetedby, r.marks ? std::optional<std::string>("Actor") : std::nullopt);

    ASSERT_EQ(fresh.history.size(), 1u);
    const auto& [id, event] = fresh.history.at_position(0);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(event.dice_face_value, r.face);
    // participants[1] is the player the effect lands on: the target when the row is a consumer,
    // otherwise the actor.
    EXPECT_EQ(event.participants[1], r.consumer ? t : a);
    // Pairs each effect name with the event's optional list; only the list named by r.effect may
    // be set, and it must hold exactly one entry with r.amount.
    const std::pair<const char*, const std::optional<EffectList>*> lists[] = {
        {"damage", &event.damage_dealt},
        {"healing", &event.healing_done},
        {"gained", &event.vp_gained},
        {"stolen", &event.vp_stolen},
    };
    for (const auto& [kind, list] : lists) {
      if (std::string(kind) == r.effect) {
        ASSERT_TRUE(list->has_value()) << kind;
        EXPECT_EQ(**list, (EffectList{{r.consumer ? t : a, r.amount}}));
      } else {
        EXPECT_FALSE(list->has_value()) << kind;
      }
    }
  }
}

TEST_F(ActionTest, EventIdsCountStoredEntries) {
  // Three backfires at 3 damage each take the actor from 20 to 11 HP, and the stored ids run 1, 2,
  // 3.
  for (int i = 0; i < 3; ++i) actions.execute_action(actor, ActiveFace::BACKFIRE);
  EXPECT_EQ(actor->hp(), 11);
  std::vector<long long> ids;
  for (const auto& [id, event] : history.history) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<long long>{1, 2, 3}));
}

TEST_F(ActionTest, PlayerErrorsPassThroughWithoutEvent) {
  const auto weak = Player::create("Weak", 1);
  // A jab of 2 drops Weak from 1 HP to FALLEN.
  EXPECT_TRUE(actions.execute_action(actor, ActiveFace::JAB, weak));
  EXPECT_EQ(weak->status, Status::FALLEN);
  // Clearing the mark keeps the second jab from being refused for repeating a target, so the
  // refusal that surfaces is the player's own, with no mark set and no second event stored.
  actor->last_targetedto.reset();
  try {
    actions.execute_action(actor, ActiveFace::JAB, weak);
    ADD_FAILURE();
  } catch (const InvalidPlayerActionValidator& error) {
    EXPECT_STREQ(error.what(), "Fallen player cannot take further damage");
  }
  EXPECT_FALSE(actor->last_targetedto);
  EXPECT_EQ(history.history.size(), 1u);

  const auto ghost = Player::create("Ghost", 0, 0, Status::FALLEN);
  // A fallen actor may use neither RECOVER nor BACKFIRE, and neither attempt adds an event.
  EXPECT_THROW(actions.execute_action(ghost, ActiveFace::RECOVER), InvalidPlayerActionValidator);
  EXPECT_THROW(actions.execute_action(ghost, ActiveFace::BACKFIRE), InvalidPlayerActionValidator);
  EXPECT_EQ(history.history.size(), 1u);
}

TEST_F(ActionTest, FallenActorTargetTests) {
  const auto ghost = Player::create("Ghost", 0, 0, Status::FALLEN);
  ghost->last_targetedto = "Target";
  // With its mark still on Target, the fallen actor is refused whatever fallen face it uses.
  for (Face face : {Face(FallenFace::NOTHING_1), Face(FallenFace::REMOVE2HP_OR_MINUS1VP)}) {
    try {
      actions.execute_action(ghost, face, target, "damage_hp");
      ADD_FAILURE();
    } catch (const InvalidPlayerActionValidator& error) {
      EXPECT_STREQ(error.what(), "Fallen player cannot affect the same target two rounds in a row");
    }
  }
  ghost->last_targetedto.reset();
  // Once the mark is cleared, the same move lands and takes 2 HP, from 20 to 18.
  EXPECT_TRUE(actions.execute_action(ghost, FallenFace::REMOVE2HP_OR_MINUS1VP, target, "damage_hp"));
  EXPECT_EQ(target->hp(), 18);

  try {
    // Aiming at itself is refused because the actor is fallen, and the message says fallen players
    // can only affect living ones.
    actions.execute_action(ghost, FallenFace::NOTHING_1, ghost);
    ADD_FAILURE();
  } catch (const InvalidPlayerActionValidator& error) {
    EXPECT_STREQ(error.what(), "Fallen players can only affect alive players");
  }
}

// Pins cases the rules accept. An active actor may jab itself (20 to 18) or pick its own pocket,
// which leaves its 1 VP at 1 and marks itself. A fallen actor may use POWER_MOVE with gain_vp and
// no target.
TEST_F(ActionTest, WhatIsNotTested) {
  EXPECT_TRUE(actions.execute_action(actor, ActiveFace::JAB, actor));
  EXPECT_EQ(actor->hp(), 18);
  actor->gain_vp(1);
  EXPECT_TRUE(actions.execute_action(actor, ActiveFace::PICKPOCKET, actor));
  EXPECT_EQ(actor->vp(), 1);
  EXPECT_EQ(actor->last_targetedby, "Actor");
  const auto ghost = Player::create("Ghost", 0, 0, Status::FALLEN);
  EXPECT_TRUE(actions.execute_action(ghost, ActiveFace::POWER_MOVE, nullptr, "gain_vp"));
  EXPECT_EQ(ghost->vp(), 3);
}

TEST_F(ActionTest, AbsentFaceIsRefused) {
  try {
    // An empty optional face falls through to the generic refusal.
    actions.execute_action(actor, std::nullopt, target);
    ADD_FAILURE();
  } catch (const InvalidPlayerActionValidator& error) {
    EXPECT_STREQ(error.what(), "Unhandled action or invalid parameters");
  }
}

TEST_F(ActionTest, UnstoredEventReusesItsId) {
  // With a limit of one participant, the history refuses each two-participant event and prints
  // why. Since nothing is stored, the next event gets id 1 again, while the damage still lands: 20
  // - 3 - 3 = 14.
  TOTAL_PLAYERS = 1;
  ::testing::internal::CaptureStdout();
  actions.execute_action(actor, ActiveFace::BACKFIRE);
  actions.execute_action(actor, ActiveFace::BACKFIRE);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Failed to record event 1: participants list exceeds maximum of 1 players.\n"
            "Failed to record event 1: participants list exceeds maximum of 1 players.\n");
  EXPECT_EQ(actor->hp(), 14);
}

}  // namespace
}  // namespace veltrix
