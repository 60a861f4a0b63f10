#pragma once
// What the per-kind comparisons of tModelCompare share beside its members (compare_records.cpp):
// how two values of a dictionary field are judged, and when a data type of one database system
// counts as the type it maps to in another, so that two models of different systems do not
// differ in every typed object.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/string.h"

class tDataModel;
class tDescriptor;
class tTableDescr;

// The compared side of one kind, read once into maps by identifier and by name (upper-cased,
// trimmed: the names' seek form), so each current record finds its partner without a walk.
class tComparedRows {
 public:
  struct tRow {
    int32_t record;
    int32_t id;
    tString name;  // trimmed
  };

  // The rows of `compared` (none when null) that take part (every one when takesPart is null).
  void Read(tTableDescr* compared, const tStr& nameField,
            const std::function<bool(tDescriptor* object)>& takesPart = nullptr);
  // The partner of a current record: by identifier first when byIdentifier, else (or when that
  // finds none) by name. The first record of an identifier or a name is the one a seek would
  // find. Null when there is none.
  const tRow* Partner(bool byIdentifier, int32_t id, const tStr& name) const;
  const std::vector<tRow>& Rows() const { return rows_; }

 private:
  std::vector<tRow> rows_;
  std::unordered_map<int32_t, size_t> byId_;
  std::unordered_map<std::string, size_t> byName_;
};

// What the meta dictionary says of the attributes of the records one build compares: which
// attributes of one kind of record are compared with which attribute of the partner's kind, and
// how their values are judged (the TYPE letter). Read once per pair of record kinds instead of
// once per record: comparing two large models walks the same few hundred attributes a million
// times. The engine owns one for a build; the dictionary may be edited between builds, so a
// build starts without one.
class tCompareMarks {
 public:
  // One compared attribute: its handle in the record, its partner's handle, its label and type.
  struct tAttribute {
    int32_t handle = 0;
    int32_t partner = 0;
    char type = ' ';
    std::string label;
    // PH_NAME and TITLE: empty means the record's name (the handles of NAME in both records; 0
    // for other attributes), so a value written out as the name equals one left to follow it.
    int32_t nameHandle = 0;
    int32_t namePartner = 0;
  };
  using tAttributes = std::vector<tAttribute>;

  // Key: both records' kinds (class and table file). Null when not read yet.
  const tAttributes* Find(const std::string& key) const {
    const auto found = kinds_.find(key);
    return found != kinds_.end() ? &found->second : nullptr;
  }
  const tAttributes& Add(const std::string& key, tAttributes attributes) {
    return kinds_[key] = std::move(attributes);
  }

 private:
  std::unordered_map<std::string, tAttributes> kinds_;
};

// How the meta dictionary says a field's two values are judged (its TYPE letter): memo texts as
// SQL (line breaks, tabs, back-quotes and blanks outside quotes do not count), numbers by value,
// logicals by their letter (a blank is false), anything else as exact texts. Both values are
// taken trimmed.
bool compare_values_differ(char metaType, const tStr& current, const tStr& compared);

// The decimal number a text begins with (after blanks): sign, digits and one point; 0 when it
// begins with none. "5", "5.00" and "5 kg" are all 5.
double compare_leading_number(const tStr& text);

// Two type names (base types' D_NAME) with their generic types, of the current and of the
// compared database system, made comparable: when the compared generic type maps into the
// current system to the current type name, the compared name becomes that name; otherwise, when
// the current generic type maps into the compared system to the compared type name, the current
// name becomes that name. Upper case does not count; a type that maps to nothing changes
// nothing. The caller then compares the two names upper-cased. The mapping is that of the
// model's database-system definitions and base types.
void compare_match_types(tDataModel* model, const tStr& currentDbms, tString& currentType,
                         const tStr& currentGenType, const tStr& comparedDbms, tString& comparedType,
                         const tStr& comparedGenType);
