#include "compare/merge/view_translation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/objects/vfield_descr.h"
#include "model/path.h"
#include "model/path_manager.h"
#include "tests/compare/merge/view_merge_fixture.h"

namespace view_translation_test {

namespace {

using namespace view_merge_test;

class ViewTranslationTest : public tViewMergeFixture {
 protected:
  // The source view V_MAIN on the source's CUSTOMER with the listed columns, and an empty
  // V_MAIN in the target; answers the source view's identifier.
  int32_t MakeMainView(const tSideIds& src, const std::string& allFields,
                       const std::vector<model_rows::tValues>& columns) {
    const int32_t view = AddView({{"V_NAME", "V_MAIN"},
                                  {"I_ENTITY", std::to_string(src.entityBase + kCustomer)},
                                  {"ALL_FIELDS", allFields}});
    for (const auto& column : columns) AddColumn(view, column);
    return view;
  }
  // Every column of the source view translated into a new column of the target's V_MAIN.
  void TranslateAll(tViewTranslation& translation, int32_t sourceView, int32_t targetView,
                    bool* allKept = nullptr) {
    tRef<tVFieldsDescr> from(model->NewViewFieldsDescr(sourceView, nullptr));
    tRef<tVFieldsDescr> into(other->NewViewFieldsDescr(targetView, nullptr));
    bool kept = true;
    for (int32_t record = from->First(); record > 0; record = from->Skip(record, 1)) {
      tRef<tDescriptor> source(from->GetItem(record));
      const int32_t added = into->Append();
      ASSERT_GT(added, 0);
      tRef<tDescriptor> target(into->GetItem(added));
      put_field_text(target.Get(), "NAME", text_of(source.Get(), "NAME").c_str());
      target->Flush();
      kept = translation.TranslateViewField(source.Get(), target.Get(), into.Get(), true) && kept;
    }
    if (allKept != nullptr) *allKept = kept;
  }
  static std::string Id(int32_t value) { return std::to_string(value); }
};

// The all-fields list read through what the translation of the columns recorded: the worked
// identifiers, a view where no column shows the entity named by the list, and identifiers far
// above 2048 (a packing of source and target into one 32-bit number would lose them).
struct tAllFieldsCase {
  const char* what;
  tSideIds source;
  tSideIds target;
  bool entityColumn;       // a column of the view shows CUSTOMER.CNAME
  const char* sourceList;  // the source view's ALL_FIELDS
  const char* targetList;  // what the target view gets
};
const tAllFieldsCase kAllFieldsCases[] = {
    {"worked_identifiers",
     {11, 500, 250, 4, 7, 0, 5, 40},
     {30, 700, 270, 9, 2, 0, 10, 80},
     true,
     "0|12|0|-4|7|0|",
     "0|31|0|-9|2|0|"},
    {"no_column_from_the_entity",
     {11, 500, 250, 4, 7, 0, 5, 40},
     {30, 700, 270, 9, 2, 0, 10, 80},
     false,
     "0|12|0|-4|7|0|",
     "0|-9|2|0|"},
    {"large_identifiers",
     {70000, 90000, 60000, 99990, 5000, 0, 99991, 95000},
     {2100, 3000, 2500, 2048, 4097, 0, 4000, 2600},
     true,
     "0|70001|0|-99990|5000|0|",
     "0|2101|0|-2048|4097|0|"},
};

class ViewTranslationAllFieldsTest : public ViewTranslationTest,
                                     public ::testing::WithParamInterface<tAllFieldsCase> {};

TEST_P(ViewTranslationAllFieldsTest, AllFieldsFollowTheTranslatedColumns) {
  const tAllFieldsCase& c = GetParam();
  {
    MakeSide(c.source);
    OnCompared([&] { MakeSide(c.target); });
    if (HasFatalFailure()) return;
    const tSideIds& s = c.source;
    const tSideIds& t = c.target;
    const int32_t otherColumn = s.nextColumn;  // V_OTHER.OC
    std::vector<model_rows::tValues> columns{
        {{"NAME", "OC"}, {"I_ENTITY", Id(s.otherView)}, {"I_VFIELD", Id(otherColumn)}, {"NUMBER", "2"}},
        {{"NAME", "PRICE"}, {"I_PATH", Id(s.path)}, {"I_FIELD", Id(s.fieldBase + kPrice)}, {"NUMBER", "3"}}};
    if (c.entityColumn)
      columns.push_back({{"NAME", "CNAME"},
                         {"I_ENTITY", Id(s.entityBase + kCustomer)},
                         {"I_FIELD", Id(s.fieldBase + kCname)},
                         {"NUMBER", "1"}});
    const std::string allFields = c.sourceList;
    ASSERT_EQ(allFields,
              "0|" + Id(s.entityBase + kCustomer) + "|0|-" + Id(s.otherView) + "|" + Id(s.path) + "|0|");
    const int32_t sourceView = MakeMainView(s, allFields, columns);
    int32_t targetView = 0;
    OnCompared([&] {
      targetView = AddView({{"V_NAME", "V_MAIN"}, {"I_ENTITY", Id(t.entityBase + kCustomer)}});
    });
    MakeCompare();
    tViewTranslation translation(compare.Get(), &log, model.Get(), other.Get(), "Branch");
    bool kept = false;
    TranslateAll(translation, sourceView, targetView, &kept);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();

    EXPECT_EQ(std::string(translation.RebuildAllFields(allFields.c_str()).Str()), c.targetList);
    // Each column points at the target's objects.
    tRef<tDescriptor> oc = ColumnNamed(other.Get(), targetView, "OC");
    ASSERT_TRUE(oc);
    EXPECT_EQ(long_of(oc.Get(), "I_ENTITY"), t.otherView);
    EXPECT_EQ(long_of(oc.Get(), "I_VFIELD"), t.nextColumn);
    tRef<tDescriptor> price = ColumnNamed(other.Get(), targetView, "PRICE");
    ASSERT_TRUE(price);
    EXPECT_EQ(long_of(price.Get(), "I_PATH"), t.path);
    EXPECT_EQ(long_of(price.Get(), "I_FIELD"), t.fieldBase + kPrice);
    EXPECT_EQ(long_of(price.Get(), "I_ENTITY"), 0);
    EXPECT_EQ(long_of(price.Get(), "NUMBER"), 3);
    if (c.entityColumn) {
      tRef<tDescriptor> cname = ColumnNamed(other.Get(), targetView, "CNAME");
      ASSERT_TRUE(cname);
      EXPECT_EQ(long_of(cname.Get(), "I_ENTITY"), t.entityBase + kCustomer);
      EXPECT_EQ(long_of(cname.Get(), "I_FIELD"), t.fieldBase + kCname);
    }
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, ViewTranslationAllFieldsTest, ::testing::ValuesIn(kAllFieldsCases),
                         [](const auto& test) { return std::string(test.param.what); });

// A view on ITEM showing REGION.RNAME over the three relationships from REGION to ITEM: the
// walk goes backward from the child end, the target's relationship list still runs from REGION
// to ITEM, the new path has REGION as its parent end and the base entity ITEM as its child end,
// and a second column over the same path finds the path made for the first.
TEST_F(ViewTranslationTest, BackwardWalkMakesThePathInTheTarget) {
  const tSideIds source{11, 500, 250, 4, 7, 8, 5, 40};
  const tSideIds target{30, 700, 270, 9, 0, 0, 10, 80};
  MakeSide(source);
  OnCompared([&] { MakeSide(target); });
  if (HasFatalFailure()) return;
  const int32_t sourceView = AddView({{"V_NAME", "V_ITEMS"}, {"I_ENTITY", Id(source.entityBase + kItem)}});
  for (const char* name : {"RNAME", "RNAME2"})
    AddColumn(sourceView, {{"NAME", name},
                           {"I_PATH", Id(source.longPath)},
                           {"I_FIELD", Id(source.fieldBase + kRname)},
                           {"NUMBER", "1"}});
  int32_t targetView = 0;
  OnCompared([&] {
    targetView = AddView({{"V_NAME", "V_ITEMS"}, {"I_ENTITY", Id(target.entityBase + kItem)}});
  });
  MakeCompare();
  tPathManager* paths = other->GetPathManager();
  const int32_t before = paths->KnownPaths().Count();
  tViewTranslation translation(compare.Get(), &log, model.Get(), other.Get(), "Branch");
  TranslateAll(translation, sourceView, targetView);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  ASSERT_EQ(paths->KnownPaths().Count(), before + 1);
  tRef<tDescriptor> column = ColumnNamed(other.Get(), targetView, "RNAME");
  ASSERT_TRUE(column);
  tPath* made = paths->FindPath(long_of(column.Get(), "I_PATH"));
  ASSERT_NE(made, nullptr);
  const int32_t r = target.relationBase;
  EXPECT_EQ(std::string(made->RelationListText().Str()), Id(r) + "|" + Id(r + 1) + "|" + Id(r + 2) + "|");
  EXPECT_EQ(made->firstEnd, target.entityBase + kRegion);
  EXPECT_EQ(made->secondEnd, target.entityBase + kItem);
  EXPECT_EQ(long_of(column.Get(), "I_FIELD"), target.fieldBase + kRname);
  tRef<tDescriptor> second = ColumnNamed(other.Get(), targetView, "RNAME2");
  ASSERT_TRUE(second);
  EXPECT_EQ(long_of(second.Get(), "I_PATH"), made->identifier);
  // The path is in the target's stored paths, not only in memory.
  EXPECT_GT(made->row, 0);
}

// What cannot be found in the target: one red line each; a new column goes again, and no path is
// made for a path that breaks off.
struct tMissingCase {
  const char* what;
  tSideKnobs targetKnobs;
  const char* column;  // CNAME, OC or PRICE
  std::string line;
};
tSideKnobs knobs_without(bool cname, bool otherView, const char* places) {
  tSideKnobs knobs;
  knobs.withCname = cname;
  knobs.withOther = otherView;
  knobs.placesName = places;
  return knobs;
}
const tMissingCase kMissingCases[] = {
    {"entity_field", knobs_without(false, true, "PLACES"), "CNAME",
     "red: Error: Cannot Add View Field CNAME in Model: Branch ,Field CUSTOMER.CNAME not found"},
    {"view_column", knobs_without(true, false, "PLACES"), "OC",
     "red: Error: Cannot Add View Field OC in Model: Branch ,View Field V_OTHER.OC not found"},
    {"path_relationship_without_namesake", knobs_without(true, true, "ORDERED_BY"), "PRICE",
     "red: Error: Cannot Add View Field PRICE in Model: Branch ,path or field not found"},
};

class ViewTranslationMissingTest : public ViewTranslationTest,
                                   public ::testing::WithParamInterface<tMissingCase> {};

TEST_P(ViewTranslationMissingTest, MissingTargetsAreReportedAndNewColumnsRemoved) {
  const tMissingCase& c = GetParam();
  const tSideIds source{11, 500, 250, 4, 7, 0, 5, 40};
  const tSideIds target{30, 700, 270, 9, 0, 0, 10, 80};
  {
    MakeSide(source);
    OnCompared([&] { MakeSide(target, c.targetKnobs); });
    if (HasFatalFailure()) return;
    const std::vector<model_rows::tValues> all{{{"NAME", "CNAME"},
                                                {"I_ENTITY", Id(source.entityBase + kCustomer)},
                                                {"I_FIELD", Id(source.fieldBase + kCname)},
                                                {"NUMBER", "1"}},
                                               {{"NAME", "OC"},
                                                {"I_ENTITY", Id(source.otherView)},
                                                {"I_VFIELD", Id(source.nextColumn)},
                                                {"NUMBER", "1"}},
                                               {{"NAME", "PRICE"},
                                                {"I_PATH", Id(source.path)},
                                                {"I_FIELD", Id(source.fieldBase + kPrice)},
                                                {"NUMBER", "1"}}};
    std::vector<model_rows::tValues> columns;
    for (const auto& values : all)
      if (values.front().second == c.column) columns.push_back(values);
    const int32_t sourceView = MakeMainView(source, "", columns);
    int32_t targetView = 0;
    OnCompared([&] {
      targetView = AddView({{"V_NAME", "V_MAIN"}, {"I_ENTITY", Id(target.entityBase + kCustomer)}});
    });
    MakeCompare();
    const int32_t pathsBefore = other->GetPathManager()->KnownPaths().Count();
    tViewTranslation translation(compare.Get(), &log, model.Get(), other.Get(), "Branch");
    bool kept = true;
    TranslateAll(translation, sourceView, targetView, &kept);
    EXPECT_FALSE(kept);
    EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
    EXPECT_TRUE(Columns(other.Get(), targetView).empty());
    EXPECT_EQ(other->GetPathManager()->KnownPaths().Count(), pathsBefore);
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, ViewTranslationMissingTest, ::testing::ValuesIn(kMissingCases),
                         [](const auto& test) { return std::string(test.param.what); });

// An existing column: one that fails keeps its old references; an expression-only source column
// clears the references of a column that showed a field; the equal target path takes the source
// path's aliases and is stored, equal aliases leave it as it was.
TEST_F(ViewTranslationTest, ExistingColumnsAndPathAliases) {
  tSideKnobs sourceKnobs;
  sourceKnobs.pathParentAlias = "BUYER";
  sourceKnobs.pathChildAlias = "PURCHASE";
  const tSideIds source{11, 500, 250, 4, 7, 0, 5, 40};
  const tSideIds target{30, 700, 270, 9, 2, 0, 10, 80};
  tSideKnobs targetKnobs;
  targetKnobs.withCname = false;
  MakeSide(source, sourceKnobs);
  OnCompared([&] { MakeSide(target, targetKnobs); });
  if (HasFatalFailure()) return;
  const int32_t sourceView = MakeMainView(source, "",
                                          {{{"NAME", "CNAME"},
                                            {"I_ENTITY", Id(source.entityBase + kCustomer)},
                                            {"I_FIELD", Id(source.fieldBase + kCname)},
                                            {"NUMBER", "1"}},
                                           {{"NAME", "CALC"}, {"EXPR", " PRICE * 2 "}, {"NUMBER", "2"}},
                                           {{"NAME", "PRICE"},
                                            {"I_PATH", Id(source.path)},
                                            {"I_FIELD", Id(source.fieldBase + kPrice)},
                                            {"NUMBER", "3"}}});
  int32_t targetView = 0;
  const std::string targetCust = Id(target.entityBase + kCustomer);
  OnCompared([&] {
    targetView = AddView({{"V_NAME", "V_MAIN"}, {"I_ENTITY", targetCust}});
    AddColumn(targetView, {{"NAME", "CNAME"},
                           {"I_ENTITY", targetCust},
                           {"I_FIELD", Id(target.fieldBase + kCustId)},
                           {"NUMBER", "1"}});
    AddColumn(targetView, {{"NAME", "CALC"},
                           {"I_ENTITY", targetCust},
                           {"I_FIELD", Id(target.fieldBase + kCustId)},
                           {"NUMBER", "2"}});
    AddColumn(targetView, {{"NAME", "PRICE"}, {"NUMBER", "3"}});
  });
  MakeCompare();
  tPath* equal = other->GetPathManager()->FindPath(target.path);
  ASSERT_NE(equal, nullptr);
  tViewTranslation translation(compare.Get(), &log, model.Get(), other.Get(), "Branch");
  tRef<tVFieldsDescr> from(model->NewViewFieldsDescr(sourceView, nullptr));
  tRef<tVFieldsDescr> into(other->NewViewFieldsDescr(targetView, nullptr));
  for (const char* name : {"CNAME", "CALC", "PRICE"}) {
    tRef<tDescriptor> s(from->GetItem(from->SeekName(name)));
    tRef<tDescriptor> t(into->GetItem(into->SeekName(name)));
    EXPECT_EQ(translation.TranslateViewField(s.Get(), t.Get(), into.Get(), false), true) << name;
  }
  EXPECT_EQ(log.lines.size(), 1u);
  tRef<tDescriptor> cname = ColumnNamed(other.Get(), targetView, "CNAME");
  EXPECT_EQ(long_of(cname.Get(), "I_FIELD"), target.fieldBase + kCustId);
  tRef<tDescriptor> calc = ColumnNamed(other.Get(), targetView, "CALC");
  for (const char* reference : {"I_ENTITY", "I_PATH", "I_FIELD", "I_VFIELD"})
    EXPECT_EQ(long_of(calc.Get(), reference), 0) << reference;
  EXPECT_EQ(text_of(calc.Get(), "EXPR"), "PRICE * 2");
  tRef<tDescriptor> price = ColumnNamed(other.Get(), targetView, "PRICE");
  EXPECT_EQ(long_of(price.Get(), "I_PATH"), target.path);
  EXPECT_EQ(std::string(equal->parentAlias.Str()), "BUYER");
  EXPECT_EQ(std::string(equal->childAlias.Str()), "PURCHASE");
  // Stored: the path's row holds the new aliases.
  tRef<tPath> reread(new tPath(other.Get(), equal->row));
  EXPECT_EQ(std::string(reread->parentAlias.Str()), "BUYER");

  // A second translation with equal aliases leaves the path unmarked.
  equal->changed = false;
  tRef<tDescriptor> s(from->GetItem(from->SeekName("PRICE")));
  tRef<tDescriptor> t(into->GetItem(into->SeekName("PRICE")));
  translation.TranslateViewField(s.Get(), t.Get(), into.Get(), false);
  EXPECT_FALSE(equal->changed);
}

}  // namespace

}  // namespace view_translation_test
