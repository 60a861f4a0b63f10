#pragma once
// tDalvoCompositBrowser: the object between one browser window and the record browsers (grid,
// form) shown in it. The window hands it its commands, keys, sizes and Edit-menu questions; it
// passes them on to the record browser that holds the keyboard focus, keeps the window's tool
// buttons in step with the edit state, and reads and writes the window's layout file. The base
// answers every question with a default; the table-and-form composite and the others derived
// from it build the windows.
//
// The tool buttons are bound to the handler-shaped commands below (OnInsertRecord ...), each of
// which runs the virtual operation of the same name, so that a derived composite's override is
// what a click reaches.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/file_name.h"
#include "foundation/string.h"
#include "gui/geometry.h"
#include "gui/handler.h"

class tBrowser;
class tDalvoBrowserClient;
class tDalvoBrowserView;
class tDataModelAgent;
class tHelpBar;
class tKeyStroke;
class tNumList;
class tStringList;
class tTableDescr;
class tToolBar;
class tWindow;
struct tEvent;

// Owner: the browser window that made it (one counted reference), and whoever else counts it.
// Invariants: agent_ is counted from construction to destruction. view_, parentWindow_ (from
// SetParentWindow until Cleanup), toolBar_ and statusBar_ belong to the browser window and are
// not counted: the window owns the composite and cleans it up in its own Cleanup, before its
// bars go, so a counted reference back would only make a cycle.
class tDalvoCompositBrowser : public tClassX {
 public:
  static constexpr int32_t kClassId = 200030090;
  // Option bits of the record browsers (the grid's own bits).
  static constexpr uint32_t kNoEditing = 0x1;
  static constexpr uint32_t kNoInsert = 0x2;
  static constexpr uint32_t kNoDelete = 0x4;
  static constexpr uint16_t kPickerHelpContext = 490;

  // view and agent may be null; the base does not keep the data source (derived classes do).
  tDalvoCompositBrowser(tDalvoBrowserView* view, const tStr& name, tDalvoBrowserClient* client,
                        tDataModelAgent* agent);
  ~tDalvoCompositBrowser() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;  // releases the parent window

  // The virtual operations, with the base's defaults.
  virtual void AttachToolBar(tToolBar* toolBar);
  // The record buttons every composite's tool bar starts with (insert, delete, edit, escape),
  // and the clipboard buttons (cut, copy, paste), each group as one run of buttons.
  void AddRecordButtons(tToolBar* toolBar);
  void AddClipboardButtons(tToolBar* toolBar);
  // One button of this composite: the strip's image, the handler, the catalog text of its tip.
  void AddToolButton(tToolBar* toolBar, int32_t image, tHandler handler, uint32_t tip,
                     int32_t checkStyle = 0);
  // Says why the client refuses to delete the record, when it gives a reason.
  static void ShowRemoveRefusal(tDalvoBrowserClient* client, int32_t record);
  virtual void SetStatusBar(tHelpBar* bar) { statusBar_ = bar; }
  virtual void Activate() {}
  virtual void SetDialogsOwnedByView(bool owned) { dialogsOwnedByView_ = owned; }
  virtual int32_t GetResult() { return 0; }
  // Applies the layout file; true when a layout was applied.
  virtual bool LoadLayout(const tStr& /*fileName*/, bool /*perSystem*/, bool /*place*/) { return true; }
  virtual bool SaveLayout() { return true; }
  virtual void SetDescriptor(tTableDescr* /*table*/) {}
  // The record browser that holds the keyboard focus, null when none does.
  virtual tBrowser* GetActiveBrowser() { return nullptr; }
  virtual void RedrawBrowsers() {}
  virtual void RepositionBrowsers() {}
  virtual void SwitchBrowser() {}
  virtual bool CanInsert();
  virtual bool CanDelete();
  virtual bool CanEdit();
  virtual bool CanSetOrder();
  virtual void ShowAllFields() {}
  virtual void DeleteRecord() {}
  virtual void InsertRecord() {}
  // Stores the active browser's pending value and leaves edit mode.
  virtual void EndEdit();
  virtual void BeginEdit();
  virtual void SyncEditButton();
  virtual void ToggleEdit();
  // Run when the window closes: stores what can be stored, drops the rest, leaves edit mode.
  virtual void FinishEdit();
  // Stores the open cell editor's value; false when it was refused: the refusal was shown and
  // the editor stays open with the typed text. Edit mode itself stays as it was.
  virtual bool StoreEdit();
  virtual void PreviewCode() {}
  virtual void ResetTemplate() {}
  virtual void ShowSql() {}
  virtual void EditDefinition() {}
  virtual void ShowDetails() {}
  virtual void Requery() {}
  virtual tDataModelAgent* GetAgent() { return agent_; }
  virtual bool CanCut() { return false; }
  virtual bool CanClear() { return false; }
  virtual bool CanCopy() { return false; }
  virtual bool CanPaste() { return false; }
  virtual bool CanStartEdit();
  virtual void Cut() {}
  virtual void Copy() {}
  virtual void Paste() {}
  virtual void Clear() {}
  virtual void EditCommand() { BeginEdit(); }
  virtual void GoToRecord(int32_t /*record*/) {}
  // Drops the pending value of the active browser and leaves edit mode.
  virtual void DropEdit();
  // True: the window may close.
  virtual bool OnClose(tEvent* event);
  // Asked on activation and deactivation; false refuses the change.
  virtual bool OnActivate(bool active);
  virtual bool OnLeave();
  // Lays the composite's windows out in the area (the window's local pixels).
  virtual bool OnSize(const tRect& /*area*/) { return false; }
  // 0: not handled.
  virtual int32_t OnChildSetFocus(tEvent* /*event*/) { return 0; }
  virtual int32_t OnKeyDown(const tKeyStroke& /*key*/, tEvent* /*event*/) { return 0; }
  // The record and Edit-menu keys every composite answers alike (Delete outside edit mode, F1,
  // F7, F8, F9, Ctrl+C, Ctrl+V, Ctrl+X; codes as tKeyStroke gives them); false for any other key.
  bool RunCommandKey(uint16_t code);
  virtual int32_t HandleEvent(tEvent* /*event*/) { return 0; }
  // (-1, -1): no limit.
  virtual tArea GetMinimumSize() { return {-1, -1}; }
  virtual void UpdateToolButtons() {}
  // The composite's own data source, null when it keeps none.
  virtual tDalvoBrowserClient* GetDataSource() { return nullptr; }

