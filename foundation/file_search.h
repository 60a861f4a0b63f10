#pragma once
// Enumeration of the files of a folder by a wildcard pattern.

#include <cstdint>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/file_name.h"
#include "platform/os/file_search.h"

// One search over the files that a pattern ("D:\t\*.DBF") names. Folders, "." and ".." are
// never returned; with a non-zero filter only files whose attribute word equals it exactly.
// Owner: the code that searches. Invariant: handle_ is -1 exactly while no search is open; an
// open search holds the matches found by First in name order, and handle_ is the next to give.
class tWildCard : public tClassX {
 public:
  tWildCard(const tStr& pattern, uint16_t filter);
  ~tWildCard() override;

  // Starts a new search; the full name of the first match, empty when there is none.
  tTmpStr First();
  // The full name of the next match; empty at the end and on every later call.
  tTmpStr Next();
  void Close();

  // The full name of the current match (folder part of the pattern and the entry's name).
  const tString& Current() const { return current_; }

 private:
  uint16_t filter_;  // attribute word a match must equal; 0 = any file
  tFileName pattern_;
  int32_t handle_ = -1;
  std::vector<tDirEntry> entries_;
  tString current_;
};
