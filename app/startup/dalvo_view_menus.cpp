// The main frame's menus: the fixed pop-ups made once with the frame, the bar whose composition
// follows model context, and the menus refilled for the active model's database system.

#include <string>

#include "agents/model/data_model_list_agent.h"
#include "app/startup/dalvo_view.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/notices/erd_agent.h"
#include "gui/key_stroke.h"
#include "gui/menu.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/dict_table.h"
#include "model/globals.h"
#include "resources/res_ids.h"

namespace {

constexpr uint16_t kCtrl = tKeyStroke::kControl;

tKeyStroke ctrl(char letter) {
  return tKeyStroke::FromCode(static_cast<uint16_t>(kCtrl | static_cast<uint16_t>(letter)));
}

tResStr text(uint32_t number) {
  return tResStr(tResID(number));
}

tPopUpMenu* new_pop_up() {
  auto* menu = new tPopUpMenu();
  menu->AddRef();
  return menu;
}

void release(tPopUpMenu*& menu) {
  tPopUpMenu* held = menu;
  menu = nullptr;
  if (held != nullptr) held->Release();
}

tDataModel* model_of(tDataModelAgent* agent) {
  auto* erdAgent = dynamic_cast<tErdAgent*>(agent);
  return erdAgent != nullptr ? erdAgent->GetDataModel() : nullptr;
}

bool dictionary_open(tDataModel* model) {
  tDataDict* dict = model != nullptr ? model->GetDataDict() : nullptr;
  const tDictTable* globals = dict != nullptr ? dict->GetTable(kDdGlb) : nullptr;
  return globals != nullptr && globals->HasDescr();
}

}  // namespace

tModelMenuFacts read_model_menu_facts(tDataModel* model) {
  tModelMenuFacts facts;
  tGlobalsDescr* globals = model != nullptr ? model->GetGlobalsDescr() : nullptr;
  if (globals == nullptr) return facts;
  facts.sql = globals->IsSqlModel();
  facts.vfp = globals->IsVfp();
  facts.jet = globals->IsJet();
  facts.dbms = tString(tString(globals->GetDbms()).Trim()).Str();
  tDbmsesDescr* systems = model->GetDbmsesDescr();
  if (systems == nullptr) return facts;
  facts.typeObjects = systems->SupportsTypeObj(tString(facts.dbms.c_str()));
  // Without a row for the system the three features count as absent: nothing is offered that the
  // system may not support.
  const tRef<tDbmsDescr> row(systems->GetDbmsDescr(tString(facts.dbms.c_str())));
  if (row) {
    facts.procedures = row->Flag("S_PROCEDUR");
    facts.triggers = row->FlagUnlessF("S_TRIGGER");
    facts.riTriggers = row->FlagUnlessF("RI_TRIGGER");
  }
  return facts;
}

