// The set-up screen: SEATS at the welcome, names typed through SDL's text
// input, START and BACK, and the seats kept for the next run.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "src/match/seat_settings.hpp"
#include "support/game_fixture.hpp"
#include "support/scoped_env.hpp"
#include "support/scratch_dir.hpp"

namespace veltrix {
namespace {

using Part = ui::SetupScreen::Part;
using Item = ui::SetupScreen::Item;

using testing::ScopedEnv;

// The seeds fix the default names and faces, which the tests rely on, such as ORLENA in the first
// seat.
class SetupScreenTest : public testing::GameTest {
 protected:
  void SetUp() override {
    options.dice_seed = 5;
    options.looks_seed = 5;
    GameTest::SetUp();
  }

  const ui::SetupScreen& screen() const { return *game->setup_screen(); }

  // Delivers a button press as the UI manager's own event type, with the button id in user.code,
  // straight to handle_input without running a frame.
  void press_id(int id) {
    SDL_Event e{};
    e.type = ui::UIManager::press_event_type();
    e.user.code = id;
    game->handle_input(e, 0, 0);
  }
  // SEATS exists only at the welcome, so this asserts both the button and the screen it opens.
  void open() {
    ASSERT_NE(game->seats_button(), nullptr);
    press_id(game->seats_button()->id);
    ASSERT_NE(game->setup_screen(), nullptr);
  }
  void press_setup(const std::string& action) { press_among(screen().buttons(), action); }

  // Events through SDL's queue, handled by one frame as typing would be.
  // A long text comes as SDL sends it: in events of whole characters.
  void push_text(std::string_view text) {
    // Each event takes at most sizeof text - 1 bytes, leaving room for the terminator; a byte
    // matching 10xxxxxx under the 0xC0 mask is a UTF-8 continuation, so n steps back until the
    // chunk ends on a character boundary.
    while (!text.empty()) {
      SDL_Event e{};
      e.type = SDL_TEXTINPUT;
      std::size_t n = std::min(text.size(), sizeof e.text.text - 1);
      while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
      // The rest of text stays zero from e{}, so each chunk is terminated.
      std::memcpy(e.text.text, text.data(), n);
      SDL_PushEvent(&e);
      text.remove_prefix(n);
    }
  }
  void run_frame() { ASSERT_TRUE(game->frame(SDL_Point{-1, -1})); }
  void click_name(int seat) {
    const SDL_Rect r = screen().rect_of(Item{Part::NAME, seat});
    click(r.x + r.w / 2, r.y + r.h / 2);
  }
  // Clears seat's name and types `name` in one frame.
  void retype(int seat, const char* name) {
    click_name(seat);
    // Twenty backspaces are more than a name of at most sixteen characters needs, so the field
    // empties whatever it held.
    for (std::size_t i = 0; i < 20; ++i) push_key(SDLK_BACKSPACE);
    push_text(name);
    run_frame();
  }
  // A saved five-seat game after its first roll; the next run's game is
  // left to the test to make.
  void leave_an_unfinished_game() {
    // Built with a save file, given one RECOVER roll and dropped again, so an unfinished five-seat
    // game stays in the database.
    game.reset();
    testing::reset_rules_state();
    options.save_file = dir / "data" / "veltrix.db";
    game = std::make_unique<ui::Game>(options);
    roll(ActiveFace::RECOVER);
    game.reset();
    testing::reset_rules_state();
  }
  void expect_the_unfinished_game() const {
    // The game left behind: five seats, turn 1 and a history of the one roll.
    EXPECT_EQ(game->seats(), 5);
    EXPECT_EQ(game->match().turn(), 1);
    EXPECT_EQ(game->match().history().history.size(), 1u);
  }
  std::string name(int seat) const { return screen().setup().seat(seat).name.text(); }

