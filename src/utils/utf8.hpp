#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 for both front-ends: reading one sequence at a time and writing code
// points. What becomes of a malformed sequence (escaped, replaced, dropped) is
// each caller's own choice; these functions only tell it apart.
namespace veltrix::utf8 {

inline constexpr char32_t MAX_CODE_POINT = 0x10FFFF;

// 10xxxxxx: a byte that carries on a sequence and never starts one.
constexpr bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the sequence a byte starts, as its high bits announce it:
// 1 (0xxxxxxx), 2 (110xxxxx), 3 (1110xxxx) or 4 (11110xxx); 0 for a byte that
// starts none (a continuation byte, or F8 to FF).
std::size_t announced_length(unsigned char lead);

// One sequence read from the front of a text.
struct Sequence {
  char32_t code_point = 0;  // 0 when not well formed
  // The bytes it spans: the whole sequence when well formed; otherwise the
  // lead byte and the continuation bytes right after it, up to the announced
  // length (1 for a byte that starts no sequence). 0 only for empty text.
  std::size_t length = 0;
  // False for a byte that starts no sequence, a continuation byte missing, an
  // overlong form, a surrogate, or a value past U+10FFFF.
  bool well_formed = false;
};

Sequence decode(std::string_view text);

// The first thing wrong with a text met reading it from the front: a sequence
// that is not well formed, or a control character (C0, DEL or C1).
enum class TextFault { NONE, NOT_UTF8, CONTROL };
TextFault text_fault(std::string_view text);

// Appends the UTF-8 form of a code point (at most U+10FFFF).
void append(std::string& out, char32_t cp);

}  // namespace veltrix::utf8