void tDalvoView::BuildMenus() {
  // 1. The bar.
  menuBar_ = new tMenuBar();
  menuBar_->AddRef();
  SetMenuBar(menuBar_);
  // 2. The pop-ups, empty.
  for (tPopUpMenu** menu :
       {&fileMenu_, &printMenu_, &editMenu_, &addMenu_, &graphicObjectsMenu_, &diagramPopUp_, &viewMenu_,
        &toolBarsMenu_, &diagramMenu_, &modelMenu_, &dictionaryAdminMenu_, &maintenanceMenu_, &dataBaseMenu_,
        &attachMenu_, &codeMenu_, &templatesMenu_, &optionsMenu_, &helpMenu_}) {
    *menu = new_pop_up();
  }
  // 3. The opening handlers.
  const auto opens = [this](tPopUpMenu* menu, tHandler handler) {
    menu->SetHandlers(this, handler, nullptr, 0);
  };
  opens(fileMenu_, make_handler(&tDalvoView::OnFileMenuOpen));
  opens(printMenu_, make_handler(&tDalvoView::OnPrintMenuOpen));
  opens(editMenu_, make_handler(&tDalvoView::OnEditMenuOpen));
  opens(addMenu_, make_handler(&tDalvoView::OnAddMenuOpen));
  opens(diagramPopUp_, make_handler(&tDalvoView::OnDiagramPopUpOpen));
  opens(viewMenu_, make_handler(&tDalvoView::OnViewMenuOpen));
  opens(toolBarsMenu_, make_handler(&tDalvoView::OnToolBarsMenuOpen));
  opens(diagramMenu_, make_handler(&tDalvoView::OnDiagramMenuOpen));
  opens(modelMenu_, make_handler(&tDalvoView::OnModelMenuOpen));
  opens(maintenanceMenu_, make_handler(&tDalvoView::OnMaintenanceMenuOpen));
  opens(dataBaseMenu_, make_handler(&tDalvoView::OnDataBaseMenuOpen));
  opens(codeMenu_, make_handler(&tDalvoView::OnCodeMenuOpen));
  opens(optionsMenu_, make_handler(&tDalvoView::OnOptionsMenuOpen));
  opens(helpMenu_, make_handler(&tDalvoView::OnHelpMenuOpen));
  if (tMdiMenu* window = GetWindowMenu())
    window->SetHandlers(this, make_handler(&tDalvoView::OnWindowMenuOpen), nullptr, 0);

  // 4. and 5. The fixed items.
  const auto item = [this](tMenu* menu, uint32_t number, tHandler handler, int32_t data = 0,
                           tKeyStroke key = {}) { menu->AppendItem(text(number), this, handler, data, key); };
  const auto cmd = [](bool (tDalvoView::*function)(tClassX*, int32_t)) { return make_handler(function); };
  const tHandler tool = cmd(&tDalvoView::OnToolCommand);

  item(fileMenu_, 35002, cmd(&tDalvoView::CmdNew), 0, ctrl('N'));
  item(fileMenu_, 35003, cmd(&tDalvoView::CmdOpen), 0, ctrl('O'));
  item(fileMenu_, 35004, cmd(&tDalvoView::CmdClose));
  item(fileMenu_, 35005, cmd(&tDalvoView::CmdCloseAll));
  fileMenu_->AppendSeparator();
  item(fileMenu_, 35006, cmd(&tDalvoView::CmdSave), 0, ctrl('S'));
  item(fileMenu_, 35008, cmd(&tDalvoView::CmdSaveAll));
  item(fileMenu_, 35007, cmd(&tDalvoView::CmdSaveAs));
  item(fileMenu_, 35208, cmd(&tDalvoView::CmdCopyAs));
  item(fileMenu_, 35009, cmd(&tDalvoView::CmdDeleteModel));
  fileMenu_->AppendSeparator();
  item(fileMenu_, 35246, cmd(&tDalvoView::CmdExportCurrentDisplay));
  fileMenu_->AppendSeparator();
  item(fileMenu_, 35241, cmd(&tDalvoView::CmdPageSetup));
  fileMenu_->AppendSubMenu(printMenu_, text(35240));
  fileMenu_->AppendSeparator();
  item(fileMenu_, 35016, cmd(&tDalvoView::CmdExit), 0, ctrl('Q'));
  fileMenuFixed_ = fileMenu_->GetItemCount();

  item(printMenu_, 35242, cmd(&tDalvoView::CmdPrintOnePageDisplay));
  item(printMenu_, 35243, cmd(&tDalvoView::CmdPrintDisplay));
  item(printMenu_, 35244, cmd(&tDalvoView::CmdModelReport));

  item(editMenu_, 35024, cmd(&tDalvoView::CmdEdit), 0, tKeyStroke::FromCode(VK_RETURN));
  item(editMenu_, 35196, cmd(&tDalvoView::CmdUndoAdjustment), 0, ctrl('Z'));
  item(editMenu_, 35197, cmd(&tDalvoView::CmdRedoAdjustment), 0, ctrl('R'));
  editMenu_->AppendSubMenu(addMenu_, text(35300));
  item(editMenu_, 35018, cmd(&tDalvoView::CmdCut), 0, ctrl('X'));
  item(editMenu_, 35019, cmd(&tDalvoView::CmdCopy), 0, ctrl('C'));
  item(editMenu_, 35253, cmd(&tDalvoView::CmdCopyFromDictionary));
  item(editMenu_, 35020, cmd(&tDalvoView::CmdPaste), 0, ctrl('V'));
  item(editMenu_, 35021, cmd(&tDalvoView::CmdDelete), 0, tKeyStroke::FromCode(VK_DELETE));
  item(editMenu_, 35022, cmd(&tDalvoView::CmdHideFromDiagram), 0, ctrl('H'));
  item(editMenu_, 35155, cmd(&tDalvoView::CmdSelectAll), 0, ctrl('A'));
  editMenu_->AppendSeparator();
  item(editMenu_, 35200, cmd(&tDalvoView::CmdGoTo), 0, ctrl('G'));

  item(addMenu_, 35027, tool, 1);
  item(addMenu_, 35303, tool, 18);
  item(addMenu_, 35028, tool, 4);
  item(addMenu_, 35029, tool, 3);
  item(addMenu_, 35156, tool, 17);
  item(addMenu_, 35030, tool, 2);
  addMenu_->AppendSubMenu(graphicObjectsMenu_, text(35304));
  item(graphicObjectsMenu_, 35031, tool, 10);
  item(graphicObjectsMenu_, 35032, tool, 8);
  item(graphicObjectsMenu_, 35033, tool, 9);
  item(graphicObjectsMenu_, 35034, tool, 6);
  item(graphicObjectsMenu_, 35035, tool, 7);

  item(diagramPopUp_, 35301, tool, 19);
  item(diagramPopUp_, 35302, tool, 20);
  diagramPopUp_->AppendSeparator();
  item(diagramPopUp_, 35306, cmd(&tDalvoView::CmdFitToWindow));
  diagramPopUp_->AppendSeparator();
  item(diagramPopUp_, 35305, cmd(&tDalvoView::CmdNewDiagram));
  item(diagramPopUp_, 35048, cmd(&tDalvoView::CmdDiagramElements));
  diagramPopUp_->AppendSeparator();
  diagramPopUp_->AppendSubMenu(addMenu_, text(35300));
  diagramPopUp_->AppendSeparator();
  item(diagramPopUp_, 35321, cmd(&tDalvoView::CmdAlign));
  diagramPopUp_->AppendSeparator();
  item(diagramPopUp_, 35020, cmd(&tDalvoView::CmdPaste));

  viewMenu_->AppendSubMenu(toolBarsMenu_, text(35036));
  viewMenu_->AppendSeparator();
  item(viewMenu_, 35038, cmd(&tDalvoView::CmdPrintLayout));
  item(viewMenu_, 35251, cmd(&tDalvoView::CmdTitleBox));
  item(viewMenu_, 35042, cmd(&tDalvoView::CmdScrollBars));
  viewMenu_->AppendSeparator();
  item(viewMenu_, 35198, cmd(&tDalvoView::CmdHideRelationships));
  item(viewMenu_, 35199, cmd(&tDalvoView::CmdDisplayRelationships));
  viewMenu_->AppendSeparator();
  item(viewMenu_, 35037, cmd(&tDalvoView::CmdDisplaySettings));
  viewMenu_->AppendSeparator();
  item(viewMenu_, 35190, cmd(&tDalvoView::CmdDisplaysManagement));
  viewMenuFixed_ = 12;

  const tHandler toggle = cmd(&tDalvoView::CmdToggleToolBar);
  for (const auto& [number, band] : {std::pair{35310u, 0},
                                     {35311u, 1},
                                     {35312u, 2},
                                     {35313u, 3},
                                     {35314u, 4},
                                     {35315u, 5},
                                     {35317u, 7},
                                     {35318u, 8}}) {
    item(toolBarsMenu_, number, toggle, band);
  }
  toolBarsMenu_->AppendSeparator();
  item(toolBarsMenu_, 35319, cmd(&tDalvoView::CmdResetToolbars));

  item(diagramMenu_, 35188, cmd(&tDalvoView::CmdDiagramsManagement));
  item(diagramMenu_, 35048, cmd(&tDalvoView::CmdDiagramElements));
  diagramMenu_->AppendSeparator();
  item(diagramMenu_, 35230, cmd(&tDalvoView::CmdPreviousDiagram), 0, ctrl('P'));
  diagramMenuFixed_ = 4;

  item(attachMenu_, 35088, cmd(&tDalvoView::CmdAttachFromMdbDataBase));
  item(attachMenu_, 35089, cmd(&tDalvoView::CmdAttachFromParadoxDataBase));
  item(attachMenu_, 35090, cmd(&tDalvoView::CmdAttachFromOdbcSources));

  item(helpMenu_, 35111, cmd(&tDalvoView::CmdHelp));
  item(helpMenu_, 35173, cmd(&tDalvoView::CmdTclHelp));
  item(helpMenu_, 35041, cmd(&tDalvoView::CmdHotKeys));
  helpMenu_->AppendSeparator();
  item(helpMenu_, 35112, cmd(&tDalvoView::CmdOnline));
  item(helpMenu_, 35113, cmd(&tDalvoView::CmdContactUs));
  helpMenu_->AppendSeparator();
  item(helpMenu_, 35114, cmd(&tDalvoView::CmdAbout));

  // 6. The Window menu, each entry inserted at the top, above the list of child windows.
  if (tMdiMenu* window = GetWindowMenu()) {
    const auto top = [this, window](uint32_t number, tHandler handler) {
      window->InsertItem(1, text(number), this, handler, 0);
    };
    top(35100, cmd(&tDalvoView::CascadeChildren));
    top(35101, cmd(&tDalvoView::TileChildren));
    top(35192, cmd(&tDalvoView::CmdFitToProgramWindow));
    window->InsertSeparator(1);
    top(35102, cmd(&tDalvoView::CmdMessageLog));
    window->InsertSeparator(1);
    top(35106, cmd(&tDalvoView::OnRedrawCommand));
    top(35109, cmd(&tDalvoView::CmdCloseWindow));
  }
  GreyMissingCommands();
}

