#pragma once
// tErdObj: the base of every element an ER diagram holds (boxes, lines, symbols, free shapes,
// texts, field rows, the title box). On the diagram-object protocol of tCadObj it adds the model
// object key and the owning diagram, the size limits of a resize, style lookup by style index,
// the context-menu protocol with the commands every element class binds into its menu, automatic
// scrolling while an element is dragged, and the element's part of the display-file record.

#include <cstdint>
#include <functional>

#include "dictionary/notices/obj_key.h"
#include "foundation/string.h"
#include "graphics/cad_obj.h"
#include "platform/win32/base/win_types.h"

class tCadView;
class tErdCad;
class tFile;
class tMenu;
class tNumList;
class tPopUpMenu;
struct tEvent;

// Element kind codes: what tCadObj::GetKind answers and the record kinds of the display file.
// A numbering of its own, not the kind inside a tObjKey.
enum ErdObjectKind : int32_t {
  kErdEntity = 1,
  kErdSubCategory = 2,
  kErdRelation = 3,
  kErdGraphic = 4,
  kErdText = 5,
  kErdRect = 6,
  kErdOval = 7,
  kErdPoly = 8,
  kErdField = 9,
  kErdDiagram = 10,
  kErdModelBox = 11,
  kErdLogicalView = 12,
};

// Owner: the diagram document that shows it (its root picture holds one counted reference);
// owner_ is not counted. The key stays the raw 32-bit value of the record: -1 marks an element
// waiting for its model object, 0 one that stands for none (free shapes, texts, the title box).
// The size limits are (0, 0) for "no limit" (a pair whose product is 0 or with a negative member).
class tErdObj : public tCadObj {
 public:
  static constexpr int32_t kClassId = 200010003;
  static constexpr int32_t kStyleCount = 84;  // slots of the shared style table
  static constexpr int32_t kFontChooserOptions = 2;

  tErdObj(int32_t key, tLocation position, uint32_t displayFlags, int32_t state);
  // The empty element a display-file reader fills (state 1, flags 0).
  tErdObj();
  ~tErdObj() override;

  int32_t ClassId() const override { return kClassId; }
  // Keeps the event's point as the last mouse point; 0.
  bool OnHover(tCadView* view, tLocation point, tEvent* event) override;
  void DrawSizeFeedback(tPainter&, const tRect*) override {}
  void DefaultHook45() override {}
  void InvalidateMarks(tCadBase&) override {}
  void GetMarksBounds(tRect&) override {}
  // The tCadObj part, then the key as a 32-bit value.
  bool Write(tFile& file) override;
  bool Read(tFile& file) override;

  // The operations every element class may give its own behaviour, in slot order.
  virtual void RerouteLines() {}
  // The own style at the index, else the diagram's table entry; no class overrides it.
  tClassX* GetStyle(int32_t index);
  virtual tClassX* GetOwnStyle(int32_t /*index*/) { return nullptr; }
  virtual void SetStyle(int32_t /*index*/, tClassX* /*style*/, bool /*redraw*/) {}
  virtual void LoadStyles() {}
  virtual void ReleaseStyles() {}
  virtual tPopUpMenu* BuildContextMenu() { return nullptr; }
  // Each class makes the element the menu's object, builds its menu on first use and sets its
  // checks and greyed items for this element.
  virtual tPopUpMenu* GetContextMenu() { return nullptr; }
  virtual void BuildPicture(tPainter& /*painter*/) {}
  virtual bool ShouldShow() { return true; }
  virtual void UseDefaultStyles(tClassX* /*sender*/, int32_t /*value*/) {}
  virtual void ToggleFixedSize(tClassX* /*sender*/, int32_t /*value*/) {}
  virtual bool HasFixedSize() { return false; }

  // What the model agent asks when it checks and shares lines: a relationship line's first end
  // (parent box, or the symbol the line leaves from) and second end (child box); a sub-category
  // symbol's super-type box as first end; an embedded-diagram box's member entities. Null for
  // the other kinds and for a missing end.
  virtual tErdObj* GetFirstEnd() const { return nullptr; }
  virtual tErdObj* GetSecondEnd() const { return nullptr; }
  virtual const tNumList* GetMemberEntities() { return nullptr; }
  // What the diagram asks of the elements that stand for something it takes off or hides:
  // relationship lines and sub-category symbols keep a hidden flag (IsHidden answers it); an
  // embedded-diagram box names its diagram (internal name, and the name the sub-model list
  // gives it), forgets its member entities when told, and hides the lines that may no longer
  // stand between it and other boxes. Nothing (empty) for the other kinds.
  virtual void SetHidden(bool /*hidden*/) {}
  virtual tTmpStr GetDiagramName() { return tTmpStr(); }
  virtual tTmpStr GetInternalDiagramName() { return tTmpStr(); }
  virtual void ForgetMemberEntities() {}
  virtual void DropStaleLines() {}

