#pragma once
// tEntityimportdialog: the pick list of table names from which the designer chooses those to
// bring into the open model, each line starred when the model has the table already. Import mode
// ("Import Entities", an empty connect text: the table files of a Visual FoxPro folder; a table is
// in the model when an entity has its name) or attach mode ("Attach Entities", the connect text
// of an outside source: a table is in the model when an entity is attached to the same source
// text and source table). The caller reads the chosen names and marks after the run and does the
// import or the attachment itself.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/num_list.h"
#include "foundation/string.h"
#include "gui/dialog.h"

class tDataModel;
class tStringList;
class tTableChoiceList;

// Owner: its caller (counted, like every window). It keeps neither the model nor the name list.
class tEntityimportdialog : public tDialog {
 public:
  static constexpr uint16_t kImportHelpTopic = 360;
  static constexpr uint16_t kAttachHelpTopic = 1260;

  // The names are read, not kept or changed.
  tEntityimportdialog(tWindow* parent, tDataModel* model, tStringList& names, const tStr& connect);
  ~tEntityimportdialog() override;
  void Cleanup() override;

  // Appends every chosen name (without the tab and star) and its mark, in the list's order.
  void GetChosen(tStringList& names, tNumList& marks);

  bool OnOk(tClassX*, int32_t);

  tTableChoiceList* GetChoiceList() const { return choiceList_; }
  bool IsAttachMode() const { return attach_; }

 private:
  tTableChoiceList* choiceList_ = nullptr;  // counted
  bool attach_ = false;
};
