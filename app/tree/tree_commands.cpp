// What the user does with a node of the model tree pane besides expanding it: opening it (double
// click, or the first command of its context menu), the context menus and deleting its object.
//
// Every command looks its object up first: the pane of a second window of a diagram hears no
// notices, so its node may stand for an object that is gone. Such a command does nothing but
// rebuild the folder the node is in.

#include <cstring>
#include <functional>
#include <vector>

#include "app/tree/dalvo_tree_view.h"
#include "diagram/document/entity_delete_question.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_obj.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/core/sub_model.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/notices/missing_windows.h"
#include "dictionary/notices/obj_key.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/connection_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/entity_child_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/object_table.h"
#include "dictionary/objects/procedure_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "dictionary/objects/table_space_descr.h"
#include "foundation/num_list.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/copy_clipboard.h"
#include "gui/event.h"
#include "gui/main_view.h"
#include "gui/menu.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

using tPane = tDalvoTreeView;

constexpr uint16_t kDeleteKey = 46;  // the Delete key without Shift, Ctrl or Alt

// The tabbed dictionary browser's tab of a Dictionary node kind; 0 for kinds it does not show.
struct tDictionaryTab {
  int32_t kind;
  int32_t tab;
  // When true the node's object must still exist and its record number goes to the browser. When
  // false the node is a folder and the browser gets record 0.
  bool positioned;  // an object: the browser goes to its record
};

// A folder and its objects share a tab and differ only in the last column, as kDomains and kDomain
// do with tab 10. Kinds that have a member_code, such as kViews and kProcedure, are listed too;
// OpenNeedsMissingWindow asks member_code first, so this table does not decide for them there.
constexpr tDictionaryTab kDictionaryTabs[] = {
    {tPane::kModelAttributes, 1, false}, {tPane::kEntities, 2, false},   {tPane::kDomains, 10, false},
    {tPane::kDomain, 10, true},          {tPane::kViews, 7, false},      {tPane::kProcedure, 17, true},
    {tPane::kProcedures, 17, false},     {tPane::kRule, 20, true},       {tPane::kRules, 20, false},
    {tPane::kDefault, 21, true},         {tPane::kDefaults, 21, false},  {tPane::kConnection, 11, true},
    {tPane::kConnections, 11, false},    {tPane::kStorage, 19, true},    {tPane::kStorages, 19, false},
    {tPane::kTableSpaces, 18, false},    {tPane::kTableSpace, 18, true}, {tPane::kSequence, 24, true},
    {tPane::kSequences, 24, false},
};

// An unlisted kind gives null, not an entry with tab 0, so callers test the pointer before they
// read it. The result points into the constant table and stays valid for the whole run.
const tDictionaryTab* dictionary_tab(int32_t kind) {
  for (const tDictionaryTab& entry : kDictionaryTabs)
    if (entry.kind == kind) return &entry;
  return nullptr;
}

// Whether the dictionary browser shows the tab of the kind: the tables whose browsers are built
// (entities, indexes, fields, relationships, alternate keys).
bool is_dictionary_browser_tab(int32_t tab) {
  // Of the tabs in kDictionaryTabs only 2, the Entities folder, passes this test.
  // OpenNeedsMissingWindow sends the rest to the table browser.
  return tab == 2 || tab == 3 || tab == 4 || tab == 5 || tab == 15;
}

// The entity browser's code of an entity member or folder kind; 0 for other kinds.
char member_code(int32_t kind) {
  // A single relationship has no code although the two relationship folders do. OpenEntityMember
  // therefore handles relationship nodes before it asks here, and would otherwise return without
  // opening anything.
  switch (kind) {
    case tPane::kField:
    case tPane::kFields:
      return '2';
    case tPane::kIndex:
    case tPane::kIndexes:
      return '3';
    case tPane::kIncomingRelations:
      return '7';
    case tPane::kOutgoingRelations:
      return '8';
    case tPane::kViews:
      return '5';
    case tPane::kAlternateKey:
    case tPane::kAlternateKeys:
      return ':';
    case tPane::kTrigger:
    case tPane::kTriggers:
      return ';';
    case tPane::kConstraint:
    case tPane::kConstraints:
      return '<';
    case tPane::kProcedure:
    case tPane::kProcedures:
      return '>';
    default:
      return 0;
  }
}

// The record number of a record object (0 when it has none).
int32_t record_of(tDescriptor* object) {
  // The classes keep their record number behind different methods, so the casts are tried in turn.
  // A null object fails every cast and gives 0, which delete_record refuses and the browsers
  // receive as no particular record.
  if (auto* row = dynamic_cast<tRecordDescr*>(object)) return row->Record();
  if (auto* member = dynamic_cast<tEntityChildDescr*>(object)) return member->GetRecordNumber();
  if (auto* index = dynamic_cast<tIndexDescr*>(object)) return index->GetRecNo();
  // An entity keeps its record in a separate descriptor that may be null, hence the extra test
  // before the number is read.
  if (auto* entity = dynamic_cast<tEntityDescr*>(object))
    return entity->GetRecord() != nullptr ? entity->GetRecord()->Record() : 0;
  return 0;
}

// The entity IDENTIFIER a member record names in I_ENTITY.
int32_t entity_of(tDescriptor* object) {
  // Alternate keys, constraints and triggers are all reached through tEntityChildDescr. A new
  // member kind with a member_code needs a branch here as well, or OpenEntityMember will look for
  // entity 0.
  if (auto* field = dynamic_cast<tFieldDescr*>(object)) return field->GetEntityId();
  if (auto* index = dynamic_cast<tIndexDescr*>(object)) return index->GetEntityId();
  if (auto* member = dynamic_cast<tEntityChildDescr*>(object)) return member->GetEntityId();
  if (auto* procedure = dynamic_cast<tProcedureDescr*>(object)) return procedure->GetEntityId();
  if (auto* view = dynamic_cast<tLogViewDescr*>(object)) return view->GetEntityId();
  return 0;
}

