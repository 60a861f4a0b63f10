// The command handlers the menus and tool bands of the main frame are bound to. The About box
// and the Window menu's entries are built; the other commands get their bodies with the parts of
// the shell that carry them out, and until then do nothing.

#include <array>
#include <utility>

#include "app/startup/about_dialog.h"
#include "app/startup/dalvo_view.h"
#include "gui/gui.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"

namespace {

// One row of the lookup table in CommandName, pairing the text name of a command with the handler
// that carries it out. The struct is a plain aggregate, which is what lets the table be written as
// a list of braced pairs. Keep the two members in this order, since each row fills them by
// position.
struct tCommandName {
  // Points at a string literal, so it stays valid for the whole run and needs no freeing.
  // CommandName hands this same pointer to its caller.
  const char* name;
  // The search key. It is built with make_handler, the same way bindings are built elsewhere in
  // the frame, so that a bound handler and a table row compare equal.
  tHandler handler;
};

}  // namespace

// Translates a handler back into its textual name by walking a fixed table and comparing handlers
// for equality. The result is never null: it is either a literal from the table or an empty
// string. For example, a handler made from &tDalvoView::CmdCopy gives "CmdCopy", while one made
// from CmdOpenDiagramItem has no row and gives "". The caller must not free or alter the text.
const char* tDalvoView::CommandName(tHandler handler) {
  // The table is a function-local static, so its rows are built once, on the first call, and
  // reused afterwards. It sits inside a member of tDalvoView, which also gives it access to
  // handlers that are not public. Most rows repeat the method's own name, but not all:
  // OnRedrawCommand is listed as "RedrawActiveChild" and OnToolCommand as "SetCurrentTool".
  // Renaming a method therefore does not call for a new string, and changing a string changes what
  // callers of CommandName receive. A new command needs a row here, or its name comes back empty.
  static const tCommandName names[] = {
      {"CmdAbout", make_handler(&tDalvoView::CmdAbout)},
      {"CmdAlign", make_handler(&tDalvoView::CmdAlign)},
      {"CmdArchives", make_handler(&tDalvoView::CmdArchives)},
      {"CmdAttachFromMdbDataBase", make_handler(&tDalvoView::CmdAttachFromMdbDataBase)},
      {"CmdAttachFromOdbcSources", make_handler(&tDalvoView::CmdAttachFromOdbcSources)},
      {"CmdAttachFromParadoxDataBase", make_handler(&tDalvoView::CmdAttachFromParadoxDataBase)},
      {"CmdCheckDataIntegrity", make_handler(&tDalvoView::CmdCheckDataIntegrity)},
      {"CmdCheckModelIntegrity", make_handler(&tDalvoView::CmdCheckModelIntegrity)},
      {"CmdClose", make_handler(&tDalvoView::CmdClose)},
      {"CmdCloseAll", make_handler(&tDalvoView::CmdCloseAll)},
      {"CmdCloseWindow", make_handler(&tDalvoView::CmdCloseWindow)},
      {"CmdColorsAndFonts", make_handler(&tDalvoView::CmdColorsAndFonts)},
      {"CmdConnect", make_handler(&tDalvoView::CmdConnect)},
      {"CmdContactUs", make_handler(&tDalvoView::CmdContactUs)},
      {"CmdCopy", make_handler(&tDalvoView::CmdCopy)},
      {"CmdCopyAs", make_handler(&tDalvoView::CmdCopyAs)},
      {"CmdCopyFromDictionary", make_handler(&tDalvoView::CmdCopyFromDictionary)},
      {"CmdCreateDropObjects", make_handler(&tDalvoView::CmdCreateDropObjects)},
      {"CmdCreateModifyViewsDbc", make_handler(&tDalvoView::CmdCreateModifyViewsDbc)},
      {"CmdCustomScriptsAndReports", make_handler(&tDalvoView::CmdCustomScriptsAndReports)},
      {"CmdCut", make_handler(&tDalvoView::CmdCut)},
      {"CmdDataBaseKeyWords", make_handler(&tDalvoView::CmdDataBaseKeyWords)},
      {"CmdDataDictionary", make_handler(&tDalvoView::CmdDataDictionary)},
      {"CmdDbcsAndFreeTables", make_handler(&tDalvoView::CmdDbcsAndFreeTables)},
      {"CmdDdlElements", make_handler(&tDalvoView::CmdDdlElements)},
      {"CmdDelete", make_handler(&tDalvoView::CmdDelete)},
      {"CmdDeleteModel", make_handler(&tDalvoView::CmdDeleteModel)},
      {"CmdDelphi", make_handler(&tDalvoView::CmdDelphi)},
      {"CmdDelphiDdlElements", make_handler(&tDalvoView::CmdDelphiDdlElements)},
      {"CmdDiagramElements", make_handler(&tDalvoView::CmdDiagramElements)},
      {"CmdDiagramsManagement", make_handler(&tDalvoView::CmdDiagramsManagement)},
      {"CmdDisconnect", make_handler(&tDalvoView::CmdDisconnect)},
      {"CmdDisplayRelationships", make_handler(&tDalvoView::CmdDisplayRelationships)},
      {"CmdDisplaySettings", make_handler(&tDalvoView::CmdDisplaySettings)},
      {"CmdDisplaysManagement", make_handler(&tDalvoView::CmdDisplaysManagement)},
      {"CmdEdit", make_handler(&tDalvoView::CmdEdit)},
      {"CmdExit", make_handler(&tDalvoView::CmdExit)},
      {"CmdExportCurrentDisplay", make_handler(&tDalvoView::CmdExportCurrentDisplay)},
      {"CmdFitToProgramWindow", make_handler(&tDalvoView::CmdFitToProgramWindow)},
      {"CmdFitToWindow", make_handler(&tDalvoView::CmdFitToWindow)},
      {"CmdGoTo", make_handler(&tDalvoView::CmdGoTo)},
      {"CmdHelp", make_handler(&tDalvoView::CmdHelp)},
      {"CmdHideFromDiagram", make_handler(&tDalvoView::CmdHideFromDiagram)},
      {"CmdHideRelationships", make_handler(&tDalvoView::CmdHideRelationships)},
      {"CmdHorizontalExpand", make_handler(&tDalvoView::CmdHorizontalExpand)},
      {"CmdHorizontalShrink", make_handler(&tDalvoView::CmdHorizontalShrink)},
      {"CmdHotKeys", make_handler(&tDalvoView::CmdHotKeys)},
      {"CmdImportData", make_handler(&tDalvoView::CmdImportData)},
      {"CmdManager", make_handler(&tDalvoView::CmdManager)},
      {"CmdManagerReport", make_handler(&tDalvoView::CmdManagerReport)},
      {"CmdMergeModel", make_handler(&tDalvoView::CmdMergeModel)},
      {"CmdMessageLog", make_handler(&tDalvoView::CmdMessageLog)},
      {"CmdModelReport", make_handler(&tDalvoView::CmdModelReport)},
      {"CmdModelSettings", make_handler(&tDalvoView::CmdModelSettings)},
      {"CmdNew", make_handler(&tDalvoView::CmdNew)},
      {"CmdNewDiagram", make_handler(&tDalvoView::CmdNewDiagram)},
      {"CmdOnline", make_handler(&tDalvoView::CmdOnline)},
      {"CmdOpen", make_handler(&tDalvoView::CmdOpen)},
      {"CmdPageSetup", make_handler(&tDalvoView::CmdPageSetup)},
      {"CmdPaste", make_handler(&tDalvoView::CmdPaste)},
      {"CmdPreviousDiagram", make_handler(&tDalvoView::CmdPreviousDiagram)},
      {"CmdPrintDisplay", make_handler(&tDalvoView::CmdPrintDisplay)},
      {"CmdPrintLayout", make_handler(&tDalvoView::CmdPrintLayout)},
      {"CmdPrintOnePageDisplay", make_handler(&tDalvoView::CmdPrintOnePageDisplay)},
      {"CmdProcedureTemplates", make_handler(&tDalvoView::CmdProcedureTemplates)},
      {"CmdRedoAdjustment", make_handler(&tDalvoView::CmdRedoAdjustment)},
      {"CmdReferentialIntegrityTriggerElements",
       make_handler(&tDalvoView::CmdReferentialIntegrityTriggerElements)},
      {"CmdResetToolbars", make_handler(&tDalvoView::CmdResetToolbars)},
      {"CmdReverseEngineer", make_handler(&tDalvoView::CmdReverseEngineer)},
      {"CmdReverseEngineerAny", make_handler(&tDalvoView::CmdReverseEngineerAny)},
      {"CmdReverseEngineerJet", make_handler(&tDalvoView::CmdReverseEngineerJet)},
      {"CmdReverseEngineerVfp", make_handler(&tDalvoView::CmdReverseEngineerVfp)},
      {"CmdSave", make_handler(&tDalvoView::CmdSave)},
      {"CmdSaveAll", make_handler(&tDalvoView::CmdSaveAll)},
      {"CmdSaveAs", make_handler(&tDalvoView::CmdSaveAs)},
      {"CmdScrollBars", make_handler(&tDalvoView::CmdScrollBars)},
      {"CmdSelectAll", make_handler(&tDalvoView::CmdSelectAll)},
      {"CmdSetDataBaseObjectsNames", make_handler(&tDalvoView::CmdSetDataBaseObjectsNames)},
      {"CmdSettings", make_handler(&tDalvoView::CmdSettings)},
      {"CmdShowLastScriptExecutionLogFile", make_handler(&tDalvoView::CmdShowLastScriptExecutionLogFile)},
      {"CmdSubmitScript", make_handler(&tDalvoView::CmdSubmitScript)},
      {"CmdSynchronizeAny", make_handler(&tDalvoView::CmdSynchronizeAny)},
      {"CmdSynchronizeDataBase", make_handler(&tDalvoView::CmdSynchronizeDataBase)},
      {"CmdSynchronizeJet", make_handler(&tDalvoView::CmdSynchronizeJet)},
      {"CmdSynchronizeVfp", make_handler(&tDalvoView::CmdSynchronizeVfp)},
      {"CmdTclHelp", make_handler(&tDalvoView::CmdTclHelp)},
      {"CmdTitleBox", make_handler(&tDalvoView::CmdTitleBox)},
      {"CmdToggleToolBar", make_handler(&tDalvoView::CmdToggleToolBar)},
      {"CmdTriggerTemplates", make_handler(&tDalvoView::CmdTriggerTemplates)},
      {"CmdUndoAdjustment", make_handler(&tDalvoView::CmdUndoAdjustment)},
      {"CmdUserDefinedTypes", make_handler(&tDalvoView::CmdUserDefinedTypes)},
      {"CmdVersionControl", make_handler(&tDalvoView::CmdVersionControl)},
      {"CmdVerticalExpand", make_handler(&tDalvoView::CmdVerticalExpand)},
      {"CmdVerticalShrink", make_handler(&tDalvoView::CmdVerticalShrink)},
      {"CmdZoomIn", make_handler(&tDalvoView::CmdZoomIn)},
      {"CmdZoomOut", make_handler(&tDalvoView::CmdZoomOut)},
      {"OnAddMenuOpen", make_handler(&tDalvoView::OnAddMenuOpen)},
      {"CascadeChildren", make_handler(&tDalvoView::CascadeChildren)},
      {"OnCodeMenuOpen", make_handler(&tDalvoView::OnCodeMenuOpen)},
      {"OnDataBaseMenuOpen", make_handler(&tDalvoView::OnDataBaseMenuOpen)},
      {"OnDiagramMenuOpen", make_handler(&tDalvoView::OnDiagramMenuOpen)},
      {"OnDiagramPopUpOpen", make_handler(&tDalvoView::OnDiagramPopUpOpen)},
      {"OnDisplayBoxChanged", make_handler(&tDalvoView::OnDisplayBoxChanged)},
      {"OnEditMenuOpen", make_handler(&tDalvoView::OnEditMenuOpen)},
      {"OnFileMenuOpen", make_handler(&tDalvoView::OnFileMenuOpen)},
      {"OnHelpMenuOpen", make_handler(&tDalvoView::OnHelpMenuOpen)},
      {"OnMaintenanceMenuOpen", make_handler(&tDalvoView::OnMaintenanceMenuOpen)},
      {"OnModelMenuOpen", make_handler(&tDalvoView::OnModelMenuOpen)},
      {"OnOptionsMenuOpen", make_handler(&tDalvoView::OnOptionsMenuOpen)},
      {"RedrawActiveChild", make_handler(&tDalvoView::OnRedrawCommand)},
      {"TileChildren", make_handler(&tDalvoView::TileChildren)},
      {"OnToolBarsMenuOpen", make_handler(&tDalvoView::OnToolBarsMenuOpen)},
      {"SetCurrentTool", make_handler(&tDalvoView::OnToolCommand)},
      {"OnViewMenuOpen", make_handler(&tDalvoView::OnViewMenuOpen)},
      {"OnWindowMenuOpen", make_handler(&tDalvoView::OnWindowMenuOpen)},
      {"OnZoomBoxChanged", make_handler(&tDalvoView::OnZoomBoxChanged)},
  };
  // A linear scan, so the rows need no sorted order; "CascadeChildren" already stands between two
  // names beginning with "On". Do not replace this with a binary search without sorting first, and
  // note that the key is the handler, not the name.
  for (const tCommandName& entry : names) {
    // The first equal row wins, so if a handler were listed twice, the later name would never be
    // returned.
    if (entry.handler == handler) return entry.name;
  }
  // A handler without a row is an ordinary outcome, not an error. Callers detect it by testing for
  // an empty string rather than for a null pointer.
  return "";
}

