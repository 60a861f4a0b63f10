// tDataModel: reserved words of the model's DBMS and of the template language (DDKEYWRD).

#include "foundation/one_to_many_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

constexpr const char* kKeywordTag = "DDKWDBK";
constexpr const char* kTemplateLanguage = "TCL";
constexpr int32_t kDbmsKeyWidth = 30;

// The DDKEYWRD row of the word under the DBMS (held by the caller), or -1. The seek takes the
// first key that begins with the built one, so the stored word must still equal the name.
int32_t find_keyword_row(tTableDescr* rows, const tStr& dbms, const tStr& name) {
  const tString word = tString(name).Lower();
  const tString key = tString(tString(tString(dbms).Trim()).PadRight(kDbmsKeyWidth)).Concat(word);
  int32_t record = rows->SeekText(key);
  if (record > 0) {
    tRef<tDescriptor> row(rows->GetItem(record));
    tString stored;
    if (!row || !row->GetField(stored, rows->FieldNumber("KEYWORD")) || !(tString(stored.Trim()) == word))
      record = -1;
  }
  last_error().Take();
  return record;
}

// A clone of DDKEYWRD in its word order, or null when the table is not open.
tTableDescr* new_keyword_rows() {
  tTableDescr* table = tDataDict::GetSharedTable(kSharedKeywords);
  if (table == nullptr) return nullptr;
  tTableDescr* rows = new tTableDescr(table);
  if (!rows->SelectTag(kKeywordTag)) last_error().Take();
  return rows;
}

}  // namespace

bool tDataModel::IsKeyword(const tStr& name, bool onlyActive) {
  tRef<tTableDescr> rows(new_keyword_rows());
  if (!rows) return false;
  const int32_t record = find_keyword_row(rows.Get(), GetSetting("DBMS"), name);
  if (record <= 0) return false;
  if (!onlyActive) return true;
  tRef<tDescriptor> row(rows->GetItem(record));
  char active = ' ';
  return !(row->GetChar(active, rows->FieldNumber("ACTIVE")) && active == 'F');
}

void tDataModel::SetKeywordActive(const tStr& name, bool active) {
  tRef<tTableDescr> rows(new_keyword_rows());
  if (!rows) return;
  const int32_t record = find_keyword_row(rows.Get(), GetSetting("DBMS"), name);
  if (record <= 0) return;
  tRef<tDescriptor> row(rows->GetItem(record));
  row->PutField(active ? "T" : "F", rows->FieldNumber("ACTIVE"));
  row->Flush();
  rows->Flush();
}

bool tDataModel::IsTclKeyword(const tStr& name) {
  tRef<tTableDescr> rows(new_keyword_rows());
  return rows && find_keyword_row(rows.Get(), kTemplateLanguage, name) > 0;
}

t1toManyDescr* tDataModel::NewKeywordsDescr() {
  tTableDescr* table = tDataDict::GetSharedTable(kSharedKeywords);
  if (table == nullptr) return nullptr;
  const tString key = tString(GetSetting("DBMS")).PadRight(kDbmsKeyWidth);
  return new t1toManyDescr(table, kKeywordTag, "DBMS", key);
}

bool tDataModel::ConfirmKeyword(const tStr& name) {
  if (!IsKeyword(name, true)) return true;
  const tString dbms = GetSetting("DBMS");
  tString question;
  format_res_string(question, IDS_KEYWORD_USE_ANYWAY, name.Str(), dbms.Str());
  const tResStr caption(IDS_PRODUCT_NAME);
  if (show_message_box(nullptr, MB_YESNO, 2, MB_ICONQUESTION, caption, "%s", question.Str()) != IDYES)
    return false;
  format_res_string(question, IDS_KEYWORD_STOP_WARNING, name.Str());
  if (show_message_box(nullptr, MB_YESNO, 1, MB_ICONQUESTION, caption, "%s", question.Str()) == IDYES)
    SetKeywordActive(name, false);
  return true;
}
