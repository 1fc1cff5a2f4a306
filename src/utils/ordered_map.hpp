/*
 * Keeps key-value pairs in a vector in first-insertion order. find scans linearly, comparing keys
 * with ==, so lookups and inserts take time in proportion to the size. insert_or_assign reuses
 * find to overwrite a present key's value without moving it.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace veltrix {

// A map that iterates in the order in which its keys were first stored.
// Storing under a key that is present replaces the value in place.
template <typename K, typename V>
class OrderedMap {
 public:
  using value_type = std::pair<K, V>;
  using const_iterator = typename std::vector<value_type>::const_iterator;
  using iterator = typename std::vector<value_type>::iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> entries) {
    // A repeated key keeps its first position but takes the last value: {{a,1},{b,2},{a,3}}
    // iterates a=3, b=2.
    for (const auto& entry : entries) insert_or_assign(entry.first, entry.second);
  }

  void insert_or_assign(const K& key, V value) {
    if (V* existing = find(key)) {
      *existing = std::move(value);
    } else {
      entries_.emplace_back(key, std::move(value));
    }
  }

  V* find(const K& key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    // The pointer points into the vector, so adding a new key or calling clear() can leave it
    // dangling.
    return it == entries_.end() ? nullptr : &it->second;
  }
  const V* find(const K& key) const { return const_cast<OrderedMap*>(this)->find(key); }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }

  // There is no bounds check, so i must be below size().
  const value_type& at_position(std::size_t i) const { return entries_[i]; }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  std::vector<value_type> entries_;
};

}  // namespace veltrix
