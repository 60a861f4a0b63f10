#include "platform/xbase/filter.h"

#include <algorithm>
#include <string>

#include "platform/xbase/context.h"
#include "platform/xbase/error_code.h"
#include "platform/xbase/expression_value.h"
#include "platform/xbase/index_keys.h"
#include "platform/xbase/table.h"

namespace {

bool is_end_answer(int32_t answer) {
  return answer == kXbEof || answer == kXbBof;
}

}  // namespace

int32_t tXbFilter::Test() {
  if (table == nullptr) {
    return kXbErrParameter;
  }
  return callback ? callback(data) : kXbFilterKeep;
}

int32_t tXbFilter::Go(int32_t recordNumber) {
  if (table == nullptr) {
    return kXbErrParameter;
  }
  return table->Go(recordNumber);
}

int32_t tXbFilter::Skip(int32_t count) {
  if (table == nullptr) {
    return kXbErrParameter;
  }
  if (count == 0) {
    return table->Skip(0);
  }
  const int32_t step = count > 0 ? 1 : -1;
  int32_t remaining = count > 0 ? count : -count;
  int32_t lastKept = table->RecordNumber();
  // Ends the movement at the beginning: back on the last record kept.
  auto atBeginning = [&]() {
    if (lastKept >= 1 && lastKept <= table->RecordCount()) {
      table->Go(lastKept);
      table->SetBof();
    }
    return kXbBof;
  };
  while (remaining > 0) {
    const int32_t moved = table->Skip(step);
    if (moved == kXbBof) {
      return atBeginning();
    }
    if (moved != kXbOk) {
      return moved;
    }
    const int32_t answer = Test();
    if (answer == kXbFilterKeep) {
      lastKept = table->RecordNumber();
      --remaining;
    } else if (answer == kXbEof) {
      table->SetEof();
      return kXbEof;
    } else if (answer == kXbBof) {
      return atBeginning();
    } else if (answer != kXbFilterSkip) {
      return table->Context().Fail(kXbErrResult);
    }
  }
  return kXbOk;
}

namespace {

// From the record a movement reached (moved 0), steps by step until the callback keeps one: 0 on
// it; the callback's end answer (the table then at the end); kXbEof when no record is kept.
// setEof puts the table at the end (a filter's privilege).
template <class tSetEof>
int32_t settle_on_kept(tXbFilter& filter, int32_t moved, int32_t step, tSetEof setEof) {
  tXbTable& table = *filter.table;
  while (moved == kXbOk) {
    const int32_t answer = filter.Test();
    if (answer == kXbFilterKeep) {
      return kXbOk;
    }
    if (is_end_answer(answer)) {
      setEof(table);
      return answer;
    }
    if (answer != kXbFilterSkip) {
      return table.Context().Fail(kXbErrResult);
    }
    moved = table.Skip(step);
  }
  if (moved == kXbBof) {
    // Nothing kept in the whole order.
    setEof(table);
    return kXbEof;
  }
  return moved;
}

// After a seek answered sought: the record found when the callback keeps it, else the next one
// kept, which counts as found only when matches says its key still matches.
template <class tMatches, class tSetEof>
int32_t settle_after_seek(tXbFilter& filter, int32_t sought, tMatches matches, tSetEof setEof) {
  if (sought != kXbOk && sought != kXbAfter) {
    return sought;
  }
  const int32_t answer = filter.Test();
  if (answer == kXbFilterKeep) {
    return sought;
  }
  if (is_end_answer(answer)) {
    setEof(*filter.table);
    return kXbEof;
  }
  if (answer != kXbFilterSkip) {
    return filter.table->Context().Fail(kXbErrResult);
  }
  const int32_t moved = filter.Skip(1);
  if (moved != kXbOk) {
    return moved == kXbBof ? kXbEof : moved;
  }
  const tXbTag* tag = filter.table->SelectedTag();
  std::string current;
  if (tag == nullptr || filter.table->TagKey(*tag, current) != kXbOk) {
    return kXbAfter;
  }
  return matches(current) ? kXbOk : kXbAfter;
}

}  // namespace

int32_t tXbFilter::Top() {
  if (table == nullptr) {
    return kXbErrParameter;
  }
  const auto at_end = [](tXbTable& ended) { ended.SetEof(); };
  return settle_on_kept(*this, table->Top(), 1, at_end);
}

int32_t tXbFilter::Bottom() {
  if (table == nullptr) {
    return kXbErrParameter;
  }
  const auto at_end = [](tXbTable& ended) { ended.SetEof(); };
  return settle_on_kept(*this, table->Bottom(), -1, at_end);
}

int32_t tXbFilter::SeekText(std::string_view key) {
  if (table == nullptr) {
    return kXbErrParameter;
  }
  const auto at_end = [](tXbTable& ended) { ended.SetEof(); };
  // A numeric or date tag is sought by the number the text stands for, as the table's seek does,
  // so that the found test compares keys of one kind.
  if (const tXbTag* tag = table->SelectedTag()) {
    if (tag->KeyType() == tXbKeyType::kNumeric) {
      return SeekNumber(xb_expr::parse_number(key));
    }
    if (tag->KeyType() == tXbKeyType::kDate) {
      return SeekNumber(xb_expr::date_value_of_text(key).number);
    }
  }
  return settle_after_seek(
      *this, table->SeekText(key),
      [key](const std::string& current) {
        // As the tag's own seek: a text longer than the key is compared over the key's length.
        const std::string_view wanted = key.substr(0, std::min(key.size(), current.size()));
        return current.compare(0, wanted.size(), wanted) == 0;
      },
      at_end);
}

int32_t tXbFilter::SeekNumber(double key) {
  if (table == nullptr) {
    return kXbErrParameter;
  }
  const auto at_end = [](tXbTable& ended) { ended.SetEof(); };
  uint8_t wanted[8];
  xb_encode_number_key(key, wanted);
  return settle_after_seek(
      *this, table->SeekNumber(key),
      [&wanted](const std::string& current) {
        return current.size() == 8 && current.compare(0, 8, reinterpret_cast<const char*>(wanted), 8) == 0;
      },
      at_end);
}
