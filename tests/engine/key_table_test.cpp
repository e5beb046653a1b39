// The claims' key table: many ids to a key, removal of one pairing, growth past many keys.
#include <gtest/gtest.h>

#include <set>

#include "engine/KeyTable.h"

namespace tavrix {
namespace {

std::set<KeyTable::Id> IdsUnder(const KeyTable& table, std::size_t key) {
  std::set<KeyTable::Id> ids;
  table.FindIf(key, [&](KeyTable::Id id) {
    ids.insert(id);
    return false;
  });
  return ids;
}

TEST(KeyTableTest, KeepsEveryPairingThroughGrowthAndRemovals) {
  KeyTable table;
  constexpr std::size_t kKeys = 20000;
  // Every key twice, and key 0 and a key whose slot is crowded by its neighbours' many times.
  for (std::size_t key = 0; key < kKeys; ++key) {
    table.Add(key, key + 1);
    table.Add(key, key + 1 + kKeys);
  }
  for (KeyTable::Id id = 1; id <= 50; ++id) table.Add(7, 100000 + id);
  for (std::size_t key = 0; key < kKeys; key += 2) table.Remove(key, key + 1);
  table.Remove(7, 100025);
  table.Remove(12345678, 1);  // no such pairing: nothing happens

  for (std::size_t key = 0; key < kKeys; ++key) {
    std::set<KeyTable::Id> expected{key + 1 + kKeys};
    if (key % 2 == 1) expected.insert(key + 1);
    if (key == 7)
      for (KeyTable::Id id = 1; id <= 50; ++id)
        if (id != 25) expected.insert(100000 + id);
    ASSERT_EQ(IdsUnder(table, key), expected) << key;
  }
  EXPECT_TRUE(IdsUnder(table, kKeys + 5).empty());
  EXPECT_EQ(table.FindIf(9, [](KeyTable::Id id) { return id > 10; }), 9 + 1 + kKeys);

  table.Clear();
  EXPECT_TRUE(IdsUnder(table, 1).empty());
  table.Add(1, 2);
  EXPECT_EQ(IdsUnder(table, 1), std::set<KeyTable::Id>{2});
}

}  // namespace
}  // namespace tavrix
