#pragma once

#include <SDL.h>

#include <optional>

namespace veltrix::ui {

namespace detail {
inline std::optional<Uint64> pinned_frame_ticks;
}  // namespace detail

// The millisecond clock that the glows, twinkles and the die's bob follow:
// SDL's time since start-up, unless pinned.
inline Uint64 frame_ticks() {
  return detail::pinned_frame_ticks ? *detail::pinned_frame_ticks : SDL_GetTicks64();
}

// Holds frame_ticks() at `ms` so that frames can be drawn twice alike (tests);
// std::nullopt lets it follow SDL's clock again.
inline void pin_frame_ticks(std::optional<Uint64> ms) { detail::pinned_frame_ticks = ms; }

}  // namespace veltrix::ui
