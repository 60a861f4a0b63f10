// The meta-dictionary steps: the user's attributes and indexes carried, shipped settings kept.
#include <gtest/gtest.h>

#include "programs/dictupgrade/upgrade_steps.h"
#include "tests/programs/dictupgrade/upgrade_fixture.h"

namespace dictupgrade_test {
namespace meta_steps_test {
namespace {

using tMetaSteps = tUpgradeFolder;

tRow attr(const char* table, int number, const char* category, const char* name, const char* type = "C",
          const char* length = "10", const char* dec = "0") {
  return {{"D_NAME", table},
          {"NUMBER", std::to_string(number)},
          {"CATEGORY", category},
          {"NAME", name},
          {"TYPE", type},
          {"LENGTH", length},
          {"DEC", dec}};
}

// A row of the earlier layout, whose length field is LEN.
tRow old_attr(const char* table, const char* category, const char* name, const char* type, const char* length,
              const char* dec) {
  return {{"D_NAME", table}, {"NUMBER", "1"}, {"CATEGORY", category}, {"NAME", name}, {"TYPE", type},
          {"LEN", length},   {"DEC", dec}};
}

std::vector<tField> old_layout() {
  std::vector<tField> fields = kDdmFields;
  for (tField& field : fields) {
    if (std::string(field.name) == "LENGTH") field.name = "LEN";
  }
  return fields;
}

const std::vector<tTag> kDdmTags = {{"DDM", "D_NAME+STR(NUMBER,5)"}};

std::vector<std::string> names_of(const std::vector<tRow>& rows, const char* table) {
  std::vector<std::string> names;
  for (const tRow& row : rows) {
    if (row.at("D_NAME") == table)
      names.push_back(row.at("NAME") + "@" + row.at("NUMBER") + row.at("CATEGORY"));
  }
  return names;
}

TEST_F(tMetaSteps, MissingTablesChangeNothingAndALoneCurrentTableIsPacked) {
  upgrade_ddm(log_);
  upgrade_ddmidx(log_);
  EXPECT_FALSE(log_.Failed());
  EXPECT_FALSE(file_exists_here("ddm.dbf"));

  tRow gone = attr("DDENT", 2, "I", "GONE");
  gone[kDeleted] = "";
  MakeTable("ddm.dbf", kDdmFields, kDdmTags, {attr("DDENT", 1, "I", "NAME"), gone});
  MakeTable("ddmidx.dbf", kDdmidxFields, {}, {{{"D_NAME", "DDENT"}, {kDeleted, ""}}});
  upgrade_ddm(log_);
  upgrade_ddmidx(log_);
  EXPECT_FALSE(log_.Failed()) << log_.Text();
  EXPECT_EQ(Column("ddm.dbf", "NAME"), (std::vector<std::string>{"NAME"}));
  EXPECT_TRUE(Rows("ddmidx.dbf").empty());
}

// The user's attributes against the shipped ones: present (names in any case and blanks, an empty
// size read as 0), clashing (kept under a further name, logged), added after the last attribute
// that is not 'X' with the 'X' ones moved up.
TEST_F(tMetaSteps, UserAttributesAreCarriedOnceUnderAFreeName) {
  MakeTable(
      "ddm.dbf", kDdmFields, kDdmTags,
      {attr("DDENT", 1, "I", "NAME"), attr("DDENT", 2, "M", "SIZE", "N", "5", ""),
       attr("DDENT", 3, "X", "HIDDEN"), attr("DDENT", 4, "X", "HIDDEN2"), attr("DDFLD", 1, "I", "CLASH"),
       attr("DDFLD", 2, "U", "CLASH1"), attr("DDVEW", 7, "X", "ONLYX")});
  tRow deleted = old_attr("DDENT", "U", "NEVER", "C", "1", "0");
  deleted[kDeleted] = "";
  MakeTable("old_ddm.dbf", old_layout(), {},
            {old_attr("ddent", "U", " size", "N", "5", "0"),  // the shipped one: present
             old_attr("DDENT", "U", "Colour", "C", "", ""),   // new
             old_attr("DDFLD", "U", "clash", "N", "4", "1"),  // differs: CLASH1 taken, CLASH12
             old_attr("DDVEW", "U", "Extra", "L", "1", "0"),  // only 'X' rows: NUMBER 1
             deleted});
  upgrade_ddm(log_);
  EXPECT_FALSE(log_.Failed()) << log_.Text();
  const std::vector<tRow> rows = Rows("ddm.dbf");
  EXPECT_EQ(names_of(rows, "DDENT"),
            (std::vector<std::string>{"NAME@1I", "SIZE@2M", "HIDDEN@4X", "HIDDEN2@5X", "COLOUR@3U"}));
  EXPECT_EQ(names_of(rows, "DDFLD"), (std::vector<std::string>{"CLASH@1I", "CLASH1@2U", "CLASH12@3U"}));
  EXPECT_EQ(names_of(rows, "DDVEW"), (std::vector<std::string>{"ONLYX@8X", "EXTRA@1U"}));
  const tRow& clash = rows[rows.size() - 2];
  EXPECT_EQ(clash.at("TYPE") + clash.at("LENGTH") + "," + clash.at("DEC"), "N4,1");
  EXPECT_NE(log_.Text().find(
                "DDFLD.CLASH (N 4 1) differs from the shipped one of that name (C 10 0): kept as CLASH12"),
            std::string::npos)
      << log_.Text();

  // A second run adds nothing: the clashing attribute is found under the name it was given.
  tUpgradeLog again;
  upgrade_ddm(again);
  EXPECT_EQ(Rows("ddm.dbf"), rows);
  EXPECT_TRUE(again.Lines().empty()) << again.Text();
}

TEST_F(tMetaSteps, AFreeNameFitsTheNameFieldOrTheAttributeIsReported) {
  MakeTable("ddm.dbf", kDdmFields, kDdmTags,
            {attr("DDENT", 1, "I", "ABCDEFGHIJ"), attr("DDENT", 2, "I", "ABCDEFGHI1")});
  MakeTable("old_ddm.dbf", kDdmFields, {}, {attr("DDENT", 1, "U", "abcdefghij", "N")});
  upgrade_ddm(log_);
  // ABCDEFGHI1 is taken; the next candidate keeps its digits whole inside the ten characters.
  EXPECT_EQ(Column("ddm.dbf", "NAME"), (std::vector<std::string>{"ABCDEFGHIJ", "ABCDEFGHI1", "ABCDEFGH12"}));
}

// Shipped attributes take the user's old default and inheritance where the rules allow.
TEST_F(tMetaSteps, ShippedAttributesTakeTheUsersDefaults) {
  auto with = [](tRow row, const char* def, const char* inherit) {
    row["DEF_VALUE"] = def;
    row["INHERIT"] = inherit;
    return row;
  };
  MakeTable(
      "ddm.dbf", kDdmFields, kDdmTags,
      {with(attr("DDENT", 1, "M", "OWNER"), "dbo", "S"), with(attr("DDREL", 1, "M", "E_INS_RULE"), "R", ""),
       with(attr("DDFLD", 1, "M", "NULLS"), "T", "S"), with(attr("DDDOM", 1, "M", "CHECK"), "", "S"),
       with(attr("DDENT", 2, "M", "KEEP"), "k", "S")});
  MakeTable(
      "old_ddm.dbf", kDdmFields, {},
      {with(attr("DDENT", 1, "M", "owner"), "sys", "A"), with(attr("DDREL", 1, "M", "E_INS_RULE"), "C", ""),
       with(attr("DDFLD", 1, "M", "NULLS"), "F", "N"), with(attr("DDDOM", 1, "M", "CHECK"), "x>0", "A"),
       with(attr("DDENT", 2, "M", "KEEP"), "  ", "")});
  upgrade_ddm(log_);
  std::vector<std::string> seen;
  for (const tRow& row : Rows("ddm.dbf"))
    seen.push_back(row.at("NAME") + "=" + row.at("DEF_VALUE") + "/" + row.at("INHERIT"));
  EXPECT_EQ(seen, (std::vector<std::string>{"OWNER=sys/S", "E_INS_RULE=R/", "NULLS=F/N", "CHECK=x>0/A",
                                            "KEEP=k/S"}));
}

TEST_F(tMetaSteps, UserIndexesAreNumberedAfterTheTablesAndCarriedOnce) {
  const std::vector<tTag> tags = {{"DDMIDX", "D_NAME+STR(NUMBER,5)"}};
  auto index = [](const char* table, int number, const char* category, const char* name) {
    return tRow{{"D_NAME", table}, {"NUMBER", std::to_string(number)},         {"CATEGORY", category},
                {"NAME", name},    {"TITLE", std::string("title of ") + name}, {"INDEX_KEY", "UPPER(NAME)"}};
  };
  MakeTable("ddmidx.dbf", kDdmidxFields, tags,
            {index("DDENT", 1, "I", "DDENTID"), index("DDENT", 7, "I", "DDENTNAM")});
  tRow deleted = index("DDENT", 3, "U", "GONE");
  deleted[kDeleted] = "";
  MakeTable("old_ddmi.dbf", kDdmidxFields, {},
            {index("DDENT", 3, "U", "MYIDX"), index("DDFLD", 9, "U", "FLDIDX"),
             index("DDENT", 1, "I", "DDENTID"), deleted});
  upgrade_ddmidx(log_);
  upgrade_ddmidx(log_);  // a second run finds both carried
  std::vector<std::string> seen;
  for (const tRow& row : Rows("ddmidx.dbf")) {
    seen.push_back(row.at("D_NAME") + "." + row.at("NAME") + "@" + row.at("NUMBER") + row.at("CATEGORY"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"DDENT.DDENTID@1I", "DDENT.DDENTNAM@7I", "DDENT.MYIDX@8U",
                                            "DDFLD.FLDIDX@1U"}));
  EXPECT_EQ(Rows("ddmidx.dbf")[2].at("TITLE"), "title of MYIDX");
}

}  // namespace
}  // namespace meta_steps_test
}  // namespace dictupgrade_test
