#include "platform/xbase/filter.h"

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

int32_t tXbFilter::Top() {
  if (table == nullptr) {
    return kXbErrParameter;
  }
  int32_t moved = table->Top();
  while (moved == kXbOk) {
    const int32_t answer = Test();
    if (answer == kXbFilterKeep) {
      return kXbOk;
    }
    if (answer == kXbEof || answer == kXbBof) {
      table->SetEof();
      return answer;
    }
    if (answer != kXbFilterSkip) {
      return table->Context().Fail(kXbErrResult);
    }
    moved = table->Skip(1);
  }
  return moved;
}

int32_t tXbFilter::Bottom() {
  if (table == nullptr) {
    return kXbErrParameter;
  }
  int32_t moved = table->Bottom();
  while (moved == kXbOk) {
    const int32_t answer = Test();
    if (answer == kXbFilterKeep) {
      return kXbOk;
    }
    if (is_end_answer(answer)) {
      table->SetEof();
      return answer;
    }
    if (answer != kXbFilterSkip) {
      return table->Context().Fail(kXbErrResult);
    }
    moved = table->Skip(-1);
  }
  if (moved == kXbBof) {
    // Nothing kept in the whole order.
    table->SetEof();
    return kXbEof;
  }
  return moved;
}

int32_t tXbFilter::SeekText(std::string_view key) {
  if (table == nullptr) {
    return kXbErrParameter;
  }
  // A numeric or date tag is sought by the number the text stands for, as the table's seek does,
  // so that the found test below compares keys of one kind.
  if (const tXbTag* tag = table->SelectedTag()) {
    if (tag->KeyType() == tXbKeyType::kNumeric) {
      return SeekNumber(xb_expr::parse_number(key));
    }
    if (tag->KeyType() == tXbKeyType::kDate) {
      return SeekNumber(xb_expr::date_value_of_text(key).number);
    }
  }
  const int32_t sought = table->SeekText(key);
  if (sought != kXbOk && sought != kXbAfter) {
    return sought;
  }
  const int32_t answer = Test();
  if (answer == kXbFilterKeep) {
    return sought;
  }
  if (is_end_answer(answer)) {
    table->SetEof();
    return kXbEof;
  }
  if (answer != kXbFilterSkip) {
    return table->Context().Fail(kXbErrResult);
  }
  const int32_t moved = Skip(1);
  if (moved != kXbOk) {
    return moved == kXbBof ? kXbEof : moved;
  }
  // Found only when the record kept still begins with the text.
  const tXbTag* tag = table->SelectedTag();
  std::string current;
  if (tag == nullptr || table->TagKey(*tag, current) != kXbOk) {
    return kXbAfter;
  }
  // As the tag's own seek: a text longer than the key is compared over the key's length.
  const std::string_view wanted = key.substr(0, std::min(key.size(), current.size()));
  return current.compare(0, wanted.size(), wanted) == 0 ? kXbOk : kXbAfter;
}

int32_t tXbFilter::SeekNumber(double key) {
  if (table == nullptr) {
    return kXbErrParameter;
  }
  const int32_t sought = table->SeekNumber(key);
  if (sought != kXbOk && sought != kXbAfter) {
    return sought;
  }
  const int32_t answer = Test();
  if (answer == kXbFilterKeep) {
    return sought;
  }
  if (is_end_answer(answer)) {
    table->SetEof();
    return kXbEof;
  }
  if (answer != kXbFilterSkip) {
    return table->Context().Fail(kXbErrResult);
  }
  const int32_t moved = Skip(1);
  if (moved != kXbOk) {
    return moved == kXbBof ? kXbEof : moved;
  }
  const tXbTag* tag = table->SelectedTag();
  std::string current;
  if (tag == nullptr || table->TagKey(*tag, current) != kXbOk || current.size() != 8) {
    return kXbAfter;
  }
  uint8_t wanted[8];
  xb_encode_number_key(key, wanted);
  return current.compare(0, 8, reinterpret_cast<const char*>(wanted), 8) == 0 ? kXbOk : kXbAfter;
}
