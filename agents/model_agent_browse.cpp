// tModelAgent: the browser windows of one model object: the tabbed browser of an entity, the
// single-record browsers of a relationship and of a sub-category, and the description editors
// of entities and views.
//
// The agent keeps the object it shows (browsedKey) from a browse until a browser closes; one
// entity browser, one relationship browser and one sub-category browser at most, each reused for
// the next object of its kind. Each browser is held by one counted reference from the agent
// while it is open; its close callback clears that reference.

#include <array>

#include "agents/model/browser_windows.h"
#include "agents/model_agent.h"
#include "diagram/document/erd.h"
#include "diagram/elements/erd_obj.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/core/sub_cat.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/procedure_descr.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/text_window.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/globals.h"

namespace {

constexpr const char* kAttachedMark = " [Attached]";

// One tab of an entity's browser. A DBMS flag names the condition of an optional tab.
struct tEntityTab {
  char code;
  const char* client;
  uint32_t label;
  uint32_t title;  // "%s: Entity '%s' …" with the model and the entity name
  const char* layout;
  int32_t helpTopic;
  const char* flag;   // "" for a tab every entity has
  bool attachedMark;  // the title of an attached entity ends in " [Attached]"
  int32_t options;    // -1: 0, or 6 when attached; -2: the triggers' rule
};

constexpr std::array<tEntityTab, 9> kEntityTabs = {{
    {'4', "tEntitiesBrowserClient", 31845, 30801, "bentinfo", 100, "", false, 6},
    {'2', "tFieldsBrowserClient", 31846, 30802, "bentflds", 101, "", true, -1},
    {'3', "tIndexesBrowserClient", 31847, 30803, "bentidxs", 104, "", true, -1},
    {'7', "tRelationsBrowserClient", 31848, 30807, "bentrels", 109, "", false, 6},
    {'8', "tRelationsBrowserClient", 31849, 30808, "bentrels", 111, "", false, 6},
    {':', "tAKBrowserClient", 31850, 31542, "bentak", 120, "S_AK", true, -1},
    {';', "tTriggersBrowserClient", 31851, 31545, "benttrg", 121, "S_TRIGGER", true, -2},
    {'<', "tConstraintsBrowserClient", 31852, 31546, "bentcnt", 1590, "M_CHECK", true, -1},
    {'>', "tProceduresBrowserClient", 31853, 31553, "bentprc", 124, "S_PROCEDUR", true, -1},
}};

constexpr int32_t kRelationSlot = tObjKey::kRelation;
constexpr int32_t kSubCategorySlot = tObjKey::kSubCategory;
constexpr uint32_t kRelationTitle = 30805;            // "%s: Relationship '%s'"
constexpr uint32_t kSubCategoryTitle = 30806;         // "%s: Sub-category"
constexpr uint32_t kEntityDescriptionTitle = 30826;   // "%s: Entity '%s' Description"
constexpr uint32_t kViewDescriptionTitle = 30827;     // "%s: View '%s' Description"
constexpr uint32_t kDiagramDescriptionTitle = 30828;  // "Diagram '%s' Description"
constexpr int32_t kDescriptionHelp = 2180;
constexpr tRect kDefaultEditorArea{340, 280, 300, 200};
constexpr int32_t kViewDescriptionHelp = 2190;

tString text(uint32_t number) {
  return tResStr(tResID(number));
}

// The text of a record's field, "" when it has none of that name.
tString field_text(tDescriptor* record, const char* name) {
  tString value;
  if (record != nullptr) record->GetField(value, record->FindText(name));
  return value;
}

}  // namespace

tDbmsDescr* tModelAgent::NewModelDbmsDescr() {
  if (model_ == nullptr) return nullptr;
  tGlobalsDescr* globals = model_->GetGlobalsDescr();
  tDbmsesDescr* systems = model_->GetDbmsesDescr();
  if (globals == nullptr || systems == nullptr) return nullptr;
  return systems->GetDbmsDescr(tString(tString(globals->GetDbms()).Trim()));
}