  // Gets the menu (making this element the menu's object), keeps the screen point and tracks the
  // menu with the right button. The element is held for as long as the menu and the command it
  // ran take, so a command that takes it off its diagram cannot leave a freed object behind.
  void ShowContextMenu(tLocation screenPoint);
  // Scrolls the canvas a key step towards an edge the element and the mouse have both passed;
  // the element moves with it. True when it scrolled.
  bool AutoScroll(tCadView* view, tLocation position, tEvent* event);

  // The menu commands, bound to a class's prototype (the target is ignored): they act on the
  // menu's object, and on the whole selection when the user says so.
  bool OnMenuFont(tClassX* sender, int32_t value);  // value: font index × 84 + colour index
  bool OnMenuLineColor(tClassX* sender, int32_t penIndex);
  bool OnMenuFillColor(tClassX* sender, int32_t brushIndex);
  // The main view's colour pop-up (without "Other...") at the point the menu was opened, on the
  // fill at the index; a chosen colour goes to the menu's object or the selection.
  bool OnMenuFillColorPopup(tClassX* sender, int32_t brushIndex);
  bool OnMenuUseDefaults(tClassX* sender, int32_t value);
  bool OnMenuStraightenLines(tClassX* sender, int32_t value);
  bool ToggleFixedSizeForSelection(tClassX* sender, int32_t value);
  bool OnMenuOutgoingLinesColor(tClassX* sender, int32_t value);
  bool OnMenuRelationshipsLayout(tClassX* sender, int32_t value);
  bool OnMenuAlign(tClassX* sender, int32_t value);
  bool OnMenuSendToTop(tClassX* sender, int32_t value);
  bool OnMenuSendToBottom(tClassX* sender, int32_t value);
  // Delete and Hide of a box's menu: the main window's command on the whole selection when the
  // menu's object is among it, else the diagram's on the object alone.
  static bool DeleteMenuObject();
  static bool HideMenuObject();
  void SetFillColorForSelection(COLORREF colour, int32_t brushIndex);
  void SetLineWidthForSelection(int32_t penIndex, int32_t width);
  // Of the items at positions 1 to count, checks the one whose width equals the menu object's
  // pen width at the index.
  static void CheckLineWidthItem(tPopUpMenu* menu, const int32_t* widths, int32_t count, int32_t penIndex);
  static void UncheckMenuItems(tPopUpMenu* menu, int32_t count);

  // The element whose menu was opened last (null outside a menu's lifetime). The menu holds it
  // counted from its opening until the chosen command has returned.
  static tErdObj* MenuObject();
  static void SetMenuObject(tErdObj* element);
  // Whether the menu's object is still on a diagram: a command that took it off does no more.
  static bool MenuObjectAlive();

  tObjKey GetKey() const { return tObjKey(key_); }
  int32_t GetKeyValue() const { return key_; }
  void SetKeyValue(int32_t key) { key_ = key; }
  tErdCad* GetOwner() const { return owner_; }
  void SetOwner(tErdCad* owner) { owner_ = owner; }
  tArea GetMinSize() const { return minSize_; }
  void SetMinSize(tArea size) { minSize_ = size; }
  tArea GetMaxSize() const { return maxSize_; }
  void SetMaxSize(tArea size) { maxSize_ = size; }
  tLocation GetMenuPoint() const { return menuPoint_; }
  tLocation GetLastMouse() const { return lastMouse_; }
  void SetLastMouse(tLocation point) { lastMouse_ = point; }

  // The elements a menu command changes: the whole selection after Yes to 32460 when the menu's
  // object is among several selected ones, else the menu's object alone. False on Cancel.
  static bool ChooseTargetsFor(tCollect& targets, bool* appliedToAll = nullptr);

 protected:
  tArea minSize_;
  tArea maxSize_;
  tLocation menuPoint_;       // screen point of the last ShowContextMenu
  int32_t key_ = 0;           // tObjKey value, -1 pending, 0 none
  tErdCad* owner_ = nullptr;  // not counted
  tLocation lastMouse_;       // diagram point of the last press, window point of the last hover
};

// The menu and every sub-menu below it, for the checks and greys of commands bound anywhere in it.
void for_each_menu_level(tMenu* menu, const std::function<void(tMenu*)>& apply);