  // Whether the active browser is in edit mode.
  bool IsEditing();
  // The "Select Attributes" / "Select Tabs" picker on the browser (null: the active one).
  void ChooseColumns(tBrowser* browser);
  // The "Set Order" choice among the data source's predefined sort orders.
  void ChooseSortOrder();
  // The status text of the current cell: the column's description.
  void ShowCellDescription();
  void SetSortEnabled(bool enabled);
  void AppendToolSeparator();
  void ShowDescription();
  void SetParentCaption(const tStr& text);

  // The handler-shaped commands the tool buttons and the data source's position report are
  // bound to; each answers true.
  bool OnInsertRecord(tClassX* sender = nullptr, int32_t value = 0);
  bool OnDeleteRecord(tClassX* sender = nullptr, int32_t value = 0);
  bool OnToggleEdit(tClassX* sender = nullptr, int32_t value = 0);
  bool OnDropEdit(tClassX* sender = nullptr, int32_t value = 0);
  bool OnChooseSortOrder(tClassX* sender = nullptr, int32_t value = 0);
  bool OnCut(tClassX* sender = nullptr, int32_t value = 0);
  bool OnCopy(tClassX* sender = nullptr, int32_t value = 0);
  bool OnPaste(tClassX* sender = nullptr, int32_t value = 0);
  bool OnPreviewCode(tClassX* sender = nullptr, int32_t value = 0);
  bool OnResetTemplate(tClassX* sender = nullptr, int32_t value = 0);
  bool OnShowSql(tClassX* sender = nullptr, int32_t value = 0);
  bool OnEditDefinition(tClassX* sender = nullptr, int32_t value = 0);
  bool OnShowDetails(tClassX* sender = nullptr, int32_t value = 0);
  bool OnRequery(tClassX* sender = nullptr, int32_t value = 0);
  bool OnPositionChanged(tClassX* sender = nullptr, int32_t value = 0);  // ShowCellDescription

  // The window the composite's browsers live in (the browser window).
  void SetParentWindow(tWindow* window);
  tWindow* GetParentWindow() const { return parentWindow_; }
  tDalvoBrowserView* GetView() const { return view_; }
  tToolBar* GetToolBar() const { return toolBar_; }
  tHelpBar* GetStatusBar() const { return statusBar_; }
  const tString& GetName() const { return name_; }
  const tFileName& GetLayoutFile() const { return layoutFile_; }
  bool AreDialogsOwnedByView() const { return dialogsOwnedByView_; }

  // The order in which the column picker lists the fields: those without a joined-table group
  // ("Entity->Name" has the group "Entity") first, then one block per run of fields with the
  // same group, in the order of the runs' first fields; by title within a block. Field numbers
  // are those of the data source; titles[i] belongs to fields[i].
  static void PickerOrder(const tStringList& titles, tNumList& order);

 protected:
  bool IsCleanedUp() const { return cleanedUp_; }
  // The window that owns the dialogs: the view when dialogsOwnedByView_, else the main window.
  tWindow* DialogOwner();

  // The data source of the active browser, null when none is active.
  tDalvoBrowserClient* ActiveClient();

  tFileName layoutFile_;  // the layout file in use; set by LoadLayout

 private:
  tWindow* parentWindow_ = nullptr;
  tToolBar* toolBar_ = nullptr;
  tDalvoBrowserView* view_ = nullptr;
  tDataModelAgent* agent_ = nullptr;  // counted
  bool dialogsOwnedByView_ = false;
  tHelpBar* statusBar_ = nullptr;
  bool cleanedUp_ = false;
  tString name_;  // the window caption, may hold "%s" for the data source's table caption
};
