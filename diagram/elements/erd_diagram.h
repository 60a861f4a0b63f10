#pragma once
// tErdDiagram: the box that stands on a diagram for another diagram (sub-model) of the same
// model (kind 10, key kind 5 with the sub-model number). It knows the diagram only by its
// internal name and looks the shown name up in the model's sub-model list, so a rename shows at
// once. It shows the name alone, the diagram's description, or three sorted lists of what the
// diagram holds (its embedded diagrams, entities and views, each row with a small picture),
// taken from the diagram's open document or else from its member file, and answers the record
// numbers of its member entities so that relationship lines can end at it. Its commands (open,
// extract, hide contained elements, manage elements...) act on the other diagram.

#include <cstdint>
#include <functional>
#include <vector>

#include "diagram/elements/erd_sized_box.h"
#include "foundation/num_list.h"
#include "foundation/string.h"

class tBitMap;
class tErdAgent;
class tPopUpMenu;
class tStringList;

// What the "Diagram Elements" dialog edits: the caption and item word, the names of the objects
// on the diagram (selected) and of the others (available) with their numbers and order keys, entry
// i of each list for item i + 1; and its two options. The dialog moves entries between the
// sides; after OK the caller reads the lists and options.
struct tDiagramElementsChoice {
  tString caption;
  tString itemWord;
  tRef<tStringList> selectedNames;
  tRef<tStringList> availableNames;
  tNumList selectedNumbers{false};
  tNumList availableNumbers{false};
  tNumList selectedOrder{false};
  tNumList availableOrder{false};
  bool hideAdded = true;       // "Hide added elements from the current diagram"
  bool displayRemoved = true;  // "Display removed elements in the current diagram"
  tDiagramElementsChoice();
  ~tDiagramElementsChoice();
};
// The dialog, run modally: true on OK. The application installs it; without one Manage
// Elements does nothing. Answers the dialog it replaced.
using tDiagramElementsDialog = std::function<bool(tDiagramElementsChoice& choice)>;
tDiagramElementsDialog set_diagram_elements_dialog(tDiagramElementsDialog dialog);

// Owner: as tErdVertex. Invariants: the three name lists are sorted in byte order after every
// refresh; memberEntities_ is never null; the second brush slot exists only in the record (a
// read one is dropped). contentsLoaded_/membersLoaded_ mean the member file was read and is still
// valid; both are cleared when the diagram is found open or the box is told to forget.
class tErdDiagram : public tErdSizedBox {
 public:
  static constexpr int32_t kClassId = 200010018;
  static constexpr uint32_t kShowMoreFlag = 0x2;
  static constexpr uint32_t kPhysicalFlag = 0x20;
  static constexpr int32_t kFirstPen = 42;   // pens 42 .. 45
  static constexpr int32_t kFillIndex = 47;  // the brush
  static constexpr int32_t kFirstFont = 48;  // fonts 48 .. 51
  static constexpr int32_t kFallbackScheme = 16;

  tErdDiagram(int32_t key, const tStr& internalName, tLocation position, uint32_t displayFlags,
              int32_t state);
  tErdDiagram();
  ~tErdDiagram() override;

  int32_t ClassId() const override { return kClassId; }
  int32_t GetKind() override { return kErdDiagram; }
  bool Write(tFile& file) override;
  bool Read(tFile& file) override;
  bool OnResourceChanged(int32_t index) override;
  void RerouteLines() override { RouteLines(true, false); }
  tPopUpMenu* BuildContextMenu() override;
  tPopUpMenu* GetContextMenu() override;
  void BuildPicture(tPainter& painter) override;
  const tNumList* GetMemberEntities() override;
  tTmpStr GetDiagramName() override;
  tTmpStr GetInternalDiagramName() override { return tTmpStr(internalName_.Str()); }
  void ForgetMemberEntities() override { InvalidateContents(); }
  void DropStaleLines() override { DropUnshownLines(); }
  void Layout(bool measure) override;

  // The box flags of a display mode of boxes.
  static uint32_t FlagsForDisplayMode(uint32_t mode);
  // Takes the flags of the display mode (keeping the fixed-size bit); a change marks the
  // contents stale and lays the box out.
  void ApplyDisplayFlags(uint32_t mode);
  // The next layout and member query read the member file again.
  void InvalidateContents();
  // Takes off the diagram every line at the box the diagram no longer shows.
  void DropUnshownLines();
  // The record numbers of the member entities; the member diagrams' numbers are appended.
  const tNumList* LoadMembers(tNumList& diagramNumbers);
  void RefreshContents();
  // Hides from the current diagram what the named diagram holds (with recursive, what the
  // diagrams inside it hold too), each diagram name once.
  void HideContentsOf(const tStr& diagramName, bool recursive, std::vector<tString>& visited);
  // Moves the boxes of the diagram that stand in the way of the rectangle by the distance in the
  // direction (0 left, 1 right, 2 up, 3 down), and the boxes in the way of each moved one;
  // moved marks one flag per graph position.
  static void PushBoxesAside(tErdCad& diagram, tErdObj* mover, const tRect& area, int32_t distance,
                             int32_t direction, std::vector<char>& moved);

  const tString& GetInternalName() const { return internalName_; }
  void SetInternalName(const tStr& name) { internalName_ = tString(name.Str()); }
  const tString& GetDescription() const { return description_; }
  const std::vector<tString>& GetEntityNames() const { return entityNames_; }
  const std::vector<tString>& GetDiagramNames() const { return diagramNames_; }
  const std::vector<tString>& GetViewNames() const { return viewNames_; }
  bool AreContentsLoaded() const { return contentsLoaded_; }
  bool AreContentsStale() const { return contentsStale_; }
  tErdAgent* GetAgent() const;

  // Releases the kept menu (the program's end, or a tests' reset).
  static void ReleaseMenu();

  // The menu commands (bound to the prototype; they act on the menu's object).
  bool OnOpen(tClassX* sender, int32_t value);
  bool OnExtract(tClassX* sender, int32_t value);
  bool OnManageElements(tClassX* sender, int32_t value);
  bool OnRename(tClassX* sender, int32_t value);
  bool OnDelete(tClassX* sender, int32_t value);
  bool OnHide(tClassX* sender, int32_t value);
  bool OnHideContents(tClassX* sender, int32_t value);
  bool OnShowRelations(tClassX* sender, int32_t value);
  bool OnDescription(tClassX* sender, int32_t value);
  bool OnColor(tClassX* sender, int32_t value);

 protected:
  tArea MeasureName(tPainter* painter) override;

 private:
  void LayoutAutoSize();
  void LayoutFixedSize();
  // Rows of a list from y, each with the picture and the name; the next y.
  int32_t AddListRows(const std::vector<tString>& names, int32_t x, int32_t y, int32_t fontIndex,
                      int32_t penIndex, const tRect& area, tBitMap* bitmap);

  tString internalName_;
  tString description_;
  std::vector<tString> entityNames_;
  std::vector<tString> diagramNames_;
  std::vector<tString> viewNames_;
  bool contentsLoaded_ = false;
  bool membersLoaded_ = false;
  bool contentsStale_ = false;
  tRef<tNumList> memberEntities_;
  tNumList memberDiagrams_{false};
};

// The members of a diagram of the model by name: its open document's boxes, else its member file.
// Shared by the box and its commands.
bool read_diagram_keys(tErdAgent* agent, const tStr& diagramName, tNumList& entities, tNumList& diagrams,
                       tNumList& views, tString* description, bool& open);
