// The referential-integrity code of Visual FoxPro database containers on a fixture model with
// two containers (one of version 3) and fixture sections that write what they were run for: the
// tables and needs per container, the order of the sections, and the stored-procedures files
// the block goes into.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "codegen/engine/tcl_obj.h"
#include "codegen/engine/template_host.h"
#include "dictionary/core/relation_support.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "model/data_model.h"
#include "model/ddl_template.h"
#include "tests/codegen/template_fixture.h"
#include "tests/model/model_test_support.h"
#include "tests/support/model_rows.h"
#include "tests/support/temp_folder.h"

namespace vfp_ri_code_test {

namespace {

const std::string kBlock11 =
    "* RI BEGIN\nDEL CUSTOMER 1\nUPD CUSTOMER 1\nINS CUSTOMER 0\n"
    "DEL ORDERS 0\nUPD ORDERS 1\nINS ORDERS 1\n* RI END\n";

class VfpRiCodeTest : public model_rows::tModelRowsTest {
 protected:
  void SetUp() override {
    tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    struct tSection {
      const char* dbms;
      const char* object;
      const char* type;
      const char* code;
    };
    const tSection sections[] = {
        {"VFP", "RI Header", "CREATE", "_emit \"* RI BEGIN\\n\""},
        {"VFP", "RI Delete", "CREATE", "_emit \"DEL [get_current_object_name] $::_need_ri_trigger\\n\""},
        {"VFP", "RI Update", "CREATE", "_emit \"UPD [get_current_object_name] $::_need_ri_trigger\\n\""},
        {"VFP", "RI Insert", "CREATE", "_emit \"INS [get_current_object_name] $::_need_ri_trigger\\n\""},
        {"VFP", "RI Footer", "CREATE", "_emit \"* RI END\\n\""},
        {"VFP", "RI B Marker", "IDENTIFY", "* RI BEGIN"},
        {"VFP", "RI E Marker", "IDENTIFY", "* RI END"},
        {"VFP3", "RI Delete", "CREATE", "_emit \"V3 DEL [get_current_object_name] $::_need_ri_trigger\\n\""},
        {"VFP3", "RI Update", "CREATE", "_emit \"V3 UPD [get_current_object_name]\\n\""},
        {"VFP3", "RI Insert", "CREATE", "_emit \"V3 INS [get_current_object_name]\\n\""},
        {"VFP3", "RI B Marker", "IDENTIFY", "never used"},
    };
    // The fixture's sections stand in for the shipped RI sections of VFP and its version 3.
    {
      tRef<tTableDescr> ddl(new tTableDescr((dataFolder + "/ddl").c_str(), true, true));
      std::vector<int32_t> shipped;
      for (int32_t record = ddl->First(); record > 0; record = ddl->Skip(record, 1)) {
        tRef<tDescriptor> row(new tRecordDescr(ddl.Get(), record));
        const std::string dbms = tString(tString(field_text(row.Get(), "DBMS")).Trim()).Str();
        const std::string object = tString(tString(field_text(row.Get(), "OBJECT")).Trim()).Str();
        if ((dbms == "VFP" || dbms == "VFP3") && object.rfind("RI ", 0) == 0) shipped.push_back(record);
      }
      for (const int32_t record : shipped) ASSERT_TRUE(ddl->DeleteAt(record));
      ASSERT_TRUE(ddl->Pack());
    }
    for (const tSection& section : sections)
      model_test::append_row(dataFolder + "/ddl", {{"DBMS", section.dbms},
                                                   {"OBJECT", section.object},
                                                   {"TYPE", section.type},
                                                   {"ACTION", "0"},
                                                   {"CODE", section.code}});
    CreateModel("Box", "VFP");
    if (HasFatalFailure()) return;
    previousHost = set_template_host(&host);
    AddRow(model_rows::kDbc, {{"IDENTIFIER", "11"}, {"NAME", "SALES"}, {"VFP_VER", "6"}});
    AddRow(model_rows::kDbc, {{"IDENTIFIER", "12"}, {"NAME", "OLD"}, {"VFP_VER", "3"}});
    model->PutSetting("I_DBCDEF", "11");
    AddEntity(101, "CUSTOMER", "0", {{"I_INDEX", "1"}});  // in the default container
    AddEntity(102, "ORDERS", "11");
    AddEntity(103, "LINKED", "11", {{"ATTACHED", "T"}});
    AddEntity(104, "ELSEWHERE", "11", {{"DBMS", "ORACLE"}});
    AddEntity(105, "ITEM", "12");
    AddEntity(106, "LONE", "12");
    AddRow(model_rows::kRel, {{"IDENTIFIER", "301"},
                              {"I_PARENT", "101"},
                              {"I_CHILD", "102"},
                              {"E_DEL_RULE", "R"},
                              {"E_UPD_RULE", "C"},
                              {"E_INS_RULE", "R"},
                              {"I_F_INDEX", "1"}});
    // Update rules N and D do not count for the update need.
    AddRow(model_rows::kRel, {{"IDENTIFIER", "302"},
                              {"I_PARENT", "105"},
                              {"I_CHILD", "106"},
                              {"E_UPD_RULE", "N"},
                              {"I_F_INDEX", "1"}});
    AddRow(model_rows::kRel, {{"IDENTIFIER", "303"},
                              {"I_PARENT", "105"},
                              {"I_CHILD", "106"},
                              {"E_UPD_RULE", "D"},
                              {"I_F_INDEX", "1"}});
  }
  void TearDown() override {
    release_program_tcl_obj();
    set_template_host(previousHost);
    tModelRowsTest::TearDown();
  }

