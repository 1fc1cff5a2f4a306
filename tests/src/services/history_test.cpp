/*
 * Exercises HistoryService. record_event stores one record per id, replaces a record whose id
 * repeats, and rejects invalid effects with a message on standard output. get_events slices the
 * stored records by position, counting negative positions from the end and clamping those past
 * either end. refine_event turns records into narration lines, one per target of each effect.
 */
#include "src/services/History.hpp"

#include <gtest/gtest.h>

#include "support/rules_fixture.hpp"

namespace veltrix {
namespace {

// Each test starts from the rules fixture with two fresh players, Ann and Bo.
class HistoryTest : public testing::RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    a = Player::create("Ann");
    b = Player::create("Bo");
  }

  // Ids come out in the map's iteration order, which the tests expect to be ascending.
  std::vector<long long> ids(const EventMap& events) {
    std::vector<long long> out;
    for (const auto& [id, record] : events) out.push_back(id);
    return out;
  }

  HistoryService history;
  PlayerRef a, b;
};

TEST_F(HistoryTest, RecordsAndReplacesInPlace) {
  EXPECT_TRUE(history.record_event(1, a, ActiveFace::BACKFIRE, {.damage_dealt = 3}));
  EXPECT_TRUE(history.record_event(2, a, ActiveFace::JAB, {.consumer = b, .damage_dealt = 2}));
  // Id 1 is reused: the whole record is replaced and keeps its place before id 2.
  EXPECT_TRUE(history.record_event(1, b, ActiveFace::RECOVER, {.healing_done = 3}));
  ASSERT_EQ(ids(history.history), (std::vector<long long>{1, 2}));

  const EventRecord& first = *history.history.find(1);
  EXPECT_EQ(first.rolled_by, b);
  // With no consumer, the roller is listed twice and is also the target of the healing.
  EXPECT_EQ(first.participants, (std::vector<PlayerRef>{b, b}));
  ASSERT_TRUE(first.healing_done);
  EXPECT_EQ(*first.healing_done, (EffectList{{b, 3}}));
  // The old damage is gone, not merged into the new record.
  EXPECT_FALSE(first.damage_dealt);

  const EventRecord& second = *history.history.find(2);
  EXPECT_EQ(second.participants, (std::vector<PlayerRef>{a, b}));
}

TEST_F(HistoryTest, InvalidEventsAreNotStored) {
  ::testing::internal::CaptureStdout();
  // Damage 11 is outside 1 to 10, and event 8 sets two kinds of effect; each refusal prints its
  // reason on its own line.
  EXPECT_FALSE(history.record_event(7, a, ActiveFace::JAB, {.consumer = b, .damage_dealt = 11}));
  EXPECT_FALSE(history.record_event(8, a, ActiveFace::JAB, {.damage_dealt = 2, .healing_done = 2}));
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "Failed to record event 7: second element of each damage_dealt tuple must be int in range 1-10.\n"
            "Failed to record event 8: An event must have either zero (no-effect) or exactly one of damage_dealt, "
            "healing_done, vp_gained, vp_stolen set.\n");
  // Neither failed call leaves a record behind.
  EXPECT_TRUE(history.history.empty());
}

TEST_F(HistoryTest, SlicesByPosition) {
  for (long long id : {1, 2, 3}) history.record_event(id, a, ActiveFace::BACKFIRE, {.damage_dealt = 3});
  using Ids = std::vector<long long>;
  struct Case {
    std::optional<long long> start, end;
    Ids expected;
  };
  // Positions count from 0: start 1 gives {2, 3}, and start -1 gives {3}. An end of -1 drops the
  // last record. A start past the end, or a start after the end position, gives nothing.
  const Case cases[] = {
      {{}, {}, {1, 2, 3}}, {1, {}, {2, 3}}, {-1, {}, {3}}, {{}, -1, {1, 2}},
      {5, {}, {}},         {2, 1, {}},      {-10, {}, {1, 2, 3}}, {{}, 10, {1, 2, 3}}, {{}, -10, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ids(history.get_events(c.start, c.end)), c.expected);
}

TEST_F(HistoryTest, NarratesEveryKindOfEvent) {
  history.record_event(1, a, ActiveFace::BACKFIRE, {.damage_dealt = 3});
  history.record_event(2, a, ActiveFace::STRIKE, {.consumer = b, .damage_dealt = 4});
  history.record_event(3, a, ActiveFace::RECOVER, {.healing_done = 3});
  history.record_event(4, a, ActiveFace::POWER_MOVE, {.vp_gained = 3});
  history.record_event(5, a, FallenFace::PLUS2HP_OR_PLUS1VP_2, {.consumer = b, .vp_gained = 1});
  history.record_event(6, a, ActiveFace::PICKPOCKET, {.consumer = b, .vp_stolen = 1});
  history.record_event(7, a, ActiveFace::PICKPOCKET, {.consumer = b});
  history.record_event(8, a, FallenFace::NOTHING_2);
  // Damage and stolen VP are shown with a minus sign, and healing and gains with a plus. A
  // consumer with no effect names that player, while a record without one just says it had no
  // effect.
  EXPECT_EQ(HistoryService::refine_event(history.get_events()),
            (std::vector<std::string>{
                " Ann got BACKFIRE and dealt -3 damage to Ann.",
                " Ann got STRIKE and dealt -4 damage to Bo.",
                " Ann got RECOVER and healed +3 health to Ann.",
                " Ann got POWER_MOVE and gained +3 VP.",
                " Ann got PLUS2HP_OR_PLUS1VP and gave +1 VP to Bo.",
                " Ann got PICKPOCKET and stole -1 VP from Bo.",
                " Ann got PICKPOCKET but it had no effect on Bo.",
                " Ann got NOTHING_1 and it had no effect.",
            }));
  // An empty map narrates to no lines.
  EXPECT_TRUE(HistoryService::refine_event({}).empty());
}

// Records are built by hand with two effect kinds and several damage targets. They narrate one
// line per target, damage before the steal, and a record with no effect gives the no-effect line.
TEST_F(HistoryTest, NarratesRecordsThatRecordEventNeverBuilds) {
  EventMap events;
  events.insert_or_assign(
      1, EventRecord{.participants = {a},
                     .rolled_by = a,
                     .dice_face_value = FallenFace::REMOVE2HP_OR_MINUS1VP_2,
                     .damage_dealt = EffectList{{a, 1}, {b, 2}},
                     .vp_stolen = EffectList{{b, 1}}});
  events.insert_or_assign(2, EventRecord{.participants = {a}, .rolled_by = a, .dice_face_value = ActiveFace::JAB});
  EXPECT_EQ(HistoryService::refine_event(events), (std::vector<std::string>{
                                                      " Ann got REMOVE2HP_OR_MINUS1VP and dealt -1 damage to Ann.",
                                                      " Ann got REMOVE2HP_OR_MINUS1VP and dealt -2 damage to Bo.",
                                                      " Ann got REMOVE2HP_OR_MINUS1VP and stole -1 VP from Bo.",
                                                      " Ann got JAB and it had no effect.",
                                                  }));
}

}  // namespace
}  // namespace veltrix
