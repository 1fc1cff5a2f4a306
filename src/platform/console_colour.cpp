/*
 * Writes one line to a stream, with or without a leading colour code, then the reset code, a
 * newline and a flush.
 */
#include "src/platform/console_colour.hpp"

namespace veltrix::console {

void write_line(std::ostream& out, std::string_view colour, std::string_view text) {
  out << colour << text << RESET << '\n' << std::flush;
}

void write_line(std::ostream& out, std::string_view text) {
  out << text << RESET << '\n' << std::flush;
}

}  // namespace veltrix::console
