// The Settings sheet while a model window is active: its sixth tab, the Numerators page over a
// model made on the installed tables (the domain rule, counter support, the stored domain, the
// numbers read from the edits), and the definition reaching section "Numerators" of the settings
// file at a normal exit.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/settings/preferences_numerators_dialog.h"
#include "dictionary/objects/base_domain_descr.h"
#include "gui/combo_box.h"
#include "gui/dalvo_mdi_view.h"
#include "gui/edit.h"
#include "gui/group_box.h"
#include "model/dbms_descr.h"
#include "tests/app/settings_sheet_support.h"
#include "tests/app/shell_test_support.h"
#include "tests/support/installed_model.h"

namespace numerators_page_test {

namespace {

using namespace settings_sheet;

// The agent of an open model as the frame's model windows give it.
class tModelAgent : public tNullAgent {
 public:
  explicit tModelAgent(tDataModel* model) : model_(model) {}
  tDataModel* GetDataModel() override { return model_; }

 private:
  tDataModel* model_;
};

class NumeratorsPageTest : public installed_model::tInstalledModelEnvironment {
 protected:
  static void SetUpTestSuite() { start_shell_gui(); }
  void SetUp() override {
    tDbmsesDescr::ReleaseProgramData();
    tBaseDomainsDescr::ReleaseProgramData();
    installed_model::tInstalledModelEnvironment::SetUp();
    tGUI::Get().SetResourceLibrary(test_resource_library());
    setenv("DALVO_HOME", home.Path().c_str(), 1);
  }
  void TearDown() override {
    CloseFrame();
    installed_model::tInstalledModelEnvironment::TearDown();
    tDbmsesDescr::ReleaseProgramData();
    tBaseDomainsDescr::ReleaseProgramData();
  }

  // The frame first (the model core reads the numerators through it), then the model for the
  // system, open in an active window of the frame and in the list of open models.
  tDalvoView& OpenWithModel(const std::string& dbms, const std::string& settings = "") {
    if (!settings.empty()) std::ofstream(home.Path() + "/dalvo.INI", std::ios::binary) << settings;
    frame.Reset(new tDalvoView());
    CreateModel("Orders", dbms);
    modelAgent.Reset(new tModelAgent(model.Get()));
    listAgent->Agents().Add(modelAgent.Get());
    window = new tModelWindow(*frame, modelAgent.Get());
    window->Show();
    SendMessageA(frame->GetClient()->GetHandle(), WM_MDIACTIVATE,
                 reinterpret_cast<WPARAM>(window->GetHandle()), 0);
    pump_gui();
    return *frame;
  }
  // The normal exit of the frame: its close path writes the settings.
  void CloseFrame() {
    if (window != nullptr) window->Kill();
    window = nullptr;
    if (frame) frame->Kill();
    frame.Reset(nullptr);
    if (modelAgent) listAgent->Agents().RemoveAll();
    modelAgent.Reset(nullptr);
  }
  tDbmsObj* Definition(const char* dbms) { return model->GetDbmsesDescr()->FindDbmsObj(dbms); }
  // The page of a sheet opened now; script works it before the sheet ends.
  void WithPage(const std::function<void(tPreferencesNumeratorsDialog&)>& script) {
    run_settings(*frame, [&](tPropertySheetDialog& sheet) {
      auto* page = find_page<tPreferencesNumeratorsDialog>(sheet);
      ASSERT_NE(page, nullptr);
      script(*page);
      if (current_dialog() == &sheet)
        click(static_cast<tPreferencesPage*>(sheet.GetPage(1))->GetCancelButton());
    });
  }
  static int32_t Position(tComboBox* box, const char* name) {
    for (int32_t position = 1; position <= box->GetCount(); ++position)
      if (box->GetItemText(position) == tStr(name)) return position;
    ADD_FAILURE() << "no domain " << name;
    return 0;
  }
  static void Select(tPreferencesNumeratorsDialog& page, const char* name) {
    page.GetDomainBox()->SetSelection(Position(page.GetDomainBox(), name));
    page.OnDomainChanged(nullptr, 0);
  }

