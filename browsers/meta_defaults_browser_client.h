#pragma once
// tMetaDefaultsBrowserClient: the client of the grid of a model's attribute defaults (DDDEF):
// per attribute of a dictionary table the default a new object gets (DEF_VALUE), the values
// offered for it (VALUES: value and text fields, delimited by the list's last character) and
// whether other values may be typed (FREE_VALUE). DEF_VALUE is shown by the text that VALUES
// pairs with it and chosen from the row's own VALUES.

#include <cstdint>

#include "browsers/data_dict_browser_client.h"
#include "foundation/string.h"

class tDataModelAgent;
class tTableDescr;

// Owner: as its base; it adds no state. Invariant: the editor kind of DEF_VALUE is a combo
// box; whether it takes typed text is set for the row each time its editor opens.
class tMetaDefaultsBrowserClient : public tDataDictBrowserClient {
 public:
  static constexpr int32_t kClassId = 200030088;

  tMetaDefaultsBrowserClient(tTableDescr* table, tDataModelAgent* agent);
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

  // The text a VALUES list pairs with the value (both compared without outer blanks); the value
  // itself when the list does not hold it or is empty.
  static tString PairedText(const tStr& valueList, const tStr& value);

 private:
  // Gives the column a combo editor that takes typed text or only the entries of its list.
  void UseComboEditor(int32_t field, bool typedTextAllowed);
};
