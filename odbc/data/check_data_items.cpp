#include "odbc/data/check_data_items.h"

#include <fstream>
#include <string>
#include <vector>

#include "platform/os/path.h"

namespace {

// The separator that ends every field.
constexpr char kSeparatorFirst = '~';
constexpr char kSeparatorSecond = '^';

bool is_skipped_after_separator(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

tString text_of(const std::string& field) {
  return tString(field.c_str());
}

tCheckDataItem item_of(std::vector<std::string> fields) {
  fields.resize(kCheckDataFields);
  tCheckDataItem item;
  item.entityName = text_of(fields[0]);
  item.entityTitle = text_of(fields[1]);
  item.constraint = text_of(fields[2]);
  item.objectName = text_of(fields[3]);
  item.objectTitle = text_of(fields[4]);
  item.count = text_of(fields[5]);
  item.statement = text_of(fields[6]);
  item.caption = text_of(fields[7]);
  item.description = text_of(fields[8]);
  item.markedColumns = text_of(fields[9]);
  item.relationship = tSubStr(fields[10].c_str(), static_cast<int32_t>(fields[10].size())).ToLong();
  item.statementBefore = text_of(fields[11]);
  item.statementAfter = text_of(fields[12]);
  return item;
}

}  // namespace

// The fields are cut from the characters as they arrive, so a separator, a field or the blanks
// after a separator may run across the boundary of two chunks. The start of the file counts as
// a boundary too: blanks and line breaks there begin no problem (a file of nothing but them
// gives none, like an empty one).
tCheckDataItems read_check_data_items(std::istream& in, std::size_t chunkSize) {
  if (chunkSize == 0) chunkSize = kCheckDataChunk;
  tCheckDataItems items;
  std::vector<std::string> fields;
  std::string field;
  bool skipping = true;    // right after a separator (or at the start)
  bool heldTilde = false;  // the last character was a "~" that may begin a separator
  std::vector<char> chunk(chunkSize);
  const auto end_field = [&] {
    fields.push_back(field);
    field.clear();
    if (static_cast<int32_t>(fields.size()) == kCheckDataFields) {
      items.push_back(item_of(std::move(fields)));
      fields.clear();
    }
  };
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const std::streamsize got = in.gcount();
    for (std::streamsize index = 0; index < got; ++index) {
      const char c = chunk[static_cast<std::size_t>(index)];
      if (skipping) {
        if (is_skipped_after_separator(c)) continue;
        skipping = false;
      }
      if (heldTilde) {
        heldTilde = false;
        if (c == kSeparatorSecond) {
          end_field();
          skipping = true;
          continue;
        }
        field += kSeparatorFirst;
      }
      if (c == kSeparatorFirst) {
        heldTilde = true;
        continue;
      }
      field += c;
    }
    if (got <= 0) break;
  }
  if (heldTilde) field += kSeparatorFirst;
  // The text after the last separator is the last field; a problem cut short keeps the fields
  // it has and the rest empty.
  if (!field.empty()) fields.push_back(field);
  if (!fields.empty()) items.push_back(item_of(std::move(fields)));
  return items;
}

tCheckDataItems read_check_data_file(const tStr& fileName) {
  if (fileName.IsEmpty()) return {};
  std::ifstream in(resolve_path(fileName.Str()), std::ios::binary);
  if (!in) return {};
  return read_check_data_items(in);
}
