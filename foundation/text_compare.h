#pragma once
// Line-by-line comparison of two texts into an aligned list of difference records.

#include <cstddef>
#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"

// One step of an alignment: a line of the first text, a line of the second, or a pair.
// A side without a line has a null text, length 0 and line number 0. The texts point into the
// compared texts, which must outlive the records.
struct tTextCompRecord {
  const char* firstText;
  int32_t firstLength;
  int32_t firstLine;  // 1-based; 0 when the record has no first-side line
  const char* secondText;
  int32_t secondLength;
  int32_t secondLine;  // 1-based; 0 when the record has no second-side line
  int32_t kind;        // 1 = the two lines are equal under the options, else 0
};

// One difference record handed out as an object, its texts copied.
// Made by tTextCompare::GetLine with count 0; the caller's holder takes the first reference.
class tTextCompLine : public tClassX {
 public:
  explicit tTextCompLine(const tTextCompRecord& record);
  ~tTextCompLine() override;

  const tString& FirstText() const { return firstText_; }
  const tString& SecondText() const { return secondText_; }
  int32_t FirstLine() const { return firstLine_; }
  int32_t SecondLine() const { return secondLine_; }
  int32_t Kind() const { return kind_; }

 private:
  tString firstText_;
  tString secondText_;
  int32_t firstLine_;
  int32_t secondLine_;
  int32_t kind_;
};

// Compares two texts line by line. A heuristic aligner, not a longest-common-subsequence diff: it
// walks both texts once, looks ahead within a window for the next point where a run of lines
// agrees again, pairs the lines in between by character similarity and emits the rest as lines
// of one side only. Owned by its holders (counted); Cleanup frees the records.
// Invariant: records_ is null with count_ 0, or holds count_ records (each line of both texts in
// exactly one record, in order) followed by one all-zero record.
class tTextCompare : public tClassX {
 public:
  static constexpr int32_t kClassId = 1000006;
  static constexpr int kRunLength = 4;               // line pairs inspected at a synchronisation point
  static constexpr std::size_t kSearchWindow = 600;  // lines searched ahead on each side
  static constexpr int kSimilarityThreshold = 25;    // percent

  tTextCompare();
  tTextCompare(const tTextCompare&) = delete;
  tTextCompare& operator=(const tTextCompare&) = delete;
  ~tTextCompare() override;

  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // Frees earlier records, sets the options and aligns the two texts. True when the records could
  // be made, also when both texts are empty; false when memory runs out or a text is too long for
  // 32-bit lengths (then there are no records).
  bool Compare(const tStr& first, const tStr& second, bool caseSensitive, bool ignoreWhiteSpace);

  // A new line object for record n (1-based), count 0; null when n is outside 1..Count().
  tTextCompLine* GetLine(int32_t n) const;

  int32_t Count() const { return count_; }
  // The records, ended by an all-zero record; null when there are none.
  const tTextCompRecord* Records() const { return records_; }
  bool IgnoreCase() const { return ignoreCase_; }
  bool IgnoreWhiteSpace() const { return ignoreWhiteSpace_; }

 private:
  void FreeRecords();

  tTextCompRecord* records_ = nullptr;
  int32_t count_ = 0;
  bool ignoreCase_ = true;
  bool ignoreWhiteSpace_ = true;
};
