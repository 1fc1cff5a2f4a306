/*
 * Exercises the resolver that plays out one rolled face: target_lookup says whether the face needs
 * a target, resolve_target turns an answer into a participant, and play_turn asks its questions on
 * the given streams, prints each refusal and starts the questions again until the action service
 * accepts. Accepted actions print their sentence in list form and are stored in the history
 * service, while refused ones change nothing. The fixture seats Ann, Bob and a player named "1"
 * and registers them as the resolver's static participants, which are cleared again after each
 * test.
 */
#include "src/services/TurnResolver.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "src/utils/console_input.hpp"
#include "src/utils/exceptions.hpp"
#include "support/rules_fixture.hpp"

namespace veltrix {
namespace {

// Three seats (no shuffle): Ann, Bob and a player named "1".
class TurnResolverTest : public testing::RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    ann = Player::create("Ann");
    bob = Player::create("Bob");
    one = Player::create("1");
    // Participants come from the seat arrangement, so seat numbers in answers count from Ann as 1.
    TurnResolverService::set_participants(*Player::player_arrangement);
  }
  void TearDown() override {
    TurnResolverService::set_participants({});
    RulesTest::TearDown();
  }

  // Plays the rest of one turn on the scripted answers; returns what it wrote.
  std::string play(const PlayerRef& player, Face face, const std::string& answers) {
    std::istringstream in(answers);
    std::ostringstream out;
    TurnResolverService resolver(actions, in, out);
    resolver.play_turn(player, face);
    // A leftover answer means the resolver accepted or gave up earlier than the script expects.
    EXPECT_EQ(in.peek(), std::char_traits<char>::eof()) << "answers left over";
    return out.str();
  }

  // Players start at 20 HP, as the health checks below show, so 20 damage leaves any untouched
  // player fallen.
  static void fall(const PlayerRef& player) { player->take_damage(20); }

  HistoryService history;
  // Action results go into history, whose stored events the tests count.
  Action_service actions{history};
  PlayerRef ann, bob, one;
};

TEST_F(TurnResolverTest, TargetLookup) {
  using A = ActiveFace;
  using F = FallenFace;
  // Faces that act on the roller or do nothing take no target; all the others do.
  const std::pair<Face, bool> faces[] = {
      {A::BACKFIRE, false},           {A::POWER_MOVE, true},           {A::RECOVER, false},
      {A::JAB, true},                 {A::STRIKE, true},               {A::PICKPOCKET, true},
      {F::NOTHING_1, false},          {F::PLUS2HP_OR_PLUS1VP, true},   {F::REMOVE2HP_OR_MINUS1VP, true},
      {F::PLUS2HP_OR_PLUS1VP_2, true}, {F::REMOVE2HP_OR_MINUS1VP_2, true}, {F::NOTHING_2, false},
  };
  for (const auto& [face, needs_target] : faces) {
    EXPECT_EQ(TurnResolverService::target_lookup(face), needs_target) << name(face) << " " << display_value(face);
  }
}

TEST_F(TurnResolverTest, TargetResolution) {
  TurnResolverService resolver(actions);
  // Exact names are tried first, so "1" is the player of that name, not seat 1. Other numbers are
  // seats counted from 1, "+2" and "0_2" both read as 2, and a number outside 1 to 3 gives no
  // target rather than an error.
  const std::pair<std::string, PlayerRef> found[] = {
      {"Ann", ann}, {"Bob", bob}, {"1", one},  // a name wins over the seat number
      {"2", bob},   {"3", one},   {"+2", bob}, {"0_2", bob},
      {"0", nullptr}, {"4", nullptr}, {"-1", nullptr}, {"99999999999", nullptr},
  };
  for (const auto& [answer, target] : found) EXPECT_EQ(resolver.resolve_target(answer), target) << answer;

  // Answers that are neither an exact name nor a number throw, with the answer placed in the
  // message unescaped; escaping happens only when the resolver prints it.
  for (const std::string answer : {"ann", "Ann Bob", "2.0", "0x1", "", "1__0", "\x1b[2J"}) {
    try {
      resolver.resolve_target(answer);
      ADD_FAILURE() << answer;
    } catch (const GameStateValidator& error) {
      EXPECT_EQ(error.what(), "Target player " + answer + " not found among participants.");
    }
  }
}

TEST_F(TurnResolverTest, FacesWithoutQuestionsPrintTheirSentence) {
  // BACKFIRE asks nothing and costs Ann 3 of her 20 HP.
  EXPECT_EQ(play(ann, ActiveFace::BACKFIRE, ""), "[' Ann got BACKFIRE and dealt -3 damage to Ann.']\n");
  EXPECT_EQ(ann->hp(), 17);
  fall(bob);
  // A fallen player's NOTHING_2 prints the same face name as NOTHING_1.
  EXPECT_EQ(play(bob, FallenFace::NOTHING_2, ""), "[' Bob got NOTHING_1 and it had no effect.']\n");
}

