#pragma once

// Fontconfig's answers kept between runs, so that a start whose fonts and
// font configuration have not changed needs neither fontconfig's reading of
// its configuration nor its matching. The file, in the user's cache folder,
// holds the answers with what made them right: the environment that steers
// fontconfig, the modification time and size of each configuration file and
// font folder fontconfig read, and of each font file answered. Answers are
// used only while all of that still holds. Nothing here knows SDL or
// fontconfig; ui/platform/fonts.cpp asks fontconfig and fills these in.

#include <compare>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veltrix::ui {

// A face as fontconfig gave it.
struct FontFace {
  std::string file;
  int index = 0;
  bool bold = false;        // a bold weight of its own: no emboldening needed
  bool colour = false;      // colour glyphs (emoji)
  bool fixed_size = false;  // bitmap strikes only: drawn at their size, then scaled
  bool operator==(const FontFace&) const = default;
};

// What was asked of fontconfig: the families in order, the weight, whether
// only colour or only non-colour faces count, and a character the face must
// have.
struct FaceQuery {
  std::vector<std::string> families;
  bool bold = false;
  std::optional<bool> colour;
  std::optional<char32_t> character;
  auto operator<=>(const FaceQuery&) const = default;
};

// A file or folder as it was: missing, or its size and modification time.
struct FileStamp {
  std::string path;
  bool present = false;
  long long size = 0;
  long long mtime_s = 0;
  long long mtime_ns = 0;
  auto operator<=>(const FileStamp&) const = default;
};

// The stamp of a path now (symbolic links followed).
FileStamp stamp_file(const std::string& path);

// The user's fontconfig configuration files and folders, which the stock
// configuration reads only when they are there: a new one must count as a
// change even though fontconfig did not list it.
std::vector<std::string> user_fontconfig_paths();

// Each variable that steers fontconfig, with its value or none when unset.
using FontEnvironment = std::vector<std::pair<std::string, std::optional<std::string>>>;
FontEnvironment fontconfig_environment();

struct FontMatches {
  FontEnvironment environment;
  std::vector<FileStamp> sources;            // configuration files and font folders, sorted by path
  std::map<std::string, FileStamp> fonts;    // each answered font file
  std::map<FaceQuery, std::optional<FontFace>> answers;
};

// The limits of a file that is read back.
inline constexpr std::size_t kMaxMatchFileBytes = 1 << 20;
inline constexpr std::size_t kMaxMatchLineBytes = 8192;
inline constexpr std::size_t kMaxMatchEntries = 4096;  // sources, fonts and answers each

// The text of the file; none when some field cannot be written (a path that
// is not absolute, a name with a tab or a line break, too many entries).
std::optional<std::string> format_font_matches(const FontMatches& matches);

// The matches of a file's text; none unless every line is well formed and
// within bounds, every path absolute and every answered font file stamped.
std::optional<FontMatches> parse_font_matches(std::string_view text);

// True when the environment is `now` and every source and font file has the
// stamp recorded.
bool font_matches_hold(const FontMatches& matches, const FontEnvironment& now);

// $XDG_CACHE_HOME/veltrix/font-matches, or ~/.cache/veltrix/font-matches when
// XDG_CACHE_HOME is unset (or not absolute); none when neither is usable.
std::optional<std::filesystem::path> font_matches_file();

// The file read and parsed; none when missing, too large or not well formed.
std::optional<FontMatches> read_font_matches(const std::filesystem::path& file);

// Writes the file whole (a temporary file renamed over it); false when it
// could not, which is harmless.
bool write_font_matches(const std::filesystem::path& file, const FontMatches& matches);

}  // namespace veltrix::ui
