#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "src/models/Dice.hpp"
#include "ui/components/PlayerVisual.hpp"
#include "ui/theme/colour.hpp"

namespace veltrix::ui {

enum class TurnState { IDLE, ROLLING, TARGET, TARGET_FALLEN, CHOICE, BUFF_CHOICE, CURSE_CHOICE, GAME_OVER };

std::string_view to_string(TurnState state);

// What follows a roll's animation.
enum class ActionKind { self_dmg, heal, none, target_dmg, steal, choice, buff, curse };

// One row of a face table: what the sidebar says and what the roll needs.
struct FaceRow {
  const char* label;
  const char* subtitle;
  Colour colour;
  ActionKind kind;
  int val;
};

FaceRow face_row(const Face& face, bool actor_alive);

// What the current roll requires.
struct TurnPayload {
  ActionKind type;
  int val;
  Colour color;
  Face face_value;
  PlayerVisual* target_visual = nullptr;
};

struct MoveBanner {
  std::string text;
  Colour color;
  int timer;
};

struct FloatingParticle {
  Vec2 pos;
  Vec2 vel;
  std::string text;
  Colour col;
  int life;
};

struct BackgroundParticle {
  int x;
  double y;
  int size;
};

}  // namespace veltrix::ui