TEST_F(TurnResolverTest, PowerMove) {
  // The answer is stripped before matching, and gain_vp grants 3 VP.
  EXPECT_EQ(play(ann, ActiveFace::POWER_MOVE, "  gain_vp \n"),
            "Ann rolled POWER_MOVE. Choose 'damage_hp' or 'gain_vp': [' Ann got POWER_MOVE and gained +3 VP.']\n");
  EXPECT_EQ(ann->vp(), 3);

  // Matching is case sensitive, so Gain_vp is refused and the choice asked again; the damage
  // branch then asks for a target, and seat 3 is player "1", who drops from 20 to 14 HP and is
  // recorded as Ann's last target.
  EXPECT_EQ(play(ann, ActiveFace::POWER_MOVE, "Gain_vp\ndamage_hp\n3\n"),
            "Ann rolled POWER_MOVE. Choose 'damage_hp' or 'gain_vp': Invalid choice for POWER_MOVE\n"
            "Ann rolled POWER_MOVE. Choose 'damage_hp' or 'gain_vp': "
            "Select target player for Ann action Power Move: [' Ann got POWER_MOVE and dealt -6 damage to 1.']\n");
  EXPECT_EQ(one->hp(), 14);
  EXPECT_EQ(ann->last_targetedto, "1");
}

// Every refusal is reported and the turn's questions start again; the state is
// as it was until an answer is accepted.
TEST_F(TurnResolverTest, RefusedAnswersAreAskedAgain) {
  fall(one);
  const std::string jab = "Select target player for Ann action Jab: ";
  // Seat 0 gives no target, bob misses on case, and 1 names the fallen player; each refusal
  // repeats the question, only Bob is accepted, and history holds just that one event.
  EXPECT_EQ(play(ann, ActiveFace::JAB, "0\nbob\n1\nBob\n"),
            jab + "This action requires a target\n" +                          //
                jab + "Target player bob not found among participants.\n" +    //
                jab + "Fallen player cannot take further damage\n" +           //
                jab + "[' Ann got JAB and dealt -2 damage to Bob.']\n");
  EXPECT_EQ(bob->hp(), 18);
  EXPECT_EQ(history.history.size(), 1u);

  const std::string pm = "Bob rolled POWER_MOVE. Choose 'damage_hp' or 'gain_vp': ";
  const std::string pm_target = "Select target player for Bob action Power Move: ";
  // Seat 7 is out of range, so damage_hp finds no target and the questions restart from the
  // choice, where gain_vp needs no target.
  EXPECT_EQ(play(bob, ActiveFace::POWER_MOVE, "damage_hp\n7\ngain_vp\n"),
            pm + pm_target + "POWER_MOVE with 'damage_hp' requires a target\n" + pm +
                "[' Bob got POWER_MOVE and gained +3 VP.']\n");
  EXPECT_EQ(bob->vp(), 3);
}

TEST_F(TurnResolverTest, EchoedAnswersCannotSteerTheTerminal) {
  // Control bytes in an answer come back as backslash escapes in the printed refusal, not as raw
  // bytes.
  EXPECT_EQ(play(ann, ActiveFace::STRIKE, "\x1b[2J\x9b\nBob\n"),
            "Select target player for Ann action Strike: Target player \\x1b[2J\\x9b not found among participants.\n"
            "Select target player for Ann action Strike: [' Ann got STRIKE and dealt -4 damage to Bob.']\n");
}

