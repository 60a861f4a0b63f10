#pragma once
// Two models for the view merge tests, made the program's way, each with the same small sales
// schema under its own identifiers, so that every reference a view copy keeps must be
// translated:
//   REGION 1:n CUSTOMER (HOMES), CUSTOMER 1:n ORDERS (PLACES), ORDERS 1:n ITEM (HOLDS)
//   V_OTHER  a view on CUSTOMER with the column OC (CUSTOMER.CNAME)
//   the path CUSTOMER -> ORDERS over PLACES, and (where asked) REGION -> ITEM over all three
// A side's identifiers come from its tSideIds; the knobs leave a part out or rename it.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compare/merge/merge_lookup.h"
#include "compare/model_compare.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "foundation/descriptor.h"
#include "model/data_model.h"
#include "model/path.h"
#include "model/path_manager.h"
#include "tests/codegen/template_fixture.h"
#include "tests/compare/compare_fixture.h"
#include "tests/compare/merge/recording_merge_log.h"

namespace view_merge_test {

using template_test::tFieldRow;

// The identifiers of one side. Entities are entityBase + 0 (REGION) ... + 3 (ITEM); fields
// fieldBase + 0 ... + 11; relationships relationBase + 0 (HOMES), + 1 (PLACES), + 2 (HOLDS).
struct tSideIds {
  int32_t entityBase;
  int32_t fieldBase;
  int32_t relationBase;
  int32_t otherView;  // V_OTHER
  int32_t path;       // CUSTOMER -> ORDERS; 0: none
  int32_t longPath;   // REGION -> ITEM; 0: none
  int32_t nextView;   // the counter after V_OTHER: the next view's identifier
  int32_t nextColumn;
};

struct tSideKnobs {
  bool withCname = true;  // CUSTOMER.CNAME
  bool withOther = true;  // V_OTHER
  std::string placesName = "PLACES";
  std::string itemName = "ITEM";
  std::string pathParentAlias;  // empty: the ones the manager makes
  std::string pathChildAlias;
};

enum tEntity { kRegion = 0, kCustomer = 1, kOrders = 2, kItem = 3 };
enum tField {
  kRegId = 0,
  kRname,
  kCustId,
  kCname,
  kCustReg,
  kOrdId,
  kOrdCust,
  kPrice,
  kQty,
  kItemId,
  kItemOrd,
  kTotal,
};

inline std::string text_of(tDescriptor* record, const char* field) {
  tString text;
  if (record != nullptr) record->GetField(text, record->FindText(field));
  return std::string(tString(text.Trim()).Str());
}
inline int32_t long_of(tDescriptor* record, const char* field) {
  return static_cast<int32_t>(std::strtol(text_of(record, field).c_str(), nullptr, 10));
}

// Over the compare fixture, or over one built on it (the merge scenarios').
template <class tBase>
class tViewMergeFixtureOn : public tBase {
 protected:
  using tBase::AddEntity;
  using tBase::AddField;
  using tBase::AddObject;
  using tBase::AddRelation;
  using tBase::model;
  using tBase::NextIdentifier;
  using tBase::OnCompared;
  using tBase::other;

  const char* Dbms() const override { return compare_test::kMysql; }

  void TearDown() override {
    compare.Reset(nullptr);
    tBase::TearDown();
  }

