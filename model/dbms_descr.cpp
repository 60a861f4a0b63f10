/*
 * Turns the rows of the DBMS table into one program-wide set of data and answers questions about a
 * DBMS by its name. The first descriptor of the run walks the table once and fills a list sorted
 * by name, the combo texts and the name lists; later descriptors reuse them. Named lookups go
 * through a binary search of that list, so its order and its upper-cased names must be kept. Type
 * mapping goes back to the table rows, or to the model's base domains. Numerator settings are read
 * while the data is built and written back whenever a descriptor is destroyed.
 */
#include "model/dbms_descr.h"

#include <algorithm>
#include <cstring>

#include "dictionary/objects/base_domain_descr.h"
#include "foundation/name_template.h"
#include "model/data_model.h"
#include "model/globals.h"

namespace {

// Used for both reading and writing, so the two must keep the same section name.
constexpr char kNumeratorSection[] = "Numerators";

// Borrowed, not owned: nothing here deletes it. While it is null, numerators are neither read nor
// written.
tDbmsSettings* installed_settings = nullptr;

// Only the name is upper-cased, so the prefix must be passed in capitals. "Firebird 3" begins with
// "FIREBIRD"; a longer name still matches.
bool begins_with(const tStr& name, const char* prefix) {
  const tString upper = tString(name).Upper();
  return std::strncmp(upper.Str(), prefix, std::strlen(prefix)) == 0;
}

// The program-wide data, built by the first tDbmsesDescr of the run.
struct tDbmsProgramData {
  // Set when building starts and reset only by ReleaseProgramData, so one walk of the table serves
  // every later descriptor.
  bool built = false;
  // Ascending by upper-cased name, holding inactive rows too. FindDbmsObj relies on this order.
  tRef<pDbmsObj_tCollect> sorted;
  tString allCombo;
  tString xbaseCombo;
  tString sqlCombo;
  tRef<tStringList> allNames;
  tRef<tStringList> xbaseNames;
  tRef<tStringList> sqlNames;
};

tDbmsProgramData& program_data() {
  static tDbmsProgramData data;
  return data;
}

// Reads the comma-separated form that WriteNumerators produces: key name, domain, length,
// decimals, foreign key template, auto-increment. Parts missing at the end leave the object's
// members as they were, and with fewer than two parts nothing is changed.
void parse_numerator(const tStr& stored, tDbmsObj& object) {
  tStrStr value(tString(stored).Trim());
  if (!value.IsEmpty()) value += ",";
  if (value.Count() < 2) return;
  object.numPkName = value.Field(1).Trim();
  // Blanks around the domain are dropped too, so that " INTEGER" names the domain INTEGER.
  object.numDomain = tString(value.Field(2).Trim()).Upper();
  if (value.Count() >= 3) object.numLength = value.Field(3).ToLong();
  if (value.Count() >= 4) object.numDecimals = value.Field(4).ToLong();
  if (value.Count() >= 5) object.numFkTemplate = value.Field(5).Trim();
  // The test looks for ON anywhere in the part, in either case; "OFF" does not contain it and
  // gives 0.
  if (value.Count() >= 6) object.numAutoIncrement = tString(value.Field(6)).Upper().Find("ON") >= 0 ? 1 : 0;
  // A name or template with a blank inside is discarded whole, not shortened. The outer blanks are
  // already gone at this point, so only inner ones count.
  if (object.numPkName.FindChar(' ') >= 0) object.numPkName = "";
  if (object.numFkTemplate.FindChar(' ') >= 0) object.numFkTemplate = "";
}

// The range is half open: from is the first character taken, to the first one left out.
int32_t number_between(const tString& text, int32_t from, int32_t to) {
  return tString(text.Mid(from, to - from)).Trim().ToLong();
}

// The decimals after the comma, left as they were when the text states none ("(,)", "(10,)"):
// an empty part keeps the source's decimals, as "(,)" does the length.
void take_decimals(const tString& text, int32_t from, int32_t to, int32_t& decimals) {
  if (!tString(tString(text.Mid(from, to - from)).Trim()).IsEmpty())
    decimals = number_between(text, from, to);
}

}  // namespace

// Install the settings before the first tDbmsesDescr is made, since stored numerators are read
// only during the build. They must stay alive while descriptors exist, because each destructor
// writes through them. The previous pointer is returned so that a caller can put it back.
tDbmsSettings* set_dbms_settings(tDbmsSettings* settings) {
  tDbmsSettings* previous = installed_settings;
  installed_settings = settings;
  return previous;
}

