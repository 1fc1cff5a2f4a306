#pragma once

#include <cstddef>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

namespace veltrix {

// Standard input ended before an answer could be read. Not a rule error: the
// console game cannot go on without its players.
class InputEnded : public std::runtime_error {
 public:
  InputEnded() : std::runtime_error("standard input ended") {}
};

// Answers longer than this are cut here (at a character boundary); the rest of
// the line is read and dropped, so a pasted novel costs no more than a name.
inline constexpr std::size_t MAX_ANSWER_BYTES = 4096;

// Reads one line without its line end. Raises InputEnded when the stream holds
// nothing more; a last line without a line end still counts as a line.
std::string read_line(std::istream& in);

// Removes white space from both ends: ASCII blanks and controls of that kind,
// and the Unicode spaces (no-break space, em space, ideographic space, ...).
std::string_view strip(std::string_view text);

// Writes the prompt without a line end, flushes, and returns the stripped answer.
std::string ask(std::istream& in, std::ostream& out, std::string_view prompt);

}  // namespace veltrix
