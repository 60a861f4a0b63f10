/*
 * Replaces identifiers inside texts and fills the list of table captions, then supplies the
 * tDataModel methods that deal with names, the model version, the free tables folder, field links
 * and automatic triggers. The replacement scans UTF-8 text by code point, folds case and tests one
 * neighbour of a match before it copies old or new text to the result. The link methods work on
 * records of the model's own tables: they gather record numbers first, rewrite the links
 * afterwards, and keep the P_KEY mark of a field in step with the links it holds. NormalizeSqlText
 * stands apart and reduces an SQL text to a compact form.
 */
#include "model/naming.h"

#include <string>
#include <string_view>
#include <vector>

#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/globals.h"
#include "model/trig_template.h"
#include "platform/text/text_case.h"
#include "platform/text/utf8.h"
#include "resources/res_ids.h"

namespace {

// The code point at pos and its length in bytes (a stray byte counts as itself).
std::size_t code_point_at(std::string_view text, std::size_t pos, char32_t& codePoint) {
  // A length of 0 means that no sequence could be decoded here. Falling back to one byte keeps the
  // step at 1 or more, so the loops that advance by it always end.
  const std::size_t used = utf8_decode(text, pos, codePoint);
  if (used != 0) return used;
  codePoint = static_cast<unsigned char>(text[pos]);
  return 1;
}

// The start of the code point that ends just before pos.
std::size_t previous_start(std::string_view text, std::size_t pos) {
  // pos must be above 0. The walk goes back over continuation bytes (10xxxxxx) and covers four
  // bytes at most, the longest UTF-8 sequence. For C3 A9 ending at pos 2 it starts at 1, sees the
  // continuation byte A9 and stops at 0.
  std::size_t start = pos - 1;
  while (start > 0 && pos - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  return start;
}

// Bytes of text from pos that equal name without regard to case; 0 when they do not.
std::size_t match_no_case(std::string_view text, std::size_t pos, std::string_view name) {
  // The two strings advance separately because letters that differ only in case may take different
  // numbers of bytes. The result is therefore the length within text, which need not be
  // name.size().
  std::size_t textPos = pos;
  std::size_t namePos = 0;
  while (namePos < name.size()) {
    // The text ran out in the middle of the name, which counts as no match.
    if (textPos >= text.size()) return 0;
    char32_t textChar = 0;
    char32_t nameChar = 0;
    const std::size_t textLength = code_point_at(text, textPos, textChar);
    const std::size_t nameLength = code_point_at(name, namePos, nameChar);
    if (char_upper(textChar) != char_upper(nameChar)) return 0;
    textPos += textLength;
    namePos += nameLength;
  }
  return textPos - pos;
}

// With braceToo a "}" right before a match blocks it: in "}ID" the name ID is kept under mode 2
// but replaced under mode 1.
bool is_name_char(char32_t codePoint, bool braceToo) {
  return is_char_alnum(codePoint) || codePoint == U'_' || (braceToo && codePoint == U'}');
}

// Only one side of the match is looked at. For the name CUST in "CUST_ID", mode 0 sees the "_"
// behind it and refuses, while modes 1 and 2 look in front, find the start of the text and accept.
bool passes_boundary(std::string_view text, std::size_t pos, std::size_t length, int32_t mode) {
  char32_t neighbour = 0;
  switch (mode) {
    case 0:
      if (pos + length >= text.size()) return true;
      code_point_at(text, pos + length, neighbour);
      return !is_name_char(neighbour, false);
    case 1:
    case 2:
      if (pos == 0) return true;
      code_point_at(text, previous_start(text, pos), neighbour);
      return !is_name_char(neighbour, mode == 2);
    default:
      return true;
  }
}

// Catalog offsets of the captions from IDS_OBJECT_KIND_FIRST, in table order: index tables and
// view fields share their parent's caption; 19 to 23 are not captions of tables.
constexpr uint32_t kCaptionOffsets[] = {0,  1,  2,  3,  4,  5,  5,  6,  6,  7,  8,  9,  10, 11, 12,
                                        13, 14, 15, 16, 17, 18, 24, 25, 26, 27, 28, 29, 30, 31, 32};

}  // namespace

// Example with mode 0, CUST to CLIENT: in "cust.id = custno" the first match is followed by "."
// and is replaced, the second is followed by "n" and is kept, which gives "CLIENT.id = custno".
bool replace_identifier(tDataModel* model, const tStr& text, const tStr& oldName, const tStr& newName,
                        tString& result, int32_t mode) {
  (void)model;
  result = "";
  const std::string_view source(text.Str());
  const std::string_view name(oldName.Str());
  // An empty name would match with length 0, which the loop reads as no match, so it is refused at
  // once.
  if (name.empty()) return false;
  const bool anywhere = name.find('[') != std::string_view::npos;
  std::string built;
  bool replaced = false;
  std::size_t copied = 0;
  std::size_t pos = 0;
  while (pos < source.size()) {
    const std::size_t length = match_no_case(source, pos, name);
    if (length == 0) {
      char32_t ignored = 0;
      // A whole code point is skipped, so that no comparison starts in the middle of a multi-byte
      // character.
      pos += code_point_at(source, pos, ignored);
      continue;
    }
    const bool replace = anywhere || passes_boundary(source, pos, length, mode);
    // copied marks the end of the source already written out. The stretch between it and this
    // match goes over unchanged before the match itself is handled.
    built.append(source.substr(copied, pos - copied));
    built.append(replace ? std::string_view(newName.Str()) : source.substr(pos, length));
    replaced = replaced || replace;
    // The scan goes on behind the match in the source, whether it was replaced or kept. The new
    // name is never scanned, so a newName that contains oldName cannot be replaced again.
    pos += length;
    copied = pos;
  }
  if (!replaced) return false;
  // The text behind the last match still has to be added; without it the result would end there.
  built.append(source.substr(copied));
  result = tString(built.c_str(), static_cast<int32_t>(built.size()));
  return true;
}

tStringList& table_captions() {
  static tStringList captions;
  return captions;
}

// Position p of the list gets the offset kCaptionOffsets[p - 1], so positions 6 and 7 both load
// offset 5. The list is emptied first, so a second call replaces the captions instead of doubling
// them.
void fill_table_captions() {
  tStringList& captions = table_captions();
  captions.RemoveAll();
  for (uint32_t offset : kCaptionOffsets) captions.Add(tResStr(IDS_OBJECT_KIND_FIRST + offset));
}

// ---------------------------------------------------------------------------------------------
// tDataModel: names, version, model name, free tables

bool tDataModel::IsValidName(const tStr& name, const tStr& dbms, bool blanksAllowed) {
  // There are two kinds of check. An xBase system, or the one named by IDS_DBMS_VFP, needs a valid
  // identifier, and only there does blanksAllowed count. For any other system the name may hold
  // none of the characters of the NAME_RULE in its DBMS row; without a row or field the rule stays
  // empty.
  tDbmsesDescr* dbmses = GetDbmsesDescr();
  const bool xBase = dbmses != nullptr && dbmses->IsXBase(dbms);
  if (!xBase && !(tString(dbms) == tStr(tResStr(IDS_DBMS_VFP)))) {
    // The rule is read without its leading blanks: a blank is one of the characters a rule may
    // forbid, and the stored ones begin with it.
    tString rule;
    if (dbmses != nullptr) {
      tRef<tDbmsDescr> row(dbmses->GetDbmsDescr(dbms));
      tString stored;
      if (row && row->GetField(stored, row->FindText("NAME_RULE"))) rule = stored.TrimRight();
      last_error().Take();
    }
    return has_none_of(name, rule);
  }
  return is_valid_identifier(name, blanksAllowed);
}

// The number goes up by one only when the model has changes, for example from "7" to 8, while the
// settings are saved in either case.
bool tDataModel::StepVersion() {
  if (IsChanged()) {
    const tString version = GetSetting("VERSION");
    PutSetting("VERSION", tString(static_cast<long>(version.Trim().ToLong()) + 1));
  }
  if (tGlobalsDescr* settings = GetGlobalsDescr()) settings->Save();
  return true;
}

// Only the field of the settings record is set here; writing it out is left to a later Save, such
// as the one in StepVersion. False when the model has no settings record or the field refuses the
// value.
bool tDataModel::SetModelName(const tStr& name) {
  tGlobalsDescr* settings = GetGlobalsDescr();
  return settings != nullptr && settings->PutField(name, settings->FindText("MODEL_NAME"));
}

// The first row named FREE TABLES decides, compared without regard to case or outer blanks. Its
// location comes back trimmed, in upper case and with a closing backslash, so "c:\data" gives
// "C:\DATA\". An empty location stays empty and gets no backslash, since a lone backslash would
// mean the root folder. No such row also gives an empty text.
tTmpStr tDataModel::GetFreeTablesFolder() {
  tTableDescr* dbcs = GetDbcsDescr();
  if (dbcs == nullptr) return tTmpStr();
  const int32_t nameField = dbcs->FieldNumber("NAME");
  const int32_t locationField = dbcs->FieldNumber("LOCATION");
  for (int32_t record = dbcs->First(); record > 0; record = dbcs->Skip(record, 1)) {
    tRef<tDescriptor> row(dbcs->GetItem(record));
    tString name;
    if (!row || !row->GetField(name, nameField)) continue;
    if (tString(name.Trim()).Upper() != tStr("FREE TABLES")) continue;
    tString location;
    row->GetField(location, locationField);
    tString folder = tString(tString(location.Trim()).Upper()).Trim();
    if (!folder.IsEmpty()) folder.AddBackslash();
    return tTmpStr(folder);
  }
  last_error().Take();
  return tTmpStr();
}

// ---------------------------------------------------------------------------------------------
// tDataModel: foreign-key links moved between fields, automatic triggers

void tDataModel::MergeFieldLinks(int32_t fieldA, int32_t fieldB) {
  // Moves all links of fieldA to fieldB and then deletes fieldA. The record number of fieldA is
  // looked up first, but the deletion comes last, after its links have left it.
  tTableDescr* fields = GetFieldsDescr();
  if (fields == nullptr) return;
  const int32_t recordA = fields->SeekNumber(static_cast<double>(fieldA));
  last_error().Take();
  // The links are collected first: rewriting I_FIELD moves a link out of the key range walked.
  std::vector<int32_t> links;
  tRef<tUniFieldsDescr> ofA(NewFieldUniFieldsDescr(fieldA));
  if (ofA) {
    for (int32_t record = ofA->First(); record > 0; record = ofA->Skip(record, 1)) links.push_back(record);
  }
  last_error().Take();
  tTableDescr* linkTable = ofA ? ofA.Get() : nullptr;
  bool primaryKey = false;
  for (int32_t record : links) {
    tRef<tDescriptor> link(linkTable->GetItem(record));
    put_field_long(link.Get(), "I_FIELD", fieldB);
    // Only the first character is compared, so an empty P_KEY counts as not set. One key link
    // among those moved is enough.
    primaryKey = primaryKey || *tString(field_text(link.Get(), "P_KEY")).Str() == 'T';
    link->Flush();
  }
  if (linkTable != nullptr) linkTable->Flush();
  if (recordA > 0) fields->DeleteAt(recordA);
  // The key mark of the moved links has to show on the field that now holds them. When none of
  // them was a key link, the P_KEY of fieldB stays as it was.
  if (primaryKey) {
    tRef<tDescriptor> b(GetFieldById(fieldB));
    put_field_text(b.Get(), "P_KEY", "T");
    if (b) b->Flush();
  }
  last_error().Take();
}

// Only a model whose DBMS row has the SQL type gets the triggers; otherwise the method ends
// without touching anything. Entities marked ATTACHED are passed over.
void tDataModel::AddAutoTriggersOnOpen() {
  tDbmsesDescr* dbmses = GetDbmsesDescr();
  tRef<tDbmsDescr> row(dbmses != nullptr ? dbmses->GetDbmsDescr(GetSetting("DBMS")) : nullptr);
  if (!row || !(row->Text("DBMS_TYPE") == tStr(tResStr(IDS_DBMS_TYPE_SQL)))) return;
  const bool beforeAndAfter = row->Text("BA_TRIG") == tStr("T");
  tTableDescr* entities = GetEntitiesDescr();
  if (entities == nullptr) return;
  std::vector<int32_t> ids;
  for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
    tRef<tDescriptor> entity(entities->GetItem(record));
    if (*tString(field_text(entity.Get(), "ATTACHED")).Str() != 'T')
      ids.push_back(field_long(entity.Get(), "IDENTIFIER"));
  }
  last_error().Take();
  // The identifiers were gathered in a pass of their own, so the trigger work does not run while
  // the entity table is being walked.
  for (int32_t id : ids) {
    tRef<tEntTriggersDescr> triggers(NewEntityTriggersDescr(id));
    if (triggers) triggers->AddAutoTriggers(beforeAndAfter, true);
  }
}

