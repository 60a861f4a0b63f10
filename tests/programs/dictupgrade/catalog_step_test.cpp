// The catalog of models rebuilt in the current layout, and the swap that keeps it whole.
#include <gtest/gtest.h>

#include <string>

#include "programs/dictupgrade/upgrade_steps.h"
#include "tests/programs/dictupgrade/upgrade_fixture.h"

namespace dictupgrade_test {
namespace catalog_step_test {
namespace {

using tCatalogStep = tUpgradeFolder;

tRow model(const char* name, const char* folder) {
  return {{"NAME", name}, {"DIRECTORY", folder}};
}

// Older layouts are rebuilt with every entry; a current one (whatever its widths) is not touched.
TEST_F(tCatalogStep, OlderLayoutsAreRebuiltAndTheCurrentOneIsLeft) {
  struct tCase {
    const char* what;
    std::vector<tField> fields;
    bool rebuilt;
  };
  const std::vector<tCase> cases = {
      {"NAME and DIRECTORY", {{"NAME", 'C', 30, 0}, {"DIRECTORY", 'C', 200, 0}}, true},
      {"without UPDATE", {{"NAME", 'C', 30, 0}, {"DIRECTORY", 'C', 200, 0}, {"DBMS", 'C', 20, 0}}, true},
      {"current, narrower",
       {{"NAME", 'C', 20, 0}, {"DIRECTORY", 'C', 100, 0}, {"DBMS", 'C', 10, 0}, {"UPDATE", 'L', 1, 0}},
       false},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"catalog.dbf", "catalog.cdx", "ocatalog.dbf", "ocatalog.cdx"}) ::unlink(name);
    tRow gone = model("GONE", "/models/gone");
    gone[kDeleted] = "";
    tRow sales = model("Sales", "/models/sales");
    if (c.fields.size() > 2) sales["DBMS"] = "ORACLE";
    MakeTable("catalog.dbf", c.fields, {{"CATALOG", "UPPER(NAME)"}},
              {sales, gone, model("HR", "/models/hr")});
    tUpgradeLog log;
    upgrade_catalog(log);
    EXPECT_FALSE(log.Failed()) << log.Text();
    EXPECT_EQ(file_exists_here("ocatalog.dbf"), c.rebuilt);
    EXPECT_FALSE(file_exists_here("catalogd.dbf"));
    const std::vector<tRow> rows = Rows("catalog.dbf");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("NAME"), "Sales");
    EXPECT_EQ(rows[0].at("DIRECTORY"), "/models/sales");
    EXPECT_EQ(rows[0].count("UPDATE"), 1u);
    EXPECT_EQ(rows[0].at("DBMS"), c.fields.size() > 2 ? "ORACLE" : "");
    EXPECT_EQ(rows[1].at("NAME"), "HR");
    if (c.rebuilt) {
      tRef<tTableDescr> rebuilt(new tTableDescr("catalog.dbf", true, true));
      EXPECT_EQ(rebuilt->FieldLen(rebuilt->FieldNumber("DIRECTORY")), 253);
      EXPECT_TRUE(rebuilt->SelectTag("CATALOG"));
      EXPECT_EQ(rebuilt->SeekText("HR"), 2);
      rebuilt->Close();
    }
  }
}

TEST_F(tCatalogStep, AnEarlierReplacedCatalogGivesWayToTheOneJustRebuilt) {
  MakeTable("ocatalog.dbf", {{"NAME", 'C', 30, 0}}, {{"CATALOG", "UPPER(NAME)"}}, {{{"NAME", "ANCIENT"}}});
  MakeTable("catalog.dbf", {{"NAME", 'C', 30, 0}, {"DIRECTORY", 'C', 200, 0}}, {{"CATALOG", "UPPER(NAME)"}},
            {model("SALES", "/m/s")});
  upgrade_catalog(log_);
  EXPECT_EQ(Column("ocatalog.dbf", "NAME"), (std::vector<std::string>{"SALES"}));
  EXPECT_EQ(Column("catalog.dbf", "DIRECTORY"), (std::vector<std::string>{"/m/s"}));
}

// A rename that fails at any point of the swap leaves the original catalog under its own names.
TEST_F(tCatalogStep, AFailedRenameRestoresTheOriginalCatalog) {
  static std::string failing;
  for (const char* rename : {"catalog.cdx", "catalogd.dbf", "catalogd.cdx"}) {
    SCOPED_TRACE(rename);
    for (const char* name :
         {"catalog.dbf", "catalog.cdx", "ocatalog.dbf", "ocatalog.cdx", "catalogd.dbf", "catalogd.cdx"}) {
      ::unlink(name);
    }
    MakeTable("catalog.dbf", {{"NAME", 'C', 30, 0}, {"DIRECTORY", 'C', 200, 0}}, {{"CATALOG", "UPPER(NAME)"}},
              {model("SALES", "/m/s")});
    failing = rename;
    set_catalog_rename_hook([](const std::string& from, const std::string&) { return from != failing; });
    tUpgradeLog log;
    upgrade_catalog(log);
    set_catalog_rename_hook(nullptr);
    EXPECT_TRUE(log.Failed());
    EXPECT_NE(log.Text().find("the original catalog is restored"), std::string::npos) << log.Text();
    EXPECT_FALSE(file_exists_here("ocatalog.dbf"));
    tRef<tTableDescr> catalog(new tTableDescr("catalog.dbf", true, true));
    ASSERT_TRUE(catalog->IsOpen());
    EXPECT_LT(catalog->FieldNumber("DBMS"), 0);  // the original layout
    EXPECT_TRUE(catalog->SelectTag("CATALOG"));
    EXPECT_EQ(catalog->SeekText("SALES"), 1);
    catalog->Close();
  }
}

}  // namespace
}  // namespace catalog_step_test
}  // namespace dictupgrade_test
