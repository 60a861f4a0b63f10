#pragma once
// tTriggersBrowserClient: the data source of the grid of a model's triggers (table DDTRG, all of
// them or one entity's). A trigger's code comes from where its ACTION says: "I" none, "T" a
// trigger template (chosen in I_TEMPLATE, shown by name) or the trigger's own TEMPLATE text,
// "C" the trigger's own CODE, "X" the referential-integrity templates of its event. The client
// previews that code through the template engine, fills an empty custom template with the
// system's default one, and protects the triggers the program adds for the model's referential
// integrity (AUTO_TRIG "T"): their EVENT stays and they cannot be deleted.

#include <cstdint>

#include "browsers/data_dict_browser_client.h"
#include "foundation/string.h"

class tDataModelAgent;
class tEntTriggerDescr;
class tTableDescr;

// Owner: as its base.
class tTriggersBrowserClient : public tDataDictBrowserClient {
 public:
  static constexpr int32_t kClassId = 200030034;
  // The trigger elements the client finds by number among the system's elements: the one whose
  // templates I_TEMPLATE chooses from, and the three whose current templates make the default
  // custom template, in that order.
  static constexpr int32_t kTemplateElement = 99;
  static constexpr int32_t kDefaultTemplateElements[] = {57, 51, 59};

  tTriggersBrowserClient(tTableDescr* table, tDataModelAgent* agent);
  ~tTriggersBrowserClient() override;
  int32_t ClassId() const override { return kClassId; }

  // tBrowserClient
  bool RemoveRecord(int32_t record) override;
  bool CanEditCell(int32_t record, int32_t field) override;
  bool BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser, COLORREF background,
                     int32_t alignment) override;
  // tXbaseBrowserClient
  void GetCellValue(int32_t record, int32_t field, tString& text) override;
  // tDescriptorBrowserClient
  tXbaseBrowserField* MakeField(int32_t fieldNumber, tDescriptor* description) override;
  // tDalvoBrowserClient
  tDalvoBrowserClient* Clone() override;
  void GetRemoveQuestion(int32_t record, tString& text) override;
  void PreviewCode(int32_t record) override;
  void ResetTemplate(int32_t record) override;
  // Typed CODE that the ACTION leaves out of the generated script is named under the record.
  tString GetRecordNote(int32_t record) override;

  // The choice list of I_TEMPLATE: "0|None|", then each template of the system's element 99 as
  // its identifier (5 wide), "|", its NAME, "|".
  tString TemplateList();

 private:
  tEntTriggerDescr* TriggerOf(int32_t record);  // the cached record, null when none
  bool IsColumn(int32_t field, const char* name);
};
