#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/services/Rank.hpp"

namespace veltrix {

// The text with everything that could steer a terminal made visible: ESC as
// \x1b, line ends as \n and \r, tab as \t, every other C0 control, DEL and C1
// control as \xNN, and each byte that does not start a well-formed UTF-8
// sequence as \xNN. Printable text, backslashes included, stays as it is.
std::string escape_text(std::string_view text);

// One text item of a list: in single quotes, or in double quotes when the text
// holds a single quote and no double quote. Inside, a backslash and the
// enclosing quote get a backslash before them; controls are escaped as above.
std::string quote_text(std::string_view text);

// {'player_name': 'X', 'vp_count': 0, 'rank': 1, 'hp': 20}
std::string format_record(const RankRecord& record);

// [item, item, ...] with the items in the forms above; [] when empty.
std::string list_form(const std::vector<std::string>& texts);
std::string list_form(const std::vector<RankRecord>& records);

}  // namespace veltrix
