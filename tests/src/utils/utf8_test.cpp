/*
 * Checks the UTF-8 helpers one table at a time. decode reads a single sequence from the front of a
 * string and reports its code point, its byte length and whether it is well formed. text_fault
 * scans a whole string and reports the first fault it meets. announced_length and is_continuation
 * classify single bytes, and append followed by decode must give back every scalar value. Each
 * table loop puts its input in a SCOPED_TRACE, so a failure names the case that caused it.
 */
#include "src/utils/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace veltrix {
namespace {

using namespace std::string_literals;

TEST(Utf8Test, DecodesOneSequenceFromTheFront) {
  struct Case {
    std::string text;
    char32_t code_point;
    std::size_t length;
    bool well_formed;
  };
  // An ill-formed result always carries code point 0, and its length is the number of bytes to
  // step over. A byte that starts no sequence, or a lead byte followed by a non-continuation,
  // gives 1. Overlong forms, surrogates and values past the maximum give the whole announced form.
  // A truncated sequence gives the bytes read before the break, so E2 82 followed by '!' gives 2.
  // An empty string gives 0.
  const Case cases[] = {
      // Well formed, at the edges of each length; what follows is not read.
      {"A", U'A', 1, true},
      {"\0x"s, 0, 1, true},
      {"\x7F", 0x7F, 1, true},
      {"\xC2\x80", 0x80, 2, true},
      {"\xDF\xBF!", 0x7FF, 2, true},
      {"\xE0\xA0\x80", 0x800, 3, true},
      {"\xED\x9F\xBF", 0xD7FF, 3, true},
      {"\xEE\x80\x80", 0xE000, 3, true},
      {"\xEF\xBF\xBF", 0xFFFF, 3, true},
      {"\xF0\x90\x80\x80", 0x10000, 4, true},
      {"\xF0\x9F\x8E\xB2\x80", 0x1F3B2, 4, true},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
      // Bytes that start no sequence: one byte each.
      {"\x80\x80", 0, 1, false},
      {"\xBF", 0, 1, false},
      {"\xF8\x88\x80\x80\x80", 0, 1, false},
      {"\xFF", 0, 1, false},
      // Overlong forms, surrogates and values past U+10FFFF: the whole form.
      {"\xC0\x80", 0, 2, false},
      {"\xC1\xBF", 0, 2, false},
      {"\xE0\x9F\xBF", 0, 3, false},
      {"\xF0\x8F\xBF\xBF", 0, 4, false},
      {"\xED\xA0\x80", 0, 3, false},
      {"\xED\xBF\xBF", 0, 3, false},
      {"\xF4\x90\x80\x80", 0, 4, false},
      {"\xF7\xBF\xBF\xBF", 0, 4, false},
      // Cut short, by the end or by a byte that is no continuation.
      {"\xC3", 0, 1, false},
      {"\xC3(", 0, 1, false},
      {"\xE2\x82", 0, 2, false},
      {"\xE2\x82!", 0, 2, false},
      {"\xF0\x9F\x94", 0, 3, false},
      {"\xF0\x9F\x94\xC3\xA9", 0, 3, false},
      {"", 0, 0, false},
  };
  for (const Case& c : cases) {
    // PrintToString shows the bytes escaped, so the trace identifies a case even when its text is
    // not printable.
    SCOPED_TRACE(::testing::PrintToString(c.text));
    const utf8::Sequence s = utf8::decode(c.text);
    EXPECT_EQ(s.code_point, c.code_point);
    EXPECT_EQ(s.length, c.length);
    EXPECT_EQ(s.well_formed, c.well_formed);
  }
}

TEST(Utf8Test, TextFaultIsTheFirstOneFromTheFront) {
  struct Case {
    std::string text;
    utf8::TextFault fault;
  };
  // U+00A0 passes, while DEL and the range U+0080 to U+009F count as CONTROL.
  const Case cases[] = {
      {"", utf8::TextFault::NONE},
      {"Ana \u00E9\u00A0\U0001F3B2", utf8::TextFault::NONE},
      {"a\x1F", utf8::TextFault::CONTROL},
      {"\0"s, utf8::TextFault::CONTROL},
      {"\x7F", utf8::TextFault::CONTROL},
      {"\u0080", utf8::TextFault::CONTROL},
      {"\u009F", utf8::TextFault::CONTROL},
      {"\xC3", utf8::TextFault::NOT_UTF8},
      {"\xED\xA0\x80", utf8::TextFault::NOT_UTF8},
      // Whichever comes first decides.
      {"\n\xFF", utf8::TextFault::CONTROL},
      {"\xFF\n", utf8::TextFault::NOT_UTF8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    EXPECT_EQ(utf8::text_fault(c.text), c.fault);
  }
}

TEST(Utf8Test, AnnouncedLengthsAndContinuationBytes) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    // Lead bytes 0x00-0x7F announce 1, 0xC0-0xDF announce 2, 0xE0-0xEF announce 3 and 0xF0-0xF7
    // announce 4. Continuation bytes and 0xF8-0xFF announce 0. The class depends on the bit
    // pattern alone, so 0xC0 and 0xF7 still announce a length even though decode rejects what they
    // start.
    const std::size_t expected = b < 0x80 ? 1 : b < 0xC0 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : 0;
    EXPECT_EQ(utf8::announced_length(byte), expected) << b;
    EXPECT_EQ(utf8::is_continuation(byte), b >= 0x80 && b < 0xC0) << b;
  }
}

TEST(Utf8Test, EveryCodePointRoundTrips) {
  std::string text;
  // Covers every value up to MAX_CODE_POINT except the 2048 surrogates. ASSERT stops at the first
  // bad value instead of reporting thousands.
  for (char32_t cp = 0; cp <= utf8::MAX_CODE_POINT; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    text.clear();
    utf8::append(text, cp);
    // Example: U+07FF needs 2 bytes and U+0800 needs 3.
    const std::size_t length = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    ASSERT_EQ(text.size(), length) << static_cast<unsigned>(cp);
    const utf8::Sequence s = utf8::decode(text);
    ASSERT_TRUE(s.well_formed) << static_cast<unsigned>(cp);
    ASSERT_EQ(s.code_point, cp);
    ASSERT_EQ(s.length, length);
  }
}

}  // namespace
}  // namespace veltrix
