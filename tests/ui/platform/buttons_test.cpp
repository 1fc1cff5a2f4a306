/*
 * Tests UIManager push buttons by feeding hand-built SDL mouse events to process_events, then
 * checking two things. The first is the press events queued in SDL's event queue, each carrying a
 * button id in user.code under the type from press_event_type. The second is the pixels that
 * draw_ui leaves on the fixture's screen. Hover and press colours animate, so update() is called
 * with elapsed seconds before drawing. Each test starts from a background-filled screen and an
 * empty press queue. The colour constants are the exact fills and borders a button must show once
 * any fade has finished.
 */
#include "ui/platform/buttons.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "support/sdl_fixture.hpp"

namespace veltrix::ui {
namespace {

using veltrix::testing::same_rgb;
using veltrix::testing::SdlTest;

// Painted over the whole screen in SetUp. Any pixel that still equals it counts as untouched.
constexpr SDL_Color kBackground{10, 10, 10, 255};
// Body colours for the idle, fully hovered and held states. The borders below are for idle and
// hovered.
constexpr SDL_Color kFill{45, 48, 68, 255};
constexpr SDL_Color kFillLit{65, 70, 100, 255};
constexpr SDL_Color kFillPressed{30, 32, 48, 255};
constexpr SDL_Color kBorder{90, 95, 140, 255};
constexpr SDL_Color kBorderLit{100, 100, 255, 255};

// Only the type and pointer position are set; every other field stays zero.
SDL_Event motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// The state field follows the type, and the left button is the default.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

class Buttons : public SdlTest {
 protected:
  void SetUp() override {
    SdlTest::SetUp();
    // SDL's queue outlives each fixture, so presses pushed by an earlier test are flushed here
    // before presses() can count them.
    SDL_FlushEvent(UIManager::press_event_type());
    fill(kBackground.r, kBackground.g, kBackground.b);
  }

  // The ids of the presses waiting in the event queue, taken out of it.
  static std::vector<int> presses() {
    std::vector<int> ids;
    SDL_Event e;
    const Uint32 type = UIManager::press_event_type();
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, type, type) == 1) ids.push_back(e.user.code);
    return ids;
  }

  // Pixels around `r`, up to `margin` away, that are no longer the background.
  int touched_outside(const SDL_Rect& r, int margin) const {
    int touched = 0;
    // Scans a square `margin` wider than r on every side and skips the points inside r. Only this
    // outer ring is counted.
    for (int y = r.y - margin; y < r.y + r.h + margin; ++y) {
      for (int x = r.x - margin; x < r.x + r.w + margin; ++x) {
        const SDL_Point p{x, y};
        if (!SDL_PointInRect(&p, &r) && !same_rgb(pixel(x, y), kBackground)) ++touched;
      }
    }
    return touched;
  }

  // A pixel well inside the button, left of any centred label.
  SDL_Color body(const SDL_Rect& r) const { return pixel(r.x + 5, r.y + r.h / 2); }

  // Google Test builds a new fixture for each test, so every test starts with a manager that has
  // no buttons.
  UIManager manager_{1280, 800};
};

// The down lands on RIGHT (x 300..479) and the up at (470, 140) is still inside it, near its far
// corner. That counts as one press of RIGHT and none of LEFT.
TEST_F(Buttons, DownAndUpOnTheSameButtonPushOnePressWithItsId) {
  manager_.create_button({100, 100, 180, 42}, "LEFT");
  PushButton* right = manager_.create_button({300, 100, 180, 42}, "RIGHT");
  EXPECT_TRUE(manager_.process_events(mouse(SDL_MOUSEBUTTONDOWN, 350, 120)));
  EXPECT_TRUE(manager_.process_events(mouse(SDL_MOUSEBUTTONUP, 470, 140)));
  EXPECT_EQ(presses(), std::vector<int>{right->id});
}

struct Gesture {
  const char* what;
  SDL_Point down;
  SDL_Point up;
  Uint8 button;
};

