// The sub-categories client: its delete question and the delete through the model.

#include "browsers/subcats_browser_client.h"

#include "dictionary/core/sub_cat.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "gui/wait_cursor.h"
#include "model/data_model.h"

namespace {

constexpr uint32_t kDeleteSubCategory = 30304;  // "Delete Sub-category ?"

}  // namespace

tDalvoBrowserClient* tSubCatsBrowserClient::Clone() {
  // A copy keeps this kind's delete (the base's copy would be a plain dictionary client).
  return new tSubCatsBrowserClient(GetDescriptor(), GetAgent());
}

void tSubCatsBrowserClient::GetRemoveQuestion(int32_t, tString& text) {
  text = tResStr(tResID(kDeleteSubCategory));
}

bool tSubCatsBrowserClient::RemoveRecord(int32_t record) {
  tDataModel* model = GetModel();
  if (model == nullptr || !CanModifyRecord(record) || !ConfirmRemove(record)) return false;
  ReleaseRecord();
  model->SetChanged();
  bool deleted = false;
  {
    tWaitCursor wait;
    // The model deletes the sub-category with what depends on it (its relationships and the
    // keys they migrated).
    tRef<tSubCatDescr> subCategory(new tSubCatDescr(record, model));
    deleted = model->DeleteObject(subCategory.Get());
  }
  if (!deleted) return false;
  RepositionBrowsers(true);
  return true;
}
