#pragma once

#include <ostream>
#include <string_view>

namespace veltrix::console {

inline constexpr std::string_view RED = "\x1b[31m";
inline constexpr std::string_view GREEN = "\x1b[32m";
inline constexpr std::string_view RESET = "\x1b[0m";

// Writes one line in the given colour; the colour is reset after the write.
void write_line(std::ostream& out, std::string_view colour, std::string_view text);

// Writes one line as it is, then resets the colour (the text may carry its own
// colour codes, as a player's text form does).
void write_line(std::ostream& out, std::string_view text);

}  // namespace veltrix::console