// Builds the About box anew on each call and runs it with this frame as its owner argument.
// Neither the sender nor the value matters, so a menu item and a tool button bound to this command
// behave alike.
bool tDalvoView::CmdAbout(tClassX*, int32_t) {
  // The choice is between two bitmap resource names, made from the display's colour depth as tGUI
  // reports it at this moment. Because it is asked on each call, a change of display mode is
  // picked up the next time the box is opened. Both names must exist in the program's resources.
  // On a low-colour display the dialog gets "ABOUT_BITMAP16", otherwise "ABOUT_BITMAP".
  const char* bitmap = tGUI::Get().IsLowColor() ? "ABOUT_BITMAP16" : "ABOUT_BITMAP";
  // The tRef holds the dialog object for the rest of the function, so it stays alive while Execute
  // runs and is let go on return without an explicit delete. The product name comes from the
  // string resources rather than from a literal, so the wording can change without touching this
  // code.
  tRef<tAboutDialog> about(new tAboutDialog(this, tResStr(tResID(IDS_PRODUCT_NAME)), bitmap, true));
  // The result of Execute is dropped on purpose of the command itself: the box returns no
  // settings, so however it is closed there is nothing to apply.
  about->Execute(true);
  // True is returned whichever way the dialog ended, as the other handlers here do after their
  // work.
  return true;
}

