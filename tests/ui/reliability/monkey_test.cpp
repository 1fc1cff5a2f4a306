// A monkey plays the real Game: thousands of frames of random input pushed
// through the SDL event queue and drawn, with the rules' invariants checked
// after every frame.
//
//   VELTRIX_MONKEY_FRAMES  frames to run (default 3000)
//   VELTRIX_MONKEY_SEED    the seed of the input sequence (default 1, so that
//                          every run of the suite plays the same input;
//                          "random" picks one). Printed with every failure.
//
// The seed also seeds the game's die and its looks, so a seed replays the
// whole run, faces included; a failure prints the last actions and the
// game's state as well.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "src/configs/constants.hpp"
#include "src/match/lineup.hpp"
#include "src/models/Player.hpp"
#include "support/game_fixture.hpp"
#include "src/match/turn_types.hpp"

namespace veltrix {
namespace {


constexpr int MIN_W = ui::MIN_W;
constexpr int MIN_H = ui::MIN_H;
constexpr int MAX_W = 3840;
constexpr int MAX_H = 2160;
constexpr int MAX_HP = 20;

// A turn needs at most 40 frames of animation plus a few picks; with the
// monkey's pace this many frames without a finished turn means the game is stuck.
constexpr int STUCK_FRAMES = 1500;

constexpr std::uint32_t DEFAULT_SEED = 1;

unsigned long long env_number(const char* name, unsigned long long fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  return (end != nullptr && *end == '\0') ? value : fallback;
}

bool valid_state(TurnState s) {
  const int v = static_cast<int>(s);
  return v >= static_cast<int>(TurnState::IDLE) && v <= static_cast<int>(TurnState::GAME_OVER);
}

bool is_target_state(TurnState s) { return s == TurnState::TARGET || s == TurnState::TARGET_FALLEN; }

std::vector<std::string> expected_buttons(TurnState s) {
  switch (s) {
    case TurnState::CHOICE:
      return {"dmg_6", "vp_3"};
    case TurnState::BUFF_CHOICE:
      return {"buff_hp", "buff_vp"};
    case TurnState::CURSE_CHOICE:
      return {"curse_hp", "curse_vp"};
    case TurnState::GAME_OVER:
      return {"restart"};
    default:
      return {};
  }
}

SDL_Point centre(const SDL_Rect& r) { return SDL_Point{r.x + r.w / 2, r.y + r.h / 2}; }

// What the invariants compare from one frame to the next.
struct SeatState {
  PlayerRef player;
  int hp;
  int vp;
  bool alive;
};

struct Snapshot {
  const HistoryService* history = nullptr;
  std::size_t events = 0;
  int round = 0;
  int turn = 0;
  TurnState state = TurnState::IDLE;
  std::vector<SeatState> seats;
  bool actor_alive = false;
  int others_alive = 0;  // alive players other than the actor
  int alive = 0;
  int curse_target_vp = -1;
  bool choosing_seats = false;  // the set-up screen is open
};

Snapshot snapshot(const ui::Game& game) {
  Snapshot s;
  s.history = &game.match().history();
  s.events = game.match().history().history.size();
  s.round = game.match().round();
  s.turn = game.match().turn();
  s.state = game.match().state();
  s.choosing_seats = game.setup_screen() != nullptr;
  for (const PlayerRef& p : *Player::player_arrangement) {
    s.seats.push_back(SeatState{p, p->hp(), p->vp(), p->is_alive()});
    if (p->is_alive()) ++s.alive;
  }
  if (game.match().turn() >= 0 && static_cast<std::size_t>(game.match().turn()) < game.tokens().size()) {
    const auto& actor = *game.tokens()[static_cast<std::size_t>(game.match().turn())];
    s.actor_alive = actor.alive();
    for (const auto& token : game.tokens()) {
      if (token.get() != &actor && token->alive()) ++s.others_alive;
    }
  }
  const auto& payload = game.match().payload();
  if (game.match().state() == TurnState::CURSE_CHOICE && payload && payload->target_seat) {
    s.curse_target_vp = game.match().player(*payload->target_seat)->vp();
  }
  return s;
}

std::string describe(const ui::Game& game) {
  std::ostringstream out;
  out << "state " << to_string(game.match().state()) << ", round " << game.match().round() << " of " << MAX_ROUNDS << ", turn "
      << game.match().turn() << ", window " << game.arena_layout().w << "x" << game.arena_layout().h << ", events " << game.match().history().history.size()
      << ", buttons " << game.buttons().size() << (game.setup_screen() ? ", choosing seats" : "") << "\n";
  for (const PlayerRef& p : *Player::player_arrangement) {
    out << "  " << p->name << " hp " << p->hp() << " vp " << p->vp() << (p->is_alive() ? "" : " (fallen)") << "\n";
  }
  {
    out << "  feed, newest first:\n";
    for (const auto& line : game.feed().messages) out << "    " << line.text << "\n";
  }
  return out.str();
}

class MonkeyTest : public testing::GameTest {
 protected:
  void SetUp() override {
    const char* seed = std::getenv("VELTRIX_MONKEY_SEED");
    seed_ = seed != nullptr && std::string(seed) == "random"
                ? std::random_device{}()
                : static_cast<std::uint32_t>(env_number("VELTRIX_MONKEY_SEED", DEFAULT_SEED));
    // One seed replays the whole run: the input, the dice and the looks.
    options = ui::GameOptions{seed_, seed_};
    testing::GameTest::SetUp();
    frames_ = static_cast<long>(env_number("VELTRIX_MONKEY_FRAMES", 3000));
    rng_.seed(seed_);
  }