  void AddEntity(int32_t id, const std::string& name, const std::string& container,
                 const model_rows::tValues& more = {}) {
    model_rows::tValues values = {{"IDENTIFIER", std::to_string(id)}, {"NAME", name}, {"I_DBC", container}};
    values.insert(values.end(), more.begin(), more.end());
    AddRow(model_rows::kEnt, values);
  }

  void Generate(const std::vector<int32_t>& containers, const std::vector<std::string>& files) {
    tNumList ids(false);
    for (const int32_t id : containers) ids.Push(id);
    tStringList names;
    for (const std::string& file : files) names.Add(file.c_str());
    model->GenerateVfpRiCode(ids, names);
  }

  template_test::tRecordingHost host;
  tTemplateHost* previousHost = nullptr;
};

TEST_F(VfpRiCodeTest, TablesNeedsAndSectionsPerContainer) {
  const std::string sales = temp / "sales.prg";
  const std::string old = temp / "old.prg";
  const std::string unused = temp / "unused.prg";
  agent->progress.clear();
  agent->steps.clear();
  Generate({99, 11, 12}, {unused, sales, old});
  EXPECT_FALSE(std::filesystem::exists(unused));  // no container 99; names pair by position
  EXPECT_EQ(read_file(sales), kBlock11);
  // Version 3 takes its sections from its own set; no table has a need, so no header or footer.
  EXPECT_EQ(read_file(old),
            "V3 DEL ITEM 0\nV3 UPD ITEM\nV3 INS ITEM\nV3 DEL LONE 0\nV3 UPD LONE\nV3 INS LONE\n");
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(agent->progress, (std::vector<std::string>{"Generating RI CODE", "end"}));
  ASSERT_EQ(agent->steps.size(), 4u);
  EXPECT_EQ(agent->steps[0], std::make_pair(std::string("Generating RI CODE For Table CUSTOMER"), 25));
  EXPECT_EQ(agent->steps[3], std::make_pair(std::string("Generating RI CODE For Table LONE"), 100));
  EXPECT_EQ(model->CurrentObject, 106);
  EXPECT_EQ(std::string(model->CurrentObjectName.Str()), "LONE");
}

TEST_F(VfpRiCodeTest, TheBlockGoesBetweenTheMarkersAndNothingElseIsLost) {
  const std::string file = temp / "sp.prg";
  struct tCase {
    const char* name;
    const char* before;  // null: no file
    std::string after;
    bool warned;
  };
  const tCase cases[] = {
      {"a missing file is created", nullptr, kBlock11, false},
      {"a file without markers gets the block appended", "PROCEDURE Mine\nENDPROC",
       "PROCEDURE Mine\nENDPROC\r\n" + kBlock11, false},
      {"the block between the markers is replaced",
       "PROCEDURE A\n* RI BEGIN\nold code\n* RI END\nPROCEDURE B\n",
       "PROCEDURE A\n" + kBlock11 + "PROCEDURE B\n", false},
      {"a lone begin marker leaves the file", "PROCEDURE A\n* RI BEGIN\nold code\nPROCEDURE B\n",
       "PROCEDURE A\n* RI BEGIN\nold code\nPROCEDURE B\n", true},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    std::filesystem::remove(temp / "sp.bak");
    if (c.before != nullptr) temp.Write("sp.prg", c.before);
    const size_t shown = boxes.Shown().size();
    Generate({11}, {file});
    EXPECT_EQ(read_file(file), c.after);
    EXPECT_EQ(boxes.Shown().size(), shown + (c.warned ? 1 : 0));
    if (c.warned) {
      EXPECT_NE(boxes.Shown().back().text.find("sp.prg"), std::string::npos) << boxes.Shown().back().text;
    }
    const bool replaced = c.before != nullptr && !c.warned;
    EXPECT_EQ(std::filesystem::exists(temp / "sp.bak"), replaced);
    if (replaced) {
      EXPECT_EQ(read_file(temp / "sp.bak"), c.before);
    }
  }
}

TEST_F(VfpRiCodeTest, AFailureStopsTheRunAndLeavesTheFiles) {
  const std::string sales = temp / "sales.prg";
  const std::string old = temp / "old.prg";
  temp.Write("old.prg", "PROCEDURE Kept\n");
  // A failing section of the version-3 set: the run ends there.
  {
    tRef<tDdlsDescr> set(model->NewDdlsDescr("VFP3"));
    ASSERT_TRUE(set);
    const int32_t record = set->FindTemplate("RI Update", "CREATE", "", "");
    ASSERT_GT(record, 0);
    tRef<tDescriptor> row(set->GetItem(record));
    ASSERT_TRUE(put_field_text(row.Get(), "CODE", "error {section broke}"));
    row->Flush();
  }
  Generate({12, 11}, {old, sales});
  EXPECT_EQ(read_file(old), "PROCEDURE Kept\n");
  EXPECT_FALSE(std::filesystem::exists(sales));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_NE(boxes.Shown()[0].text.find("RI Update - CREATE"), std::string::npos) << boxes.Shown()[0].text;
  EXPECT_EQ(agent->progress.back(), "end");

  // A start script that fails stops the run with its message.
  std::filesystem::remove(dataFolder + "/system.tcl/INIT.TCL");
  Generate({11}, {sales});
  EXPECT_FALSE(std::filesystem::exists(sales));
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_NE(boxes.Shown()[1].text.find("INIT.TCL"), std::string::npos) << boxes.Shown()[1].text;
}

}  // namespace

}  // namespace vfp_ri_code_test