bool is_interbase_family(const tStr& name) {
  return begins_with(name, "INTERBASE") || begins_with(name, "FIREBIRD");
}

bool is_mysql(const tStr& name) {
  return begins_with(name, "MYSQL");
}

// Splits a type text into a name with placeholders and its numbers. "DECIMAL(10,2)" gives length
// 10, decimals 2 and returns "DECIMAL(,)"; "CHAR(20)" gives length 20 and returns "CHAR(*)". Text
// without parentheses or brackets comes back trimmed, with both numbers untouched, so callers must
// set them beforehand.
tTmpStr parse_type_length(const tStr& value, int32_t& length, int32_t& decimals) {
  const tString text(tString(value).Trim());
  const int32_t open = text.FindChar('(');
  if (open >= 0) {
    const int32_t comma = text.FindChar(',', open);
    const tString before(text.Left(open));
    if (comma >= 0) {
      const int32_t close = text.FindChar(')', comma);
      const tString first(tString(text.Mid(open + 1, comma - open - 1)).Trim());
      // An empty or zero first part means no length of its own: "(,2)" keeps the caller's length
      // and sets only the decimals.
      if (!first.IsEmpty() && first.Trim().ToLong() != 0) length = tSubStr(first).ToLong();
      take_decimals(text, comma + 1, close >= 0 ? close : text.Length(), decimals);
      return before.Concat("(,)");
    }
    const int32_t close = text.FindChar(')', open);
    const tString inside(tString(text.Mid(open + 1, (close >= 0 ? close : text.Length()) - open - 1)).Trim());
    // Already the placeholder form, so there is no number to read and the caller's length stays.
    if (inside == tStr("*")) return text;
    length = tSubStr(inside).ToLong();
    return before.Concat("(*)");
  }
  const int32_t bracket = text.FindChar('[');
  if (bracket >= 0) {
    const int32_t close = text.FindChar(']', bracket);
    const int32_t end = close >= 0 ? close : text.Length();
    const int32_t comma = text.FindChar(',', bracket);
    // A comma counts only before the closing bracket, or before the end of the text when the
    // bracket is not closed.
    if (comma >= 0 && comma < end) {
      const tString first(tString(text.Mid(bracket + 1, comma - bracket - 1)).Trim());
      if (!first.IsEmpty() && tSubStr(first).ToLong() != 0) length = tSubStr(first).ToLong();
      take_decimals(text, comma + 1, end, decimals);
    } else {
      length = number_between(text, bracket + 1, end);
    }
    // Unlike the parenthesis form, no placeholder is left behind: "CHAR[8]" returns "CHAR" with
    // length 8.
    return tString(text.Left(bracket));
  }
  return text;
}

// tDbmsDescr

tDbmsDescr::tDbmsDescr(tTableDescr* table, int32_t record) : tRecordDescr(table, record) {}

// An unknown column and a failed read both give an empty text, so callers cannot tell them from an
// empty field.
tTmpStr tDbmsDescr::Text(const char* column) {
  tString value;
  const int32_t field = Table()->FieldNumber(column);
  if (field <= 0 || !GetField(value, field)) return tString();
  return tString(value.Trim());
}

int32_t tDbmsDescr::Number(const char* column) {
  return tSubStr(Text(column)).ToLong();
}

// Case counts here: only a capital T as first character is true, and a missing column is false.
bool tDbmsDescr::Flag(const char* column) {
  return Text(column).Str()[0] == 'T';
}

// The opposite default of Flag: an empty or missing column counts as true, and only a capital F
// turns it off.
bool tDbmsDescr::FlagUnlessF(const char* column) {
  return Text(column).Str()[0] != 'F';
}

bool tDbmsDescr::IsXBase() {
  return upper_trimmed(Text("DBMS_TYPE")) == tStr("XBASE");
}

bool tDbmsDescr::IsSql() {
  return upper_trimmed(Text("DBMS_TYPE")) == tStr("SQL");
}

// tDbmsesDescr

tDbmsesDescr::tDbmsesDescr(tTableDescr* dddbms, tDataModel* model) : tTableDescr(dddbms), model_(model) {
  // The model is optional; when given, it is held by a counted reference that the destructor gives
  // back.
  if (model_ != nullptr) model_->AddRef();
  if (!program_data().built) BuildProgramData();
}

