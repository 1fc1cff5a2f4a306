#pragma once

namespace veltrix {

// `at` moved by `step` places around a ring of n (n > 0): always 0 to n - 1,
// whichever way and however far it goes.
constexpr int ring_step(int at, int step, int n) { return ((at + step) % n + n) % n; }

}  // namespace veltrix