  // --- the monkey's input ---------------------------------------------------

  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  void note(const std::string& action) {
    actions_.push_back("frame " + std::to_string(frame_no_) + ": " + action);
    if (actions_.size() > 40) actions_.pop_front();
  }

  Uint32 window_id() const { return SDL_GetWindowID(game->window()); }

  void push_button_event(Uint32 type, int x, int y, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window_id();
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }

  // A real click: button down and up at (x, y), the pointer there too.
  void click_at(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    push_button_event(SDL_MOUSEBUTTONDOWN, x, y, button);
    push_button_event(SDL_MOUSEBUTTONUP, x, y, button);
    pointer_ = SDL_Point{x, y};
  }

  void push_press(int id) {
    SDL_Event e{};
    e.type = ui::UIManager::press_event_type();
    e.user.windowID = window_id();
    e.user.code = id;
    SDL_PushEvent(&e);
  }

  void push_resize_event(int w, int h) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window_id();
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = w;
    e.window.data2 = h;
    SDL_PushEvent(&e);
  }

  void push_key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = window_id();
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
  }

  // Puts the window back to its minimum size once a large one has been drawn
  // for a few frames.
  void shrink_when_due() {
    if (shrink_in_ < 0 || --shrink_in_ > 0) return;
    shrink_in_ = -1;
    if ((SDL_GetWindowFlags(game->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      push_key(SDLK_F11);
      shrink_in_ = 1;  // the size is the window's own again after this frame
      note("full-screen key to leave full screen");
      return;
    }
    SDL_SetWindowMinimumSize(game->window(), MIN_W, MIN_H);
    SDL_SetWindowSize(game->window(), MIN_W, MIN_H);
    note("window back to the minimum size");
  }

  SDL_Point random_size() {
    const int pick = uniform(0, 9);
    if (pick < 6) return {uniform(MIN_W, 1024), uniform(MIN_H, 768)};
    if (pick < 9) return {uniform(MIN_W, 1920), uniform(MIN_H, 1080)};
    return {uniform(MIN_W, MAX_W), uniform(MIN_H, MAX_H)};
  }

  // An input that should move the game on: the die when idle, a token when a
  // target is wanted, a shown button otherwise.
  void purposeful() {
    if (game->setup_screen() != nullptr) {
      choose_seats();
      return;
    }
    // The welcome lasts only until the first roll: SEATS is often taken then.
    if (game->seats_button() != nullptr && chance(0.5)) {
      const SDL_Point p = centre(game->seats_button()->rect);
      click_at(p.x, p.y);
      note("click SEATS");
      return;
    }
    switch (game->match().state()) {
      case TurnState::IDLE: {
        const SDL_Point p = centre(game->die().rect);
        click_at(p.x + uniform(-40, 40), p.y + uniform(-40, 40), static_cast<Uint8>(uniform(1, 3)));
        note("click near the die");
        break;
      }
      case TurnState::TARGET:
      case TurnState::TARGET_FALLEN: {
        // Half the time the weakest token, so that players fall and ghosts play.
        std::size_t seat = static_cast<std::size_t>(uniform(0, static_cast<int>(game->tokens().size()) - 1));
        if (chance(0.5)) {
          int best = MAX_HP + 1;
          for (std::size_t i = 0; i < game->tokens().size(); ++i) {
            const auto& t = *game->tokens()[i];
            if (t.alive() && static_cast<int>(i) != game->match().turn() && t.hp() < best) {
              best = t.hp();
              seat = i;
            }
          }
        }
        const SDL_Point p = centre(game->tokens()[seat]->rect);
        click_at(p.x, p.y);
        note("click token " + std::to_string(seat));
        break;
      }
      case TurnState::CHOICE:
      case TurnState::BUFF_CHOICE:
      case TurnState::CURSE_CHOICE:
      case TurnState::GAME_OVER: {
        if (game->buttons().empty()) break;
        // Linger a little on the final standings before restarting.
        if (game->match().state() == TurnState::GAME_OVER && chance(0.7)) break;
        const ui::PushButton* b = game->buttons()[static_cast<std::size_t>(uniform(0, static_cast<int>(game->buttons().size()) - 1))];
        if (chance(0.7)) {
          const SDL_Point p = centre(b->rect);
          click_at(p.x, p.y);
          note("click button " + b->action);
        } else {
          push_press(b->id);
          note("press event for button " + b->action);
        }
        break;
      }
      case TurnState::ROLLING:
        break;
    }
  }

  void push_text(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window_id();
    std::memcpy(e.text.text, text.data(), std::min(text.size(), sizeof e.text.text - 1));
    SDL_PushEvent(&e);
  }

  // On the set-up screen: typing (good, long, hostile), keys, the screen's
  // buttons and parts; now and then START or BACK, so that games go on.
  void choose_seats() {
    const ui::SetupScreen& screen = *game->setup_screen();
    static const std::array<const char*, 9> TEXTS = {"a", "Zoë", "🐉", " ", "Ann", "\t", "\xC3", "🎲🎲🎲🎲🎲🎲🎲",
                                                     "abcdefghijklmnopqrstuvwxyz01234"};
    static const std::array<SDL_Keycode, 8> KEYS = {SDLK_BACKSPACE, SDLK_BACKSPACE, SDLK_TAB,  SDLK_LEFT,
                                                    SDLK_RIGHT,     SDLK_UP,        SDLK_DOWN, SDLK_RETURN};
    const int kind = uniform(0, 9);
    if (kind == 0) {
      push_key(SDLK_ESCAPE);
      note("set-up: Esc");
    } else if (kind == 1 && chance(0.5)) {
      // START, refused while a name is bad.
      const auto start = std::find_if(screen.buttons().begin(), screen.buttons().end(),
                                      [](const ui::PushButton* b) { return b->action == "start"; });
      const SDL_Point p = centre((*start)->rect);
      click_at(p.x, p.y);
      note("set-up: click START");
    } else if (kind <= 4) {
      const std::string text = TEXTS[static_cast<std::size_t>(uniform(0, static_cast<int>(TEXTS.size()) - 1))];
      push_text(text);
      note("set-up: type '" + text + "'");
    } else if (kind <= 6) {
      const SDL_Keycode key = KEYS[static_cast<std::size_t>(uniform(0, static_cast<int>(KEYS.size()) - 1))];
      push_key(key, chance(0.2) ? KMOD_LSHIFT : KMOD_NONE);
      note(std::string("set-up: key ") + SDL_GetKeyName(key));
    } else {
      // Any part of the screen: a face, a name, a button.
      const std::vector<ui::SetupScreen::Item> items = screen.items();
      const SDL_Rect r = screen.rect_of(items[static_cast<std::size_t>(uniform(0, static_cast<int>(items.size()) - 1))]);
      click_at(r.x + uniform(0, std::max(0, r.w - 1)), r.y + uniform(0, std::max(0, r.h - 1)),
               static_cast<Uint8>(chance(0.8) ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT));
      note("set-up: click a part");
    }
  }

  // Anything a user, a window manager or a confused toolkit might send.
  void chaos() {
    const int kind = uniform(0, 15);
    const int x = uniform(-50, game->arena_layout().w + 50);
    const int y = uniform(-50, game->arena_layout().h + 50);
    switch (kind) {
      case 0:
      case 1:
      case 2:
        click_at(x, y, static_cast<Uint8>(uniform(1, 3)));
        note("click at " + std::to_string(x) + "," + std::to_string(y));
        break;
      case 3:
        push_button_event(SDL_MOUSEBUTTONDOWN, x, y, SDL_BUTTON_LEFT);
        note("button down alone");
        break;
      case 4:
        push_button_event(SDL_MOUSEBUTTONUP, x, y, SDL_BUTTON_LEFT);
        note("button up alone");
        break;
      case 5: {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window_id();
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
        note("motion");
        break;
      }
      case 6: {
        // A press report naming a button that is gone or never was.
        const int id = uniform(-3, 3) + (game->buttons().empty() ? 0 : game->buttons().front()->id);
        push_press(id);
        note("press event for id " + std::to_string(id));
        break;
      }
      case 7: {
        // Now and then smaller than the minimum: some window managers ignore it.
        const SDL_Point s = chance(0.1) ? SDL_Point{uniform(1, MIN_W - 1), uniform(1, MIN_H - 1)} : random_size();
        push_resize_event(s.x, s.y);
        note("size-changed event " + std::to_string(s.x) + "x" + std::to_string(s.y));
        break;
      }
      case 8: {
        // A real resize; below the minimum SDL keeps the minimum. Large
        // windows draw slowly, so the window goes back to the minimum soon.
        if (!chance(0.3)) break;
        SDL_Point s = random_size();
        if (chance(0.1)) {
          // A window manager that ignores the minimum size.
          SDL_SetWindowMinimumSize(game->window(), 1, 1);
          s = SDL_Point{uniform(1, MIN_W - 1), uniform(1, MIN_H - 1)};
        } else if (chance(0.1)) {
          s = SDL_Point{uniform(1, MIN_W), uniform(1, MIN_H)};  // SDL keeps the minimum
        }
        SDL_SetWindowSize(game->window(), s.x, s.y);
        shrink_in_ = uniform(1, 8);
        note("window resized to " + std::to_string(s.x) + "x" + std::to_string(s.y));
        break;
      }
      case 9:
        if (chance(0.2)) {
          push_key(SDLK_s);
          note("key S");
          break;
        }
        push_key(SDLK_m);
        note("key M");
        break;
      case 10:
        if (chance(0.2)) {
          push_key(chance(0.5) ? SDLK_F11 : SDLK_RETURN, chance(0.5) ? KMOD_LALT : KMOD_NONE);
          if (shrink_in_ < 0) shrink_in_ = uniform(2, 8);
          note("full-screen key");
        }
        break;
      case 11: {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = window_id();
        e.wheel.y = uniform(-3, 3);
        SDL_PushEvent(&e);
        note("wheel");
        break;
      }
      case 12: {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window_id();
        const std::array<Uint8, 5> kinds = {SDL_WINDOWEVENT_LEAVE, SDL_WINDOWEVENT_ENTER, SDL_WINDOWEVENT_FOCUS_LOST,
                                            SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_MINIMIZED};
        e.window.event = kinds[static_cast<std::size_t>(uniform(0, 4))];
        SDL_PushEvent(&e);
        note("window event");
        break;
      }
      case 13:
        // A burst: several clicks handled in one frame.
        for (int i = uniform(2, 6); i > 0; --i) {
          click_at(uniform(0, game->arena_layout().w), uniform(0, game->arena_layout().h), SDL_BUTTON_LEFT);
        }
        note("burst of clicks");
        break;
      default:
        pointer_ = SDL_Point{x, y};
        break;
    }
  }

  // --- the invariants -------------------------------------------------------

  // Checks one frame's outcome; returns what is wrong, or nothing.
  std::optional<std::string> check(const Snapshot& before) {
    const ui::Game& g = *game;
    const bool new_game = &g.match().history() != before.history;
    if (new_game) {
      seats_ = TOTAL_PLAYERS;
      rounds_ = MAX_ROUNDS;
      // START of the set-up screen: its seats and rounds from now on.
      if (before.choosing_seats) chosen_ = true;
      if (chosen_) {
        rounds_ = g.match().max_rounds();
        if (rounds_ < 1 || rounds_ > 99) return "the rounds chosen are out of range";
        if (seats_ < 2 || seats_ > MAX_SEATS) return "the seats chosen are out of range";
      }
    }
    if (!valid_state(g.match().state())) return "the state is none of the eight";
    const PlayerList& seated = *Player::player_arrangement;
    if (seated.size() != static_cast<std::size_t>(seats_) || g.tokens().size() != seated.size()) {
      return "the seats do not match the registry";
    }
    for (std::size_t i = 0; i < seated.size(); ++i) {
      const auto& token = *g.tokens()[i];
      if (token.idx != static_cast<int>(i) || token.player != seated[i]) return "token " + std::to_string(i) + " lost its seat";
      const Player& p = *seated[i];
      if (p.hp() < 0 || p.hp() > MAX_HP) return p.name + " has " + std::to_string(p.hp()) + " HP";
      if (p.vp() < 0) return p.name + " has negative VP";
      if (p.is_alive() != (p.hp() > 0)) return p.name + " is alive with 0 HP or fallen with HP";
    }
    if (g.match().round() < 1 || g.match().round() > rounds_ + 1) return "round " + std::to_string(g.match().round()) + " is out of range";
    if (g.match().turn() < 0 || g.match().turn() >= seats_) return "turn " + std::to_string(g.match().turn()) + " names no seat";

    // Buttons: exactly those of the state, and the toolkit holds no others.
    std::vector<std::string> actions;
    for (const ui::PushButton* b : g.buttons()) {
      actions.push_back(b->action);
      if (g.toolkit().find(b->id) != b) return "a shown button is not the toolkit's";
    }
    if (actions != expected_buttons(g.match().state())) return "the buttons do not fit the state";
    std::size_t known = g.buttons().size() + (g.seats_button() ? 1 : 0);
    if (g.setup_screen() != nullptr) {
      known += g.setup_screen()->buttons().size();
      for (const ui::PushButton* b : g.setup_screen()->buttons()) {
        if (g.toolkit().find(b->id) != b) return "a button of the set-up screen is not the toolkit's";
      }
    }
    if (g.toolkit().buttons().size() != known) return "the toolkit holds buttons the game forgot";
    // SEATS is offered at the welcome, and only there.
    const bool welcome = g.match().state() == TurnState::IDLE && g.match().history().history.empty() &&
                         g.match().round() == 1 && g.match().turn() == 0;
    if ((g.seats_button() != nullptr) != (welcome && g.setup_screen() == nullptr)) return "SEATS does not follow the welcome";
    if (g.setup_screen() != nullptr && !welcome) return "the set-up screen is open during a game";

    // Never stuck: every state offers an input that moves the game on.
    if ((g.match().state() == TurnState::ROLLING) != g.die().rolling) return "the die's animation does not match the state";
    if (g.match().state() != TurnState::IDLE && g.match().state() != TurnState::GAME_OVER && !g.match().payload()) return "no payload mid-turn";
    if (is_target_state(g.match().state())) {
      const bool any = std::any_of(g.tokens().begin(), g.tokens().end(), [&](const auto& t) {
        return t->alive() && (g.match().state() == TurnState::TARGET_FALLEN || t->idx != g.match().turn());
      });
      if (!any) return "a target is wanted but no token can be picked";
    }
    if (g.match().state() == TurnState::BUFF_CHOICE || g.match().state() == TurnState::CURSE_CHOICE) {
      const std::optional<int> target = g.match().payload() ? g.match().payload()->target_seat : std::nullopt;
      const bool known = target && *target >= 0 && *target < g.match().seats();
      if (!known || !g.match().player(*target)->is_alive()) return "the picked target is gone or fallen";
    }
    if (g.match().state() == TurnState::GAME_OVER) {
      const long alive = std::count_if(seated.begin(), seated.end(), [](const PlayerRef& p) { return p->is_alive(); });
      if (alive > 1 && g.match().round() <= rounds_) return "the game ended early";
    }

    // History: ids 1, 2, 3, ... in order.
    const EventMap& history = g.match().history().history;
    for (std::size_t i = 0; i < history.size(); ++i) {
      if (history.at_position(i).first != static_cast<long long>(i) + 1) return "event ids are not 1, 2, 3, ...";
    }

    if (new_game) return check_restart(before);
    return check_same_game(before);
  }

  std::optional<std::string> check_restart(const Snapshot& before) {
    const ui::Game& g = *game;
    if (before.state != TurnState::GAME_OVER && !before.choosing_seats) {
      return "a new game started outside the final standings and the set-up screen";
    }
    if (!g.match().history().history.empty()) return "a new game starts with events";
    if (g.match().round() != 1 || g.match().turn() != 0) return "a new game does not start at round 1, seat 0";
    if (g.match().state() != TurnState::IDLE && g.match().state() != TurnState::ROLLING) return "a new game does not start idle";
    for (const PlayerRef& p : *Player::player_arrangement) {
      if (p->hp() != MAX_HP || p->vp() != 0 || !p->is_alive()) return "a new game starts with used players";
    }
    return std::nullopt;
  }

  std::optional<std::string> check_same_game(const Snapshot& before) {
    const ui::Game& g = *game;
    const EventMap& history = g.match().history().history;
    if (history.size() < before.events) return "events were lost";
    const std::size_t added = history.size() - before.events;
    if (added > 1) return std::to_string(added) + " events in one frame";
    if (before.state == TurnState::GAME_OVER && g.match().state() != TurnState::GAME_OVER) return "the finished game moved on";

    const bool finished_turn = g.match().round() != before.round || g.match().turn() != before.turn ||
                               (g.match().state() == TurnState::GAME_OVER && before.state != TurnState::GAME_OVER);
    if (!finished_turn && added != 0) return "an event without a finished turn";
    if (finished_turn && added == 0) {
      // The two turns that end without a record: a curse on the VP of a
      // player who has none, and an alive actor with nobody to target.
      const bool curse_without_vp = before.state == TurnState::CURSE_CHOICE && before.curse_target_vp == 0;
      const bool nobody_to_target = (before.state == TurnState::ROLLING || before.state == TurnState::CHOICE) &&
                                    before.actor_alive && before.others_alive == 0;
      if (!curse_without_vp && !nobody_to_target) return "a turn ended without its event";
    }
    if (finished_turn) ++turns_;

    // Each player's HP and VP moved exactly as the new event says, plus the
    // round's point for the survivors.
    std::vector<SeatState> expected = before.seats;
    const auto seat_of = [&](const PlayerRef& p) -> SeatState* {
      for (SeatState& s : expected) {
        if (s.player == p) return &s;
      }
      return nullptr;
    };
    for (std::size_t i = before.events; i < history.size(); ++i) {
      const EventRecord& e = history.at_position(i).second;
      const auto each = [&](const std::optional<EffectList>& list, auto change) -> bool {
        if (!list) return true;
        for (const auto& [player, amount] : *list) {
          SeatState* s = seat_of(player);
          if (s == nullptr) return false;
          change(*s, amount);
        }
        return true;
      };
      bool known = each(e.damage_dealt, [](SeatState& s, int a) { s.hp = std::max(0, s.hp - a); });
      known = known && each(e.healing_done, [](SeatState& s, int a) { s.hp = std::min(MAX_HP, s.hp + a); });
      known = known && each(e.vp_gained, [](SeatState& s, int a) { s.vp += a; });
      known = known && each(e.vp_stolen, [&](SeatState& s, int a) {
        s.vp -= a;
        // A pickpocket keeps what it takes; a curse only takes.
        if (e.dice_face_value == Face{ActiveFace::PICKPOCKET}) {
          if (SeatState* thief = seat_of(e.rolled_by)) thief->vp += a;
        }
      });
      if (!known) return "an event names a player who is not seated";
    }
    if (g.match().round() == before.round + 1) {
      for (SeatState& s : expected) {
        if (s.player->is_alive()) s.vp += 1;
      }
    } else if (g.match().round() != before.round) {
      return "the round jumped from " + std::to_string(before.round) + " to " + std::to_string(g.match().round());
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const SeatState& want = expected[i];
      const SeatState& was = before.seats[i];
      if (want.player->hp() != want.hp || want.player->vp() != want.vp) {
        return want.player->name + " went from " + std::to_string(was.hp) + " HP, " + std::to_string(was.vp) +
               " VP to " + std::to_string(want.player->hp()) + " HP, " + std::to_string(want.player->vp()) +
               " VP; its events say " + std::to_string(want.hp) + " HP, " + std::to_string(want.vp) + " VP";
      }
    }
    for (const SeatState& s : before.seats) {
      if (!s.alive && s.player->is_alive()) return s.player->name + " rose from the fallen";
    }
    return std::nullopt;
  }

  // The next game's size: mostly the usual five seats and a few rounds.
  void choose_next_game() {
    const std::array<int, 8> seats = {5, 5, 5, 5, 2, 3, 4, 7};
    next_seats_ = seats[static_cast<std::size_t>(uniform(0, 7))];
    next_rounds_ = uniform(1, 5);
  }

  std::uint32_t seed_ = 0;
  long frames_ = 0;
  std::mt19937 rng_;
  SDL_Point pointer_{0, 0};
  long frame_no_ = 0;
  std::deque<std::string> actions_;
  int shrink_in_ = -1;  // frames until the window goes back to the minimum
  int seats_ = 5;    // of the game being played
  int rounds_ = 3;   // of the game being played
  int next_seats_ = 5;
  int next_rounds_ = 3;
  long turns_ = 0;
  bool chosen_ = false;  // a game was started from the set-up screen
};

TEST_F(MonkeyTest, RandomInputNeverBreaksTheRules) {
  SCOPED_TRACE("replay the run: VELTRIX_MONKEY_SEED=" + std::to_string(seed_) +
               " VELTRIX_MONKEY_FRAMES=" + std::to_string(frames_) + " ctest --preset dev -R Monkey");
  const auto started = std::chrono::steady_clock::now();

  // The first game is the default one; later games vary seats and rounds.
  MAX_ROUNDS = 3;
  seats_ = TOTAL_PLAYERS;
  rounds_ = MAX_ROUNDS;
  SDL_SetWindowSize(game->window(), MIN_W, MIN_H);

  long games_over = 0;
  long setups_opened = 0;
  long setups_started = 0;
  long restarts = 0;
  long frames_in_game = 0;
  long frames_since_turn = 0;
  long turns_in_game = 0;
  long turns_seen = 0;
  std::set<std::string> states_seen;
  int max_w = 0;
  int max_h = 0;

  // Runs the requested frames, and on until a finished game has been restarted
  // and played a little, so that a leak of a whole game would show.
  const long hard_stop = frames_ + 20000;
  for (frame_no_ = 0; frame_no_ < hard_stop; ++frame_no_) {
    if (frame_no_ >= frames_ && restarts > 0 && frames_in_game > 5) break;
    pointer_ = SDL_Point{uniform(0, game->arena_layout().w), uniform(0, game->arena_layout().h)};
    shrink_when_due();
    const double roll = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
    if (roll < 0.45) {
      purposeful();
    } else if (roll < 0.75) {
      chaos();
    }

    const Snapshot before = snapshot(*game);
    ASSERT_TRUE(game->frame(pointer_)) << "the game quit by itself";
    ++frames_in_game;
    ++frames_since_turn;
    states_seen.insert(std::string(to_string(game->match().state())));
    max_w = std::max(max_w, game->arena_layout().w);
    max_h = std::max(max_h, game->arena_layout().h);

    const std::optional<std::string> fault = check(before);
    if (fault) {
      std::ostringstream trail;
      for (const std::string& a : actions_) trail << "  " << a << "\n";
      FAIL() << "frame " << frame_no_ << ": " << *fault << "\nbefore: " << to_string(before.state) << ", round "
             << before.round << ", turn " << before.turn << ", events " << before.events << "\nnow: "
             << describe(*game) << "last actions:\n"
             << trail.str();
    }

    if (turns_ != turns_seen) {
      turns_in_game += turns_ - turns_seen;
      turns_seen = turns_;
      frames_since_turn = 0;
    }
    if (game->setup_screen() != nullptr && !before.choosing_seats) ++setups_opened;
    if (&game->match().history() != before.history) {
      if (before.choosing_seats) ++setups_started;
      ++restarts;
      frames_in_game = 0;
      frames_since_turn = 0;
      turns_in_game = 0;
      // The new game's window has its starting size for a few frames.
      shrink_in_ = uniform(1, 8);
    }
    if (game->match().state() == TurnState::GAME_OVER && before.state != TurnState::GAME_OVER) {
      // Games end at a round's end, after at most their rounds.
      ASSERT_EQ(turns_in_game % seats_, 0) << "the game ended mid-round\n" << describe(*game);
      ASSERT_LE(turns_in_game / seats_, rounds_) << "the game ran past its rounds\n" << describe(*game);
      ++games_over;
      // Read by the next set-up only; the finished game no longer uses them.
      // Seats chosen on the set-up screen stay for every later game.
      if (!chosen_) {
        choose_next_game();
        TOTAL_PLAYERS = next_seats_;
        MAX_ROUNDS = next_rounds_;
      }
    }
    if (game->match().state() != TurnState::GAME_OVER) {
      ASSERT_LT(frames_since_turn, STUCK_FRAMES) << "no turn finished for " << frames_since_turn << " frames\n"
                                                  << describe(*game);
    }
    // A game of R rounds and S seats has at most R x S turns.
    ASSERT_LE(turns_in_game, static_cast<long>(rounds_) * seats_) << "the game does not end\n" << describe(*game);
  }

  EXPECT_GE(games_over, 1) << "no game reached its end";
  EXPECT_GE(restarts, 1) << "no game was restarted";

  // The window close ends the loop.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(game->frame(SDL_Point{0, 0}));

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::string states;
  for (const std::string& s : states_seen) states += " " + s;
  std::cout << "[monkey] seed " << seed_ << ": " << frame_no_ << " frames in " << seconds << " s, " << turns_
            << " turns, " << games_over << " games over, " << restarts << " restarts, largest window " << max_w << "x"
            << max_h << ", set-up screen opened " << setups_opened << " times and started " << setups_started
            << " games, states seen:" << states << std::endl;
}

}  // namespace
}  // namespace veltrix