void tDalvoView::ReleaseMenus() {
  tMenuBar* bar = menuBar_;
  menuBar_ = nullptr;
  if (bar != nullptr) {
    if (GetMenuBar() == bar) SetMenuBar(nullptr);
    bar->Release();
  }
  for (tPopUpMenu** menu :
       {&printMenu_, &fileMenu_, &editMenu_, &addMenu_, &diagramPopUp_, &graphicObjectsMenu_, &diagramMenu_,
        &viewMenu_, &toolBarsMenu_, &modelMenu_, &dictionaryAdminMenu_, &dataBaseMenu_, &attachMenu_,
        &optionsMenu_, &helpMenu_, &maintenanceMenu_, &codeMenu_, &templatesMenu_}) {
    release(*menu);
  }
}

tMenu* tDalvoView::GetMenuBarMenu() const {
  return menuBar_;
}

bool tDalvoView::HasModelContext() {
  tGlobals* globals = program_globals();
  tDataModelListAgent* list = models_list_agent_of(globals);
  return list != nullptr && list->HasOpenModel() && GetClient() != nullptr &&
         GetClient()->GetChildCount() > 0;
}

void tDalvoView::BuildMenuBar(bool forced) {
  if (menuBar_ == nullptr) return;
  const bool context = HasModelContext();
  if (!forced) {
    tPopUpMenu* diagram = diagramMenu_;
    const bool diagramShown = menuBar_->FindSubMenuPosition(diagram, 1) != 0;
    if (diagramShown == context) return;
  }
  menuBar_->RemoveAll();
  menuBar_->AppendSubMenu(fileMenu_, text(35001));
  menuBar_->AppendSubMenu(editMenu_, text(35017));
  menuBar_->AppendSubMenu(viewMenu_, text(35058));
  if (context) menuBar_->AppendSubMenu(diagramMenu_, text(35047));
  menuBar_->AppendSubMenu(modelMenu_, text(35072));
  if (context) menuBar_->AppendSubMenu(dataBaseMenu_, text(35086));
  if (context) menuBar_->AppendSubMenu(codeMenu_, text(35160));
  menuBar_->AppendSubMenu(optionsMenu_, text(35093));
  if (tMdiMenu* window = GetWindowMenu()) menuBar_->AppendSubMenu(window, text(35098));
  menuBar_->AppendSubMenu(helpMenu_, text(35110));
  RedrawMenuBar();
}