tDescriptor* tModelAgent::NewTabDescr(int32_t code, tEntityDescr* entity) {
  if (entity == nullptr || model_ == nullptr) return nullptr;
  const int32_t id = entity->GetId();
  switch (code) {
    case '4':
      // The entity's own record is the tab's one row.
      return entity;
    case '2': {
      tEntityFieldsDescr* fields = entity->NewFieldsDescr();
      if (fields != nullptr) fields->SetDisplay(true);
      return fields;
    }
    case '3':
      return entity->NewIndexesDescr();
    case '7':
      return model_->NewChildRelationsDescr(id);
    case '8':
      return model_->NewParentRelationsDescr(id);
    case ':':
      return model_->NewEntityAlternatesDescr(id);
    case ';':
      return model_->NewEntityTriggersDescr(id);
    case '<':
      return model_->NewEntityConstraintsDescr(id);
    case '>':
      return model_->NewEntityProceduresDescr(id);
    default:
      return nullptr;
  }
}

bool tModelAgent::CloseObjectBrowsers() {
  tBrowserWindows* windows = browser_windows();
  if (windows == nullptr) return true;
  for (tClassX** slot : {&tabBrowser_, &browsers_[kRelationSlot], &browsers_[kSubCategorySlot]}) {
    if (*slot == nullptr) continue;
    tRef<tClassX> held(*slot);
    windows->SendClose(*slot);
  }
  return true;
}

void tModelAgent::BindBrowser(tClassX* browser, tClassX** slot) {
  tBrowserWindows* windows = browser_windows();
  if (windows == nullptr || browser == nullptr) return;
  windows->SetChangeCallback(browser, [this](bool keep) { FinishUpdate(keep); });
  windows->SetCloseCallback(browser, [this, slot](tClassX* closing) {
    const bool objectBrowser = closing == tabBrowser_;
    OnBrowserClosed(closing, slot);
    // The tab it closed on is where the next entity browser of the program opens.
    if (objectBrowser && lastTab_ != 0)
      if (tMainView* view = main_view()) view->SetBrowseCode(lastTab_);
  });
}

int32_t tModelAgent::BrowseObject(tObjKey entityKey, const tStr& name, bool byNumber, int32_t row,
                                  char browseCode) {
  set_program_folder_current();
  int32_t code = static_cast<signed char>(browseCode);
  tMainView* view = main_view();
  const bool fromLast = code == -2;
  if (fromLast) code = view != nullptr ? view->GetBrowseCode() : lastTab_;
  switch (code) {
    case '5':
      EditViews(entityKey.GetNumber(), row);
      return 1;
    case '=':
      BrowsePhysicalData(tObjKey(0, entityKey.GetNumber()));
      return 1;
    case '?':
      EditEntityDescription(entityKey);
      return 1;
    default:
      break;
  }
  if (code != -1) {
    lastTab_ = code;
    if (view != nullptr) view->SetBrowseCode(code);
    if (fromLast) code = -1;
  }
  if (model_ == nullptr) return 1;
  WaitCursor(true);
  tRef<tDescriptor> record(model_->GetEntityById(entityKey.GetNumber()));
  WaitCursor(false);
  auto* entity = dynamic_cast<tEntityDescr*>(record.Get());
  if (entity == nullptr) return 1;
  tBrowserWindows* windows = browser_windows();
  if (windows == nullptr) return 1;

  const int32_t tab = lastTab_ != 0 ? lastTab_ : '2';
  if (!(browsedKey_ == tObjKey()) && code != 0) {
    if (browsedKey_.GetKind() != tObjKey::kEntity) CloseObjectBrowsers();
    const bool same = byNumber ? browsedKey_.GetNumber() == entityKey.GetNumber() : browsedKey_ == entityKey;
    if (tabBrowser_ != nullptr) {
      if (same) {
        windows->SelectTab(tabBrowser_, tab);
        windows->BringToTop(tabBrowser_);
      } else {
        tRef<tClassX> held(tabBrowser_);
        windows->SendClose(tabBrowser_);
        if (tabBrowser_ != nullptr) {
          // It refused to close: it keeps its object and comes back on the remembered tab.
          windows->SelectTab(tabBrowser_, tab);
          windows->Show(tabBrowser_);
          return 1;
        }
      }
    }
  }
  if (tabBrowser_ == nullptr) {
    tClassX* made = windows->MakeTabBrowser("", this);
    if (made == nullptr) return 1;
    made->AddRef();
    tabBrowser_ = made;
    BindBrowser(made, &tabBrowser_);
    // Mended: a diagram opens its box without the name; the captions then named no entity.
    const tString shownName =
        tString(tString(name).Trim()).IsEmpty() ? tString(entity->GetName()) : tString(name);
    AddEntityTabs(made, entity, shownName);
  }
  browsedKey_ = entityKey;
  windows->SelectTab(tabBrowser_, tab);
  if (row > 0) windows->GoToRecord(tabBrowser_, row);
  windows->Show(tabBrowser_);
  return 1;
}

