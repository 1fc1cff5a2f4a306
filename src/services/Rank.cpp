/*
 * Holds the standings in a static map keyed by rank. initiate_ranks seeds it in seating order,
 * with each rank equal to the seat. check_rank copies each seated player's VP and HP into the
 * record with the same name, sorts, and rebuilds the map with fresh ranks only when some record is
 * out of place; player_rank and get_ranks_list read the map.
 */
#include "src/services/Rank.hpp"

#include <algorithm>

#include "src/models/Player.hpp"
#include "src/utils/exceptions.hpp"

namespace veltrix {

OrderedMap<int, RankRecord> IngameRankService::ranks;

namespace {

// std::string compares bytes as unsigned char, and UTF-8 byte order is code point order.
bool stands_before(const RankRecord& a, const RankRecord& b) {
  // For example, (5 VP, 3 HP, "b") stands before (5 VP, 2 HP, "a"), which stands before (5 VP, 2
  // HP, "c").
  if (a.vp_count != b.vp_count) return a.vp_count > b.vp_count;
  if (a.hp != b.hp) return a.hp > b.hp;
  return a.player_name < b.player_name;
}

}  // namespace

void IngameRankService::initiate_ranks() {
  ranks.clear();
  int seat = 1;
  for (const auto& player : *Player::player_arrangement) {
    ranks.insert_or_assign(seat, RankRecord{player->name, player->vp(), seat, player->hp()});
    ++seat;
  }
}

std::vector<RankRecord> IngameRankService::sorted_records() {
  std::vector<RankRecord> records;
  records.reserve(ranks.size());
  for (const auto& [key, record] : ranks) records.push_back(record);
  std::stable_sort(records.begin(), records.end(), stands_before);
  return records;
}

bool IngameRankService::update_ranks() {
  std::vector<RankRecord> records = sorted_records();
  OrderedMap<int, RankRecord> resorted;
  int position = 1;
  for (RankRecord& record : records) {
    record.rank = position;
    resorted.insert_or_assign(position, record);
    ++position;
  }
  // After this, each key equals its record's rank.
  ranks = std::move(resorted);
  return true;
}

void IngameRankService::update_data() {
  const PlayerList& seated = *Player::player_arrangement;
  // Not a structured binding: clang before 16 cannot capture one in a lambda,
  // and the fuzzers are built with clang.
  for (auto& entry : ranks) {
    RankRecord& record = entry.second;
    const auto player = std::find_if(seated.begin(), seated.end(),
                                     [&](const PlayerRef& p) { return p->name == record.player_name; });
    // A record whose name matches no seated player keeps its old numbers.
    if (player == seated.end()) continue;
    record.vp_count = (*player)->vp();
    record.hp = (*player)->hp();
  }
}

bool IngameRankService::check_rank() {
  update_data();
  const std::vector<RankRecord> records = sorted_records();
  for (std::size_t k = 0; k < records.size(); ++k) {
    // One misplaced record is enough to rebuild every rank and return true; false means nothing
    // moved. With stored ranks 1 and 2 and the rank-2 record now sorting first, the table is
    // rebuilt.
    if (records[k].rank != static_cast<int>(k) + 1) return update_ranks();
  }
  return false;
}

RankRecord IngameRankService::player_rank(const std::string& player_name) {
  for (const auto& [key, record] : ranks) {
    if (record.player_name == player_name) return record;
  }
  // An unknown name raises rather than giving back an empty record.
  throw InputDataValidator("Player with name " + player_name + " not found in ranks");
}

std::vector<RankRecord> IngameRankService::get_ranks_list() {
  std::vector<RankRecord> records;
  for (const auto& [key, record] : ranks) records.push_back(record);
  std::stable_sort(records.begin(), records.end(),
                   [](const RankRecord& a, const RankRecord& b) { return a.rank < b.rank; });
  return records;
}

}  // namespace veltrix