  std::vector<std::string> seated_names() const {
    std::vector<std::string> names;
    for (const PlayerRef& p : game->match().players()) names.push_back(p->name);
    // Sorted so comparisons ignore which seat each name sits in.
    std::sort(names.begin(), names.end());
    return names;
  }

  testing::ScratchDir dir;
  // Config is pointed at the scratch directory, so seat settings are written there and go with it.
  ScopedEnv config{"XDG_CONFIG_HOME", dir.path().string()};
};

TEST_F(SetupScreenTest, SeatsIsOfferedOnlyAtTheWelcome) {
  ASSERT_NE(game->seats_button(), nullptr);
  EXPECT_EQ(game->seats_button()->text, "SEATS");
  EXPECT_EQ(game->toolkit().buttons().size(), 1u);
  // S opens the screen too; its text does not go into the first name.
  push_key(SDLK_s);
  push_text("s");
  run_frame();
  ASSERT_NE(game->setup_screen(), nullptr);
  EXPECT_TRUE(screen().typing());
  // The name still being ORLENA shows the "s" was not typed into it.
  EXPECT_EQ(name(0), "ORLENA");
  push_key(SDLK_ESCAPE);
  run_frame();
  ASSERT_EQ(game->setup_screen(), nullptr);
  roll(ActiveFace::RECOVER);
  // After a roll the welcome is over: no SEATS and no buttons at all.
  EXPECT_EQ(game->seats_button(), nullptr);
  EXPECT_TRUE(game->toolkit().buttons().empty());
  // S opens the screen at the welcome only.
  push_key(SDLK_s);
  run_frame();
  EXPECT_EQ(game->setup_screen(), nullptr);
}

TEST_F(SetupScreenTest, OpeningClosesTheKeysPanel) {
  push_key(SDLK_F1);
  run_frame();
  ASSERT_TRUE(game->key_overlay_shown());
  push_key(SDLK_s);
  push_text("s");
  run_frame();
  ASSERT_NE(game->setup_screen(), nullptr);
  EXPECT_FALSE(game->key_overlay_shown());
}

TEST_F(SetupScreenTest, BackLeavesEverythingAsItWas) {
  // The history's address tells whether a new match was made.
  const HistoryService* history = &game->match().history();
  const std::vector<std::string> before = seated_names();
  for (const bool by_key : {false, true}) {
    SCOPED_TRACE(by_key ? "Esc" : "BACK");
    open();
    EXPECT_EQ(game->seats_button(), nullptr);
    EXPECT_EQ(screen().setup().seats(), 5);
    EXPECT_EQ(screen().setup().rounds(), MAX_ROUNDS);
    // Changes that BACK or Escape must throw away.
    retype(0, "Changed");
    press_setup("add");
    if (by_key) {
      push_key(SDLK_ESCAPE);
      run_frame();
    } else {
      press_setup("back");
    }
    EXPECT_EQ(game->setup_screen(), nullptr);
    EXPECT_EQ(&game->match().history(), history);
    EXPECT_EQ(seated_names(), before);
    ASSERT_NE(game->seats_button(), nullptr);
    EXPECT_EQ(game->toolkit().buttons().size(), 1u);
  }
  // Neither way of going back writes the seat settings file.
  EXPECT_FALSE(std::filesystem::exists(seat_settings_path()));
}

TEST_F(SetupScreenTest, NamesAreTypedThroughTextInput) {
  open();
  click_name(1);
  EXPECT_TRUE(screen().typing());
  EXPECT_EQ(screen().focused(), (Item{Part::NAME, 1}));
  for (int i = 0; i < 20; ++i) push_key(SDLK_BACKSPACE);
  // The text comes in separate events, with multi-byte characters and emoji.
  push_text("Zo");
  push_text("ë ");
  push_text("🐉🎲");
  push_key(SDLK_m);  // a letter of the name, not the mute key
  push_text("m");
  run_frame();
  EXPECT_EQ(name(1), "Zoë 🐉🎲m");
  EXPECT_FALSE(game->muted());
  push_key(SDLK_BACKSPACE);
  push_key(SDLK_BACKSPACE);
  run_frame();
  EXPECT_EQ(name(1), "Zoë 🐉");  // the die went whole
  // Sixteen characters at most, emoji or not.
  retype(1, "🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲");
  EXPECT_EQ(name(1), "🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲");
  // A name cut down to sixteen is not refused.
  EXPECT_EQ(screen().setup().refusal(1), std::nullopt);
  // Text comes to the focused name only.
  push_key(SDLK_TAB);
  push_text("x");
  run_frame();
  EXPECT_EQ(screen().focused(), (Item{Part::KIND, 1}));
  EXPECT_EQ(name(1), "🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲");
  // An emoji that would not fit whole stays out.
  retype(1, "123456789012👨‍👩‍👧");
  // The joined family emoji counts as more than the four characters left after twelve digits, so
  // none of it is kept.
  EXPECT_EQ(name(1), "123456789012");
  // Draws once with these names in place.
  game->draw_frame();
}

TEST_F(SetupScreenTest, RemovingASeatAboveKeepsTypingInTheFocusedName) {
  open();
  click_name(3);
  const std::string focused_name = name(3);
  SDL_Event composing{};
  composing.type = SDL_TEXTEDITING;
  // A composition "k" is pending in seat 3's name; removing seat 1 above moves that name to index
  // 2 and drops the composition, and later text still goes to the same name.
  std::strcpy(composing.edit.text, "k");
  SDL_PushEvent(&composing);
  run_frame();
  ASSERT_EQ(screen().composing(), "k");
  press_setup("remove:1");
  EXPECT_EQ(screen().focused(), (Item{Part::NAME, 2}));
  EXPECT_EQ(screen().composing(), "");
  push_text("Z");
  run_frame();
  EXPECT_EQ(name(2), focused_name + "Z");
}

TEST_F(SetupScreenTest, StartWithABadNameIsRefusedAndSaysWhy) {
  const HistoryService* history = &game->match().history();
  open();
  retype(2, "");
  press_setup("start");
  ASSERT_NE(game->setup_screen(), nullptr);
  // Messages number seats from 1, and the focus moves to the refused name.
  EXPECT_EQ(screen().message(), "Seat 3: A name cannot be empty.");
  EXPECT_EQ(screen().focused(), (Item{Part::NAME, 2}));
  retype(2, name(0).c_str());
  // The clash is reported for seat 1, which already had the name, though seat 3 was the one typed.
  EXPECT_EQ(screen().message(), "Seat 1: Another seat is already called " + name(0) + ".");
  press_setup("start");
  EXPECT_NE(game->setup_screen(), nullptr);
  // The refused START made no new match.
  EXPECT_EQ(&game->match().history(), history);
  retype(2, "Cleo");
  // The message clears once every name is valid.
  EXPECT_EQ(screen().message(), "");
  game->draw_frame();
}

TEST_F(SetupScreenTest, StartPlaysTheSeatsChosenAndKeepsThemForTheNextRun) {
  game.reset();
  testing::reset_rules_state();
  // With remember_seats set, START writes the chosen seats.
  options.remember_seats = true;
  game = std::make_unique<ui::Game>(options);
  game->set_fps_cap(0);

  open();
  while (screen().setup().seats() > 2) press_setup("remove:0");
  retype(0, "Ann 🐉");
  retype(1, "Bob");
  press_setup("kind:1");
  press_setup("kind:1");  // CPU FAIR
  press_setup("add");
  // The added seat's name has the focus, so "!" goes onto its default ORLENA.
  push_text("!");
  run_frame();
  const SDL_Rect face = screen().rect_of(Item{Part::FACE, 0});
  click(face.x + 2, face.y + face.h / 2);
  // Five fewer rounds; the later check of 7 means MAX_ROUNDS was 12 here.
  for (int i = 0; i < 5; ++i) press_setup("fewer");
  const Lineup chosen = *screen().setup().lineup();
  ASSERT_EQ(chosen.seats.size(), 3u);
  EXPECT_EQ(chosen.rounds, MAX_ROUNDS - 5);
  // Enter on START, reached by the keyboard.
  push_key(SDLK_TAB, KMOD_LSHIFT);
  run_frame();
  ASSERT_EQ(screen().focused(), (Item{Part::START}));
  push_key(SDLK_RETURN);
  run_frame();

  ASSERT_EQ(game->setup_screen(), nullptr);
  EXPECT_EQ(seated_names(), (std::vector<std::string>{"Ann 🐉", "Bob", chosen.seats[2].name}));
  EXPECT_EQ(game->match().max_rounds(), 7);
  EXPECT_EQ(game->match().prompt(), "WELCOME");
  // The shared TOTAL_PLAYERS follows the seats played.
  EXPECT_EQ(TOTAL_PLAYERS, 3);
  for (int seat = 0; seat < game->seats(); ++seat) {
    const bool bob = game->match().player(seat)->name == "Bob";
    EXPECT_EQ(game->computer(seat) != nullptr, bob);
    if (bob) {
      EXPECT_EQ(game->computer(seat)->skill(), Skill::fair);
    }
    EXPECT_EQ(token(seat).display_name, game->match().player(seat)->name);
  }
  // The settings written back equal the lineup chosen.
  EXPECT_EQ(load_lineup(), chosen);
  EXPECT_EQ(chosen.seats[0].face, 4);  // Dribbon's face, clicked on once
  EXPECT_EQ(chosen.seats[2].name, "ORLENA!");

  struct Case {
    const char* total_players;
    const char* max_rounds;
    std::size_t seats;
    int rounds;
  };
  // With nothing set the kept three seats and seven rounds play; TOTAL_PLAYERS and MAX_ROUNDS in
  // the environment override seats and rounds, and Ann stays seated in every case.
  const Case cases[] = {{nullptr, nullptr, 3, 7}, {"5", nullptr, 5, 7}, {nullptr, "4", 3, 4}, {"2", "9", 2, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.total_players ? c.total_players : "-") + " " + (c.max_rounds ? c.max_rounds : "-"));
    game.reset();
    testing::reset_rules_state();
    std::optional<ScopedEnv> seats_env;
    std::optional<ScopedEnv> rounds_env;
    if (c.total_players) {
      seats_env.emplace("TOTAL_PLAYERS", c.total_players);
      // The global is set along with the environment variable, so both agree as they would in a
      // real run.
      TOTAL_PLAYERS = std::atoi(c.total_players);
    }
    if (c.max_rounds) {
      rounds_env.emplace("MAX_ROUNDS", c.max_rounds);
      MAX_ROUNDS = std::atoi(c.max_rounds);
    }
    game = std::make_unique<ui::Game>(options);
    EXPECT_EQ(static_cast<std::size_t>(game->seats()), c.seats);
    EXPECT_EQ(game->match().max_rounds(), c.rounds);
    const std::vector<std::string> names = seated_names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Ann 🐉"), 1);
  }
}

TEST_F(SetupScreenTest, FewerSeatsChosenStillResumeALargerGame) {
  leave_an_unfinished_game();
  // The next run plays three kept seats, as main() leaves them.
  options.lineup = under_settings(Lineup{{{"Ann"}, {"Bob"}, {"Cleo"}}, std::nullopt});
  ASSERT_EQ(TOTAL_PLAYERS, 3);
  options.resume = true;
  game = std::make_unique<ui::Game>(options);
  expect_the_unfinished_game();
}

TEST_F(SetupScreenTest, TheKeptGameResumesAfterStartWithFewerSeats) {
  // TOTAL_PLAYERS set by hand; START then plays two seats.
  ScopedEnv seats_env{"TOTAL_PLAYERS", "5"};
  leave_an_unfinished_game();
  game = std::make_unique<ui::Game>(options);
  open();
  while (screen().setup().seats() > 2) press_setup("remove:0");
  press_setup("start");
  ASSERT_EQ(game->seats(), 2);
  ASSERT_EQ(TOTAL_PLAYERS, 2);
  press_among(game->saving_buttons(), "resume");
  expect_the_unfinished_game();
}

TEST_F(SetupScreenTest, APadMovesPressesAndGoesBack) {
  open();
  // act drives the screen as pad buttons would: NEXT moves from the first name to seat 0's kind,
  // CONFIRM makes it an easy computer, and BACK throws that away.
  game->act(ui::Intent::NEXT);
  EXPECT_EQ(screen().focused(), (Item{Part::KIND, 0}));
  game->act(ui::Intent::CONFIRM);
  EXPECT_EQ(screen().setup().seat(0).computer, Skill::easy);
  game->act(ui::Intent::BACK);
  EXPECT_EQ(game->setup_screen(), nullptr);
  EXPECT_EQ(game->computer(0), nullptr);
  open();
  // Two steps back from the first item land on START, and confirming it starts a new match.
  game->act(ui::Intent::PREVIOUS);
  game->act(ui::Intent::PREVIOUS);
  EXPECT_EQ(screen().focused(), (Item{Part::START}));
  const HistoryService* history = &game->match().history();
  game->act(ui::Intent::CONFIRM);
  EXPECT_EQ(game->setup_screen(), nullptr);
  EXPECT_NE(&game->match().history(), history);
}

TEST_F(SetupScreenTest, ARestartSeatsTheEightChosenAgain) {
  open();
  while (screen().setup().can_add()) press_setup("add");
  press_setup("start");
  ASSERT_EQ(game->setup_screen(), nullptr);
  ASSERT_EQ(game->seats(), 8);
  const std::vector<std::string> names = seated_names();
  game->restart_game();
  // A restart seats the same eight names again.
  EXPECT_EQ(game->seats(), 8);
  EXPECT_EQ(seated_names(), names);
}

TEST_F(SetupScreenTest, AGameThatKeepsNothingWritesNoSeats) {
  open();
  press_setup("start");
  EXPECT_EQ(game->setup_screen(), nullptr);
  EXPECT_EQ(game->seats(), 5);
  // Without remember_seats, START writes no settings file.
  EXPECT_FALSE(std::filesystem::exists(seat_settings_path()));
}

TEST_F(SetupScreenTest, EightSeatsFitWithoutOverlapAtEverySize) {
  open();
  while (screen().setup().can_add()) press_setup("add");
  retype(7, "");  // a refusal beside the last name
  struct Size {
    int w, h;
    std::optional<double> scale;
  };
  // The last size forces a factor of 2.0 on a 1000x700 window.
  for (const Size s : {Size{640, 480}, Size{1280, 800}, Size{2560, 1600}, Size{1000, 700, 2.0}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    game->force_scale(s.scale);
    game->layout(s.w, s.h);
    const SDL_Rect window{0, 0, s.w, s.h};
    const std::vector<Item> items = screen().items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      const SDL_Rect a = screen().rect_of(items[i]);
      SDL_Rect clipped;
      // The intersection with the window equals the rectangle itself, so each item lies wholly
      // inside the window.
      ASSERT_TRUE(SDL_IntersectRect(&a, &window, &clipped) && SDL_RectEquals(&clipped, &a)) << i;
      ASSERT_GT(a.w, 0);
      for (std::size_t j = i + 1; j < items.size(); ++j) {
        const SDL_Rect b = screen().rect_of(items[j]);
        EXPECT_FALSE(SDL_HasIntersection(&a, &b)) << i << " and " << j;
      }
    }
  }
  // The forced factor is cleared at the end.
  game->force_scale(std::nullopt);
}

}  // namespace
}  // namespace veltrix