void tModelAgent::AddEntityTabs(tClassX* browser, tEntityDescr* entity, const tStr& entityName) {
  tBrowserWindows* windows = browser_windows();
  const tRef<tDbmsDescr> system(NewModelDbmsDescr());
  const bool attached = entity->IsAttached();
  const tString modelName = GetModelName();
  for (const tEntityTab& row : kEntityTabs) {
    if (*row.flag != 0 && !(system && system->Flag(row.flag))) continue;
    tModelTab tab;
    tab.kind = row.code;
    tab.label = text(row.label);
    tab.singleRecord = row.code == '4';
    tab.layoutFile = browser_layout_file(row.layout);
    format_res_string(tab.caption, row.title, modelName, entityName);
    if (attached && row.attachedMark) tab.caption += kAttachedMark;
    tab.helpTopic = row.helpTopic;
    if (row.options == -1)
      tab.options = attached ? 6 : 0;
    else if (row.options == -2)
      tab.options = system && system->Flag("S_MTRIGGER") && !attached ? 0 : 6;
    else
      tab.options = row.options;
    tab.client = row.client;
    tDescriptor* rows = NewTabDescr(row.code, entity);
    // The entity record is the caller's; a new list is the tab's.
    const tRef<tDescriptor> held(rows);
    tab.rows = rows;
    windows->AddModelTab(browser, tab);
    const auto tool = [&](int32_t number, uint32_t label, const char* operation) {
      tModelTool entry;
      entry.tabKind = row.code;
      entry.number = number;
      entry.label = text(label);
      entry.operation = operation;
      windows->AddModelTool(browser, entry);
    };
    if (row.code == ';') {
      tool(19, 32954, "preview");
      tool(17, 32955, "default");
    } else if (row.code == '>') {
      tool(19, 32954, "preview");
    }
  }
}

int32_t tModelAgent::BrowseRelation(tObjKey key) {
  return BrowseRecord(key, kRelationSlot);
}

int32_t tModelAgent::BrowseSubCategory(tObjKey key) {
  return BrowseRecord(key, kSubCategorySlot);
}

int32_t tModelAgent::BrowseRecord(tObjKey key, int32_t kind) {
  tBrowserWindows* windows = browser_windows();
  if (windows == nullptr || model_ == nullptr) return 1;
  tClassX*& slot = browsers_[kind];
  if (!(browsedKey_ == tObjKey())) {
    if (browsedKey_.GetKind() == kind) {
      if (browsedKey_ == key && slot != nullptr) {
        windows->BringToTop(slot);
        return 1;
      }
    } else {
      CloseObjectBrowsers();
    }
  }
  tString title;
  tRef<tDescriptor> record;
  if (kind == kRelationSlot) {
    WaitCursor(true);
    record.Reset(model_->GetRelationById(key.GetNumber()));
    WaitCursor(false);
    auto* relation = dynamic_cast<tRelationDescr*>(record.Get());
    if (relation == nullptr) return 1;
    tString relationName = relation->GetName();
    if (tString(relationName.Trim()).IsEmpty()) relationName = relation->GetTitle();
    format_res_string(title, kRelationTitle, GetModelName(), relationName);
  } else {
    record.Reset(model_->GetSubCatById(key.GetNumber()));
    if (!record) return 1;
    format_res_string(title, kSubCategoryTitle, GetModelName());
  }
  browsedKey_ = key;
  if (slot != nullptr) {
    windows->SetRows(slot, record.Get());
  } else {
    tModelTab contents;
    contents.kind = kind;
    contents.singleRecord = true;
    contents.client = kind == kRelationSlot ? "tRelationsBrowserClient" : "tDataDictBrowserClient";
    contents.helpTopic = kind == kRelationSlot ? 102 : 103;
    contents.layoutFile = browser_layout_file(kind == kRelationSlot ? "brel" : "bsub");
    contents.rows = record.Get();
    tClassX* made = windows->MakeSingleBrowser(tSingleBrowser::kAttributeRecord, contents, this);
    if (made == nullptr) return 1;
    made->AddRef();
    slot = made;
  }
  BindBrowser(slot, &slot);
  windows->SetTitle(slot, title);
  windows->Show(slot);
  return 1;
}

