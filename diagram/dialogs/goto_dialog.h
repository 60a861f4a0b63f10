#pragma once
// tGotoDialog: "Go To", where the user picks a model object (entity, logical view, embedded
// diagram) and one of the diagrams that show it; the model agent's go-to command then brings
// that diagram forward and shows the object. The lists it shows are made by plain functions.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/string.h"
#include "gui/dialog.h"

class tCheckBox;
class tDataModel;
class tErd;
class tListBox;
class tViewsDescr;

// One object of the go-to index: its kind (1 entity, 5 diagram, 6 logical view), its object key
// and the names of the diagrams that show it, in the order they were searched.
struct tGotoObject {
  int32_t kind = 0;
  int32_t key = 0;
  std::vector<std::string> diagrams;
};
using tGotoObjects = std::vector<tGotoObject>;

// One line of the object list: its text and the 1-based position of its object in the index.
struct tGotoItem {
  std::string text;
  int32_t position = 0;
  bool operator==(const tGotoItem&) const = default;
};
// The object list: entities (by title, or name without titles), then views (" (V)"), then
// diagrams (" (D)", blank names left out), each group in case-insensitive order; objects whose
// record is missing are left out.
std::vector<tGotoItem> goto_object_items(const tGotoObjects& objects, tDataModel* model, tViewsDescr* views,
                                         bool titles);
// The diagram list of an object: its diagrams, each at its case-insensitive place.
std::vector<std::string> goto_diagram_names(const tGotoObject& object);
// The diagram to select: the one named exactly as the current diagram, else the first; 0 when
// the list is empty.
int32_t goto_diagram_selection(const std::vector<std::string>& names, const tStr& currentName);

// Owner: its runner. Holds the model and the current document counted until cleaned up; the
// index is its own copy. Invariant: items_ holds the object list's lines in list order.
class tGotoDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070041;
  static constexpr uint16_t kHelpTopic = 2050;

  tGotoDialog(tWindow* owner, const tGotoObjects& objects, tDataModel* model, tErd* current);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // After OK with an object and a diagram selected: the object's key, the diagram's name in
  // diagramName; otherwise 0.
  int32_t GetChoice(tString& diagramName);

  tListBox* GetObjectList() const { return objectList_; }
  tListBox* GetDiagramList() const { return diagramList_; }
  tCheckBox* GetTitlesBox() const { return titlesBox_; }

  bool OnObjectSelected(tClassX*, int32_t);
  bool OnTitlesClick(tClassX*, int32_t);
  bool OnOk(tClassX*, int32_t);

 private:
  void FillObjects();
  void FillDiagrams();
  void RememberSelected();

  tListBox* objectList_ = nullptr;
  tListBox* diagramList_ = nullptr;
  tCheckBox* titlesBox_ = nullptr;
  bool titles_ = true;
  tGotoObjects objects_;
  std::vector<tGotoItem> items_;
  tDataModel* model_ = nullptr;  // counted
  tErd* current_ = nullptr;      // counted
  tString currentName_;
  int32_t selectedKey_ = 0;  // 0: none
};