tDbmsesDescr::~tDbmsesDescr() {
  // Every descriptor saves the whole program-wide list, not just changes made through itself.
  WriteNumerators();
  if (model_ != nullptr) model_->Release();
}

// Call this after the last descriptor is gone: a destructor that runs later finds no sorted list
// and saves no numerators. Objects and name lists obtained earlier may end with it. The next
// descriptor constructed builds the data again.
void tDbmsesDescr::ReleaseProgramData() {
  program_data() = tDbmsProgramData();
}

void tDbmsesDescr::BuildProgramData() {
  tDbmsProgramData& data = program_data();
  data.built = true;
  data.sorted.Reset(new pDbmsObj_tCollect);
  data.allNames.Reset(new tStringList);
  data.xbaseNames.Reset(new tStringList);
  data.sqlNames.Reset(new tStringList);
  data.allCombo = data.xbaseCombo = data.sqlCombo = "";
  // A clone of the shared table, not of this descriptor: a clone of an object still under
  // construction would take and give back its first reference and destroy it.
  tRef<tTableDescr> walk(new tTableDescr(Parent()));
  walk->SelectTag("");
  for (int32_t record = walk->First(); record != -1; record = walk->Skip(record, 1)) {
    tRef<tDbmsDescr> row(new tDbmsDescr(walk.Get(), record));
    const tString db = row->GetDb();
    const bool xbase = row->IsXBase();
    const bool sql = row->IsSql();
    if (row->IsActive()) {
      // The combos offer only active rows with a supported DBMS, each name written twice and each
      // followed by a tab. The name lists below take every active row, supported or not.
      if (is_supported_dbms(db)) {
        const tString pair = format_string("%s\t%s\t", db.Str(), db.Str());
        data.allCombo += pair;
        if (xbase) data.xbaseCombo += pair;
        if (sql) data.sqlCombo += pair;
      }
      data.allNames->Add(db.Upper());
      if (xbase) data.xbaseNames->Add(db.Upper());
      if (sql) data.sqlNames->Add(db.Upper());
    }
    // Inactive rows get an object as well, so lookups by name find them; the active member tells
    // them apart.
    auto* object = new tDbmsObj;
    tRef<tDbmsObj> holder(object);
    object->name = db.Upper();
    // The record number leads GetDbmsDescr back to the full row, so tables opened later must
    // number their rows alike.
    object->record = record;
    object->entNameLen = row->GetEntNameLen();
    object->fieldNameLen = row->GetFieldNameLen();
    object->indexNameLen = row->GetIndexNameLen();
    object->generate = row->IsGenerate();
    object->supportsSequences = row->SupportsSequences();
    object->nameRule = row->GetNameRule();
    object->mCheck = row->HasMCheck();
    object->supportsRules = row->SupportsRules();
    object->supportsVirtual = row->SupportsVirtual();
    object->indexNamesPerTable = row->IndexNamesPerTable();
    object->isXBase = xbase;
    object->isSql = sql;
    object->piName = row->GetPiName();
    object->fiName = row->GetFiName();
    object->piType = row->GetPiType();
    object->active = row->IsActive();
    object->blockSep = row->GetBlockSep();
    object->metaField = row->GetMetaField();
    object->pi = row->HasPi();
    object->supChars = row->GetSupChars();
    object->defDomain = row->HasDefDomain();
    object->supportsTypeObj = row->SupportsTypeObj();
    object->supportsFunctions = row->SupportsFunctions();
    object->resetsCursors = row->ResetsCursors();
    object->predicateOwner = row->PredicateOwner();
    object->formatsViews = row->FormatsViews();
    // Without installed settings the numerator members keep their initial values.
    if (installed_settings != nullptr)
      parse_numerator(installed_settings->Read(kNumeratorSection, db), *object);
    // Before the first greater name; equal names keep their table order.
    int32_t position = 0;
    // With B and D in the list, C stops at position 1 and is inserted after B.
    while (position < data.sorted->Count() &&
           data.sorted->At(position + 1)->name.Compare(object->name) <= 0) {
      ++position;
    }
    if (position == 0) {
      data.sorted->At(0);  // cursor before the first item: Insert puts it at the front
    } else {
      data.sorted->At(position);
    }
    data.sorted->Insert(object);
  }
}

