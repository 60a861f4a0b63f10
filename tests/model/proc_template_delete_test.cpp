// Deleting a procedure template while procedures of the open model use it: each of them keeps
// the template's code as its own text and loses the reference; the others stay as they were.

#include <string>
#include <vector>

#include "model/proc_template.h"
#include "tests/model/path_test_support.h"

namespace proc_template_delete_test {

namespace {

class ProcTemplateDeleteTest : public installed_model::tInstalledModelEnvironment {
 protected:
  void SetUp() override {
    tInstalledModelEnvironment::SetUp();
    CreateModel("Shop", "ORACLE");
  }
  // A procedure appended as its browser appends one, then the user's values.
  int32_t AddProcedure(const std::vector<std::pair<const char*, std::string>>& values) {
    tTableDescr* procedures = model->GetProceduresDescr();
    const int32_t record = procedures->Append();
    EXPECT_GT(record, 0);
    tRef<tDescriptor> row(procedures->GetItem(record));
    for (const auto& [name, value] : values)
      EXPECT_TRUE(put_field_text(row.Get(), name, value.c_str())) << name;
    row->Flush();
    return record;
  }
  std::string Text(int32_t record, const char* field) {
    tRef<tDescriptor> row(model->GetProceduresDescr()->GetItem(record));
    tString text;
    row->GetField(text, row->FindText(field));
    return tString(text.TrimRight()).Str();
  }
};

TEST_F(ProcTemplateDeleteTest, TheProceduresThatUsedATemplateKeepItsCode) {
  auto* templates = static_cast<tProcTemplatesDescr*>(model->GetProcTemplatesDescr());
  ASSERT_NE(templates, nullptr);
  const int32_t gone = path_test::append_values(tDataDict::GetSharedTable(kSharedPrTmpl),
                                                {{"IDENTIFIER", "41"},
                                                 {"DBMS", "ORACLE"},
                                                 {"NAME", "Audit"},
                                                 {"CODE", "  _emit \"audit\"\n_emit done"}});
  path_test::append_values(
      tDataDict::GetSharedTable(kSharedPrTmpl),
      {{"IDENTIFIER", "42"}, {"DBMS", "ORACLE"}, {"NAME", "Kept"}, {"CODE", "_emit kept"}});
  struct tCase {
    const char* name;
    const char* entity;
    const char* templateId;
    const char* own;
    std::string templateAfter;
    std::string ownAfter;
  };
  const tCase cases[] = {
      {"P_ENTITY", "7", "41", "old text", "0", "  _emit \"audit\"\n_emit done"},
      {"P_FREE", "0", "41", "", "0", "  _emit \"audit\"\n_emit done"},
      {"P_OTHER", "7", "42", "mine", "42", "mine"},
      {"P_NONE", "0", "0", "plain", "0", "plain"},
  };
  std::vector<int32_t> records;
  for (const tCase& c : cases)
    records.push_back(AddProcedure(
        {{"NAME", c.name}, {"I_ENTITY", c.entity}, {"I_TEMPLATE", c.templateId}, {"TEMPLATE", c.own}}));
  ASSERT_TRUE(templates->DeleteAt(gone));
  EXPECT_FALSE(tRef<tDescriptor>(model->GetProcTemplateById(41)));
  for (size_t at = 0; at < records.size(); ++at) {
    SCOPED_TRACE(cases[at].name);
    EXPECT_EQ(Text(records[at], "NAME"), cases[at].name);
    EXPECT_EQ(tString(tString(Text(records[at], "I_TEMPLATE").c_str()).Trim()).Str(),
              cases[at].templateAfter);
    EXPECT_EQ(Text(records[at], "TEMPLATE"), cases[at].ownAfter);
  }
}

}  // namespace

}  // namespace proc_template_delete_test