  tTempFolder home{"numerators"};
  tRef<tDalvoView> frame;
  tRef<tModelAgent> modelAgent;
  tModelWindow* window = nullptr;
};

TEST_F(NumeratorsPageTest, AModelWindowAddsTheNumeratorsTabLast) {
  tDalvoView& view = OpenWithModel("ORACLE");
  std::vector<std::string> titles;
  uint32_t topic = 0;
  std::string caption;
  run_settings(view, [&](tPropertySheetDialog& sheet) {
    titles = tab_titles(sheet);
    show_tab(sheet, 5);
    topic = sheet.GetHelpContext32();
    auto* page = find_page<tPreferencesNumeratorsDialog>(sheet);
    caption = page->GetPropertiesGroup()->GetText().Str();
    EXPECT_EQ(layout_faults(*page), std::vector<std::string>{});
    // The macro list wraps into three lines, one macro each.
    for (int32_t position = 1; position <= page->GetChildCount(); ++position) {
      auto* label = qobject_cast<QLabel*>(win32::control_view(page->GetChild(position)->GetHandle()));
      if (label == nullptr || !label->text().startsWith("%s:")) continue;
      const QFontMetrics metrics(label->font());
      const int width = page->GetChild(position)->GetAreaInParent().width;
      EXPECT_EQ(label->heightForWidth(width) / metrics.lineSpacing(), 3);
      for (const char* macro :
           {"%s: Parent Entity Name", "%c: Child Entity Name", "%p: Primary Key Field Name"})
        EXPECT_LE(metrics.horizontalAdvance(macro), width) << macro;
      // No line takes the next macro's name along.
      for (const char* joined : {"%s: Parent Entity Name      %c:", "%c: Child Entity Name         %p:"})
        EXPECT_GT(metrics.horizontalAdvance(joined), width) << joined;
    }
    const QImage image = grab_window(sheet.GetHandle(), "settings_numerators");
    EXPECT_FALSE(image.isNull());
    click(page->GetCancelButton());
  });
  EXPECT_EQ(titles, (std::vector<std::string>{"General", "Editors", "Action Colors", "Path", "Display",
                                              "Numerators"}));
  EXPECT_EQ(topic, 344u);
  EXPECT_EQ(caption, "Numerator Properties for ORACLE");
}

// The length and decimals edits follow the domain selected: a fixed size shows the domain's own
// number disabled, an editable one the text last typed or shown.
TEST_F(NumeratorsPageTest, TheDomainRuleShowsFixedSizesDisabledAndEditableOnesAsTyped) {
  OpenWithModel("ORACLE");
  tDbmsObj* definition = Definition("ORACLE");
  ASSERT_NE(definition, nullptr);
  definition->numDomain = "INTEGER";
  definition->numLength = 0;
  struct tStep {
    const char* select;  // null: as the page opens
    const char* typedLength;
    std::string length;
    bool lengthEnabled;
    std::string decimals;
    bool decimalsEnabled;
  };
  const std::vector<tStep> steps = {
      {nullptr, nullptr, "0", false, "0", false},  // the stored length, not the type's own 38
      {"NUMBER(,)", nullptr, "0", true, "0", true},
      {"NUMBER(,)", "123456", "123456", true, "0", true},
      {"INTEGER", nullptr, "38", false, "0", false},
      {"CHAR(*)", nullptr, "38", true, "0", false},  // the fixed length shown became the text
  };
  WithPage([&](tPreferencesNumeratorsDialog& page) {
    EXPECT_EQ(std::string(page.GetDomainBox()->GetItemText(page.GetDomainBox()->GetSelection()).Str()),
              "INTEGER");
    for (const tStep& step : steps) {
      SCOPED_TRACE(step.select ? step.select : "opening");
      if (step.select) Select(page, step.select);
      if (step.typedLength) page.GetLengthEdit()->SetText(step.typedLength);
      EXPECT_EQ(std::string(page.GetLengthEdit()->GetText().Str()), step.length);
      EXPECT_EQ(page.GetLengthEdit()->IsEnabled(), step.lengthEnabled);
      EXPECT_EQ(std::string(page.GetDecimalsEdit()->GetText().Str()), step.decimals);
      EXPECT_EQ(page.GetDecimalsEdit()->IsEnabled(), step.decimalsEnabled);
    }
    // An editable length shows at most five characters of the text.
    Select(page, "NUMBER(,)");
    EXPECT_EQ(std::string(page.GetLengthEdit()->GetText().Str()), "38");
    page.GetLengthEdit()->SetText("123456");
    Select(page, "CHAR(*)");
    EXPECT_EQ(std::string(page.GetLengthEdit()->GetText().Str()), "12345");
  });
}

// What OK stores: the numbers read from enabled edits only, the domain by its name, the rest as
// typed; a stored domain in neither list selects the first one.
TEST_F(NumeratorsPageTest, OkStoresTheDefinitionInMemory) {
  struct tCase {
    const char* name;
    const char* storedDomain;
    const char* select;  // null: keep what the page selected
    const char* length;
    const char* decimals;
    const char* domain;
    int32_t storedLength;
    int32_t storedDecimals;
  };
  const tCase cases[] = {
      {"letters after the digits", "INTEGER", "NUMBER(,)", "12abc", "x2", "NUMBER", 12, 0},
      {"signs and blanks", "INTEGER", "NUMBER(,)", " +7", "-2", "NUMBER", 7, -2},
      {"disabled edits store 0", "INTEGER", "INTEGER", "12", "3", "INTEGER", 0, 0},
      {"a stored domain in neither list", "NO SUCH", nullptr, nullptr, nullptr, "", 0, 0},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWithModel("ORACLE");
    tDbmsObj* definition = Definition("ORACLE");
    ASSERT_NE(definition, nullptr);
    definition->numDomain = c.storedDomain;
    std::string first;
    WithPage([&](tPreferencesNumeratorsDialog& page) {
      first = page.GetDomainBox()->GetItemText(1).Str();
      if (c.select) Select(page, c.select);
      if (c.length) page.GetLengthEdit()->SetText(c.length);
      if (c.decimals) page.GetDecimalsEdit()->SetText(c.decimals);
      page.GetPkNameEdit()->SetText("ID_%s");
      page.GetTemplateEdit()->SetText("FK_%s_%p");
      click(page.GetOkButton());
    });
    tRef<tDomainDescr> firstDomain(dynamic_cast<tDomainDescr*>(
        model->GetDomainById(tBaseDomainsDescr::FindTypeBySqlName("ORACLE", "VARCHAR2"))));
    const std::string domain = *c.domain != '\0' ? c.domain : std::string(firstDomain->GetSqlName().Str());
    EXPECT_EQ(first, "VARCHAR2(*)");
    EXPECT_EQ(std::string(definition->numDomain.Str()), domain);
    EXPECT_EQ(definition->numLength, c.storedLength);
    EXPECT_EQ(definition->numDecimals, c.storedDecimals);
    EXPECT_EQ(std::string(definition->numPkName.Str()), "ID_%s");
    EXPECT_EQ(std::string(definition->numFkTemplate.Str()), "FK_%s_%p");
    CloseFrame();
    CloseModel();
  }
}

// A base type chosen on the page is the one the page shows next time.
TEST_F(NumeratorsPageTest, AChosenBaseTypeIsShownAgainAtTheNextOpening) {
  OpenWithModel("ORACLE");
  WithPage([&](tPreferencesNumeratorsDialog& page) {
    Select(page, "DATE");
    click(page.GetOkButton());
  });
  std::string shown;
  WithPage([&](tPreferencesNumeratorsDialog& page) {
    shown = page.GetDomainBox()->GetItemText(page.GetDomainBox()->GetSelection()).Str();
  });
  EXPECT_EQ(shown, "DATE");
}

TEST_F(NumeratorsPageTest, CounterSupportChecksTheAutoIncrementBox) {
  struct tCase {
    const char* dbms;
    bool stored;
    bool checked;
    bool enabled;
  };
  const tCase cases[] = {
      {"ORACLE", true, true, false},  // no counter support: the stored flag, kept
      {"ORACLE", false, false, false},
      {"JET", false, true, true},  // counter support: always checked at opening
      {"JET", true, true, true},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string(c.dbms) + (c.stored ? " on" : " off"));
    OpenWithModel(c.dbms);
    tDbmsObj* definition = Definition(c.dbms);
    ASSERT_NE(definition, nullptr);
    definition->numAutoIncrement = c.stored ? 1 : 0;
    bool checked = false;
    bool enabled = false;
    WithPage([&](tPreferencesNumeratorsDialog& page) {
      checked = page.GetAutoIncrementBox()->GetCheck();
      enabled = page.GetAutoIncrementBox()->IsEnabled();
      click(page.GetOkButton());
    });
    EXPECT_EQ(checked, c.checked);
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(definition->numAutoIncrement != 0, c.checked);
    CloseFrame();
    CloseModel();
  }
}

// The definition changed on the page reaches the settings file when the program ends normally,
// with the model still open.
TEST_F(NumeratorsPageTest, ANormalExitWritesTheDefinitionToTheSettingsFile) {
  OpenWithModel("ORACLE", "[Numerators]\nORACLE=OLD_ID,INTEGER,,,OLD_FK,OFF,\n");
  ASSERT_EQ(std::string(Definition("ORACLE")->numPkName.Str()), "OLD_ID");
  WithPage([&](tPreferencesNumeratorsDialog& page) {
    EXPECT_EQ(std::string(page.GetPkNameEdit()->GetText().Str()), "OLD_ID");
    EXPECT_EQ(std::string(page.GetTemplateEdit()->GetText().Str()), "OLD_FK");
    Select(page, "NUMBER(,)");
    page.GetPkNameEdit()->SetText("ID_%s");
    page.GetLengthEdit()->SetText("12");
    page.GetDecimalsEdit()->SetText("2");
    page.GetTemplateEdit()->SetText("FK_%s");
    click(page.GetOkButton());
  });
  CloseFrame();
  const std::map<std::string, std::string> file = read_with_configparser(home.Path() + "/dalvo.INI");
  ASSERT_TRUE(file.count("Numerators.ORACLE")) << "no numerator written";
  EXPECT_EQ(file.at("Numerators.ORACLE"), "ID_%s,NUMBER,12,2,FK_%s,OFF,");
  // The model goes on with its definitions made again.
  ASSERT_NE(model->GetDbmsesDescr(), nullptr);
  EXPECT_NE(model->GetDbmsesDescr()->FindDbmsObj("ORACLE"), nullptr);
}

}  // namespace

}  // namespace numerators_page_test
