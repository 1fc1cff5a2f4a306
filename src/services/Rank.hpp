#pragma once

#include <string>
#include <vector>

#include "src/utils/ordered_map.hpp"

namespace veltrix {

// One row of the standings.
struct RankRecord {
  std::string player_name;
  int vp_count = 0;
  int rank = 0;
  int hp = 0;

  bool operator==(const RankRecord&) const = default;
};

// The standings of the current game: a process-wide table from rank to record,
// ordered by VP, then HP, then name by code point.
class IngameRankService {
 public:
  static OrderedMap<int, RankRecord> ranks;

  static void initiate_ranks();
  static bool update_ranks();
  static bool check_rank();
  static RankRecord player_rank(const std::string& player_name);
  static std::vector<RankRecord> get_ranks_list();

 private:
  static void update_data();
  static std::vector<RankRecord> sorted_records();
};

}  // namespace veltrix