// Returns the field's first link that belongs to the relationship, or null. The caller must hold
// the returned record, as SplitFieldLink does with a tRef; links that do not match are let go
// inside the loop.
tDescriptor* tDataModel::FindFieldRelationLink(int32_t fieldId, int32_t relationId) {
  tRef<tUniFieldsDescr> links(NewFieldUniFieldsDescr(fieldId));
  if (!links) return nullptr;
  // Walked rather than sought: the link may have any parent field, which leads its key.
  for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
    tDescriptor* link = links->GetItem(record);
    if (field_long(link, "I_RELATION") == relationId) return link;  // no holder: the caller's
    tRef<tDescriptor> discard(link);
  }
  last_error().Take();
  return nullptr;
}

// Splits one field in two, so that the link of one relationship no longer shares a field with the
// others. If field 12 has links for relationships 3 and 5 and is split on 3, a key link 3 stays on
// 12 and link 5 moves to the copy; if link 3 is not a key link, it moves to the copy itself and 5
// stays.
void tDataModel::SplitFieldLink(int32_t fieldId, int32_t relationId) {
  tRef<tDescriptor> field(GetFieldById(fieldId));
  if (!field) return;
  const int32_t entityId = field_long(field.Get(), "I_ENTITY");
  tRef<tEntityFieldsDescr> fields(NewEntityFieldsDescr(entityId));
  const int32_t copyRecord = fields ? fields->Append() : -1;
  if (copyRecord <= 0) return;
  tRef<tDescriptor> copy(fields->GetItem(copyRecord));
  // The copy takes the field's values but keeps the identifier and number its append gave it.
  const int32_t copyId = field_long(copy.Get(), "IDENTIFIER");
  const int32_t copyNumber = field_long(copy.Get(), "NUMBER");
  // This overwrites every field the two records share, so the copy's own identifier and number
  // were read before it and are written back after it.
  field->CopyFieldsTo(copy.Get());
  put_field_long(copy.Get(), "IDENTIFIER", copyId);
  put_field_long(copy.Get(), "NUMBER", copyNumber);
  put_field_long(copy.Get(), "I_ENTITY", entityId);
  tRef<tDescriptor> link(FindFieldRelationLink(fieldId, relationId));
  const bool keyLink = link && *tString(field_text(link.Get(), "P_KEY")).Str() == 'T';
  bool movedKey = false;
  if (keyLink) {
    // Every other link of the field moves to the copy; the relationship's own link stays.
    std::vector<int32_t> others;
    tRef<tUniFieldsDescr> links(NewFieldUniFieldsDescr(fieldId));
    if (links) {
      for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
        tRef<tDescriptor> other(links->GetItem(record));
        if (field_long(other.Get(), "I_RELATION") != relationId) others.push_back(record);
      }
      // A second pass over noted record numbers is needed, because a link leaves the walked key
      // range as soon as its I_FIELD changes.
      for (int32_t record : others) {
        tRef<tDescriptor> other(links->GetItem(record));
        movedKey = movedKey || *tString(field_text(other.Get(), "P_KEY")).Str() == 'T';
        put_field_long(other.Get(), "I_FIELD", copyId);
        other->Flush();
      }
      links->Flush();
    }
  } else if (link) {
    put_field_long(link.Get(), "I_FIELD", copyId);
    link->Flush();
  }
  // CopyFieldsTo also brought over the P_KEY of the original field. The copy is a key only if a
  // key link really moved to it, so the mark is set anew; a link moved by the other branch is no
  // key link and gives "F".
  put_field_text(copy.Get(), "P_KEY", movedKey ? "T" : "F");
  copy->Flush();
  fields->Flush();
  last_error().Take();
}

// Gives a form in which layout no longer counts; it is not SQL that can be run. "SELECT 'a  b'
// FROM t" becomes "SELECT'a  b'FROMt": blanks go only outside quotes. Line breaks, tabs and
// backquotes go everywhere, inside quotes too.
tTmpStr tDataModel::NormalizeSqlText(const tStr& text) {
  // Quote state: 0 outside, 1 inside single quotes, 2 inside double quotes.
  int quote = 0;
  std::string result;
  for (const char* at = text.Str(); *at != '\0'; ++at) {
    const char character = *at;
    if (character == '\r' || character == '\n' || character == '\t' || character == '`') continue;
    if (character == ' ' && quote == 0) continue;
    // A quote of the other kind inside a quoted text is an ordinary character. A doubled quote
    // closes and reopens the text at once, so the state is right again after it.
    if (character == '\'' && quote != 2) quote = quote == 0 ? 1 : 0;
    if (character == '"' && quote != 1) quote = quote == 0 ? 2 : 0;
    result += character;
  }
  return tTmpStr(tString(result.c_str()).Trim());
}
