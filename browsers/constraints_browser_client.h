#pragma once
// tConstraintsBrowserClient: the client of the grid of the check constraints of a model's
// entities (DDCNT), over the whole model or over one entity's constraints. A constraint checks
// its entity as a whole (I_FIELD 0) or one of the entity's fields: I_FIELD is shown as
// "ENTITY.FIELD" (the entity's name alone for none) and chosen among the fields of the row's
// entity.

#include <cstdint>
#include <vector>

#include "browsers/data_dict_browser_client.h"
#include "foundation/string.h"

class tDataModelAgent;
class tTableDescr;

// Owner: as its base; it adds no state.
class tConstraintsBrowserClient : public tDataDictBrowserClient {
 public:
  static constexpr int32_t kClassId = 200030038;
  static constexpr int32_t kFieldWidth = 61;  // display width of I_FIELD

  tConstraintsBrowserClient(tTableDescr* table, tDataModelAgent* agent);
  int32_t ClassId() const override { return kClassId; }

  // tBrowserClient
  bool BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser, COLORREF background,
                     int32_t alignment) override;
  // tXbaseBrowserClient
  void GetCellValue(int32_t record, int32_t field, tString& text) override;
  // tDescriptorBrowserClient
  tXbaseBrowserField* MakeField(int32_t fieldNumber, tDescriptor* description) override;
  // tDalvoBrowserClient
  tDalvoBrowserClient* Clone() override;
  void GetRemoveQuestion(int32_t record, tString& text) override;
  uint32_t GetRequiredColumns(std::vector<const char*>& columns) override;

  // The I_FIELD choices of the row's constraint: "0|<entity>|", then "<field id right-aligned
  // in 5>|<entity>.<field title, else name>|" for each field of its entity; "" for a row
  // without a record.
  tString FieldChoices(int32_t record);
};