  // The schema on the model the helpers work on.
  void MakeSide(const tSideIds& ids, const tSideKnobs& knobs = {}) {
    const int32_t e = ids.entityBase;
    const int32_t f = ids.fieldBase;
    StartCounter(ID_ENT, e);
    AddEntity(e + kRegion, "REGION");
    AddField(e + kRegion, 1, tFieldRow{f + kRegId, "REG_ID", "INT", 0, 0, true, false});
    AddField(e + kRegion, 2, tFieldRow{f + kRname, "RNAME", "VARCHAR(*)", 30});
    AddEntity(e + kCustomer, "CUSTOMER");
    AddField(e + kCustomer, 1, tFieldRow{f + kCustId, "CUST_ID", "INT", 0, 0, true, false});
    AddField(e + kCustomer, 2, tFieldRow{f + kCname, knobs.withCname ? "CNAME" : "CTITLE", "VARCHAR(*)", 30});
    AddField(e + kCustomer, 3, tFieldRow{f + kCustReg, "REG_ID", "INT"});
    AddEntity(e + kOrders, "ORDERS");
    AddField(e + kOrders, 1, tFieldRow{f + kOrdId, "ORD_ID", "INT", 0, 0, true, false});
    AddField(e + kOrders, 2, tFieldRow{f + kOrdCust, "CUST_ID", "INT"});
    AddField(e + kOrders, 3, tFieldRow{f + kPrice, "PRICE", "INT"});
    AddField(e + kOrders, 4, tFieldRow{f + kQty, "QTY", "INT"});
    AddEntity(e + kItem, knobs.itemName);
    AddField(e + kItem, 1, tFieldRow{f + kItemId, "ITEM_ID", "INT", 0, 0, true, false});
    AddField(e + kItem, 2, tFieldRow{f + kItemOrd, "ORD_ID", "INT"});
    AddField(e + kItem, 3, tFieldRow{f + kTotal, "TOTAL", "INT"});
    const int32_t r = ids.relationBase;
    AddRelation(r + 0, e + kRegion, e + kCustomer, '1', {{f + kCustReg, f + kRegId}}, {{"NAME", "HOMES"}});
    AddRelation(r + 1, e + kCustomer, e + kOrders, '1', {{f + kOrdCust, f + kCustId}},
                {{"NAME", knobs.placesName}});
    AddRelation(r + 2, e + kOrders, e + kItem, '1', {{f + kItemOrd, f + kOrdId}}, {{"NAME", "HOLDS"}});
    tPathManager* manager = model->GetPathManager();
    ASSERT_NE(manager, nullptr);
    manager->LoadPaths();
    if (ids.path != 0) AddPath(ids.path, {r + 1}, e + kCustomer, e + kOrders, knobs);
    if (ids.longPath != 0) AddPath(ids.longPath, {r + 0, r + 1, r + 2}, e + kRegion, e + kItem, knobs);
    StartCounter(ID_VFLD, ids.nextColumn);
    if (knobs.withOther) {
      StartCounter(ID_ENTV, ids.otherView);
      ASSERT_EQ(AddView({{"V_NAME", "V_OTHER"}, {"I_ENTITY", std::to_string(e + kCustomer)}}), ids.otherView);
      AddColumn(ids.otherView, {{"NAME", "OC"},
                                {"I_ENTITY", std::to_string(e + kCustomer)},
                                {"I_FIELD", std::to_string(f + kCname)},
                                {"NUMBER", "1"}});
    }
    StartCounter(ID_ENTV, ids.nextView);
  }
  // The counter of a kind set to the identifier; below the counter only while the model holds no
  // object of the kind (a model numbered from 1, as an older model is), so nothing collides.
  void StartCounter(int32_t kind, int32_t id) {
    if (model->PeekId(kind) > id) {
      tTableDescr* set = kind == ID_ENT    ? static_cast<tTableDescr*>(model->GetEntitiesDescr())
                         : kind == ID_ENTV ? static_cast<tTableDescr*>(model->GetLogViewsDescr())
                                           : static_cast<tTableDescr*>(model->GetVFieldsDescr());
      ASSERT_TRUE(kind == ID_ENT || kind == ID_ENTV || kind == ID_VFLD) << kind;
      ASSERT_LE(set->First(), 0) << "identifiers of kind " << kind << " are in use";
      tGlobalsDescr* settings = model->GetGlobalsDescr();
      model->SaveIdCounters();
      ASSERT_TRUE(settings->PutFieldLong(id, settings->FindText(id_counter_field(kind))));
      model->LoadIdCounters();
    }
    NextIdentifier(kind, id);
  }
  void AddPath(int32_t id, const std::vector<int32_t>& relations, int32_t first, int32_t second,
               const tSideKnobs& knobs) {
    tNumList list(true);
    for (const int32_t relation : relations) list.Push(relation);
    tRef<tPath> path(new tPath(list, first, second));
    path->identifier = id;
    if (!knobs.pathParentAlias.empty()) path->SetParentAlias(knobs.pathParentAlias.c_str());
    if (!knobs.pathChildAlias.empty()) path->SetChildAlias(knobs.pathChildAlias.c_str());
    tPathManager* manager = model->GetPathManager();
    ASSERT_TRUE(manager->AddPath(path.Get(), 0)) << id;
    manager->SaveChanges(true);
  }
  // A view appended as the view browser appends one; its identifier.
  int32_t AddView(const model_rows::tValues& values) { return AddObject(model->GetLogViewsDescr(), values); }
  // A column appended to the view's columns as the view editor stores one; its identifier.
  int32_t AddColumn(int32_t viewId, const model_rows::tValues& values) {
    tRef<tVFieldsDescr> set(new tVFieldsDescr(model.Get(), nullptr, viewId));
    const int32_t record = set->Append();
    EXPECT_GT(record, 0);
    if (record <= 0) return 0;
    tRef<tDescriptor> row(set->GetItem(record));
    for (const auto& [name, value] : values)
      EXPECT_TRUE(put_field_text(row.Get(), name, value.c_str())) << name << "=" << value;
    const int32_t id = long_of(row.Get(), "IDENTIFIER");
    row->Flush();
    return id;
  }

  // The comparison of the two models (current: model, compared: other).
  void MakeCompare() { compare.Reset(new tModelCompare(model.Get(), other.Get(), nullptr, false)); }

  // "NAME n/o/g" of every column of the view, in select-list order.
  static std::vector<std::string> Columns(tDataModel* of, int32_t viewId) {
    std::vector<std::string> rows;
    tRef<tVFieldsDescr> set(of->NewViewFieldsDescr(viewId, nullptr));
    for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
      tRef<tDescriptor> row(set->GetItem(record));
      rows.push_back(text_of(row.Get(), "NAME") + " " + text_of(row.Get(), "NUMBER") + "/" +
                     text_of(row.Get(), "ORDER") + "/" + text_of(row.Get(), "GROUP"));
    }
    return rows;
  }
  static tRef<tDescriptor> ColumnNamed(tDataModel* of, int32_t viewId, const char* name) {
    tRef<tVFieldsDescr> set(of->NewViewFieldsDescr(viewId, nullptr));
    tRef<tDescriptor> row;
    const int32_t record = set->SeekName(name);
    if (record > 0) row.Reset(set->GetItem(record));
    return row;
  }
  static int32_t ViewNamed(tDataModel* of, const char* name) {
    tEntityLogViewsDescr* views = of->GetLogViewsDescr();
    const int32_t record = views->FindName(name);
    if (record <= 0) return 0;
    tRef<tDescriptor> view(views->GetItem(record));
    return long_of(view.Get(), "IDENTIFIER");
  }

  tRecordingMergeLog log;
  tRef<tModelCompare> compare;
};

using tViewMergeFixture = tViewMergeFixtureOn<compare_test::tCompareFixture>;

}  // namespace view_merge_test