void tDbmsesDescr::WriteNumerators() {
  tDbmsProgramData& data = program_data();
  if (!data.sorted || installed_settings == nullptr) return;
  for (int32_t index = 1; index <= data.sorted->Count(); ++index) {
    const tDbmsObj& object = *data.sorted->At(index);
    // Length, decimals and auto-increment alone are not worth an entry: one of the name, domain or
    // template must be set.
    if (object.numPkName.IsEmpty() && object.numDomain.IsEmpty() && object.numFkTemplate.IsEmpty()) continue;
    tString value = object.numPkName;
    value += ",";
    value += object.numDomain;
    value += ",";
    // Zero is written as an empty part but its comma stays, so later parts keep their places: ID,
    // INTEGER, 10, 0, no template and auto-increment on become "ID,INTEGER,10,,,ON,".
    if (object.numLength > 0) value += tString(object.numLength);
    value += ",";
    if (object.numDecimals > 0) value += tString(object.numDecimals);
    value += ",";
    value += object.numFkTemplate;
    value += object.numAutoIncrement ? ",ON," : ",OFF,";
    installed_settings->Write(kNumeratorSection, object.name, value);
  }
}

// Each call makes a new descriptor for the caller to hold, as in a tRef; a negative record gives
// null.
tDescriptor* tDbmsesDescr::GetItem(int32_t record) {
  if (record < 0) return nullptr;
  return new tDbmsDescr(this, record);
}

// The name may come in any case and with outer blanks. The object returned belongs to the program
// data, so it must not be released by the caller.
tDbmsObj* tDbmsesDescr::FindDbmsObj(const tStr& name) {
  pDbmsObj_tCollect* sorted = program_data().sorted.Get();
  if (sorted == nullptr || sorted->Count() == 0) return nullptr;
  const tString key = upper_trimmed(name);
  int32_t low = 1;
  int32_t high = sorted->Count();
  // Positions start at 1, and the maximum keeps the first probe valid for a list of one.
  int32_t probe = std::max<int32_t>(sorted->Count() / 2, 1);
  while (low <= high) {
    tDbmsObj* object = sorted->At(probe);
    const int order = object->name.Compare(key);
    if (order == 0) return object;
    if (order < 0) {
      low = probe + 1;
      // Takes the middle of what is left above. Among five names, probe 2 is followed by 2 + 1 +
      // (5 - 2) / 2 = 4.
      probe = probe + 1 + (high - probe) / 2;
    } else {
      high = probe - 1;
      // Takes the middle of what is left below; when nothing is left, high has dropped under low
      // and the loop ends before the probe is used.
      probe = low + (probe - low) / 2;
    }
  }
  return nullptr;
}

// Returns a new descriptor on this table, or null for an unknown name.
tDbmsDescr* tDbmsesDescr::GetDbmsDescr(const tStr& name) {
  tDbmsObj* object = FindDbmsObj(name);
  return object != nullptr ? new tDbmsDescr(this, object->record) : nullptr;
}

const tString& tDbmsesDescr::GetDbmsCombo() {
  return program_data().allCombo;
}
const tString& tDbmsesDescr::GetXBaseCombo() {
  return program_data().xbaseCombo;
}
// This list and the two after it are lent without a reference for the caller.
tStringList* tDbmsesDescr::GetDbmsNames() {
  return program_data().allNames.Get();
}
tStringList* tDbmsesDescr::GetXBaseNames() {
  return program_data().xbaseNames.Get();
}
tStringList* tDbmsesDescr::GetSqlNames() {
  return program_data().sqlNames.Get();
}

// For an unknown name the result is false and the output arguments stay untouched.
bool tDbmsesDescr::GetNumerator(const tStr& name, tString& pkName, tString& domain, int32_t& length,
                                int32_t& decimals, bool& autoIncrement) {
  const tDbmsObj* object = FindDbmsObj(name);
  if (object == nullptr) return false;
  pkName = object->numPkName;
  domain = object->numDomain;
  length = object->numLength;
  decimals = object->numDecimals;
  autoIncrement = object->numAutoIncrement != 0;
  return true;
}

tTmpStr tDbmsesDescr::GetNumeratorTemplate(const tStr& name) {
  const tDbmsObj* object = FindDbmsObj(name);
  return object != nullptr ? tString(object->numFkTemplate) : tString();
}