bool tModelAgent::EditDescriptionText(const tStr& title, tString& text, bool diagram) {
  tMainView* view = main_view();
  tWindow* frame = view != nullptr ? view->AsView() : nullptr;
  // An area never saved (or saved empty) gives the window its default size, not none.
  tRect area = view == nullptr ? tRect{} : diagram ? view->GetNotesWindowArea() : view->GetEditWindowArea();
  if (area.width <= 0 || area.height <= 0) area = kDefaultEditorArea;
  tRef<tTextWindow> window(new tTextWindow(frame, title, area, false, false, true, true));
  window->AppendText(text);
  const bool accepted = window->ExecuteModal(false);
  const tString after = window->GetText();
  if (view != nullptr) {
    if (diagram)
      view->SetNotesWindowArea(window->GetOuterArea());
    else
      view->SetEditWindowArea(window->GetOuterArea());
  }
  window->Kill();
  if (accepted) text = after;
  return accepted;
}

int32_t tModelAgent::EditDescription(tDescriptor* record, const tStr& title, int32_t helpTopic) {
  tString text = field_text(record, "DESCRIPT");
  (void)helpTopic;  // the text window has no help button of its own
  if (!EditDescriptionText(title, text, false)) return 0;
  record->PutField(text, record->FindText("DESCRIPT"));
  return 1;
}

int32_t tModelAgent::EditEntityDescription(tObjKey entityKey) {
  if (model_ == nullptr) return 1;
  tRef<tDescriptor> record(model_->GetEntityById(entityKey.GetNumber()));
  auto* entity = dynamic_cast<tEntityDescr*>(record.Get());
  if (entity == nullptr) return 1;
  tString title;
  format_res_string(title, kEntityDescriptionTitle, GetModelName(), entity->GetName());
  if (EditDescription(entity, title, kDescriptionHelp) != 0) {
    entity->Flush();
    OnEntityChanged(entity->GetId());
    ApplyChanges();
  }
  return 1;
}

int32_t tModelAgent::EditViewDescription(tObjKey viewKey) {
  if (model_ == nullptr) return 1;
  tRef<tDescriptor> record(model_->GetLogViewById(viewKey.GetNumber()));
  if (!record) return 1;
  tString title;
  format_res_string(title, kViewDescriptionTitle, GetModelName(),
                    tString(field_text(record.Get(), "V_NAME").Trim()));
  if (EditDescription(record.Get(), title, kViewDescriptionHelp) != 0) {
    record->Flush();
    OnViewChanged(viewKey.GetNumber());
    ApplyChanges();
  }
  return 1;
}

void tModelAgent::EditDiagramDescription(tErdObj* embeddedBox) {
  if (embeddedBox == nullptr || model_ == nullptr) return;
  const tString name = embeddedBox->GetDiagramName();
  // The document of that name as it is open, else opened without a window for the edit and
  // saved and let go afterwards; one that cannot be opened is left alone.
  tErd* diagram = FindDiagram(name);
  const bool opened = diagram == nullptr;
  if (opened) diagram = OpenDiagram(name, tString());
  if (diagram == nullptr) return;
  tRef<tErd> held(diagram);
  tString title;
  format_res_string(title, kDiagramDescriptionTitle, name);
  tString text = diagram->GetDescription();
  if (EditDescriptionText(title, text, true)) {
    diagram->SetDescription(text);
    diagram->SetModified(true);
    modified_ = true;
    UpdateEmbeddedDiagrams(tString(), false, true);
  }
  if (opened) SaveDiagram(diagram);
}
