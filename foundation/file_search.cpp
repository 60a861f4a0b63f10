/*
 * Takes all matches of a pattern at once in First and hands them out one by one in Next, so a file
 * created in between shows up only after another First.
 */
#include "foundation/file_search.h"

tWildCard::tWildCard(const tStr& pattern, uint16_t filter) : filter_(filter), pattern_(pattern) {}

tWildCard::~tWildCard() {
  Close();
}

tTmpStr tWildCard::First() {
  Close();
  if (!find_entries(pattern_.Str(), entries_)) entries_.clear();
  handle_ = 0;
  return Next();
}

tTmpStr tWildCard::Next() {
  while (handle_ >= 0 && static_cast<std::size_t>(handle_) < entries_.size()) {
    // The position moves on before the tests, so a skipped entry is not met again.
    const tDirEntry& entry = entries_[static_cast<std::size_t>(handle_++)];
    if (entry.isDir) continue;
    if (filter_ != 0 && entry.attributes != filter_) continue;
    current_ = pattern_.GetPath();
    current_.Append(tStr(entry.name.c_str()));
    return current_;
  }
  Close();
  current_ = tStr();
  return tTmpStr();
}

void tWildCard::Close() {
  handle_ = -1;
  entries_.clear();
}
