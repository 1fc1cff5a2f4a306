/*
 * Runs the seat setup panel, a row per seat (face thumbnail, name field, kind button, and a remove
 * button while seats can be removed) above a footer with add, rounds, back and start. layout()
 * computes every rect from the window, then loads thumbnails, wraps each seat's refusal reason and
 * syncs the toolkit buttons, in that order. Input comes through handle() (mouse, text, keys,
 * toolkit presses) and act() (intents); edits end in press(), which changes setup_ and then calls
 * changed() to repair the focus, message, reasons and buttons. Toolkit buttons are tied to parts
 * by action strings that action_of builds and item_of parses back. The destructor destroys the
 * buttons it made and restores the text input state it found at construction.
 */
#include "ui/game/setup_screen.hpp"

#include <algorithm>
#include <string_view>

#include "src/utils/ring_step.hpp"
#include "ui/platform/clip.hpp"
#include "ui/platform/fonts.hpp"
#include "ui/player_profiles/player_profiles.hpp"
#include "ui/theme/frame_ticks.hpp"
#include "ui/theme/raster.hpp"
#include "ui/theme/text.hpp"
#include "ui/theme/theme.hpp"

namespace veltrix::ui {

namespace {

// Sizes at scale 1; every use passes them through scaled() with the panel's scale.
const TextFont FONT_TITLE{"Consolas", 28, true};
const TextFont FONT_HINT{"Verdana", 12, false};
const TextFont FONT_NAME{"Verdana", 16, false};
const TextFont FONT_REASON{"Verdana", 11, false};
const TextFont FONT_LABEL{"Verdana", 13, true};
const TextFont FONT_VALUE{"Arial", 22, true};

// draw_name shows the caret while frame_ticks() / 530 is even: visible from 0 to 529 ms, hidden
// from 530 to 1059, and so on.
constexpr Uint64 CARET_BLINK_MS = 530;

using Part = SetupScreen::Part;
using Item = SetupScreen::Item;

// SDL_PointInRect counts the left and top edges as inside and the right and bottom edges as
// outside.
bool inside(const SDL_Rect& r, int x, int y) {
  const SDL_Point p{x, y};
  return SDL_PointInRect(&p, &r) == SDL_TRUE;
}

// The toolkit's action id of a part: "kind:2", "start", ...
std::string action_of(const Item& item) {
  // FACE and NAME never have a button, so they map to an empty id.
  switch (item.part) {
    case Part::KIND: return "kind:" + std::to_string(item.seat);
    case Part::REMOVE: return "remove:" + std::to_string(item.seat);
    case Part::ADD: return "add";
    case Part::FEWER: return "fewer";
    case Part::MORE: return "more";
    case Part::BACK: return "back";
    case Part::START: return "start";
    default: return {};
  }
}

// The inverse of action_of; the whole-word ids are compared first, then the per-seat ones.
std::optional<Item> item_of(std::string_view action) {
  for (const Part part : {Part::ADD, Part::FEWER, Part::MORE, Part::BACK, Part::START}) {
    if (action == action_of(Item{part})) return Item{part};
  }
  for (const Part part : {Part::KIND, Part::REMOVE}) {
    // action_of gives "kind:0" for seat 0; dropping its last character leaves the prefix "kind:".
    const std::string prefix = action_of(Item{part, 0}).substr(0, action_of(Item{part, 0}).size() - 1);
    // Only one character may follow the prefix, so "kind:3" gives seat 3 while "kind:12" is not
    // parsed; the seat must also be below MAX_SEATS.
    if (action.starts_with(prefix) && action.size() == prefix.size() + 1) {
      const int seat = action.back() - '0';
      if (seat >= 0 && seat < MAX_SEATS) return Item{part, seat};
    }
  }
  return std::nullopt;
}

// Measured by rendering the text in white; 0 when rendering gives no surface.
int text_width(const std::string& text, const TextFont& font) {
  const SDL_Surface* rendered = render_text(text, font.family, font.size, font.bold, SDL_Color{255, 255, 255, 255});
  return rendered != nullptr ? rendered->w : 0;
}

// Words laid into lines no wider than `width` (a word wider than that stands alone).
std::vector<std::string> wrapped(const std::string& text, const TextFont& font, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    const std::string longer = line.empty() ? word : line + ' ' + word;
    // The first word of a line is always taken whatever its width, so an over-wide word makes a
    // line of its own instead of an empty line. For example, if "red fox" fits but "red fox ran"
    // does not, the lines are "red fox" and "ran".
    if (!line.empty() && text_width(longer, font) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    // Steps past the space; after the last word end equals the size, so at goes one past it and
    // the loop stops.
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

// The text input state is read before focus() starts or stops text input, so the destructor can
// put it back; layout runs before focus so the name field's rect exists for place_text_input.
SetupScreen::SetupScreen(SeatSetup setup, UIManager& toolkit, const ArenaLayout& layout)
    : setup_(std::move(setup)), toolkit_(toolkit), text_input_was_active_(SDL_IsTextInputActive() == SDL_TRUE) {
  this->layout(layout);
  focus(Item{Part::NAME, 0});
}

SetupScreen::~SetupScreen() {
  // buttons_ holds exactly the buttons sync_buttons made through the toolkit, so each is handed
  // back once.
  for (PushButton* button : buttons_) toolkit_.destroy_button(button);
  if (text_input_was_active_) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void SetupScreen::layout(const ArenaLayout& window) {
  // A factor forced larger than the window allows draws the panel no larger
  // than the window holds.
  layout_ = window;
  // The scale is at most the window's, at most width/640 and height/480, and never below 0.5. A
  // 1280x720 window at scale 2 gives min(2, 2, 1.5) = 1.5.
  layout_.scale = std::max(0.5, std::min(window.scale, std::min(window.w / 640.0, window.h / 480.0)));
  const ArenaLayout& l = layout_;
  const auto px = [&l](double v) { return l.px(v); };
  const int margin = px(12);
  const int pad = px(14);
  const int header = px(66);
  const int footer = px(58);
  const int gap = px(10);
  const int w = std::max(1, std::min(l.w - 2 * margin, px(920)));
  // The panel wants the header, MAX_SEATS rows of 56 pixels, the footer and padding, but never
  // more than the window less its margins.
  const int h = std::max(1, std::min(l.h - 2 * margin, header + MAX_SEATS * px(56) + footer + pad));
  panel_ = SDL_Rect{(l.w - w) / 2, (l.h - h) / 2, w, h};

  // Eight rows always fit; fewer seats leave the lower rows empty.
  const int pitch = std::max(3, (h - header - footer - pad) / MAX_SEATS);
  // Each row's band is its pitch less a 4-pixel gap, and its items are 6 pixels shorter again; the
  // minimums keep every rect non-empty on a tiny panel.
  const int band_h = std::max(2, pitch - px(4));
  const int item_h = std::max(1, band_h - px(6));
  const int x0 = panel_.x + pad;
  const int inner = std::max(0, w - 2 * pad);
  const int kind_w = px(150);
  // What is left after the face, remove and kind items, four gaps and padding: the name takes
  // three fifths of it up to 300 scaled pixels, and the reason strip gets the rest.
  const int flexible = std::max(0, inner - 2 * item_h - kind_w - 4 * gap - px(8));
  const int name_w = std::min(px(300), flexible * 3 / 5);
  rows_.clear();
  for (int i = 0; i < MAX_SEATS; ++i) {
    Row row;
    row.band = SDL_Rect{x0, panel_.y + header + i * pitch, inner, band_h};
    const int y = row.band.y + (band_h - item_h) / 2;
    row.face = SDL_Rect{x0 + px(4), y, item_h, item_h};
    row.name = SDL_Rect{row.face.x + item_h + gap, y, name_w, item_h};
    // Remove sits flush right with kind to its left; the reason strip fills the space between name
    // and kind and has zero width where they meet.
    row.remove = SDL_Rect{x0 + inner - px(4) - item_h, y, item_h, item_h};
    row.kind = SDL_Rect{row.remove.x - gap - kind_w, y, kind_w, item_h};
    const int reason_x = row.name.x + name_w + gap;
    // The reason strip spans the whole band height so that draw() can centre up to two wrapped
    // lines in it.
    row.reason = SDL_Rect{reason_x, row.band.y, std::max(0, row.kind.x - gap - reason_x), band_h};
    rows_.push_back(row);
  }

  // Footer buttons are at most 40 pixels high and centred vertically in the footer.
  const int button_h = std::min(px(40), footer - px(12));
  const int fy = panel_.y + h - footer + (footer - button_h) / 2;
  add_ = SDL_Rect{x0, fy, px(124), button_h};
  // The 70 pixels before the minus button hold the ROUNDS label that draw() writes; the value sits
  // between the minus and plus buttons.
  rounds_label_x_ = add_.x + add_.w + px(16);
  fewer_ = SDL_Rect{rounds_label_x_ + px(70), fy, px(38), button_h};
  value_ = SDL_Rect{fewer_.x + fewer_.w, fy, px(44), button_h};
  more_ = SDL_Rect{value_.x + value_.w, fy, px(38), button_h};
  // Start is flush right with back to its left.
  start_ = SDL_Rect{x0 + inner - px(120), fy, px(120), button_h};
  back_ = SDL_Rect{start_.x - gap - px(100), fy, px(100), button_h};

  // These need rows_ and the footer rects: reason widths come from the rows and button rects from
  // rect_of.
  load_thumbnails(item_h);
  refresh_reasons();
  sync_buttons();
  // The input method's candidate window follows the name field when it moves.
  if (typing()) place_text_input();
}

// One list per seat; a seat without a refusal keeps an empty list, which draw_name reads as not
// refused.
void SetupScreen::refresh_reasons() {
  const TextFont font = scaled(FONT_REASON, layout_.scale);
  reason_lines_.assign(static_cast<std::size_t>(setup_.seats()), {});
  for (int i = 0; i < setup_.seats(); ++i) {
    if (const std::optional<std::string> reason = setup_.refusal(i)) {
      reason_lines_[static_cast<std::size_t>(i)] = wrapped(*reason, font, rows_[static_cast<std::size_t>(i)].reason.w);
    }
  }
}

void SetupScreen::load_thumbnails(int size) {
  // Thumbnails are reloaded only when the item size changes, so a layout at the same size keeps
  // them.
  if (size == thumbnail_size_) return;
  thumbnail_size_ = size;
  thumbnails_.clear();
  for (int face = 0; face < setup_.face_count(); ++face) {
    const PlayerProfile* profile = face_profile(face);
    thumbnails_.push_back(load_and_crop_avatar(profile ? profile->img : std::string(), size, face * 45));
  }
}

// This is the focus order for Tab and the arrows: each seat's face, name, kind and remove, then
// the footer; REMOVE appears only while seats can be removed and ADD only while a seat can be
// added.
std::vector<Item> SetupScreen::items() const {
  std::vector<Item> list;
  for (int i = 0; i < setup_.seats(); ++i) {
    list.push_back(Item{Part::FACE, i});
    list.push_back(Item{Part::NAME, i});
    list.push_back(Item{Part::KIND, i});
    if (setup_.can_remove()) list.push_back(Item{Part::REMOVE, i});
  }
  if (setup_.can_add()) list.push_back(Item{Part::ADD});
  for (const Part part : {Part::FEWER, Part::MORE, Part::BACK, Part::START}) list.push_back(Item{part});
  return list;
}

SDL_Rect SetupScreen::rect_of(const Item& item) const {
  // Any item whose seat is not below the seat count, footer parts included, gets an empty rect; a
  // negative seat reads row 0.
  if (item.seat >= setup_.seats() || static_cast<std::size_t>(std::max(0, item.seat)) >= rows_.size()) return {};
  const Row& row = rows_[static_cast<std::size_t>(std::max(0, item.seat))];
  switch (item.part) {
    case Part::FACE: return row.face;
    case Part::NAME: return row.name;
    case Part::KIND: return row.kind;
    // An empty rect for a part that is not shown; draw_focus draws no ring for it.
    case Part::REMOVE: return setup_.can_remove() ? row.remove : SDL_Rect{};
    case Part::ADD: return setup_.can_add() ? add_ : SDL_Rect{};
    case Part::FEWER: return fewer_;
    case Part::MORE: return more_;
    case Part::BACK: return back_;
    case Part::START: return start_;
  }
  return {};
}

void SetupScreen::sync_buttons() {
  // The buttons wanted now, in the items() order with FACE and NAME left out.
  struct Wanted {
    Item item;
    std::string text;
  };
  std::vector<Wanted> wanted;
  for (int i = 0; i < setup_.seats(); ++i) {
    wanted.push_back({Item{Part::KIND, i}, kind_label(setup_.seat(i))});
    if (setup_.can_remove()) wanted.push_back({Item{Part::REMOVE, i}, "\u00D7"});
  }
  if (setup_.can_add()) wanted.push_back({Item{Part::ADD}, "ADD SEAT"});
  wanted.push_back({Item{Part::FEWER}, "\u2212"});
  wanted.push_back({Item{Part::MORE}, "+"});
  wanted.push_back({Item{Part::BACK}, "BACK"});
  wanted.push_back({Item{Part::START}, "START"});

  // Buttons that stay keep their hover glow; the others go or come.
  std::vector<PushButton*> kept;
  // Each button found is taken out of buttons_ so it cannot be matched twice; whatever is left in
  // buttons_ afterwards is no longer wanted.
  for (const Wanted& w : wanted) {
    const std::string action = action_of(w.item);
    const auto found =
        std::find_if(buttons_.begin(), buttons_.end(), [&](const PushButton* b) { return b->action == action; });
    PushButton* button = nullptr;
    if (found != buttons_.end()) {
      button = *found;
      buttons_.erase(found);
      button->rect = rect_of(w.item);
      button->text = w.text;
    } else {
      // A new button is tagged with its action so handle() can map its press back through item_of.
      button = toolkit_.create_button(rect_of(w.item), w.text);
      button->action = action;
    }
    kept.push_back(button);
  }
  for (PushButton* gone : buttons_) toolkit_.destroy_button(gone);
  buttons_ = std::move(kept);
}

// Runs after every edit that can change which parts exist, what they say or which seats are
// refused.
void SetupScreen::changed() {
  // A focus on a part that went (a removed seat, ADD at eight) moves to its neighbour.
  const std::vector<Item> list = items();
  if (std::find(list.begin(), list.end(), focused_) == list.end()) {
    Item next = focused_;
    // A focus on a removed last row moves up to the new last row.
    if (next.seat >= setup_.seats()) next.seat = setup_.seats() - 1;
    if (next.part == Part::REMOVE && !setup_.can_remove()) next.part = Part::KIND;
    // With ADD gone, the focus goes to FEWER, the next footer part.
    if (next.part == Part::ADD) next.part = Part::FEWER;
    // If the adjusted item is not listed either, the focus goes to the first item.
    focus(std::find(list.begin(), list.end(), next) != list.end() ? next : list.front());
  }
  // Only a message already shown is refreshed: it clears once no seat is refused, or names the new
  // first refused seat; a message first appears only through start().
  if (!message_.empty()) message_ = refusal_message();
  refresh_reasons();
  sync_buttons();
}

std::string SetupScreen::refusal_message() const {
  const std::optional<int> bad = setup_.first_refused();
  // Seats are shown counted from 1, so a refusal on seat index 2 reads "Seat 3: " and its reason.
  return bad ? "Seat " + std::to_string(*bad + 1) + ": " + *setup_.refusal(*bad) : std::string();
}

void SetupScreen::place_text_input() const {
  // Where an input method shows its candidates: by the focused name.
  SDL_Rect field = rect_of(focused_);
  SDL_SetTextInputRect(&field);
}

// Any change of focus drops the input method's composition; text input runs only while typing()
// holds.
void SetupScreen::focus(const Item& item) {
  focused_ = item;
  composing_.clear();
  if (typing()) {
    place_text_input();
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

// Keyboard movement shows the gold focus ring; a mouse click hides it again.
void SetupScreen::move_focus(int delta) {
  ring_shown_ = true;
  const std::vector<Item> list = items();
  const auto n = static_cast<int>(list.size());
  // If the focus is not listed, find gives the end and at equals the item count.
  const int at = static_cast<int>(std::find(list.begin(), list.end(), focused_) - list.begin());
  focus(list[static_cast<std::size_t>(ring_step(at, delta, n))]);
}

// The match starts only with no refused seat; otherwise the message is shown and the first refused
// seat's name takes the focus.
SetupScreen::Result SetupScreen::start() {
  const std::optional<int> bad = setup_.first_refused();
  if (!bad) return Result::START;
  message_ = refusal_message();
  focus(Item{Part::NAME, *bad});
  return Result::NONE;
}

// step is the cycling direction: -1 from a right click or the left arrow.
SetupScreen::Result SetupScreen::press(const Item& item, int step) {
  switch (item.part) {
    case Part::FACE:
      setup_.cycle_face(item.seat, step);
      focus(item);
      break;
    // Confirming on a name field moves the focus on to the next item.
    case Part::NAME: move_focus(1); break;
    case Part::KIND:
      setup_.cycle_kind(item.seat, step);
      focus(item);
      break;
    case Part::REMOVE:
      // The focus moves only when the removal went through and was on or below the removed row; a
      // focus on the removed row keeps its index and so lands on the seat that moved up into it.
      if (setup_.remove_seat(item.seat) && focused_.seat >= item.seat) {
        // The rows below move up and the focus goes with its seat; what an
        // input method was composing is dropped.
        Item kept = focused_;
        if (kept.seat > item.seat) --kept.seat;
        focus(kept);
      }
      break;
    case Part::ADD:
      // The new seat's name is ready to be typed over.
      if (setup_.add_seat()) focus(Item{Part::NAME, setup_.seats() - 1});
      break;
    case Part::FEWER: setup_.step_rounds(-1); break;
    case Part::MORE: setup_.step_rounds(1); break;
    case Part::BACK: return Result::BACK;
    // BACK and START return before changed(); start() may still set the message and focus.
    case Part::START: return start();
  }
  changed();
  return Result::NONE;
}

SetupScreen::Result SetupScreen::act(Intent intent) {
  switch (intent) {
    case Intent::NEXT: move_focus(1); break;
    case Intent::PREVIOUS: move_focus(-1); break;
    case Intent::CONFIRM:
      ring_shown_ = true;
      return press(focused_);
    case Intent::BACK: return Result::BACK;
    // ROLL and HELP do nothing on this screen.
    case Intent::ROLL:
    case Intent::HELP: break;
  }
  return Result::NONE;
}

SetupScreen::Result SetupScreen::handle(const SDL_Event& event) {
  // A toolkit press names its button by id in event.user.code; an id this screen did not make is
  // ignored.
  if (event.type == UIManager::press_event_type()) {
    const auto b = std::find_if(buttons_.begin(), buttons_.end(),
                                [&](const PushButton* p) { return p->id == event.user.code; });
    if (b == buttons_.end()) return Result::NONE;
    const std::optional<Item> item = item_of((*b)->action);
    return item ? press(*item) : Result::NONE;
  }
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
      ring_shown_ = false;
      // The right button cycles backwards; any other button forwards.
      const int step = event.button.button == SDL_BUTTON_RIGHT ? -1 : 1;
      for (int i = 0; i < setup_.seats(); ++i) {
        if (inside(rows_[static_cast<std::size_t>(i)].face, event.button.x, event.button.y)) {
          // A click on a face cycles it at once; a click on a name only focuses that field.
          return press(Item{Part::FACE, i}, step);
        }
        if (inside(rows_[static_cast<std::size_t>(i)].name, event.button.x, event.button.y)) {
          focus(Item{Part::NAME, i});
        }
      }
      return Result::NONE;
    }
    case SDL_TEXTINPUT: {
      if (!typing()) return Result::NONE;
      // Committed text replaces whatever the input method was composing.
      composing_.clear();
      // One character as it shows at a time, so that what fits of a long
      // paste gets in and an emoji goes in whole or not at all.
      std::string_view text = event.text.text;
      bool any = false;
      while (!text.empty()) {
        const std::size_t length = first_cluster_length(text);
        // The call comes before the || so every character is still offered after one was taken in.
        any = setup_.type(focused_.seat, text.substr(0, length)) || any;
        // The min keeps a reported length longer than the rest of the text from overrunning it.
        text.remove_prefix(std::min(length, text.size()));
      }
      if (any) changed();
      return Result::NONE;
    }
    case SDL_TEXTEDITING:
      // The input method's pending text is kept for draw_name, which shows it dimmed and
      // underlined after the name.
      if (typing()) composing_ = event.edit.text;
      return Result::NONE;
    case SDL_KEYDOWN: break;
    default: return Result::NONE;
  }
  const SDL_Keysym& key = event.key.keysym;
  // Shortcuts with Ctrl, Alt or the GUI key are left to others; Shift alone still passes.
  if ((key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return Result::NONE;
  const bool repeat = event.key.repeat != 0;
  switch (key.sym) {
    case SDLK_BACKSPACE:
      if (typing() && setup_.erase(focused_.seat)) changed();
      return Result::NONE;
    case SDLK_TAB: move_focus((key.mod & KMOD_SHIFT) != 0 ? -1 : 1); return Result::NONE;
    case SDLK_DOWN: move_focus(1); return Result::NONE;
    case SDLK_UP: move_focus(-1); return Result::NONE;
    case SDLK_LEFT:
    case SDLK_RIGHT: {
      const int step = key.sym == SDLK_LEFT ? -1 : 1;
      ring_shown_ = true;
      // Left and right cycle a face or kind and step the rounds on either rounds button; elsewhere
      // they move the focus, except in a name field being typed in, where they do nothing.
      if (focused_.part == Part::FACE || focused_.part == Part::KIND) return press(focused_, step);
      if (focused_.part == Part::FEWER || focused_.part == Part::MORE) {
        // This skips changed(); draw() reads the rounds value afresh on every frame.
        setup_.step_rounds(step);
        return Result::NONE;
      }
      if (!typing()) move_focus(step);
      return Result::NONE;
    }
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // Held keys are ignored here, so one press of Enter, Space or Esc acts once.
      if (repeat) return Result::NONE;
      ring_shown_ = true;
      return press(focused_);
    case SDLK_SPACE:
      // A space in a name is typed text.
      if (repeat || typing()) return Result::NONE;
      ring_shown_ = true;
      return press(focused_);
    case SDLK_ESCAPE: return repeat ? Result::NONE : Result::BACK;
    default: return Result::NONE;
  }
}

void SetupScreen::draw(SDL_Surface* screen) const {
  const ArenaLayout& l = layout_;
  const auto px = [&l](double v) { return l.px(v); };
  draw_rounded_rect(screen, Colour(20, 22, 32), panel_, px(14), 235);
  raster::rounded_outline(screen, panel_, px(14), px(2), raster::Paint{C_ACCENT});
  const int x0 = panel_.x + px(14);
  draw_text(screen, "SEATS", scaled(FONT_TITLE, l.scale), C_GOLD, x0, panel_.y + px(10));
  const TextFont hint = scaled(FONT_HINT, l.scale);
  const std::string count = std::to_string(setup_.seats()) + " of " + std::to_string(MAX_SEATS) + " seats";
  // The seat count is right-aligned against the panel's right padding.
  draw_text(screen, count, hint, C_TEXT_DIM, panel_.x + panel_.w - px(14) - text_width(count, hint),
            panel_.y + px(22));
  // A refusal message takes the place of the hint line.
  if (!message_.empty()) {
    draw_text(screen, message_, hint, C_DANGER, x0, panel_.y + px(44));
  } else {
    draw_text(screen, "Type a name, click a face to change it. Tab moves, Enter picks, Esc goes back.", hint,
              C_TEXT_DIM, x0, panel_.y + px(44));
  }

  for (int i = 0; i < setup_.seats(); ++i) {
    const Row& row = rows_[static_cast<std::size_t>(i)];
    draw_rounded_rect(screen, Colour(40, 42, 55), row.band, px(8), 180);
    const SeatSetup::Seat& seat = setup_.seat(i);
    const SDL_Rect& f = row.face;
    // vector::at throws for a face index outside the thumbnails; a face whose image did not load
    // draws only its ring.
    if (const SurfacePtr& thumb = thumbnails_.at(static_cast<std::size_t>(seat.face))) raster::blit(thumb.get(), screen, f.x, f.y);
    // The ring's colour tells computer seats (purple) from people.
    raster::ring(screen, f.x + f.w / 2, f.y + f.h / 2, f.w / 2, std::max(1, px(2)),
                 raster::Paint{seat.computer ? C_PURPLE : C_ACCENT});
    draw_name(screen, i);
    if (const std::vector<std::string>& lines = reason_lines_[static_cast<std::size_t>(i)]; !lines.empty()) {
      const TextFont font = scaled(FONT_REASON, l.scale);
      const int line_h = px(14);
      // At most two reason lines are drawn, centred in the strip and clipped to it.
      const int shown = std::min<int>(2, static_cast<int>(lines.size()));
      int y = row.reason.y + (row.reason.h - shown * line_h) / 2;
      draw_clipped(screen, row.reason, [&] {
        for (int k = 0; k < shown; ++k, y += line_h) draw_text(screen, lines[static_cast<std::size_t>(k)], font, C_DANGER, row.reason.x, y);
      });
    }
  }

  const TextFont label = scaled(FONT_LABEL, l.scale);
  draw_text(screen, "ROUNDS", label, C_TEXT_DIM, rounds_label_x_, value_.y + value_.h / 2 - px(8));
  draw_text(screen, std::to_string(setup_.rounds()), scaled(FONT_VALUE, l.scale), C_GOLD, value_.x + value_.w / 2,
            value_.y + value_.h / 2, Anchor::Centre);
}

void SetupScreen::draw_name(SDL_Surface* screen, int seat) const {
  const ArenaLayout& l = layout_;
  const auto px = [&l](double v) { return l.px(v); };
  const SDL_Rect& box = rows_[static_cast<std::size_t>(seat)].name;
  // Only the focused seat is edited, and only while typing() holds.
  const bool editing = typing() && focused_.seat == seat;
  const bool refused = !reason_lines_[static_cast<std::size_t>(seat)].empty();
  draw_rounded_rect(screen, Colour(16, 16, 26), box, px(6));
  // A refused name is outlined in red even while it is being edited.
  raster::rounded_outline(screen, box, px(6), std::max(1, px(editing ? 2 : 1)),
                          raster::Paint{refused ? C_DANGER : editing ? C_ACCENT : C_LINE});

  const TextFont font = scaled(FONT_NAME, l.scale);
  const std::string& name = setup_.seat(seat).name.text();
  const std::string composing = editing ? composing_ : std::string();
  const int name_w = text_width(name, font);
  const int composing_w = text_width(composing, font);
  // Padded 8 pixels on each side. With an inner width of 200 and a name 250 wide, x = inner.x +
  // min(0, 200 - 3 - 250) = inner.x - 53, so the text ends at inner.x + 197, leaving 3 pixels for
  // the caret.
  const SDL_Rect inner{box.x + px(8), box.y, std::max(0, box.w - px(16)), box.h};
  // A name wider than the box shows its end, where the caret is.
  const int x = inner.x + std::min(0, inner.w - px(3) - name_w - composing_w);
  TTF_Font* metrics = get_font(font.family, font.size, font.bold);
  // Falls back to the point size when the font cannot be loaded.
  const int line_h = metrics != nullptr ? TTF_FontHeight(metrics) : font.size;
  const int y = box.y + (box.h - line_h) / 2;
  draw_clipped(screen, inner, [&] {
    if (!name.empty()) draw_text(screen, name, font, C_TEXT_MAIN, x, y);
    if (!composing.empty()) {
      draw_text(screen, composing, font, C_TEXT_DIM, x + name_w, y);
      // The composition is underlined along the bottom of the line.
      raster::line(screen, x + name_w, y + line_h, x + name_w + composing_w, y + line_h, 1, raster::Paint{C_TEXT_DIM});
    }
    if (editing && (frame_ticks() / CARET_BLINK_MS) % 2 == 0) {
      // The caret stands after the name and any composition.
      const int cx = x + name_w + composing_w + px(1);
      raster::line(screen, cx, y + px(2), cx, y + line_h - px(2), std::max(1, px(2)), raster::Paint{C_TEXT_MAIN});
    }
  });
}

void SetupScreen::draw_focus(SDL_Surface* screen) const {
  // The ring is hidden after a mouse click until the keyboard is used again.
  if (!ring_shown_) return;
  const SDL_Rect r = rect_of(focused_);
  if (r.w == 0) return;
  const int m = layout_.px(4);
  // The ring stands 4 scaled pixels out from the focused part on every side.
  const SDL_Rect ring{r.x - m, r.y - m, r.w + 2 * m, r.h + 2 * m};
  raster::rounded_outline(screen, ring, layout_.px(10), layout_.px(3), raster::Paint{C_GOLD});
}

}  // namespace veltrix::ui