tTmpStr tDbmsesDescr::MapTypeName(const tStr& source, const tStr& typeName, const tStr& target,
                                  int32_t& length, int32_t& decimals) {
  // -1 tells the caller that the target type states no number; it stays in place on every early
  // return.
  length = -1;
  decimals = -1;
  tRef<tDbmsDescr> from(GetDbmsDescr(source));
  tRef<tDbmsDescr> to(GetDbmsDescr(target));
  if (!from || !to) return tString();
  const tString type = upper_trimmed(typeName);
  // A column stands for the same type in every row, so the column where the source row holds the
  // type name also holds the target's equivalent. The first matching column decides, even if the
  // target's field cannot be read.
  for (int32_t column = 1; column <= from->Count(); ++column) {
    if (!(tString(from->ItemText(column)).Upper() == type)) continue;
    tString value;
    if (!to->GetField(value, column)) return tString();
    return parse_type_length(value, length, decimals);
  }
  return tString();
}

int32_t tDbmsesDescr::MapType(const tStr& source, const tStr& typeName, const tStr& target, int32_t& length,
                              int32_t& decimals) {
  length = -1;
  decimals = -1;
  // Without a model or its base domains the result is 0 and both numbers stay -1.
  tBaseDomainsDescr* baseTypes = model_ != nullptr ? model_->GetBaseDomainsDescr() : nullptr;
  return baseTypes != nullptr ? baseTypes->MapType(source, typeName, target, length, decimals) : 0;
}

// Each getter searches the sorted list anew and evaluates its expression with the found object; an
// unknown name gives the fallback, which cannot be told from a stored value that is equal.
#define DBMS_GETTER(Type, Name, Expression, Fallback) \
  Type tDbmsesDescr::Name(const tStr& name) {         \
    const tDbmsObj* object = FindDbmsObj(name);       \
    if (object == nullptr) return Fallback;           \
    return Expression;                                \
  }

// A field or index length of 0 means none of its own, and the entity length applies: 0 with an
// entity length of 30 gives 30.
DBMS_GETTER(int32_t, GetFieldNameLen, object->fieldNameLen != 0 ? object->fieldNameLen : object->entNameLen,
            0)
DBMS_GETTER(int32_t, GetIndexNameLen, object->indexNameLen != 0 ? object->indexNameLen : object->entNameLen,
            0)
DBMS_GETTER(int32_t, GetEntNameLen, object->entNameLen, 0)
DBMS_GETTER(tTmpStr, GetNameRule, object->nameRule, tString())
DBMS_GETTER(bool, HasMCheck, object->mCheck != 0, false)
DBMS_GETTER(bool, SupportsRules, object->supportsRules != 0, false)
DBMS_GETTER(bool, SupportsVirtual, object->supportsVirtual != 0, false)
DBMS_GETTER(bool, IndexNamesPerTable, object->indexNamesPerTable != 0, false)
DBMS_GETTER(bool, IsXBase, object->isXBase != 0, false)
DBMS_GETTER(bool, IsSql, object->isSql != 0, false)
DBMS_GETTER(tTmpStr, GetPiName, object->piName, tString())
DBMS_GETTER(tTmpStr, GetFiName, object->fiName, tString())
DBMS_GETTER(tTmpStr, GetPiType, object->piType, tString())
DBMS_GETTER(tTmpStr, GetBlockSep, object->blockSep, tString())
DBMS_GETTER(tTmpStr, GetMetaField, object->metaField, tString())
DBMS_GETTER(bool, IsGenerate, object->generate != 0, false)
DBMS_GETTER(bool, SupportsSequences, object->supportsSequences != 0, false)
DBMS_GETTER(bool, HasPi, object->pi != 0, false)
DBMS_GETTER(tTmpStr, GetSupChars, object->supChars, tString())
DBMS_GETTER(bool, HasDefDomain, object->defDomain != 0, false)
DBMS_GETTER(bool, SupportsTypeObj, object->supportsTypeObj != 0, false)
DBMS_GETTER(bool, SupportsFunctions, object->supportsFunctions != 0, false)
DBMS_GETTER(bool, ResetsCursors, object->resetsCursors != 0, false)
DBMS_GETTER(bool, PredicateOwner, object->predicateOwner != 0, false)
DBMS_GETTER(bool, FormatsViews, object->formatsViews != 0, false)

#undef DBMS_GETTER
