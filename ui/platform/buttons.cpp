/*
 * Keeps the game's push buttons and turns pointer events into presses. process_events updates each
 * button's hovered and held flags and, on a left release over the button that was held, pushes a
 * user event carrying its id. update eases highlight towards hovered over time. draw_ui mixes the
 * fill and border colours by highlight and draws a rounded box with a centred, clipped label,
 * scaled by scale_. Creation order decides both which button wins a hit test and which is drawn on
 * top.
 */
#include "ui/platform/buttons.hpp"

#include <algorithm>
#include <cmath>

#include "ui/platform/clip.hpp"
#include "ui/platform/fonts.hpp"
#include "ui/theme/raster.hpp"

namespace veltrix::ui {
namespace {

// The default look.
constexpr SDL_Color kFill{45, 48, 68, 255};
constexpr SDL_Color kFillLit{65, 70, 100, 255};
constexpr SDL_Color kFillPressed{30, 32, 48, 255};
constexpr SDL_Color kBorder{90, 95, 140, 255};
constexpr SDL_Color kBorderLit{100, 100, 255, 255};
constexpr SDL_Color kText{235, 235, 245, 255};
constexpr int kRadius = 8;
constexpr int kBorderWidth = 2;
constexpr const char* kFontFamily = "DejaVu Sans";
constexpr int kFontSize = 16;
constexpr bool kFontBold = true;
constexpr double kHighlightSeconds = 0.1;

SDL_Color mix(SDL_Color from, SDL_Color to, double t) {
  // a and b promote to int, so b - a may be negative. Example: kFill to kFillLit in red at t = 0.5
  // gives 45 + 20 × 0.5 = 55.
  const auto channel = [t](Uint8 a, Uint8 b) { return static_cast<Uint8>(std::lround(a + (b - a) * t)); };
  return SDL_Color{channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), 255};
}

bool contains(const SDL_Rect& r, int x, int y) {
  const SDL_Point p{x, y};
  return SDL_PointInRect(&p, &r) == SDL_TRUE;
}

Colour colour(SDL_Color c) { return Colour(c.r, c.g, c.b); }

// Example: kRadius 8 at scale 1.5 rounds to 12.
int px(int v, double scale) { return static_cast<int>(std::lround(v * scale)); }

// The border is the outer shape in the border colour with the inset shape
// filled over it.
void draw_rounded_box(SDL_Surface* surface, SDL_Rect r, SDL_Color fill, SDL_Color border, double scale) {
  const int border_width = px(kBorderWidth, scale);
  raster::smooth_rounded_fill(surface, r, px(kRadius, scale), colour(border));
  // The radius is clamped to half the shorter side, then reduced by the border. For a 100×30 box
  // at scale 1 the inner box is 96×26 with radius 6.
  const int radius = std::clamp(px(kRadius, scale), 0, std::min(r.w, r.h) / 2);
  const SDL_Rect inner{r.x + border_width, r.y + border_width, r.w - 2 * border_width, r.h - 2 * border_width};
  raster::smooth_rounded_fill(surface, inner, std::max(0, radius - border_width), colour(fill));
}

// The label centred on the button: horizontally by its width, vertically by
// the height of its capitals, so that upper-case labels sit in the middle.
void draw_label(SDL_Surface* surface, const PushButton& b, int sink, double scale) {
  if (b.text.empty()) return;
  const int font_size = px(kFontSize, scale);
  const int border_width = px(kBorderWidth, scale);
  SDL_Surface* text = render_text(b.text, kFontFamily, font_size, kFontBold, kText);
  TTF_Font* font = get_font(kFontFamily, font_size, kFontBold);
  if (!text || !font) return;
  int cap_height = TTF_FontAscent(font);
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  // The top of 'H' gives the capital height; when its metrics fail, the full ascent stands in.
  if (TTF_GlyphMetrics32(font, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0) cap_height = maxy;
  // Example: a 40-pixel-high button with 12-pixel capitals puts the baseline 26 pixels down, so
  // the capitals span rows 14 to 26. The text surface is placed one ascent above that baseline.
  const int baseline = b.rect.y + (b.rect.h + cap_height) / 2 + sink;
  SDL_Rect at{b.rect.x + (b.rect.w - text->w) / 2, baseline - TTF_FontAscent(font), text->w, text->h};

  const SDL_Rect inner{b.rect.x + border_width, b.rect.y + border_width, b.rect.w - 2 * border_width,
                       b.rect.h - 2 * border_width};
  // Clipped to the inside of the border, so a label wider than the button never covers the border.
  draw_clipped(surface, inner, [&] { SDL_BlitSurface(text, nullptr, surface, &at); });
}

// Shared by every manager and never reused, so a stale id from a destroyed button matches nothing.
// The default id of 0 is never issued.
int next_button_id = 1;

}  // namespace

UIManager::UIManager(int width, int height) : width_(width), height_(height) {}

UIManager::~UIManager() = default;

void UIManager::set_window_resolution(int width, int height) {
  width_ = width;
  height_ = height;
}

PushButton* UIManager::create_button(SDL_Rect rect, std::string text) {
  auto button = std::make_unique<PushButton>();
  button->id = next_button_id++;
  button->rect = rect;
  button->text = std::move(text);
  buttons_.push_back(std::move(button));
  // Refreshes hover so that a button created under a still pointer lights up without waiting for
  // motion.
  track_pointer(pointer_.x, pointer_.y);
  return buttons_.back().get();
}

void UIManager::destroy_button(PushButton* button) {
  std::erase_if(buttons_, [button](const auto& b) { return b.get() == button; });
}

PushButton* UIManager::find(int id) const {
  const auto it = std::find_if(buttons_.begin(), buttons_.end(), [id](const auto& b) { return b->id == id; });
  return it == buttons_.end() ? nullptr : it->get();
}

PushButton* UIManager::button_at(int x, int y) const {
  // The last drawn lies on top.
  for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
    if (contains((*it)->rect, x, y)) return it->get();
  }
  return nullptr;
}