TEST_F(Buttons, OtherGesturesPushNoPress) {
  // (150, 120) lies in LEFT, (350, 120) in RIGHT, and (150, 300) in neither. The same buttons
  // serve every gesture, so each gesture also checks that the previous one left no state behind.
  const Gesture gestures[] = {
      {"down on one, up on the other", {150, 120}, {350, 120}, SDL_BUTTON_LEFT},
      {"down on one, up outside", {150, 120}, {150, 300}, SDL_BUTTON_LEFT},
      {"down outside, up on one", {150, 300}, {150, 120}, SDL_BUTTON_LEFT},
      {"right button", {150, 120}, {150, 120}, SDL_BUTTON_RIGHT},
      {"middle button", {150, 120}, {150, 120}, SDL_BUTTON_MIDDLE},
  };
  manager_.create_button({100, 100, 180, 42}, "LEFT");
  manager_.create_button({300, 100, 180, 42}, "RIGHT");
  for (const Gesture& g : gestures) {
    manager_.process_events(mouse(SDL_MOUSEBUTTONDOWN, g.down.x, g.down.y, g.button));
    manager_.process_events(mouse(SDL_MOUSEBUTTONUP, g.up.x, g.up.y, g.button));
    EXPECT_TRUE(presses().empty()) << g.what;
  }
  // An up with no down before it.
  manager_.process_events(mouse(SDL_MOUSEBUTTONUP, 150, 120));
  EXPECT_TRUE(presses().empty());
}

// A is pressed and released outside. The later up on A must not complete that abandoned press.
// After that, B and then A are pressed in full, and the queue holds their ids in that order.
TEST_F(Buttons, AnAbandonedPressDoesNotLingerIntoTheNext) {
  PushButton* a = manager_.create_button({100, 100, 180, 42}, "A");
  PushButton* b = manager_.create_button({300, 100, 180, 42}, "B");
  manager_.process_events(mouse(SDL_MOUSEBUTTONDOWN, 150, 120));
  manager_.process_events(mouse(SDL_MOUSEBUTTONUP, 150, 400));
  manager_.process_events(mouse(SDL_MOUSEBUTTONUP, 150, 120));
  EXPECT_TRUE(presses().empty());
  manager_.process_events(mouse(SDL_MOUSEBUTTONDOWN, 350, 120));
  manager_.process_events(mouse(SDL_MOUSEBUTTONUP, 350, 120));
  manager_.process_events(mouse(SDL_MOUSEBUTTONDOWN, 150, 120));
  manager_.process_events(mouse(SDL_MOUSEBUTTONUP, 150, 120));
  EXPECT_EQ(presses(), (std::vector<int>{b->id, a->id}));
}

TEST_F(Buttons, PressesArriveAsEventsInTheQueue) {
  const Uint32 type = UIManager::press_event_type();
  // Registered user event types lie in [SDL_USEREVENT, SDL_LASTEVENT). The second call must return
  // the same type, so the type is registered only once.
  EXPECT_GE(type, static_cast<Uint32>(SDL_USEREVENT));
  EXPECT_LT(type, static_cast<Uint32>(SDL_LASTEVENT));
  EXPECT_EQ(UIManager::press_event_type(), type);

  PushButton* b = manager_.create_button({100, 100, 180, 42}, "GO");
  manager_.process_events(mouse(SDL_MOUSEBUTTONDOWN, 150, 120));
  manager_.process_events(mouse(SDL_MOUSEBUTTONUP, 150, 120));
  SDL_Event e;
  // SDL_PEEKEVENT leaves the event in the queue; only its id is checked here.
  ASSERT_EQ(SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, type, type), 1);
  EXPECT_EQ(e.user.code, b->id);
}

