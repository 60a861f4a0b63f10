/*
 * Normalises the wanted names once, then scans the pairs linearly.
 */
#include "codegen/triggers/name_pair.h"

int32_t find_name_pair(const std::vector<tNamePair>& pairs, const tStr& first, const tStr& second) {
  const tString wantedFirst = tString(tString(first).Trim()).Upper();
  const tString wantedSecond = tString(tString(second).Trim()).Upper();
  for (std::size_t index = 0; index < pairs.size(); ++index) {
    // A match at index 0 returns 1, which keeps 0 free for a miss.
    if (pairs[index].first == wantedFirst && pairs[index].second == wantedSecond)
      return static_cast<int32_t>(index + 1);
  }
  return 0;
}