void UIManager::track_pointer(int x, int y) {
  pointer_ = SDL_Point{x, y};
  // Only the topmost button under the pointer is hovered; (-1, -1) from a window leave clears them
  // all.
  const PushButton* top = button_at(x, y);
  for (const auto& b : buttons_) b->hovered = b.get() == top;
}

bool UIManager::process_events(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION: track_pointer(event.motion.x, event.motion.y); return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) track_pointer(-1, -1);
      return false;
    case SDL_MOUSEBUTTONDOWN: {
      track_pointer(event.button.x, event.button.y);
      if (event.button.button != SDL_BUTTON_LEFT) return false;
      PushButton* target = button_at(event.button.x, event.button.y);
      for (const auto& b : buttons_) b->held = b.get() == target;
      return target != nullptr;
    }
    case SDL_MOUSEBUTTONUP: {
      track_pointer(event.button.x, event.button.y);
      if (event.button.button != SDL_BUTTON_LEFT) return false;
      PushButton* target = button_at(event.button.x, event.button.y);
      // A press needs the release over the same button that took the down. Releasing elsewhere
      // only drops held.
      const bool pressed = target && target->held;
      for (const auto& b : buttons_) b->held = false;
      if (pressed) {
        SDL_Event press{};
        press.type = press_event_type();
        press.user.windowID = event.button.windowID;
        press.user.code = target->id;
        // Pushed rather than handled now, so the press reaches the game after the events already
        // queued.
        SDL_PushEvent(&press);
      }
      return target != nullptr;
    }
    default: return false;
  }
}

void UIManager::update(double dt_seconds) {
  // Example: a 16 ms frame moves highlight by 0.16, reaching full in about seven frames. A
  // negative dt moves nothing.
  const double step = std::max(0.0, dt_seconds) / kHighlightSeconds;
  for (const auto& b : buttons_) {
    const double goal = b->hovered ? 1.0 : 0.0;
    b->highlight = b->highlight < goal ? std::min(goal, b->highlight + step) : std::max(goal, b->highlight - step);
  }
}

void UIManager::draw_ui(SDL_Surface* surface) const {
  if (!surface) return;
  for (const auto& b : buttons_) {
    // A button draws within its rectangle: one beyond the clip (another band
    // of the frame) has nothing to draw.
    if (SDL_HasIntersection(&b->rect, &surface->clip_rect) == SDL_FALSE) continue;
    // The pressed look needs the pointer still over the held button; dragging off shows the hover
    // colours again.
    const bool pressed = b->held && b->hovered;
    const SDL_Color fill = pressed ? kFillPressed : mix(kFill, kFillLit, b->highlight);
    const SDL_Color border = pressed ? kBorderLit : mix(kBorder, kBorderLit, b->highlight);
    draw_rounded_box(surface, b->rect, fill, border, scale_);
    draw_label(surface, *b, pressed ? px(1, scale_) : 0, scale_);
  }
}

Uint32 UIManager::press_event_type() {
  static const Uint32 type = [] {
    const Uint32 registered = SDL_RegisterEvents(1);
    // Registered once. If SDL has no event numbers left, SDL_USEREVENT stands in.
    return registered == static_cast<Uint32>(-1) ? static_cast<Uint32>(SDL_USEREVENT) : registered;
  }();
  return type;
}

}  // namespace veltrix::ui
