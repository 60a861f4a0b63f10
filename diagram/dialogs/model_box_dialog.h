#pragma once
// tModelBoxDialog: "Title Box", the texts a diagram's title box shows: the model's title,
// designer and company (the model's settings record), the diagram's name and the name of its
// current display. edit_title_box runs it for a title box; the program installs it as the title
// box's editor.

#include <cstdint>

#include "foundation/string.h"
#include "gui/dialog.h"

class tDataModel;
class tEditLine;
class tErd;
class tErdModelBox;
class tViewsDescr;

// Why typed diagram and display names cannot be applied: 0 when both can, else the catalog id
// of the refusal ("Invalid Diagram Name '%s'" ...), name holding the name it is about. The
// diagram's own names, unchanged, always pass.
struct tTitleNamesCheck {
  uint32_t refusal = 0;
  tString name;
};
tTitleNamesCheck check_title_names(tViewsDescr* views, const tStr& diagramName, const tStr& displayName,
                                   const tStr& newDiagramName, const tStr& newDisplayName);

// Owner: its runner. Holds the model and the document counted until cleaned up.
class tModelBoxDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070050;
  static constexpr uint16_t kHelpTopic = 1210;
  enum tField { kTitle = 0, kDiagram = 1, kDisplay = 2, kDesigner = 3, kCompany = 4 };

  tModelBoxDialog(tWindow* owner, tDataModel* model, tErd* document);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  tEditLine* GetEdit(int32_t field) const { return edits_[field]; }

  bool OnOk(tClassX*, int32_t);

 private:
  tEditLine* edits_[5] = {};
  tDataModel* model_ = nullptr;  // counted
  tErd* document_ = nullptr;     // counted
};

// Runs "Title Box" over the main window for the box's diagram and model; true when accepted.
bool edit_title_box(tErdModelBox& box);