TEST_F(Buttons, DestroyedButtonsAreNotFound) {
  PushButton* a = manager_.create_button({100, 100, 180, 42}, "A");
  PushButton* b = manager_.create_button({300, 100, 180, 42}, "B");
  PushButton* c = manager_.create_button({500, 100, 180, 42}, "C");
  EXPECT_EQ(std::set<int>({a->id, b->id, c->id}).size(), 3u);
  EXPECT_EQ(manager_.find(b->id), b);
  const int b_id = b->id;

  manager_.process_events(mouse(SDL_MOUSEBUTTONDOWN, 350, 120));
  manager_.process_events(mouse(SDL_MOUSEBUTTONUP, 350, 120));
  // B is destroyed after its press was queued. The queued event keeps B's id even though find() no
  // longer knows it.
  manager_.destroy_button(b);
  EXPECT_EQ(manager_.find(b_id), nullptr);
  EXPECT_EQ(presses(), std::vector<int>{b_id});  // still reported, but no longer found
  ASSERT_EQ(manager_.buttons().size(), 2u);
  EXPECT_EQ(manager_.buttons()[0].get(), a);
  EXPECT_EQ(manager_.buttons()[1].get(), c);
  // Destroying a null button is ignored and leaves both remaining buttons in place.
  manager_.destroy_button(nullptr);
  EXPECT_EQ(manager_.buttons().size(), 2u);

  // Its place no longer reacts, and ids are not reused.
  manager_.process_events(mouse(SDL_MOUSEBUTTONDOWN, 350, 120));
  manager_.process_events(mouse(SDL_MOUSEBUTTONUP, 350, 120));
  EXPECT_TRUE(presses().empty());
  EXPECT_NE(manager_.create_button({300, 100, 180, 42}, "D")->id, b_id);
}

TEST_F(Buttons, DrawsOnlyWithinItsRectWithRoundCorners) {
  const SDL_Rect r{200, 150, 180, 42};
  manager_.create_button(r, "DEAL 6 DMG");
  manager_.draw_ui(screen_);
  // The 20-pixel ring around the button must stay background: nothing bleeds outside the rect.
  EXPECT_EQ(touched_outside(r, 20), 0);
  EXPECT_TRUE(same_rgb(body(r), kFill));
  EXPECT_TRUE(same_rgb(pixel(r.x + r.w / 2, r.y), kBorder));
  EXPECT_TRUE(same_rgb(pixel(r.x + r.w / 2, r.y + r.h - 1), kBorder));
  EXPECT_TRUE(same_rgb(pixel(r.x, r.y + r.h / 2), kBorder));
  EXPECT_TRUE(same_rgb(pixel(r.x + r.w - 1, r.y + r.h / 2), kBorder));
  // The four corner pixels stay background because the outline is rounded, while the middle of
  // each edge is border.
  for (const SDL_Point corner : {SDL_Point{r.x, r.y}, SDL_Point{r.x + r.w - 1, r.y}, SDL_Point{r.x, r.y + r.h - 1},
                                 SDL_Point{r.x + r.w - 1, r.y + r.h - 1}}) {
    EXPECT_TRUE(same_rgb(pixel(corner.x, corner.y), kBackground)) << corner.x << "," << corner.y;
  }
}

TEST_F(Buttons, HoverLightensSmoothlyAndFades) {
  const SDL_Rect r{200, 150, 180, 42};
  manager_.create_button(r, "GAIN 3 VP");
  manager_.draw_ui(screen_);
  ASSERT_TRUE(same_rgb(body(r), kFill));

  // After 0.05 s of hover the blue channel lies strictly between the idle and lit fills. After 0.2
  // s more the fade has finished. Moving off and waiting 0.5 s returns the body to the idle fill.
  manager_.process_events(motion(250, 160));
  manager_.update(0.05);
  manager_.draw_ui(screen_);
  const SDL_Color halfway = body(r);
  EXPECT_GT(halfway.b, kFill.b);
  EXPECT_LT(halfway.b, kFillLit.b);

  manager_.update(0.2);
  manager_.draw_ui(screen_);
  EXPECT_TRUE(same_rgb(body(r), kFillLit));
  EXPECT_TRUE(same_rgb(pixel(r.x + r.w / 2, r.y), kBorderLit));

  manager_.process_events(motion(250, 400));
  manager_.update(0.5);
  manager_.draw_ui(screen_);
  EXPECT_TRUE(same_rgb(body(r), kFill));
}