tString formatted(uint32_t textId, const tStr& caption) {
  tString text;
  format_res_string(text, textId, caption.Str());
  return text;
}

// With no main view there is nobody to ask, and the answer counts as Cancel, so a deletion that
// depends on it does not happen.
bool ask_ok_cancel(uint32_t textId, const tStr& caption) {
  tMainView* frame = main_view();
  return frame != nullptr && frame->AskOkCancel(formatted(textId, caption), 1);
}

void show_warning(uint32_t textId) {
  if (tMainView* frame = main_view()) frame->ShowWarning(tResStr(textId));
}

}  // namespace

// ---- Looking objects up ----

namespace {

// The object behind a node of an object kind, as the model finds it by IDENTIFIER; null when it
// is gone. Folders and roots have none.
tDescriptor* find_object(tDataModel* model, const tPane::tNodeValue& value) {
  // A null model looks the same as a missing object. OpenViewDefinition and OpenUserTypes rely on
  // this, since they do not test model_ themselves.
  if (model == nullptr) return nullptr;
  const int32_t id = value.number;
  // Some kinds share a lookup: both relationship directions, rules with defaults, and storages
  // with table spaces. Embedded diagrams have no case and give null, so code that handles them
  // must go through embedded_box. Callers put the result straight into a tRef and hold it while
  // they use it.
  switch (value.kind) {
    case tPane::kEntity:
      return model->GetEntityById(id);
    case tPane::kField:
      return model->GetFieldById(id);
    case tPane::kDomain:
      return model->GetDomainById(id);
    case tPane::kIndex:
      return model->GetIndexById(id);
    case tPane::kIncomingRelation:
    case tPane::kOutgoingRelation:
      return model->GetRelationById(id);
    case tPane::kView:
      return model->GetLogViewById(id);
    case tPane::kAlternateKey:
      return model->GetAlternateById(id);
    case tPane::kTrigger:
      return model->GetEntTriggerById(id);
    case tPane::kConstraint:
      return model->GetConstraintById(id);
    case tPane::kProcedure:
      return model->GetProcedureById(id);
    case tPane::kRule:
    case tPane::kDefault:
      return model->GetCheckById(id);
    case tPane::kConnection:
      return model->GetConnectionById(id);
    case tPane::kStorage:
    case tPane::kTableSpace:
      return model->GetTspById(id);
    case tPane::kUserType:
      return model->GetDataObjectTypeById(id);
    case tPane::kSequence:
      return model->GetSequenceById(id);
    default:
      return nullptr;
  }
}

// These are the kinds find_object knows, plus kEmbeddedDiagram. Keep the two lists in step: a kind
// added only here would be looked up, come back null and be treated as an object that is gone.
bool is_object_kind(int32_t kind) {
  switch (kind) {
    case tPane::kEntity:
    case tPane::kField:
    case tPane::kDomain:
    case tPane::kIndex:
    case tPane::kIncomingRelation:
    case tPane::kOutgoingRelation:
    case tPane::kView:
    case tPane::kAlternateKey:
    case tPane::kTrigger:
    case tPane::kConstraint:
    case tPane::kProcedure:
    case tPane::kRule:
    case tPane::kDefault:
    case tPane::kConnection:
    case tPane::kStorage:
    case tPane::kTableSpace:
    case tPane::kUserType:
    case tPane::kSequence:
    case tPane::kEmbeddedDiagram:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool tDalvoTreeView::OpenNeedsMissingWindow(int32_t kind) {
  // The entity itself and its members open the object browser on their tab (an entity's views
  // their definitions' browser); a relationship its attribute inspector; a logical view its
  // definition's browser; the other Dictionary nodes the dictionary browser on their table's tab.
  switch (member_code(kind)) {
    // Code 0 means only that the kind is no member with a browser code; entities, single
    // relationships, views and dictionary nodes are sorted out after the switch.
    case 0:
      break;
    case '5':
      return !is_window_built(tWindowKind::kLogicalViewBrowser);
    case ';':
    case '<':
    case '>':
      return !is_window_built(tWindowKind::kTableBrowser);
    default:
      return !is_window_built(tWindowKind::kObjectBrowser);
  }
  if (kind == kEntity) return !is_window_built(tWindowKind::kObjectBrowser);
  if (kind == kIncomingRelation || kind == kOutgoingRelation)
    return !is_window_built(tWindowKind::kAttributeInspector);
  if (kind == kView) return !is_window_built(tWindowKind::kLogicalViewBrowser);
  // The Entities folder gives tab 2 and needs the dictionary browser; a sequence gives tab 24 and
  // needs the table browser. Kinds matched nowhere, such as kUserType and kEmbeddedDiagram, fall
  // through to false and are never held back.
  if (const tDictionaryTab* tab = dictionary_tab(kind))
    return !is_window_built(is_dictionary_browser_tab(tab->tab) ? tWindowKind::kDictionaryBrowser
                                                                : tWindowKind::kTableBrowser);
  return false;
}

const std::vector<tMissingCommand>& tDalvoTreeView::MissingCommands() {
  using K = tWindowKind;
  // The list is built on the first call and lives until the program ends, so the returned
  // reference stays valid. The "&Edit" rows restate by hand what OpenNeedsMissingWindow decides,
  // one row per window and group of nodes; a change there has to be repeated here.
  static const std::vector<tMissingCommand> commands = {
      {"&Edit", "tree pane: entities, their fields, indexes, relationships and alternate keys",
       K::kObjectBrowser},
      {"&Edit", "tree pane: relationships", K::kAttributeInspector},
      {"&Edit", "tree pane: logical views and entities' views", K::kLogicalViewBrowser},
      {"&Edit", "tree pane: entities' triggers, constraints and procedures", K::kTableBrowser},
      {"&Edit", "tree pane: the Entities folder", K::kDictionaryBrowser},
      {"&Edit", "tree pane: the other dictionary objects and folders", K::kTableBrowser},
      {"Description...", "tree pane: entities", K::kObjectBrowser},
      {"&Physical Data...", "tree pane: entities", K::kDataBrowser},
      {"&Physical Data...", "tree pane: logical views", K::kViewSqlWindow},
      {"Cop&y Fields...", "tree pane: entities", K::kCopyFieldsDialog},
      {"De&scription...", "tree pane: embedded diagrams", K::kDiagramDescription},
  };
  return commands;
}

// ---- Open callbacks ----

namespace {

// The parent of an item (0 for a root), found from the roots down.
HTREEITEM parent_of(tTree* tree, HTREEITEM item) {
  // The lambda calls itself, which is why it is held in a std::function and captures by reference.
  // It walks depth first and may visit the whole tree.
  std::function<HTREEITEM(HTREEITEM)> search = [&](HTREEITEM parent) -> HTREEITEM {
    for (HTREEITEM child = tree->GetChild(parent); child != nullptr; child = tree->GetNext(child)) {
      // For a root this returns the null parent, the same result as for an item that is not found.
      // rebuild_folder_of does nothing in either case.
      if (child == item) return parent;
      if (HTREEITEM found = search(child)) return found;
    }
    return nullptr;
  };
  return search(nullptr);
}

}  // namespace

// A node whose object is gone: its folder is listed afresh (the node goes with the old list).
static void rebuild_folder_of(tDalvoTreeView& pane, HTREEITEM item) {
  tTree* tree = pane.GetTree();
  HTREEITEM folder = tree != nullptr ? parent_of(tree, item) : nullptr;
  if (folder == nullptr) return;
  // The folder is collapsed with its old nodes dropped, its expand button is worked out again, and
  // only then is it listed anew. The item handle the caller passed in must not be used after this,
  // so the commands return straight after the call.
  pane.CollapseItem(folder, true);
  pane.RefreshButton(folder);
  pane.ExpandNode(folder);
}

bool tDalvoTreeView::OpenDictionaryNode(HTREEITEM item, int32_t, NMTREEVIEWA*) {
  const tNodeValue value = GetNodeValue(item);
  tErdAgent* agent = GetAgent();
  // The open callbacks return true on every path, including those that open nothing.
  if (agent == nullptr || model_ == nullptr) return true;
  if (value.kind == kEntity) {
    tRef<tDescriptor> entity(find_object(model_, value));
    tObjKey key;
    tString label;
    // The lookup, the key and the label must all succeed before the browser is asked for. A
    // failure of one of them is treated as an entity that is gone.
    if (!entity || !tObjKey::Make(tObjKey::kEntity, value.number, key) || !EntityLabel(value.number, label)) {
      rebuild_folder_of(*this, item);
      return true;
    }
    agent->BrowseObject(key, label, true, record_of(entity.Get()), '4');
    return true;
  }
  const tDictionaryTab* tab = dictionary_tab(value.kind);
  if (tab == nullptr) return true;
  int32_t record = 0;
  // Folders skip the lookup and open their tab with record 0. Objects must be found first, so that
  // the browser is not sent to the record of something deleted.
  if (tab->positioned) {
    tRef<tDescriptor> object(find_object(model_, value));
    if (!object) {
      rebuild_folder_of(*this, item);
      return true;
    }
    // A domain's record number is asked of the model by IDENTIFIER; the other positioned kinds
    // read it from the object just found.
    record = value.kind == kDomain ? model_->FindDomainRecord(value.number) : record_of(object.Get());
  }
  agent->ShowDictionaryBrowser(tab->tab, record);
  return true;
}

bool tDalvoTreeView::OpenEntityMember(HTREEITEM item, int32_t, NMTREEVIEWA*) {
  const tNodeValue value = GetNodeValue(item);
  tErdAgent* agent = GetAgent();
  if (agent == nullptr || model_ == nullptr) return true;
  if (value.kind == kIncomingRelation || value.kind == kOutgoingRelation) {
    tRef<tDescriptor> relation(find_object(model_, value));
    tObjKey key;
    if (!relation || !tObjKey::Make(tObjKey::kRelation, value.number, key)) {
      rebuild_folder_of(*this, item);
      return true;
    }
    agent->BrowseRelation(key);
    return true;
  }
  const char code = member_code(value.kind);
  if (code == 0) return true;
  // A folder node carries the IDENTIFIER of its entity, while a member node carries its own. For
  // example, the fields folder of entity 12 holds 12 and opens with record 0. A field node holding
  // 305 is looked up first: record_of gives the field's record and entity_of gives 12.
  int32_t entityId = value.number;
  int32_t record = 0;
  if (is_object_kind(value.kind)) {
    tRef<tDescriptor> member(find_object(model_, value));
    if (!member) {
      rebuild_folder_of(*this, item);
      return true;
    }
    record = record_of(member.Get());
    entityId = entity_of(member.Get());
  }
  tObjKey key;
  tString label;
  if (!tObjKey::Make(tObjKey::kEntity, entityId, key) || !EntityLabel(entityId, label)) {
    rebuild_folder_of(*this, item);
    return true;
  }
  // The code has to be in the frame before BrowseObject runs, because -2 is passed where
  // OpenDictionaryNode passes a code of its own.
  if (tMainView* frame = main_view()) frame->SetBrowseCode(code);
  agent->BrowseObject(key, label, true, record, static_cast<char>(-2));
  return true;
}

bool tDalvoTreeView::OpenViewDefinition(HTREEITEM item, int32_t, NMTREEVIEWA*) {
  const tNodeValue value = GetNodeValue(item);
  tErdAgent* agent = GetAgent();
  tRef<tDescriptor> found(find_object(model_, value));
  auto* view = dynamic_cast<tLogViewDescr*>(found.Get());
  if (agent == nullptr) return true;
  if (view == nullptr) {
    rebuild_folder_of(*this, item);
    return true;
  }
  // The entity number is copied while the view is still held. The reference is then dropped before
  // the editor opens, so view must not be used below this point.
  const int32_t entityId = view->GetEntityId();
  found.Reset(nullptr);
  // The view's number is passed negated: view 7 of entity 12 is opened with 12 and -7.
  agent->EditViews(entityId, -value.number);
  return true;
}

bool tDalvoTreeView::OpenUserTypes(HTREEITEM item, int32_t, NMTREEVIEWA*) {
  const tNodeValue value = GetNodeValue(item);
  tErdAgent* agent = GetAgent();
  if (agent == nullptr) return true;
  // The user types folder has no object to look up and passes 0 as the type; a type node must
  // still find its type, or its folder is rebuilt instead.
  if (value.kind == kUserType) {
    tRef<tDescriptor> type(find_object(model_, value));
    if (!type) {
      rebuild_folder_of(*this, item);
      return true;
    }
  }
  agent->EditDataObjectTypes(document_, value.kind == kUserType ? value.number : 0);
  return true;
}

bool tDalvoTreeView::OpenDiagramNode(HTREEITEM item, int32_t, NMTREEVIEWA*) {
  const tNodeValue value = GetNodeValue(item);
  tErdAgent* agent = GetAgent();
  tViewsDescr* views = agent != nullptr ? agent->GetViewsDescr() : nullptr;
  tMainView* frame = main_view();
  if (views == nullptr || frame == nullptr) return true;
  // The node holds a diagram number, while the frame opens diagrams by name. An empty name means
  // the number could not be resolved; the command then ends without rebuilding the folder.
  const tString name(views->GetNameByNumber(value.number));
  if (name.Length() == 0) return true;
  frame->OpenDiagramWindow(name, agent, tStr(""));
  return true;
}

// The node itself is ignored: the command works on the pane's diagram as a whole and does nothing
// when the pane has no document.
bool tDalvoTreeView::PlaceObjectsOnDiagram(HTREEITEM, int32_t, NMTREEVIEWA*) {
  if (tErdAgent* agent = GetAgent(); agent != nullptr && document_ != nullptr)
    agent->PlaceObjects(document_, nullptr, nullptr, true, true);
  return true;
}

// ---- Context menus ----

bool tDalvoTreeView::OnItemMouseDown(tEvent* event) {
  if (event == nullptr || event->message != WM_RBUTTONDOWN) return false;
  tTree* tree = GetTree();
  const tLocation point = event->GetPoint();
  // A right click beside the nodes clears the remembered node, so no menu appears and no later
  // command acts on the node of an earlier click. The menu handlers read contextNode_ because they
  // are not told which node was clicked.
  contextNode_ = tree != nullptr ? tree->ItemAtPoint(point.x, point.y) : nullptr;
  if (contextNode_ != nullptr && tree != nullptr) {
    // The event gives a point in the tree's client area, but the menu is placed in screen
    // coordinates.
    POINT screen{point.x, point.y};
    ClientToScreen(tree->GetHandle(), &screen);
    ShowContextMenu(tLocation{screen.x, screen.y});
  }
  return true;
}

namespace {

// A command of the context menus: its text, handler and the window it needs (none: built).
struct tMenuCommand {
  uint32_t textId;
  // The handler is also how PrepareContextMenu finds the command again when it switches it on or
  // off, so within one menu each command needs a handler of its own.
  bool (tPane::*handler)(tClassX*, int32_t);
  bool separatorBefore;
};

}  // namespace

// Each menu is built on first use and kept by the pane. Entities, views and embedded diagrams have
// their own; all other kinds, folders included, share genericMenu_. What is enabled therefore
// depends on the last node shown and is set afresh by PrepareContextMenu.
tPopUpMenu* tDalvoTreeView::MenuForKind(int32_t kind) {
  tPopUpMenu** slot = kind == kEntity            ? &entityMenu_
                      : kind == kView            ? &viewMenu_
                      : kind == kEmbeddedDiagram ? &diagramMenu_
                                                 : &genericMenu_;
  if (*slot != nullptr) return *slot;
  std::vector<tMenuCommand> commands;
  if (kind == kEntity) {
    commands = {{IDS_TREE_MENU_EDIT, &tPane::MenuOpen, false},
                {IDS_TREE_MENU_COPY, &tPane::MenuCopyEntity, false},
                {IDS_TREE_MENU_DELETE, &tPane::MenuDelete, false},
                {IDS_ENTITY_DESCRIPTION, &tPane::MenuEntityDescription, false},
                {IDS_ENTITY_COPY_FIELDS, &tPane::MenuCopyFields, true},
                {IDS_ENTITY_PHYSICAL_DATA, &tPane::MenuEntityPhysicalData, false}};
  } else if (kind == kView) {
    commands = {{IDS_TREE_MENU_EDIT, &tPane::MenuOpen, false},
                {IDS_TREE_MENU_DELETE, &tPane::MenuDelete, false},
                {IDS_ENTITY_DESCRIPTION, &tPane::MenuViewDescription, false},
                {IDS_ENTITY_PHYSICAL_DATA, &tPane::MenuViewPhysicalData, false}};
  } else if (kind == kEmbeddedDiagram) {
    commands = {{IDS_DIAGRAM_BOX_OPEN, &tPane::MenuOpen, false},
                {IDS_DIAGRAM_BOX_RENAME, &tPane::MenuRenameDiagram, false},
                {IDS_TREE_MENU_DELETE, &tPane::MenuDelete, false},
                {IDS_DIAGRAM_BOX_DESCRIPTION, &tPane::MenuDiagramDescription, false}};
  } else {
    commands = {{IDS_TREE_MENU_EDIT, &tPane::MenuOpen, false},
                {IDS_TREE_MENU_DELETE, &tPane::MenuDelete, false}};
  }
  auto* menu = new tPopUpMenu();
  // The pane takes its own reference, because the pointer stays in the slot and is handed out
  // again for later clicks.
  menu->AddRef();
  for (const tMenuCommand& command : commands) {
    if (command.separatorBefore) menu->AppendSeparator();
    // The target, the handler and the trailing 0 must match what PrepareContextMenu passes to
    // EnableCommand, or the command will not be found there.
    menu->AppendItem(tResStr(command.textId), this, static_cast<tHandler>(command.handler), 0);
  }
  *slot = menu;
  return menu;
}

tPopUpMenu* tDalvoTreeView::PrepareContextMenu(int32_t kind) {
  tPopUpMenu* menu = MenuForKind(kind);
  const tNodeValue value = GetNodeValue(contextNode_);
  const auto enable = [&](bool (tPane::*handler)(tClassX*, int32_t), bool on) {
    // Both states are set explicitly, since the menu is reused. After a folder has greyed
    // "&Delete" in the shared menu, a domain node has to switch it on again.
    menu->EnableCommand(on, static_cast<tHandler>(handler), 0, this);
  };
  // Opening greys out where it needs a window this build lacks, as do the entity commands that
  // go to the object browser; "&Delete" only for objects.
  enable(&tPane::MenuOpen, !OpenNeedsMissingWindow(value.kind));
  enable(&tPane::MenuDelete, is_object_kind(value.kind));
  // These handlers exist only in the menu of their own kind. Commands not named in this method,
  // such as copying an entity or renaming a diagram, stay enabled.
  if (kind == kEntity) {
    enable(&tPane::MenuEntityDescription, is_window_built(tWindowKind::kObjectBrowser));
    enable(&tPane::MenuEntityPhysicalData, is_window_built(tWindowKind::kDataBrowser));
    enable(&tPane::MenuCopyFields, is_window_built(tWindowKind::kCopyFieldsDialog));
  } else if (kind == kView) {
    enable(&tPane::MenuViewPhysicalData, is_window_built(tWindowKind::kViewSqlWindow));
  } else if (kind == kEmbeddedDiagram) {
    enable(&tPane::MenuDiagramDescription, is_window_built(tWindowKind::kDiagramDescription));
  }
  return menu;
}

void tDalvoTreeView::ShowContextMenu(tLocation screenPoint) {
  if (contextNode_ == nullptr) return;
  // The kind that picks the menu and the node that decides what is enabled both come from
  // contextNode_, so the two always agree here.
  tPopUpMenu* menu = PrepareContextMenu(GetNodeValue(contextNode_).kind);
  tRef<tDalvoTreeView> keep(this);  // a command may close the window
  menu->Track(screenPoint, true);
}

// ---- Menu commands ----

// A node whose window this build lacks opens nothing; the others run their open callback.
bool tDalvoTreeView::OnItemDoubleClick(tEvent* event) {
  tTree* tree = GetTree();
  if (event == nullptr || tree == nullptr) return true;
  const tLocation point = event->GetPoint();
  HTREEITEM item = tree->ItemAtPoint(point.x, point.y);
  // Returning true without calling the base class is what keeps the node's open callback from
  // running.
  if (item == nullptr || OpenNeedsMissingWindow(GetNodeValue(item).kind)) return true;
  return tTreeView::OnItemDoubleClick(event);
}

bool tDalvoTreeView::MenuOpen(tClassX*, int32_t) {
  tTree* tree = GetTree();
  if (contextNode_ == nullptr || OpenNeedsMissingWindow(GetNodeValue(contextNode_).kind)) return true;
  // The tree item carries the same callback that a double click uses, so both ways of opening a
  // node behave alike. An item without a callback does nothing.
  tTreeItemCB* record =
      tree != nullptr && contextNode_ != nullptr ? tree->GetItemData(contextNode_) : nullptr;
  if (record != nullptr && record->doubleClick != nullptr)
    (this->*(record->doubleClick))(contextNode_, record->userValue, nullptr);
  return true;
}

bool tDalvoTreeView::MenuDelete(tClassX*, int32_t) {
  // The test matters because DeleteNode takes null to mean the selected node, which may be another
  // one than the node that was right clicked.
  if (contextNode_ != nullptr) DeleteNode(contextNode_);
  return true;
}

bool tDalvoTreeView::MenuCopyEntity(tClassX*, int32_t) {
  const tNodeValue value = GetNodeValue(contextNode_);
  tErdAgent* agent = GetAgent();
  tMainView* frame = main_view();
  tCopyClipboard* clipboard = frame != nullptr ? frame->GetCopyClipboard() : nullptr;
  if (contextNode_ == nullptr || value.kind != kEntity || agent == nullptr || clipboard == nullptr)
    return true;
  tRef<tDescriptor> entity(find_object(model_, value));
  tObjKey key;
  // This is checked before the clipboard is cleared, so trying to copy an entity that is gone
  // leaves the earlier contents in place.
  if (!entity || !tObjKey::Make(tObjKey::kEntity, value.number, key)) {
    rebuild_folder_of(*this, contextNode_);
    return true;
  }
  clipboard->Clear();
  clipboard->modelName = tString(agent->GetModelName());
  // An entity drawn on this diagram is copied from its box by the agent, and fromDictionary is 0.
  // The code below runs only when the diagram has no such box, or when there is no diagram.
  if (tErdObj* box = document_ != nullptr ? document_->FindObject(key.GetValue()) : nullptr) {
    clipboard->fromDictionary = 0;
    agent->CopyEntity(clipboard, document_, box);
    return true;
  }
  // Not on this diagram: the entity and every relationship it is the parent of, as the
  // dictionary holds them (no styles, no positions).
  clipboard->fromDictionary = 1;
  clipboard->AddEntity(value.number, nullptr, 0, 0);
  tRef<tDescriptor> relations(model_->NewParentRelationsDescr(value.number));
  // Without a relationship list the clipboard still holds the entity added above, and the copy
  // counts as done.
  if (!relations) return true;
  // Record numbers need not be consecutive: if First gives 3, Skip(3, 1) gives the next record,
  // perhaps 5. A number of 0 or less ends the list.
  for (int32_t record = relations->First(); record > 0; record = relations->Skip(record, 1)) {
    tRef<tDescriptor> relation(relations->GetItem(record));
    auto* line = dynamic_cast<tRelationDescr*>(relation.Get());
    if (line == nullptr) break;
    clipboard->AddRelation(line->GetId(), nullptr);
  }
  return true;
}

// The entity commands that go to the entity's browser with a remembered code.
static void browse_entity_with_code(tDalvoTreeView& pane, char code) {
  const tDalvoTreeView::tNodeValue value = pane.GetNodeValue(pane.GetContextNode());
  tErdAgent* agent = pane.GetAgent();
  tObjKey key;
  tString label;
  if (agent == nullptr || value.kind != tDalvoTreeView::kEntity) return;
  // The entity is not fetched here; a failure to get its key or label is what shows that it is
  // gone.
  if (!tObjKey::Make(tObjKey::kEntity, value.number, key) || !pane.EntityLabel(value.number, label)) {
    rebuild_folder_of(pane, pane.GetContextNode());
    return;
  }
  if (tMainView* frame = main_view()) frame->SetBrowseCode(code);
  agent->BrowseObject(key, label, true, 0, static_cast<char>(-2));
}

bool tDalvoTreeView::MenuEntityDescription(tClassX*, int32_t) {
  // The menu greys the command as well, but the handler tests the window for itself and so does
  // not depend on the menu's state.
  if (is_window_built(tWindowKind::kObjectBrowser)) browse_entity_with_code(*this, '?');
  return true;
}

bool tDalvoTreeView::MenuEntityPhysicalData(tClassX*, int32_t) {
  if (is_window_built(tWindowKind::kDataBrowser)) browse_entity_with_code(*this, '=');
  return true;
}

bool tDalvoTreeView::MenuCopyFields(tClassX*, int32_t) {
  if (!is_window_built(tWindowKind::kCopyFieldsDialog)) return true;
  const tNodeValue value = GetNodeValue(contextNode_);
  tErdAgent* agent = GetAgent();
  tRef<tDescriptor> entity(find_object(model_, value));
  tObjKey key;
  // The kind is tested before the object. A node of another kind just ends the command and is not
  // mistaken for an entity that is gone, which would rebuild its folder.
  if (agent == nullptr || value.kind != kEntity) return true;
  if (!entity || !tObjKey::Make(tObjKey::kEntity, value.number, key)) {
    rebuild_folder_of(*this, contextNode_);
    return true;
  }
  agent->CopyFields(nullptr, key);
  return true;
}

bool tDalvoTreeView::MenuViewDescription(tClassX*, int32_t) {
  const tNodeValue value = GetNodeValue(contextNode_);
  tErdAgent* agent = GetAgent();
  tRef<tDescriptor> view(find_object(model_, value));
  tObjKey key;
  // This command tests no window, and PrepareContextMenu does not grey it; it needs only an agent
  // and a view that still exists.
  if (agent == nullptr || value.kind != kView) return true;
  if (!view || !tObjKey::Make(tObjKey::kView, value.number, key)) {
    rebuild_folder_of(*this, contextNode_);
    return true;
  }
  agent->EditViewDescription(key);
  return true;
}

bool tDalvoTreeView::MenuViewPhysicalData(tClassX*, int32_t) {
  if (!is_window_built(tWindowKind::kViewSqlWindow)) return true;
  const tNodeValue value = GetNodeValue(contextNode_);
  tErdAgent* agent = GetAgent();
  tRef<tDescriptor> view(find_object(model_, value));
  if (agent == nullptr || value.kind != kView) return true;
  if (!view) {
    rebuild_folder_of(*this, contextNode_);
    return true;
  }
  tMainView* frame = main_view();
  // The main view is passed as the window for the SQL display, or null when there is none; a
  // missing frame does not stop the command.
  agent->ShowViewSql(value.number, frame != nullptr ? static_cast<tWindow*>(frame->AsView()) : nullptr);
  return true;
}

namespace {

// The embedded-diagram box of the node on the pane's diagram; null when it is not there.
tErdObj* embedded_box(tErd* document, const tPane::tNodeValue& value) {
  tObjKey key;
  // The tests run from left to right, so the key is made only for a diagram node, and FindObject
  // is reached only with a document and a filled key.
  if (document == nullptr || value.kind != tPane::kEmbeddedDiagram ||
      !tObjKey::Make(tObjKey::kDiagram, value.number, key))
    return nullptr;
  return document->FindObject(key.GetValue());
}

}  // namespace

bool tDalvoTreeView::MenuRenameDiagram(tClassX*, int32_t) {
  tErdAgent* agent = GetAgent();
  // The box on the pane's own diagram is what gets renamed. If the diagram no longer has that box
  // the command does nothing, and the folder is not rebuilt.
  if (tErdObj* box = embedded_box(document_, GetNodeValue(contextNode_)); box != nullptr && agent != nullptr)
    agent->RenameDiagram(box);
  return true;
}

bool tDalvoTreeView::MenuDiagramDescription(tClassX*, int32_t) {
  if (!is_window_built(tWindowKind::kDiagramDescription)) return true;
  tErdAgent* agent = GetAgent();
  if (tErdObj* box = embedded_box(document_, GetNodeValue(contextNode_)); box != nullptr && agent != nullptr)
    agent->EditDiagramDescription(box);
  return true;
}

// ---- Deleting ----

namespace {

// The question of one kind: its text and the caption the object gives.
tString check_caption(tDescriptor* object) {
  // An object that is not a check gives an empty caption, so the question is still asked, only
  // without a name.
  if (auto* check = dynamic_cast<tCheckDescr*>(object)) return tString(check->GetTitle());
  return tString();
}

bool delete_record(tTableDescr* table, tDescriptor* object) {
  // Valid record numbers start above 0. An object for which record_of finds no number is left
  // alone, and the result is false, which the callers in this file do not use.
  const int32_t record = record_of(object);
  return table != nullptr && record > 0 && table->DeleteAt(record);
}

bool has_first_record(tDescriptor* table) {
  // The table is held in a tRef for the length of the test, so callers can pass the result of a
  // New... method directly. A null table counts as having no records.
  tRef<tDescriptor> held(table);
  return table != nullptr && table->First() > 0;
}

}  // namespace

void tDalvoTreeView::DeleteNode(HTREEITEM item) {
  tTree* tree = GetTree();
  // The Delete key passes null and so acts on the tree's selected node; the context menu passes
  // the node that was clicked.
  HTREEITEM target = item != nullptr ? item : (tree != nullptr ? tree->GetSelected() : nullptr);
  if (target == nullptr) return;
  // The questions and the changes that follow may close the pane, so it holds a reference to
  // itself until the method ends.
  tRef<tDalvoTreeView> keep(this);
  const tNodeValue value = GetNodeValue(target);
  tErdAgent* agent = GetAgent();
  // Embedded diagrams are kept out of this branch because find_object gives null for them, and
  // each one would be taken for an object that is gone.
  if (is_object_kind(value.kind) && value.kind != kEmbeddedDiagram && model_ != nullptr) {
    tRef<tDescriptor> object(find_object(model_, value));
    if (!object) {
      rebuild_folder_of(*this, target);
    } else {
      DeleteObject(value, object.Get());
    }
  } else if (value.kind == kEmbeddedDiagram) {
    if (tErdObj* box = embedded_box(document_, value)) {
      bool ask = true;
      bool cancelled = false;
      // The box is held while the document removes it, so that it outlives the call that is
      // working on it.
      tRef<tErdObj> held(box);
      document_->DeleteObject(box, false, ask, cancelled);
    }
  }
  // Changes are applied here once for every kind, and also when the user cancelled or the node was
  // a folder. DeleteObject therefore does not do it itself.
  if (agent != nullptr) agent->ApplyChanges();
}

void tDalvoTreeView::DeleteObject(const tNodeValue& value, tDescriptor* object) {
  tMainView* frame = main_view();
  // The object is held by DeleteNode's tRef for the whole call. Entities, relationships and views
  // are deleted through their own Delete, while the other kinds mostly have their record removed
  // from the table of their kind.
  switch (value.kind) {
    case kEntity: {
      auto* entity = dynamic_cast<tEntityDescr*>(object);
      if (entity == nullptr || frame == nullptr) return;
      const tString question =
          entity_delete_question(erd_agent_of(entity->GetModel()), entity->GetId(), entity->GetDbmsTitle());
      if (frame->AskOkCancel(question, 1)) entity->Delete();
      return;
    }
    case kField: {
      auto* field = dynamic_cast<tFieldDescr*>(object);
      // A field that may not be deleted is refused without a message, before any question is put.
      if (field == nullptr || !field->CanDelete()) return;
      if (!ask_ok_cancel(IDS_TREE_DELETE_FIELD, field->GetTitle())) return;
      tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model_, 0));
      // A field that has unified fields keeps its record here and goes through Unify; only a field
      // without them has its record deleted.
      if (links->HasUnifiedFields(field->GetId()))
        field->Unify();
      else
        delete_record(model_->GetFieldsDescr(), field);
      return;
    }
    case kDomain: {
      auto* domain = dynamic_cast<tDomainDescr*>(object);
      if (domain == nullptr || domain->IsBaseType()) return;
      if (!ask_ok_cancel(IDS_TREE_DELETE_DOMAIN, domain->GetName())) return;
      // The steps run in this order and each needs the one before. If the fields are not
      // reassigned, the global domains are not touched and the domain's record stays.
      if (domain->ReassignFields() && domain->DeleteFromGlobalDomains())
        model_->GetDomainsDescr()->DeleteAt(domain->Record());
      return;
    }
    case kIndex: {
      auto* index = dynamic_cast<tIndexDescr*>(object);
      if (index == nullptr) return;
      // An attached index is refused with a warning, whereas one that fails CanDelete below is
      // refused silently.
      if (index->IsEntityAttached()) {
        show_warning(IDS_TREE_ATTACHED_INDEX);
        return;
      }
      if (!index->CanDelete()) return;
      const bool primary = index->IsPrimary();
      const bool foreign = index->GetRelationId() != 0;
      // An index tied to a relationship counts as foreign and can be primary as well. With
      // IsPrimary true and relationship 9 the combined question is asked; with relationship 0 only
      // the primary one. Only the plain index question names the index. Without a frame the answer
      // is no.
      const bool confirmed =
          primary && foreign ? frame != nullptr && frame->AskOkCancel(tResStr(IDS_TREE_DELETE_PI_AND_FI), 1)
          : primary ? frame != nullptr && frame->AskOkCancel(tResStr(IDS_TREE_DELETE_PRIMARY_INDEX), 1)
          : foreign ? frame != nullptr && frame->AskOkCancel(tResStr(IDS_TREE_DELETE_FOREIGN_INDEX), 1)
                    : ask_ok_cancel(IDS_TREE_DELETE_INDEX, index->GetTitle());
      if (confirmed) model_->GetIndexesDescr()->DeleteAt(index->GetRecNo());
      return;
    }
    // Both directions name the same relationship, so deleting it from the parent's folder or from
    // the child's has the same effect.
    case kIncomingRelation:
    case kOutgoingRelation: {
      auto* relation = dynamic_cast<tRelationDescr*>(object);
      if (relation != nullptr && ask_ok_cancel(IDS_TREE_DELETE_RELATION, relation->GetTitle()))
        relation->Delete();
      return;
    }
    case kView: {
      auto* view = dynamic_cast<tLogViewDescr*>(object);
      if (view != nullptr && ask_ok_cancel(IDS_TREE_DELETE_VIEW, view->GetViewName())) view->Delete();
      return;
    }
    case kAlternateKey:
    case kConstraint:
    case kTrigger: {
      auto* member = dynamic_cast<tEntityChildDescr*>(object);
      if (member == nullptr) return;
      // Only triggers get this extra test. An automatic trigger is refused with a warning, and the
      // other two kinds go straight to the question.
      if (value.kind == kTrigger) {
        auto* trigger = dynamic_cast<tEntTriggerDescr*>(object);
        if (trigger != nullptr && trigger->IsAutoTrigger()) {
          show_warning(IDS_TREE_AUTO_TRIGGER);
          return;
        }
      }
      const uint32_t question = value.kind == kAlternateKey ? IDS_TREE_DELETE_ALTERNATE_KEY
                                : value.kind == kConstraint ? IDS_TREE_DELETE_CONSTRAINT
                                                            : IDS_TREE_DELETE_TRIGGER;
      // The three table getters return different types, so the casts give the conditional
      // expression the single type that delete_record takes.
      tTableDescr* table =
          value.kind == kAlternateKey ? static_cast<tTableDescr*>(model_->GetAlternatesDescr())
          : value.kind == kConstraint ? static_cast<tTableDescr*>(model_->GetConstraintsDescr())
                                      : static_cast<tTableDescr*>(model_->GetEntTriggersDescr());
      if (ask_ok_cancel(question, member->GetTitle())) delete_record(table, member);
      return;
    }
    case kProcedure: {
      auto* procedure = dynamic_cast<tProcedureDescr*>(object);
      if (procedure != nullptr && ask_ok_cancel(IDS_TREE_DELETE_PROCEDURE, procedure->GetTitle()))
        delete_record(model_->GetProceduresDescr(), procedure);
      return;
    }
    case kRule:
    case kDefault: {
      const bool rule = value.kind == kRule;
      // Use by fields changes only the wording of the question. A rule that is in use can still be
      // deleted once the user agrees to IDS_TREE_RULE_USED.
      const bool used = has_first_record(rule ? model_->NewRuleFieldsDescr(value.number)
                                              : model_->NewDefaultFieldsDescr(value.number));
      const uint32_t question = rule ? (used ? IDS_TREE_RULE_USED : IDS_TREE_DELETE_RULE)
                                     : (used ? IDS_TREE_DEFAULT_USED : IDS_TREE_DELETE_DEFAULT);
      if (ask_ok_cancel(question, check_caption(object)))
        delete_record(rule ? model_->GetRulesDescr() : model_->GetDefaultsDescr(), object);
      return;
    }
    case kConnection: {
      auto* connection = dynamic_cast<tConectionDescr*>(object);
      if (connection != nullptr && ask_ok_cancel(IDS_TREE_DELETE_CONNECTION, connection->GetConName()))
        delete_record(model_->GetConnectionsDescr(), connection);
      return;
    }
    case kStorage:
    case kTableSpace: {
      auto* space = dynamic_cast<tTspDescr*>(object);
      if (space == nullptr) return;
      const bool used = space->IsUsed();
      const bool storage = value.kind == kStorage;
      const uint32_t question = storage ? (used ? IDS_TREE_STORAGE_USED : IDS_TREE_DELETE_STORAGE)
                                        : (used ? IDS_TREE_TABLE_SPACE_USED : IDS_TREE_DELETE_TABLE_SPACE);
      // Storages and table spaces live in one table and differ here only in their questions. As
      // with rules, being in use does not prevent the deletion.
      if (ask_ok_cancel(question, space->GetName())) delete_record(model_->GetTspsDescr(), space);
      return;
    }
    case kUserType: {
      auto* type = dynamic_cast<tDataObjectTypeDescr*>(object);
      if (type == nullptr || frame == nullptr) return;
      if (!frame->AskYesNo(formatted(IDS_TREE_DELETE_USER_TYPE, type->GetName()), 1)) return;
      if (type->GetObjType() == 1) {
        // The type's attributes go into the list as their use is asked.
        tNumList attributes;
        // The call answers whether the attributes are in use and fills the list as well, so it
        // must come before RemoveElementsFromIndexes. The answer 1 ends the command with a message
        // and leaves the type as it was.
        if (type->FindUseOfElements(attributes) == 1) {
          frame->ShowInfo(formatted(IDS_TREE_USER_TYPE_IN_KEY, type->GetName()));
          return;
        }
        model_->GetDataObjectsTypeDescr()->RemoveElementsFromIndexes(attributes, true, 0);
      }
      const int32_t replacement = type->ReassignUsers();
      // The result has three cases: -1 ends the command and keeps the type, 0 goes on to the
      // deletion with no fields to retype, and a positive number, say 42, is the type the fields
      // are moved to first.
      if (replacement == -1) return;
      if (replacement > 0) {
        bool changed = false;
        type->RetypeFields(replacement, changed);
      }
      // The record goes last, so fields are moved to the replacement while the old type still
      // exists.
      delete_record(model_->GetDataObjectsTypeDescr(), type);
      return;
    }
    case kSequence: {
      // Use is looked up before the question, because it decides which of the two texts is shown;
      // it does not block the deletion.
      const bool used = has_first_record(model_->NewSequenceFieldsDescr(value.number));
      auto* sequence = dynamic_cast<tObjectRecordDescr*>(object);
      if (sequence != nullptr &&
          ask_ok_cancel(used ? IDS_TREE_SEQUENCE_USED : IDS_TREE_DELETE_SEQUENCE, sequence->GetName()))
        delete_record(model_->GetSequencesDescr(), sequence);
      return;
    }
    // DeleteNode sends only object kinds other than embedded diagrams, and each of those has a
    // case above. A kind newly added to is_object_kind would end here and not be deleted.
    default:
      return;
  }
}

bool tDalvoTreeView::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  // Both parts must match: a stroke with this code that also carries a character goes to the base
  // class like any other key.
  if (key.GetCode() == kDeleteKey && key.GetChar() == 0) {
    DeleteNode(nullptr);
    return true;
  }
  return tTreeView::OnKeyDown(key, event);
}