// Adapts the command signature to the arrangement routine of the base class. The sender and value
// are not passed on; the base gets this frame, a null pointer and zero whatever the command was
// sent with.
bool tDalvoView::CascadeChildren(tClassX*, int32_t) {
  // The call is qualified with tMDIAppView, so it runs that class's Cascade directly, without
  // virtual dispatch. Its result is also the handler's result, so unlike CmdAbout this command can
  // answer false if the base does.
  return tMDIAppView::Cascade(this, nullptr, 0);
}

// The counterpart of CascadeChildren, with the same fixed arguments and the same forwarding of the
// base's result. Keep the two in step when the way either one calls the base changes.
bool tDalvoView::TileChildren(tClassX*, int32_t) {
  return tMDIAppView::Tile(this, nullptr, 0);
}

// A thin adapter: RedrawActiveChild is called without arguments and so cannot be bound to a menu
// item itself. Code that wants the redraw without a command can call RedrawActiveChild directly.
// CommandName reports this handler under that shorter name, not as "OnRedrawCommand".
bool tDalvoView::OnRedrawCommand(tClassX*, int32_t) {
  RedrawActiveChild();
  return true;
}

// This handler and those below it read neither argument and answer true at once, so choosing such
// a command changes nothing in the frame or the active document. CommandName can still name them,
// because it only compares handlers and never calls them.
bool tDalvoView::CmdAlign(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdAttachFromMdbDataBase(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdAttachFromOdbcSources(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdAttachFromParadoxDataBase(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdCheckDataIntegrity(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdCheckModelIntegrity(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdClose(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdCloseAll(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdCloseWindow(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdColorsAndFonts(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdConnect(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdContactUs(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdCopy(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdCopyAs(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdCopyFromDictionary(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdCreateDropObjects(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdCreateModifyViewsDbc(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdCustomScriptsAndReports(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdCut(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDataBaseKeyWords(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDataDictionary(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDbcsAndFreeTables(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDdlElements(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDelete(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDeleteModel(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDelphi(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDelphiDdlElements(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDiagramElements(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDiagramsManagement(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDisconnect(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDisplayRelationships(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDisplaySettings(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdDisplaysManagement(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdEdit(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdExit(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdExportCurrentDisplay(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdFitToProgramWindow(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdFitToWindow(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdGoTo(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdHelp(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdHideFromDiagram(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdHideRelationships(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdHorizontalExpand(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdHorizontalShrink(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdHotKeys(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdImportData(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdManager(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdManagerReport(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdMergeModel(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdMessageLog(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdModelReport(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdModelSettings(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdNew(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdNewDiagram(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdOnline(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdPageSetup(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdPaste(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdPreviousDiagram(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdPrintDisplay(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdPrintLayout(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdPrintOnePageDisplay(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdProcedureTemplates(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdRedoAdjustment(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdReferentialIntegrityTriggerElements(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdReverseEngineer(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdReverseEngineerAny(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdReverseEngineerJet(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdReverseEngineerVfp(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdSave(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdSaveAll(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdSaveAs(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdScrollBars(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdSelectAll(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdSetDataBaseObjectsNames(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdShowLastScriptExecutionLogFile(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdSubmitScript(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdSynchronizeAny(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdSynchronizeDataBase(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdSynchronizeJet(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdSynchronizeVfp(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdTclHelp(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdTitleBox(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdTriggerTemplates(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdUndoAdjustment(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdUserDefinedTypes(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdVersionControl(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdVerticalExpand(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdVerticalShrink(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdZoomIn(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdZoomOut(tClassX*, int32_t) {
  return true;
}

// From here on come handlers for menus being opened. They enable, check and append nothing, so a
// menu shows its items in whatever state they already had.
bool tDalvoView::OnAddMenuOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnCodeMenuOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnDataBaseMenuOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnDiagramMenuOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnDiagramPopUpOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnEditMenuOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnFileMenuOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnHelpMenuOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnMaintenanceMenuOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnModelMenuOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnOptionsMenuOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnViewMenuOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnWindowMenuOpen(tClassX*, int32_t) {
  return true;
}

// Neither the sender nor the value is looked at, so a choice in the zoom box changes no scale
// through this call.
bool tDalvoView::OnZoomBoxChanged(tClassX*, int32_t) {
  return true;
}
