#pragma once
// Fixtures for the meta-dictionary tests: a scratch data folder with small DDM and DDMIDX tables
// built in code (created without their indexes, which tMetaDict makes), and a recorder of the
// messages-window lines; warning boxes are answered and recorded by script.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/code_base.h"
#include "foundation/record_descr.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "model/meta_dict.h"
#include "model/meta_report.h"
#include "platform/xbase/context.h"
#include "tests/support/temp_folder.h"

namespace meta_test {

struct tAttrRow {
  const char* table;
  int number;
  const char* category;
  const char* name;
  const char* type;
  int length;
  int decimals;
  const char* defaultValue;
};

struct tIdxRow {
  const char* table;
  int number;
  const char* category;
  const char* name;
  const char* key;
};

class tRecordingReport : public tMetaReport {
 public:
  void Line(const tStr& text) override { lines.emplace_back(text.Str()); }
  std::vector<std::string> lines;
};

inline void clear_errors() {
  tCodeBase::Instance()->Init();
  tCodeBase::Instance()->Context()->ClearError();
  last_error().Take();
}

// The DDM rows of the fixture: DDENT with an "L" row and a trailing "X" row, DDFLD / DDDOM /
// DDVEL with a mirrored attribute.
inline std::vector<tAttrRow> default_attributes() {
  return {
      {"DDENT", 1, "M", "IDENTIFIER", "N", 10, 0, ""}, {"DDENT", 2, "M", "NAME", "C", 20, 0, ""},
      {"DDENT", 3, "L", "COMPUTED", "C", 5, 0, ""},    {"DDENT", 4, "M", "NOTES", "O", 10, 0, ""},
      {"DDENT", 5, "M", "REMARK", "T", 30, 0, ""},     {"DDENT", 6, "X", "DV_FLAGS", "C", 4, 0, ""},
      {"DDFLD", 1, "M", "IDENTIFIER", "N", 10, 0, ""}, {"DDFLD", 2, "U", "OWNER", "C", 10, 0, ""},
      {"DDFLD", 3, "X", "DV_FLD", "C", 2, 0, ""},      {"DDDOM", 1, "M", "IDENTIFIER", "N", 10, 0, ""},
      {"DDDOM", 2, "U", "OWNER", "C", 10, 0, ""},      {"DDDOM", 3, "U", "DOMONLY", "C", 10, 0, ""},
      {"DDDOM", 4, "X", "DV_DOM", "C", 2, 0, ""},      {"DDVEL", 1, "M", "IDENTIFIER", "N", 10, 0, ""},
      {"DDVEL", 2, "U", "OWNER", "C", 10, 0, ""},
  };
}

inline std::vector<tIdxRow> default_tags() {
  return {
      {"DDENT", 1, "I", "DDENTID", "IDENTIFIER"},
      {"DDENT", 2, "I", "DDENTNAM", "UPPER(NAME)"},
      {"DDFLD", 1, "I", "DDFLDID", "IDENTIFIER"},
  };
}

class tMetaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(data_.Path().empty());
    set_oem_conversion(true);
    clear_errors();
    previous_ = set_meta_report(&report_);
  }
  void TearDown() override {
    dict_.Reset(nullptr);
    set_meta_report(previous_);
    clear_errors();
  }

  std::string DataPath(const std::string& name) const { return data_.Path() + "/" + name; }
  std::string DataFolder() const { return data_.Path() + "/"; }

  static void Put(tTableDescr& table, int32_t record, const char* field, const tStr& value) {
    tRecordDescr row(&table, record);
    ASSERT_TRUE(row.PutField(value, table.FieldNumber(field))) << field;
  }

  // Writes DDM and DDMIDX (without index files) and opens the meta dictionary on them.
  void MakeMeta(const std::vector<tAttrRow>& attributes = default_attributes(),
                const std::vector<tIdxRow>& tags = default_tags()) {
    {
      tRef<tFieldsDescr> fields(new tFieldsDescr);
      fields->AddField("D_NAME", 'C', 5, 0);
      fields->AddField("NUMBER", 'N', 5, 0);
      fields->AddField("CATEGORY", 'C', 1, 0);
      fields->AddField("NAME", 'C', 10, 0);
      fields->AddField("TYPE", 'C', 1, 0);
      fields->AddField("LENGTH", 'N', 3, 0);
      fields->AddField("DEC", 'N', 3, 0);
      fields->AddField("TITLE", 'C', 100, 0);
      fields->AddField("DESCRIPT", 'C', 200, 0);
      fields->AddField("DEF_VALUE", 'C', 72, 0);
      fields->AddField("VALUES", 'M', 10, 0);
      fields->AddField("INHERIT", 'C', 1, 0);
      fields->AddField("NOTES", 'M', 10, 0);
      fields->AddField("READ_ONLY", 'L', 1, 0);
      tRef<tTableDescr> ddm(new tTableDescr(DataPath("ddm").c_str(), fields.Get(), nullptr));
      ASSERT_TRUE(ddm->IsOpen());
      for (const tAttrRow& row : attributes) {
        const int32_t record = ddm->Append();
        Put(*ddm, record, "D_NAME", row.table);
        Put(*ddm, record, "NUMBER", tString(row.number));
        Put(*ddm, record, "CATEGORY", row.category);
        Put(*ddm, record, "NAME", row.name);
        Put(*ddm, record, "TYPE", row.type);
        Put(*ddm, record, "LENGTH", tString(row.length));
        Put(*ddm, record, "DEC", tString(row.decimals));
        Put(*ddm, record, "DEF_VALUE", row.defaultValue);
        Put(*ddm, record, "INHERIT", "S");
      }
      ddm->Close();
    }
    {
      tRef<tFieldsDescr> fields(new tFieldsDescr);
      fields->AddField("D_NAME", 'C', 5, 0);
      fields->AddField("NUMBER", 'N', 5, 0);
      fields->AddField("CATEGORY", 'C', 1, 0);
      fields->AddField("NAME", 'C', 8, 0);
      fields->AddField("TITLE", 'C', 100, 0);
      fields->AddField("INDEX_KEY", 'C', 100, 0);
      tRef<tTableDescr> idx(new tTableDescr(DataPath("ddmidx").c_str(), fields.Get(), nullptr));
      ASSERT_TRUE(idx->IsOpen());
      for (const tIdxRow& row : tags) {
        const int32_t record = idx->Append();
        Put(*idx, record, "D_NAME", row.table);
        Put(*idx, record, "NUMBER", tString(row.number));
        Put(*idx, record, "CATEGORY", row.category);
        Put(*idx, record, "NAME", row.name);
        Put(*idx, record, "INDEX_KEY", row.key);
      }
      idx->Close();
    }
    OpenMeta();
  }

  void OpenMeta() {
    dict_.Reset(nullptr);
    dict_.Reset(new tMetaDict(DataFolder().c_str()));
    clear_errors();
  }

  // A field's trimmed text.
  static std::string Text(tTableDescr& table, int32_t record, const char* field) {
    tRecordDescr row(&table, record);
    tString value;
    if (!row.GetField(value, table.FieldNumber(field))) return "<none>";
    return tString(value.Trim()).Str();
  }

  tTempFolder data_;
  tRecordingReport report_;
  tScriptedMessageBoxes boxes_;
  tMetaReport* previous_ = nullptr;
  tRef<tMetaDict> dict_;
};

}  // namespace meta_test