void tDalvoView::UpdateMenus(bool onlyWithoutModel) {
  if (modelMenu_ == nullptr) return;
  const bool context = HasModelContext();
  if (onlyWithoutModel && context) return;
  tModelMenuFacts facts;
  if (context) {
    tDataModelAgent* agent = GetActiveAgent();
    tDataModel* model = model_of(agent);
    if (agent == nullptr || !dictionary_open(model)) return;
    facts = read_model_menu_facts(model);
  }
  FillModelMenus(context, facts);
}

void tDalvoView::FillModelMenus(bool context, const tModelMenuFacts& facts) {
  const auto item = [this](tMenu* menu, uint32_t number, tHandler handler, int32_t data = 0) {
    menu->AppendItem(text(number), this, handler, data);
  };
  const auto cmd = [](bool (tDalvoView::*function)(tClassX*, int32_t)) { return make_handler(function); };

  modelMenu_->RemoveAll();
  dictionaryAdminMenu_->RemoveAll();
  if (context) {
    item(modelMenu_, 35062, cmd(&tDalvoView::CmdDataDictionary), 0);
    item(modelMenu_, 35063, cmd(&tDalvoView::CmdModelSettings));
    item(modelMenu_, 35084, cmd(&tDalvoView::CmdDataDictionary), 23);
    item(modelMenu_, kArchivesMenuText, cmd(&tDalvoView::CmdArchives));
    if (facts.typeObjects) item(modelMenu_, 35232, cmd(&tDalvoView::CmdUserDefinedTypes));
    if (facts.vfp) item(modelMenu_, 35255, cmd(&tDalvoView::CmdDbcsAndFreeTables));
    modelMenu_->AppendSeparator();
    item(modelMenu_, 35075, cmd(&tDalvoView::CmdCheckModelIntegrity));
    modelMenu_->AppendSeparator();
    item(modelMenu_, 35260, cmd(&tDalvoView::CmdVersionControl));
    item(modelMenu_, 35210, cmd(&tDalvoView::CmdMergeModel));
    modelMenu_->AppendSeparator();
  }
  modelMenu_->AppendSubMenu(dictionaryAdminMenu_, text(35059));
  if (context) dictionaryAdminMenu_->AppendSubMenu(maintenanceMenu_, text(35079));
  item(dictionaryAdminMenu_, 35172, cmd(&tDalvoView::CmdManager));
  const std::string system = context ? "( " + facts.dbms + " )" : std::string();
  tString report;
  dictionaryAdminMenu_->AppendItem(format_res_string(report, IDS_MANAGER_REPORT_MENU, system.c_str()), this,
                                   cmd(&tDalvoView::CmdManagerReport), 0);

  dataBaseMenu_->RemoveAll();
  if (context) {
    if (facts.vfp)
      item(dataBaseMenu_, 35154, cmd(&tDalvoView::CmdReverseEngineerVfp));
    else if (facts.jet)
      item(dataBaseMenu_, 35154, cmd(&tDalvoView::CmdReverseEngineerJet));
    else
      item(dataBaseMenu_, 35154, cmd(&tDalvoView::CmdReverseEngineer));
    if (facts.sql)
      item(dataBaseMenu_, 35152, cmd(&tDalvoView::CmdSynchronizeDataBase));
    else if (facts.vfp)
      item(dataBaseMenu_, 35152, cmd(&tDalvoView::CmdSynchronizeVfp));
    else if (facts.jet)
      item(dataBaseMenu_, 35152, cmd(&tDalvoView::CmdSynchronizeJet));
    if (facts.jet) {
      dataBaseMenu_->AppendSubMenu(attachMenu_, text(35153));
      dataBaseMenu_->AppendSeparator();
    } else if (facts.vfp) {
      item(dataBaseMenu_, 35090, cmd(&tDalvoView::CmdAttachFromOdbcSources));
      dataBaseMenu_->AppendSeparator();
    }
    if (facts.sql) {
      item(dataBaseMenu_, 35169, cmd(&tDalvoView::CmdCreateDropObjects));
      item(dataBaseMenu_, 35183, cmd(&tDalvoView::CmdSetDataBaseObjectsNames));
      dataBaseMenu_->AppendSeparator();
    }
    item(dataBaseMenu_, 35249, cmd(&tDalvoView::CmdCheckDataIntegrity));
    dataBaseMenu_->AppendSeparator();
    item(dataBaseMenu_, 35209, cmd(&tDalvoView::CmdImportData));
    dataBaseMenu_->AppendSeparator();
    item(dataBaseMenu_, 35165, cmd(&tDalvoView::CmdConnect));
    item(dataBaseMenu_, 35166, cmd(&tDalvoView::CmdDisconnect));
    if (facts.sql && settings_.vfp_views) {
      dataBaseMenu_->AppendSeparator();
      item(dataBaseMenu_, 35159, cmd(&tDalvoView::CmdCreateModifyViewsDbc));
    }
    if (facts.sql) {
      dataBaseMenu_->AppendSeparator();
      item(dataBaseMenu_, 35184, cmd(&tDalvoView::CmdShowLastScriptExecutionLogFile));
    }

    codeMenu_->RemoveAll();
    templatesMenu_->RemoveAll();
    item(codeMenu_, 35161, cmd(&tDalvoView::CmdCustomScriptsAndReports));
    // Each group that adds an item is preceded by one separator.
    bool groupOpen = false;
    const auto group_item = [&](tMenu* menu, uint32_t number, tHandler handler) {
      if (menu == codeMenu_ && !groupOpen) {
        codeMenu_->AppendSeparator();
        groupOpen = true;
      }
      item(menu, number, handler);
    };
    if (facts.sql && facts.riTriggers)
      group_item(codeMenu_, 35163, cmd(&tDalvoView::CmdReferentialIntegrityTriggerElements));
    if (facts.sql || facts.vfp) group_item(codeMenu_, 35224, cmd(&tDalvoView::CmdDdlElements));
    if (facts.sql && facts.triggers) item(templatesMenu_, 35236, cmd(&tDalvoView::CmdTriggerTemplates));
    if (facts.sql && facts.procedures) item(templatesMenu_, 35225, cmd(&tDalvoView::CmdProcedureTemplates));
    groupOpen = false;
    if (templatesMenu_->GetItemCount() > 0) {
      codeMenu_->AppendSeparator();
      codeMenu_->AppendSubMenu(templatesMenu_, text(35237));
    }
    if (settings_.delphi_code) {
      group_item(codeMenu_, 35170, cmd(&tDalvoView::CmdDelphi));
      group_item(codeMenu_, 35229, cmd(&tDalvoView::CmdDelphiDdlElements));
    }
    groupOpen = false;
    if (facts.sql) group_item(codeMenu_, 35164, cmd(&tDalvoView::CmdSubmitScript));
  }

  optionsMenu_->RemoveAll();
  item(optionsMenu_, 35094, cmd(&tDalvoView::CmdSettings));
  item(optionsMenu_, 35095, cmd(&tDalvoView::CmdColorsAndFonts));
  if (context && facts.sql) item(optionsMenu_, 35252, cmd(&tDalvoView::CmdDataBaseKeyWords));
  GreyMissingCommands();
}