TEST_F(Buttons, AHeldButtonIsDarkerWhileThePointerIsOnIt) {
  const SDL_Rect r{200, 150, 180, 42};
  manager_.create_button(r, "RESTART GAME");
  // The darker fill shows at once on the down, with no update(). Leaving the button while it is
  // held brings back the idle fill, not the lit one.
  manager_.process_events(mouse(SDL_MOUSEBUTTONDOWN, 250, 160));
  manager_.draw_ui(screen_);
  EXPECT_TRUE(same_rgb(body(r), kFillPressed));
  manager_.process_events(motion(250, 400));
  manager_.update(1.0);
  manager_.draw_ui(screen_);
  EXPECT_TRUE(same_rgb(body(r), kFill));
}

TEST_F(Buttons, LabelsAreCentred) {
  const struct {
    SDL_Rect rect;
    const char* text;
  } cases[] = {
      {{283, 500, 180, 42}, "DEAL 6 DMG"}, {{478, 500, 180, 42}, "GAIN 3 VP"}, {{380, 500, 180, 42}, "RESTART GAME"},
      {{40, 60, 180, 42}, "+2 HP"},        {{40, 200, 300, 90}, "-1 VP"},
  };
  for (const auto& c : cases) {
    fill(kBackground.r, kBackground.g, kBackground.b);
    // A fresh manager for each case, so buttons from earlier cases are not drawn again.
    UIManager manager(1280, 800);
    manager.create_button(c.rect, c.text);
    manager.draw_ui(screen_);
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
    for (int y = c.rect.y; y < c.rect.y + c.rect.h; ++y) {
      for (int x = c.rect.x; x < c.rect.x + c.rect.w; ++x) {
        // Fills and borders have red at most 100 and the background has 10, so only label pixels
        // pass 160. Their bounding box locates the text.
        if (pixel(x, y).r < 160) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    ASSERT_GE(right, 0) << c.text;
    EXPECT_GT(right - left, 20) << c.text;
    // For {283, 500, 180, 42} the centre is (283 + 89.5, 500 + 20.5) = (372.5, 520.5). The label's
    // box must lie within 2 pixels of it horizontally and 1.5 vertically. The width check above
    // shows real text was drawn.
    EXPECT_NEAR((left + right) / 2.0, c.rect.x + (c.rect.w - 1) / 2.0, 2.0) << c.text;
    EXPECT_NEAR((top + bottom) / 2.0, c.rect.y + (c.rect.h - 1) / 2.0, 1.5) << c.text;
  }
}

// `under` spans x 100..279 and y 100..141, while `over` spans x 150..329 and y 110..151. The point
// (120, 120) is covered by `under` alone, so it shows lit. The point (160, 135) is in the overlap,
// and `over` paints it in its idle fill.
TEST_F(Buttons, LaterButtonsLieOnTopAndTakeThePress) {
  PushButton* under = manager_.create_button({100, 100, 180, 42}, "");
  PushButton* over = manager_.create_button({150, 110, 180, 42}, "");
  manager_.process_events(motion(110, 105));  // on the lower one only
  manager_.update(1.0);
  manager_.draw_ui(screen_);
  EXPECT_TRUE(same_rgb(pixel(120, 120), kFillLit));
  EXPECT_TRUE(same_rgb(pixel(160, 135), kFill));

  manager_.process_events(mouse(SDL_MOUSEBUTTONDOWN, 160, 135));
  manager_.process_events(mouse(SDL_MOUSEBUTTONUP, 160, 135));
  EXPECT_EQ(presses(), std::vector<int>{over->id});
  // After the press in the overlap, the hover flag has moved to the top button.
  EXPECT_FALSE(under->hovered);
  EXPECT_TRUE(over->hovered);
}

TEST_F(Buttons, TinyButtonsStayInsideTheirRect) {
  const SDL_Rect r{40, 40, 6, 4};
  // A 6×4 rect with a long label: everything, label included, must stay inside it, yet its middle
  // must still show drawing.
  manager_.create_button(r, "A LABEL TOO LONG FOR IT");
  manager_.draw_ui(screen_);
  EXPECT_EQ(touched_outside(r, 30), 0);
  EXPECT_FALSE(same_rgb(pixel(r.x + 3, r.y + 2), kBackground));
}

}  // namespace
}  // namespace veltrix::ui