TEST_F(TurnResolverTest, FallenPlayersBlessAndCurse) {
  fall(one);
  // A fallen player's face asks for the target first and the choice second, and both are asked
  // before anything is checked.
  const std::string bless = "Select target player for 1 action +2 HP OR +1 VP to any alive player: ";
  const std::string bless_choice = "Choose 'heal_hp' or 'gain_vp': ";
  // The choice is stripped too; giving Bob 1 VP records the target link on both players.
  EXPECT_EQ(play(one, FallenFace::PLUS2HP_OR_PLUS1VP_2, "Bob\n gain_vp\n"),
            bless + bless_choice + "[' 1 got PLUS2HP_OR_PLUS1VP and gave +1 VP to Bob.']\n");
  EXPECT_EQ(bob->vp(), 1);
  EXPECT_EQ(one->last_targetedto, "Bob");
  EXPECT_EQ(bob->last_targetedby, "1");

  // The same target again in the same round, a fallen target, a wrong word:
  // each refused, each time from the target question on.
  const std::string curse = "Select target player for 1 action Remove \u22122 HP OR \u22121 VP from any alive player: ";
  const std::string curse_choice = "Choose 'damage_hp' or 'steal_vp': ";
  // Bob was targeted by 1 just before, the second pair names 1 itself, who is fallen, and steal is
  // not an offered word; only Ann with damage_hp is accepted, costing her 2 HP and leaving Bob's
  // VP unchanged.
  EXPECT_EQ(play(one, FallenFace::REMOVE2HP_OR_MINUS1VP, "Bob\nsteal_vp\n1\nx\nAnn\nsteal\nAnn\ndamage_hp\n"),
            curse + curse_choice + "Fallen player cannot affect the same target two rounds in a row\n" +  //
                curse + curse_choice + "Fallen players can only affect alive players\n" +                  //
                curse + curse_choice + "Invalid choice_action provided for REMOVE2HP_OR_MINUS1VP\n" +      //
                curse + curse_choice + "[' 1 got REMOVE2HP_OR_MINUS1VP and dealt -2 damage to Ann.']\n");
  EXPECT_EQ(ann->hp(), 18);
  EXPECT_EQ(bob->vp(), 1);

  // A seat number out of range spends the face without effect, choice and all.
  EXPECT_EQ(play(one, FallenFace::PLUS2HP_OR_PLUS1VP, "4\nanything\n"),
            bless + bless_choice + "[' 1 got PLUS2HP_OR_PLUS1VP and it had no effect.']\n");
  // Seat 4 resolves to no target, yet the choice is still read and the face is stored as a
  // no-effect event, the third in history.
  EXPECT_EQ(history.history.size(), 3u);
}

TEST_F(TurnResolverTest, StealWithoutVpStillNarrates) {
  // Bob has no VP to take, so the steal is narrated as having no effect and Ann's last target
  // stays unset.
  EXPECT_EQ(play(ann, ActiveFace::PICKPOCKET, "2\n"),
            "Select target player for Ann action Pickpocket: [' Ann got PICKPOCKET but it had no effect on Bob.']\n");
  EXPECT_EQ(ann->vp(), 0);
  EXPECT_FALSE(ann->last_targetedto);
}

TEST_F(TurnResolverTest, EndOfInputLeavesTheTurnUnplayed) {
  // Input ends at the first question, at the target question, and after a refused choice; each
  // case throws InputEnded and leaves health, VP and history untouched.
  for (const std::string answers : {"", "damage_hp\n", "Bob"}) {
    std::istringstream in(answers);
    std::ostringstream out;
    TurnResolverService resolver(actions, in, out);
    EXPECT_THROW(resolver.play_turn(ann, ActiveFace::POWER_MOVE), InputEnded) << answers;
  }
  EXPECT_EQ(bob->hp(), 20);
  EXPECT_EQ(ann->vp(), 0);
  EXPECT_TRUE(history.history.empty());
}

TEST_F(TurnResolverTest, ARefusalWithoutQuestionsIsNotRetried) {
  // A fallen player rolling BACKFIRE is refused with no question asked, so the refusal escapes as
  // an exception and nothing is printed.
  fall(ann);
  std::istringstream in;
  std::ostringstream out;
  TurnResolverService resolver(actions, in, out);
  EXPECT_THROW(resolver.play_turn(ann, ActiveFace::BACKFIRE), InvalidPlayerActionValidator);
  EXPECT_EQ(out.str(), "");
}

TEST_F(TurnResolverTest, HistoryLineShowsTheLatestStoredSentence) {
  TurnResolverService resolver(actions);
  EXPECT_EQ(resolver.get_history(), std::vector<std::string>{});
  // get_history returns only the latest stored sentence, as a one-element vector.
  actions.execute_action(ann, ActiveFace::RECOVER);
  actions.execute_action(bob, ActiveFace::JAB, ann);
  EXPECT_EQ(resolver.get_history(), std::vector<std::string>{" Bob got JAB and dealt -2 damage to Ann."});

  // With one seat allowed per event every record fails and is not stored.
  TOTAL_PLAYERS = 1;
  ::testing::internal::CaptureStdout();
  // The failure is reported on stdout with the event's number, 3 counting the two stored before,
  // and history keeps its last sentence.
  actions.execute_action(ann, ActiveFace::BACKFIRE);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Failed to record event 3: participants list exceeds maximum of 1 players.\n");
  EXPECT_EQ(resolver.get_history(), std::vector<std::string>{" Bob got JAB and dealt -2 damage to Ann."});
}

TEST_F(TurnResolverTest, SurvivorsGainOneVp) {
  bob->gain_vp(2);
  fall(bob);
  one->take_damage(19);
  // Only alive players gain: Ann at full health and player 1 at 1 HP get 1 VP each, while fallen
  // Bob keeps his 2.
  TurnResolverService(actions).reward_vp_for_survivors();
  EXPECT_EQ(ann->vp(), 1);
  EXPECT_EQ(bob->vp(), 2);
  EXPECT_EQ(one->vp(), 1);
}

}  // namespace
}  // namespace veltrix
