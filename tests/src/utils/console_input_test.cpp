/*
 * Tests the console helpers: read_line reads one line of at most MAX_ANSWER_BYTES bytes and throws
 * InputEnded once the input is exhausted, strip trims ASCII and Unicode white space at both ends,
 * and ask writes and flushes a prompt, then reads and strips one answer.
 */
#include "src/utils/console_input.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace veltrix {
namespace {

using namespace std::string_literals;

TEST(ConsoleInputTest, ReadsLinesUntilTheInputEnds) {
  std::istringstream in("abc\n\n  x y \r\nlast");
  EXPECT_EQ(read_line(in), "abc");
  EXPECT_EQ(read_line(in), "");
  // Only the newline is removed; a carriage return and inner spaces are kept, and a last line
  // without a newline is still read.
  EXPECT_EQ(read_line(in), "  x y \r");
  EXPECT_EQ(read_line(in), "last");
  EXPECT_THROW(read_line(in), InputEnded);
  // Once the input has ended, every further read keeps throwing.
  EXPECT_THROW(read_line(in), InputEnded);

  std::istringstream empty("");
  EXPECT_THROW(read_line(empty), InputEnded);
}

TEST(ConsoleInputTest, LongLinesAreCutAndTheRestDropped) {
  // x is one byte short of the limit, so a line keeps exactly one more byte.
  const std::string x(MAX_ANSWER_BYTES - 1, 'x');
  struct Case {
    std::string line;
    std::string read;
  };
  // The rest of an overlong line is dropped up to its newline, and the next read must give next. A
  // 2-byte character after x would end one byte past the limit, as would a 3-byte one after x less
  // 1 byte; after x less 2 bytes it ends exactly at the limit and stays.
  const Case cases[] = {
      {x + "yz" + std::string(100000, 'z'), x + "y"},
      {x + "y", x + "y"},
      // A character that the cut would split is dropped whole.
      {x + "\xC3\xA9", x},
      {x.substr(1) + "\xE2\x88\x92" + "tail", x.substr(1)},
      {x.substr(2) + "\xE2\x88\x92" + "tail", x.substr(2) + "\xE2\x88\x92"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.line + "\nnext\n");
    EXPECT_EQ(read_line(in), c.read);
    EXPECT_EQ(read_line(in), "next");
  }
}

TEST(ConsoleInputTest, StripsWhiteSpace) {
  struct Case {
    std::string text;
    std::string stripped;
  };
  // Multi-byte Unicode white space is stripped like ASCII white space, while control bytes, a lone
  // lead byte and NUL bytes are not white space and stay.
  const Case cases[] = {
      {"  gain_vp  ", "gain_vp"},
      {"\t\r\n a b \v\f", "a b"},
      {"\xC2\xA0" "Ann\xE3\x80\x80\xE2\x80\x83", "Ann"},
      {"\xC2\x85\xE2\x80\xA8x\xE2\x81\x9F", "x"},
      {"   ", ""},
      {"", ""},
      {"\x1b[2J ", "\x1b[2J"},
      {"a\xC2", "a\xC2"},
      {"\0 a \0"s, "\0 a \0"s},
  };
  for (const Case& c : cases) EXPECT_EQ(strip(c.text), c.stripped);
}

// Remembers what had been written each time the stream was flushed.
class FlushLog : public std::stringbuf {
 public:
  std::vector<std::string> flushed;

 protected:
  int sync() override {
    // Saves everything written so far at each flush.
    flushed.push_back(str());
    return 0;
  }
};

TEST(ConsoleInputTest, AskFlushesThePromptWithoutALineEnd) {
  FlushLog log;
  std::ostream out(&log);
  std::istringstream in("  Ann \n");
  out << "earlier line\n";
  EXPECT_EQ(ask(in, out, "player 1 name: "), "Ann");
  // Exactly one flush, right after the prompt, with no line end added.
  EXPECT_EQ(log.flushed, std::vector<std::string>{"earlier line\nplayer 1 name: "});
  EXPECT_THROW(ask(in, out, "player 2 name: "), InputEnded);
  // The prompt is still written even though no answer follows it.
  EXPECT_EQ(log.str(), "earlier line\nplayer 1 name: player 2 name: ");
}

}  // namespace
}  // namespace veltrix
