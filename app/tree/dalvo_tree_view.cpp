// The model tree pane: the window, node values, the roots and folders, the expanders that list
// the dictionary's objects and the diagram's boxes, the select callbacks and the tree state.

#include "app/tree/dalvo_tree_view.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_obj.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/core/sub_model.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/notices/obj_key.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/connection_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/procedure_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "dictionary/objects/table_space_descr.h"
#include "foundation/file.h"
#include "graphics/graph.h"
#include "gui/event.h"
#include "gui/icon.h"
#include "gui/main_view.h"
#include "gui/menu.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "platform/text/text_case.h"
#include "resources/res_ids.h"

namespace {

using tPane = tDalvoTreeView;

constexpr int32_t kItemHeight = 18;
constexpr uint32_t kBoldWeight = 700;

// What a folder lists: the kind and picture of its items and their callbacks.
struct tFolderKind {
  int32_t folder;
  int32_t item;
  int32_t image;  // 0: the field picture of each field
  // True for folders found only under an entity, whose items open through OpenEntityMember. Views
  // and procedures occur at both levels and stay false here; for procedures InsertObjectNode goes
  // by the folder's number instead.
  bool entityLevel;
};

// Searched by folder kind. A new kind of folder needs a row here and a case in FolderTable, and a
// case in ObjectFacts too unless its records are tObjectRecordDescr rows. Without a row here its
// records are not listed, as ObjectFacts and InsertObjectNode both refuse the kind.
constexpr tFolderKind kFolders[] = {
    {tPane::kDomains, tPane::kDomain, tPane::kImageDomain, false},
    {tPane::kEntities, tPane::kEntity, tPane::kImageEntity, false},
    {tPane::kViews, tPane::kView, tPane::kImageView, false},
    {tPane::kProcedures, tPane::kProcedure, tPane::kImageProcedure, false},
    {tPane::kRules, tPane::kRule, tPane::kImageRule, false},
    {tPane::kDefaults, tPane::kDefault, tPane::kImageDefault, false},
    {tPane::kConnections, tPane::kConnection, tPane::kImageConnection, false},
    {tPane::kStorages, tPane::kStorage, tPane::kImageSpace, false},
    {tPane::kTableSpaces, tPane::kTableSpace, tPane::kImageSpace, false},
    {tPane::kUserTypes, tPane::kUserType, tPane::kImageUserType, false},
    {tPane::kSequences, tPane::kSequence, tPane::kImageSequence, false},
    {tPane::kFields, tPane::kField, 0, true},
    {tPane::kIndexes, tPane::kIndex, tPane::kImageIndex, true},
    {tPane::kIncomingRelations, tPane::kIncomingRelation, tPane::kImageIncoming, true},
    {tPane::kOutgoingRelations, tPane::kOutgoingRelation, tPane::kImageOutgoing, true},
    {tPane::kAlternateKeys, tPane::kAlternateKey, tPane::kImageAlternateKey, true},
    {tPane::kTriggers, tPane::kTrigger, tPane::kImageTrigger, true},
    {tPane::kConstraints, tPane::kConstraint, tPane::kImageConstraint, true},
};

const tFolderKind* folder_kind(int32_t kind) {
  for (const tFolderKind& entry : kFolders)
    if (entry.folder == kind) return &entry;
  return nullptr;
}

// A text of nothing but spaces counts as empty; ObjectFacts relies on this to pass over a blank
// index tag.
bool has_text(const tStr& text) {
  for (const char* c = text.Str(); *c != '\0'; ++c)
    if (*c != ' ') return true;
  return false;
}

tString trimmed(const tStr& text) {
  std::string value = text.Str();
  const size_t first = value.find_first_not_of(' ');
  // A text without any other character than spaces leaves here, because the positions below would
  // both be npos. Otherwise "  AB " gives first 2 and last 3, hence a length of 3 - 2 + 1 = 2.
  if (first == std::string::npos) return tString();
  value = value.substr(first, value.find_last_not_of(' ') - first + 1);
  return tString(value.c_str());
}

// The descriptor's first record, or none: the has-members test.
bool has_first(tDescriptor* table) {
  return table != nullptr && table->First() > 0;
}

}  // namespace

// ---- Window ----

tDalvoTreeView::tDalvoTreeView(tErd* document, const tRect& area, tWindow* parent, int32_t options)
    : tTreePane(parent, area, false, static_cast<DWORD>(options)), document_(document) {
  // The document and the model are both counted and released in the destructor. The document has
  // to be set first, since the agent, and through it the model, is reached by way of it.
  if (document_ != nullptr) document_->AddRef();
  tErdAgent* agent = GetAgent();
  model_ = agent != nullptr ? agent->GetDataModel() : nullptr;
  if (model_ != nullptr) model_->AddRef();
  // Needs model_ to be set. The flags read here decide which folders the expanders add and how
  // indexes are labelled.
  ReadDbmsFlags();
  noDropCursor_ = new tMouseCursor(tResID("NO_DROP"));
  noDropCursor_->AddRef();
  if (tTree* tree = GetTree()) tree->SetItemHeight(kItemHeight);
}

tDalvoTreeView::~tDalvoTreeView() {
  if (boldFont_ != nullptr) ::DeleteObject(boldFont_);
  if (model_ != nullptr) model_->Release();
  if (document_ != nullptr) document_->Release();
  if (noDropCursor_ != nullptr) noDropCursor_->Release();
  // Each of these two lists is shared by the nodes of its kind (see GiveDragImage), so it is
  // destroyed once here and not with an item.
  if (entityDragImages_ != nullptr) ImageList_Destroy(entityDragImages_);
  if (viewDragImages_ != nullptr) ImageList_Destroy(viewDragImages_);
}

// A second call returns at once. The node index is emptied after the base class has cleaned up,
// because OnNodeDeleted uses it for as long as items are still being removed.
void tDalvoTreeView::Cleanup() {
  if (IsCleanedUp()) return;
  // Goes through the addresses of the members so that each is set to null after its release and no
  // stale menu pointer remains.
  for (tPopUpMenu** menu : {&genericMenu_, &entityMenu_, &diagramMenu_, &viewMenu_}) {
    if (*menu != nullptr) (*menu)->Release();
    *menu = nullptr;
  }
  contextNode_ = nullptr;
  tTreeView::Cleanup();
  nodes_.clear();
}

bool tDalvoTreeView::OnSize(tEvent* event) {
  InvalidateRect(GetHandle(), nullptr, TRUE);
  return tTreeView::OnSize(event);
}

tErdAgent* tDalvoTreeView::GetAgent() const {
  return document_ != nullptr ? document_->GetAgent() : nullptr;
}

// Only the two roots are drawn bold.
bool tDalvoTreeView::OnCustomDraw(tWindow* sender, tEvent* event) {
  if (sender != GetTree() || event == nullptr) return false;
  auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(event->lParam);
  if (draw == nullptr) return false;
  // The control sends the per-item notifications only when this first stage asks for them; without
  // this answer the bold branch below would not be reached.
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
    event->result = CDRF_NOTIFYITEMDRAW;
    return true;
  }
  if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && draw->iLevel == 0) {
    if (HFONT font = GetBoldFont(draw->nmcd.hdc)) {
      SelectObject(draw->nmcd.hdc, font);
      // Tells the control that the device context now holds another font, so that it draws the
      // item with it.
      event->result = CDRF_NEWFONT;
      return true;
    }
  }
  return false;
}

// Copies the font the control is drawing with at the first call and changes only its weight, so
// face and size match the other items. The result is cached and deleted in the destructor. On
// failure null is returned, and OnCustomDraw leaves the root in the ordinary font.
HFONT tDalvoTreeView::GetBoldFont(HDC dc) {
  if (boldFont_ != nullptr || dc == nullptr) return boldFont_;
  LOGFONTA description{};
  HGDIOBJ current = GetCurrentObject(dc, OBJ_FONT);
  if (current == nullptr || GetObjectA(current, sizeof description, &description) == 0) return nullptr;
  description.lfWeight = kBoldWeight;
  boldFont_ = CreateFontIndirectA(&description);
  return boldFont_;
}

// ---- Node values ----

bool tDalvoTreeView::PackNodeValue(const tNodeValue& value, int32_t& packed) {
  // The number gets the low 16 bits and the kind the 15 above them. The largest pair gives 0x7FFF
  // * 65536 + 0xFFFF = 2147483647, so a packed value is not negative, and -1 is free to mean "no
  // value" in InsertNode and "end of list" in the saved state.
  if (value.number < 0 || value.number > 0xFFFF || value.kind < 0 || value.kind > 0x7FFF) return false;
  // Kind 3 with number 7 gives 3 * 65536 + 7 = 196615, from which UnpackNodeValue gets 3 by
  // division and 7 as the remainder.
  packed = value.number + value.kind * 65536;
  return true;
}

tDalvoTreeView::tNodeValue tDalvoTreeView::UnpackNodeValue(int32_t packed) {
  // The aggregate takes the kind first, whereas MakeNodeValue takes the number first; mind the
  // order when changing either.
  return tNodeValue{packed / 65536, packed % 65536};
}

tTreeItemCB* tDalvoTreeView::NewItemRecord(int32_t closedImage, int32_t openImage) {
  // Remembered so that InsertNode can fill in the record of the item it is just adding.
  madeRecord_ = new tTreeNodeRecord(closedImage, openImage);
  return madeRecord_;
}

// Reads the node's value from its record and not from the packed number, so a value too large to
// pack is still returned whole. An item without such a record gives a default value.
tDalvoTreeView::tNodeValue tDalvoTreeView::GetNodeValue(HTREEITEM item) {
  tTree* tree = GetTree();
  auto* record =
      tree != nullptr && item != nullptr ? dynamic_cast<tTreeNodeRecord*>(tree->GetItemData(item)) : nullptr;
  return record != nullptr ? record->node : tNodeValue{};
}

int32_t tDalvoTreeView::ImageIndex(int32_t position) {
  tMainView* frame = main_view();
  return frame != nullptr ? frame->GetTreeImageIndex(position) : -1;
}

// ---- Branch flags ----

void tDalvoTreeView::ReadDbmsFlags() {
  // Starts afresh so that nothing from an earlier reading survives the early return below.
  flags_ = tBranchFlags{};
  tGlobalsDescr* settings = model_ != nullptr ? model_->GetGlobalsDescr() : nullptr;
  if (settings == nullptr) return;
  const bool sql = settings->IsSqlModel();
  const bool vfp = settings->IsVfp();
  const tString dbms = trimmed(settings->GetDbms());
  flags_.procedures = flags_.defaults = flags_.alternateKeys = flags_.triggers = sql;
  tDbmsesDescr* systems = model_->GetDbmsesDescr();
  const bool check = systems != nullptr && systems->HasMCheck(dbms);
  const bool rules = systems != nullptr && systems->SupportsRules(dbms);
  // An SQL system without check constraints gets rules; one with them gets constraints, and rules
  // as well only if it supports both. So check without rules gives constraints alone, and no check
  // gives rules alone. When the table of systems is missing, check is false and an SQL model shows
  // rules.
  flags_.rules = sql && (!check || rules);
  flags_.constraints = sql && check;
  flags_.connections = vfp;
  // These four branches depend on the system's own row; when it has none, they keep the values of
  // the reset above.
  tRef<tDbmsDescr> row(systems != nullptr ? systems->GetDbmsDescr(dbms) : nullptr);
  if (row) {
    flags_.storage = sql && row->Flag("S_STORAGE");
    flags_.tableSpace = sql && row->Flag("S_TABLESPA");
    flags_.userTypes = sql && row->Flag("S_TYPE_OBJ");
    flags_.sequences = sql && row->Flag("S_SEQUENCE");
  }
  const tString upper(dbms.Upper());
  // Read by ObjectFacts, which then labels an index by its tag where the tag is not blank.
  flags_.indexLabelsByTag =
      vfp || upper.Compare(tResStr(IDS_DBMS_FOXPRO)) == 0 || upper.Compare(tResStr(IDS_DBMS_DBASE)) == 0;
}

// ---- Items ----

HTREEITEM tDalvoTreeView::InsertNode(HTREEITEM parent, const tStr& label, const tNodeValue& value,
                                     int32_t closedImage, int32_t openImage, bool sorted,
                                     tTreeItemHandler expand, tTreeItemHandler open,
                                     tTreeItemHandler select) {
  // Cleared first, so that a record left over from some other insertion is not taken for this
  // item's.
  madeRecord_ = nullptr;
  HTREEITEM item = parent == nullptr ? AddRootItem(label, closedImage, openImage)
                   : sorted          ? AddSortedChild(label, parent, closedImage, openImage)
                                     : AddLastChild(label, parent, closedImage, openImage);
  // The insertion made the item's record (NewItemRecord): taken from there, without asking the
  // control for it, unless another insertion took it meanwhile.
  tTreeNodeRecord* record = madeRecord_;
  madeRecord_ = nullptr;
  tTree* tree = GetTree();
  if (item == nullptr || tree == nullptr) return nullptr;
  if (record == nullptr) record = dynamic_cast<tTreeNodeRecord*>(tree->GetItemData(item));
  int32_t packed = -1;
  // A value that does not fit is no error: the item is still inserted and its record holds the
  // full value. Only the number given to the handlers becomes -1, and SaveExpandedState leaves the
  // node out.
  if (!PackNodeValue(value, packed)) packed = -1;
  SetItemHandlers(item, packed, expand, open, select, make_tree_handler(&tDalvoTreeView::OnNodeDeleted),
                  nullptr);
  if (record != nullptr) {
    // The value and the parent together let OnNodeDeleted rebuild the key under which the item is
    // indexed, so both must stay unchanged while the item lives.
    record->node = value;
    record->parent = parent;
    // Several children of one parent may share a number, as entity 5 and view 5 do on the diagram,
    // so the index holds more than one item under a key.
    nodes_.emplace(tChildKey{parent, value.number}, item);
  }
  // The insertion gave the item its closed image as its image and selected image.
  SetButton(item, expand != nullptr);
  return item;
}

// Takes a deleted item out of the index, so that FindChildNode is not led to a dead handle. The
// key may also belong to siblings of the same number, hence the search for the one entry that
// holds this handle.
bool tDalvoTreeView::OnNodeDeleted(HTREEITEM item, int32_t, NMTREEVIEWA*) {
  tTree* tree = GetTree();
  auto* record = tree != nullptr ? dynamic_cast<tTreeNodeRecord*>(tree->GetItemData(item)) : nullptr;
  if (record == nullptr) return false;
  const auto [first, last] = nodes_.equal_range(tChildKey{record->parent, record->node.number});
  for (auto at = first; at != last; ++at) {
    if (at->second == item) {
      nodes_.erase(at);
      break;
    }
  }
  return false;
}

// Looks the child up in the index instead of walking the siblings, which matters in folders with
// many objects. With anyKind false, the kind separates an entity from a view of the same number.
// Children of a folder that has not been expanded do not exist yet and are not found.
HTREEITEM tDalvoTreeView::FindChildNode(HTREEITEM parent, int32_t number, int32_t kind, bool anyKind) {
  tTree* tree = GetTree();
  if (tree == nullptr || parent == nullptr) return nullptr;
  const auto [first, last] = nodes_.equal_range(tChildKey{parent, number});
  HTREEITEM match = nullptr;
  int32_t matches = 0;
  for (auto at = first; at != last; ++at) {
    HTREEITEM candidate = at->second;
    // Only a live item of this parent (a handle is never given twice).
    auto* record = dynamic_cast<tTreeNodeRecord*>(tree->GetItemData(candidate));
    if (record == nullptr || record->parent != parent || record->node.number != number) continue;
    if (anyKind || record->node.kind == kind) {
      match = candidate;
      ++matches;
    }
  }
  // The index has no display order, so with two or more matches the walk below decides which child
  // comes first.
  if (matches <= 1) return match;
  // Several children of one number: the first in the order of the children.
  for (HTREEITEM child = tree->GetChild(parent); child != nullptr; child = tree->GetNext(child)) {
    const tNodeValue value = GetNodeValue(child);
    if (value.number == number && (anyKind || value.kind == kind)) return child;
  }
  return nullptr;
}

void tDalvoTreeView::SetButton(HTREEITEM item, bool shown) {
  // The button is set apart from the real children: it can promise members that have not been
  // inserted yet, and the expand callback adds them when the item is first opened.
  if (tTree* tree = GetTree(); tree != nullptr && item != nullptr) tree->SetItemChildren(item, shown ? 1 : 0);
}

HTREEITEM tDalvoTreeView::AddFolder(HTREEITEM parent, uint32_t labelId, int32_t kind, int32_t number,
                                    tTreeItemHandler open, bool expands) {
  HTREEITEM folder = InsertNode(parent, tResStr(labelId), MakeNodeValue(number, kind),
                                ImageIndex(kImageFolderClosed), ImageIndex(kImageFolderOpen), false,
                                expands ? make_tree_handler(&tPane::ExpandFolder) : nullptr, open, nullptr);
  // InsertNode shows a button on any item with an expand callback. Here it is corrected to whether
  // the folder has a record at all, without listing the folder.
  if (folder != nullptr && expands) SetButton(folder, HasMembers(kind, number));
  return folder;
}

void tDalvoTreeView::GiveDragImage(HTREEITEM item, int32_t kind) {
  // A reference to the member, so the list created below from the first item is kept and serves
  // the later nodes of that kind.
  HIMAGELIST& list = kind == kEntity ? entityDragImages_ : viewDragImages_;
  tTree* tree = GetTree();
  if (list == nullptr && tree != nullptr) list = tree->CreateDragImage(item);
  if (list != nullptr) SetItemDragImage(item, list);
}

// Returns positions, not labels, so that callers can reorder parallel lists: "b", "A", "c" gives
// 1, 0, 2. The sort is stable, so objects with equal labels stay in the order of their records.
std::vector<size_t> tDalvoTreeView::SortedOrder(const std::vector<tString>& labels) {
  // Each label folded once, not at every comparison (the order is text_compare_nocase's).
  std::vector<std::u32string> keys;
  keys.reserve(labels.size());
  for (const tString& label : labels) keys.push_back(text_nocase_key(label.Str()));
  std::vector<size_t> order(labels.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
  return order;
}

// Makes one object's node with the picture and callbacks of its kind. With appended set, the
// caller inserts in sorted order and hands out the drag images itself, as ExpandFolder does;
// otherwise the control finds the place and the drag image is given here.
HTREEITEM tDalvoTreeView::InsertObjectNode(HTREEITEM folder, int32_t folderKind, int32_t folderNumber,
                                           int32_t identifier, const tStr& label, bool appended) {
  const tFolderKind* entry = folder_kind(folderKind);
  if (entry == nullptr || folder == nullptr) return nullptr;
  const int32_t image = entry->image != 0 ? ImageIndex(entry->image) : GetFieldImage(identifier);
  // Folder number 0 stands for the dictionary itself; under an entity the folder carries the
  // entity's number.
  const bool dictionaryLevel = folderNumber == 0;
  tTreeItemHandler open = make_tree_handler(&tPane::OpenDictionaryNode);
  tTreeItemHandler select = nullptr;
  tTreeItemHandler expand = nullptr;
  switch (entry->item) {
    case kEntity:
      select = make_tree_handler(&tPane::OnEntitySelected);
      expand = make_tree_handler(&tPane::ExpandEntity);
      break;
    case kView:
      select = make_tree_handler(&tPane::OnViewSelected);
      open = make_tree_handler(&tPane::OpenViewDefinition);
      break;
    case kUserType:
      open = make_tree_handler(&tPane::OpenUserTypes);
      break;
    case kProcedure:
      // The same kind appears under the dictionary and under an entity, and only the latter opens
      // as a member of its entity.
      if (!dictionaryLevel) open = make_tree_handler(&tPane::OpenEntityMember);
      break;
    default:
      if (entry->entityLevel) open = make_tree_handler(&tPane::OpenEntityMember);
      break;
  }
  HTREEITEM item = InsertNode(folder, label, MakeNodeValue(identifier, entry->item), image, 0, !appended,
                              expand, open, select);
  if (item != nullptr && !appended && dictionaryLevel && (entry->item == kEntity || entry->item == kView))
    GiveDragImage(item, entry->item);
  return item;
}

void tDalvoTreeView::SortChildren(HTREEITEM parent) {
  if (tTree* tree = GetTree(); tree != nullptr && parent != nullptr) tree->SortChildren(parent);
}

// ---- Roots and folders ----

void tDalvoTreeView::BuildRoots() {
  tTree* tree = GetTree();
  if (tree == nullptr) return;
  SetReceiver(this);
  if (tMainView* frame = main_view()) tree->SetImageList(frame->GetTreeImages(), TVSIL_NORMAL);
  // The dictionary has to be inserted before the diagram, because GetDictionaryRoot and
  // GetDiagramRoot tell the two apart by position alone.
  HTREEITEM dictionary = InsertNode(nullptr, tResStr(IDS_TREE_DICTIONARY), MakeNodeValue(0, kModelAttributes),
                                    ImageIndex(kImageDictionaryClosed), ImageIndex(kImageDictionaryOpen),
                                    false, make_tree_handler(&tPane::ExpandDictionary),
                                    make_tree_handler(&tPane::OpenDictionaryNode), nullptr);
  const int32_t submodel = document_ != nullptr ? document_->GetSubmodelNumber() : 0;
  HTREEITEM diagram = InsertNode(nullptr, tResStr(IDS_TREE_DIAGRAM), MakeNodeValue(submodel, kDiagramRoot),
                                 ImageIndex(kImageDiagramClosed), ImageIndex(kImageDiagramOpen), false,
                                 make_tree_handler(&tPane::ExpandDiagram),
                                 make_tree_handler(&tPane::PlaceObjectsOnDiagram), nullptr);
  // Replaces the button InsertNode gave for the expand callback, so that a diagram without boxes
  // shows none.
  SetButton(diagram, DiagramHasBoxes());
  // Expanding runs the expand callbacks, and that is what creates the first level below each root.
  ExpandNode(dictionary);
  ExpandNode(diagram);
}

HTREEITEM tDalvoTreeView::GetDictionaryRoot() {
  tTree* tree = GetTree();
  return tree != nullptr ? tree->GetChild(nullptr) : nullptr;
}

HTREEITEM tDalvoTreeView::GetDiagramRoot() {
  tTree* tree = GetTree();
  HTREEITEM first = tree != nullptr ? tree->GetChild(nullptr) : nullptr;
  return first != nullptr ? tree->GetNext(first) : nullptr;
}

// Finds a folder by its kind. The result is null for a branch the DBMS flags left out, so callers
// must allow for that.
HTREEITEM tDalvoTreeView::GetDictionaryFolder(int32_t kind) {
  tTree* tree = GetTree();
  HTREEITEM root = GetDictionaryRoot();
  if (tree == nullptr || root == nullptr) return nullptr;
  for (HTREEITEM child = tree->GetChild(root); child != nullptr; child = tree->GetNext(child))
    if (GetNodeValue(child).kind == kind) return child;
  return nullptr;
}

// With diagramBranch the entity is looked for among the diagram's boxes, otherwise in the Entities
// folder. The result is null as well when the entity was not expanded yet, since its folders are
// made only then. They all carry the entity's number, so the kind tells them apart.
HTREEITEM tDalvoTreeView::GetEntityMemberFolder(int32_t entityId, int32_t folderKind, bool diagramBranch) {
  tTree* tree = GetTree();
  HTREEITEM parent = diagramBranch ? GetDiagramRoot() : GetDictionaryFolder(kEntities);
  if (tree == nullptr || parent == nullptr) return nullptr;
  HTREEITEM entity = FindChildNode(parent, entityId, kEntity, false);
  if (entity == nullptr) return nullptr;
  for (HTREEITEM folder = tree->GetChild(entity); folder != nullptr; folder = tree->GetNext(folder))
    if (GetNodeValue(folder).kind == folderKind) return folder;
  return nullptr;
}

bool tDalvoTreeView::ExpandDictionary(HTREEITEM item, int32_t, NMTREEVIEWA*) {
  tTree* tree = GetTree();
  // Children already present mean that the branch was filled before; without this test another
  // call would add every folder twice.
  if (tree == nullptr || tree->GetChild(item) != nullptr) return false;
  const tTreeItemHandler open = make_tree_handler(&tPane::OpenDictionaryNode);
  AddFolder(item, IDS_TREE_MODEL_ATTRIBUTES, kModelAttributes, 0, open, false);
  AddFolder(item, IDS_REPAIR_LABEL_DOMAINS, kDomains, 0, open, true);
  if (flags_.userTypes)
    AddFolder(item, IDS_TREE_USER_TYPE, kUserTypes, 0, make_tree_handler(&tPane::OpenUserTypes), true);
  if (flags_.sequences) AddFolder(item, IDS_REPAIR_LABEL_SEQUENCES, kSequences, 0, open, true);
  AddFolder(item, IDS_REPAIR_LABEL_ENTITIES, kEntities, 0, open, true);
  AddFolder(item, IDS_REPAIR_LABEL_VIEWS, kViews, 0, open, true);
  if (flags_.procedures) AddFolder(item, IDS_REPAIR_LABEL_PROCEDURES, kProcedures, 0, open, true);
  if (flags_.rules) AddFolder(item, IDS_TREE_RULES, kRules, 0, open, true);
  if (flags_.defaults) AddFolder(item, IDS_TREE_DEFAULTS, kDefaults, 0, open, true);
  if (flags_.connections) AddFolder(item, IDS_REPAIR_LABEL_CONNECTIONS, kConnections, 0, open, true);
  if (flags_.storage) AddFolder(item, IDS_TREE_STORAGE, kStorages, 0, open, true);
  if (flags_.tableSpace) AddFolder(item, IDS_TREE_TABLE_SPACE, kTableSpaces, 0, open, true);
  return false;
}

bool tDalvoTreeView::ExpandEntity(HTREEITEM item, int32_t, NMTREEVIEWA*) {
  tTree* tree = GetTree();
  if (tree == nullptr || tree->GetChild(item) != nullptr) return false;
  // Each folder below gets the entity's number as its own, and from there ExpandFolder and
  // HasMembers learn whose members to read. The same callback serves the entity nodes of both
  // roots.
  const int32_t entityId = GetNodeValue(item).number;
  const tTreeItemHandler open = make_tree_handler(&tPane::OpenEntityMember);
  AddFolder(item, IDS_REPAIR_LABEL_FIELDS, kFields, entityId, open, true);
  AddFolder(item, IDS_REPAIR_LABEL_INDEXES, kIndexes, entityId, open, true);
  AddFolder(item, IDS_TREE_INCOMING_RELATIONS, kIncomingRelations, entityId, open, true);
  AddFolder(item, IDS_TREE_OUTGOING_RELATIONS, kOutgoingRelations, entityId, open, true);
  AddFolder(item, IDS_REPAIR_LABEL_VIEWS, kViews, entityId, open, true);
  if (flags_.alternateKeys) AddFolder(item, IDS_REPAIR_LABEL_AKS, kAlternateKeys, entityId, open, true);
  if (flags_.triggers) AddFolder(item, IDS_REPAIR_LABEL_TRIGGERS, kTriggers, entityId, open, true);
  if (flags_.constraints) AddFolder(item, IDS_REPAIR_LABEL_CONSTRAINTS, kConstraints, entityId, open, true);
  if (flags_.procedures) AddFolder(item, IDS_REPAIR_LABEL_PROCEDURES, kProcedures, entityId, open, true);
  return false;
}

// Gives the table behind a folder and tells who must release it. With entity number 0 it is one of
// the model's own tables and owned is false; a table made for one entity has owned true, and the
// caller has to release it. Callers hold it in a tRef that stays empty for a table of the model.
tDescriptor* tDalvoTreeView::FolderTable(int32_t folderKind, int32_t entityId, bool& owned) {
  owned = false;
  if (model_ == nullptr) return nullptr;
  if (entityId == 0) {
    switch (folderKind) {
      case kDomains:
        return model_->GetDomainsDescr();
      case kEntities:
        return model_->GetEntitiesDescr();
      case kViews:
        return model_->GetLogViewsDescr();
      case kProcedures:
        return model_->GetProceduresDescr();
      case kRules:
        return model_->GetRulesDescr();
      case kDefaults:
        return model_->GetDefaultsDescr();
      case kConnections:
        return model_->GetConnectionsDescr();
      case kStorages:
        return model_->GetStoragesDescr();
      case kTableSpaces:
        return model_->GetTableSpacesDescr();
      case kUserTypes:
        return model_->GetDataObjectsTypeDescr();
      case kSequences:
        return model_->GetSequencesDescr();
      default:
        break;
    }
  }
  // Set ahead of the switch because each case below makes a new table. A kind that matches none
  // falls out of the switch, and owned is put back to false with the null result.
  owned = true;
  switch (folderKind) {
    case kFields:
      return model_->NewEntityFieldsDescr(entityId);
    case kIndexes:
      return model_->NewEntityIndexesDescr(entityId);
    case kIncomingRelations:
      return model_->NewChildRelationsDescr(entityId);
    case kOutgoingRelations:
      return model_->NewParentRelationsDescr(entityId);
    case kViews:
      return model_->NewEntityLogViewsDescr(entityId);
    case kProcedures:
      return model_->NewEntityProceduresDescr(entityId);
    case kAlternateKeys:
      return model_->NewEntityAlternatesDescr(entityId);
    case kTriggers:
      return model_->NewEntityTriggersDescr(entityId);
    case kConstraints:
      return model_->NewEntityConstraintsDescr(entityId);
    default:
      break;
  }
  owned = false;
  return nullptr;
}

// Reads the number and the label from one record. False means that the kind is unknown or the
// record is of another type; the caller must then not use the two outputs.
bool tDalvoTreeView::ObjectFacts(int32_t folderKind, tDescriptor* object, int32_t& identifier,
                                 tString& label) {
  const tFolderKind* entry = folder_kind(folderKind);
  if (entry == nullptr || object == nullptr) return false;
  switch (entry->item) {
    case kEntity: {
      auto* entity = dynamic_cast<tEntityDescr*>(object);
      if (entity == nullptr) return false;
      identifier = entity->GetId();
      // The same choice between names and titles as in EntityLabel, which labels the diagram's
      // boxes; change both together, or one entity would appear under two labels.
      label = ShowsNames() ? tString(entity->GetTableName()) : tString(entity->GetDbmsTitle());
      return true;
    }
    case kField: {
      auto* field = dynamic_cast<tFieldDescr*>(object);
      if (field == nullptr) return false;
      identifier = field->GetId();
      label = ShowsNames() ? tString(field->GetName()) : tString(field->GetTitle());
      return true;
    }
    case kIndex: {
      auto* index = dynamic_cast<tIndexDescr*>(object);
      if (index == nullptr) return false;
      identifier = index->GetId();
      const tTmpStr tag = index->GetTag();
      // The tag is used only for systems that label by it, and an index whose tag is blank falls
      // back to its name.
      label = flags_.indexLabelsByTag && has_text(tag) ? tString(tag) : tString(index->GetName());
      return true;
    }
    case kIncomingRelation:
    case kOutgoingRelation: {
      auto* relation = dynamic_cast<tRelationDescr*>(object);
      if (relation == nullptr) return false;
      identifier = relation->GetId();
      label = relation->GetTitle();
      return true;
    }
    case kView: {
      auto* view = dynamic_cast<tLogViewDescr*>(object);
      if (view == nullptr) return false;
      identifier = view->GetIdentifier();
      label = view->GetViewName();
      return true;
    }
    case kDomain: {
      auto* domain = dynamic_cast<tDomainDescr*>(object);
      if (domain == nullptr) return false;
      identifier = domain->GetIdentifier();
      label = domain->GetName();
      return true;
    }
    case kRule:
    case kDefault: {
      auto* check = dynamic_cast<tCheckDescr*>(object);
      if (check == nullptr) return false;
      identifier = check->GetIdentifier();
      label = check->GetName();
      return true;
    }
    case kConnection: {
      auto* connection = dynamic_cast<tConectionDescr*>(object);
      if (connection == nullptr) return false;
      identifier = connection->GetIdentifier();
      label = connection->GetConName();
      return true;
    }
    case kAlternateKey:
    case kTrigger:
    case kConstraint: {
      auto* member = dynamic_cast<tEntityChildDescr*>(object);
      if (member == nullptr) return false;
      identifier = member->GetIdentifier();
      label = member->GetName();
      return true;
    }
    default: {
      // Procedures, storages, table spaces, user-defined types and sequences: rows of the
      // object tables, NAME and IDENTIFIER.
      auto* row = dynamic_cast<tObjectRecordDescr*>(object);
      if (row == nullptr) return false;
      identifier = row->GetIdentifier();
      label = row->GetName();
      return true;
    }
  }
}

bool tDalvoTreeView::ExpandFolder(HTREEITEM item, int32_t, NMTREEVIEWA*) {
  tTree* tree = GetTree();
  if (tree == nullptr || tree->GetChild(item) != nullptr) return false;
  const tNodeValue folder = GetNodeValue(item);
  bool owned = false;
  tDescriptor* table = FolderTable(folder.kind, folder.number, owned);
  // Releases a table made for this call on every way out, and stays empty for a table that belongs
  // to the model.
  tRef<tDescriptor> holder(owned ? table : nullptr);
  if (table == nullptr) return false;
  std::vector<int32_t> identifiers;  // in the order of the records
  std::vector<tString> labels;
  // Record numbers start above 0, so a result of 0 or less from First or Skip ends the loop.
  for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1)) {
    tRef<tDescriptor> object(table->GetItem(record));
    int32_t identifier = 0;
    tString label;
    // A record that cannot be read ends the listing; the ones gathered before it are still shown.
    if (!object || !ObjectFacts(folder.kind, object.Get(), identifier, label)) break;
    identifiers.push_back(identifier);
    labels.push_back(label);
  }
  // Filled by record position although the insertion below runs in label order, so that the drag
  // images can be handed out in record order afterwards.
  std::vector<HTREEITEM> nodes(identifiers.size(), nullptr);
  // Room for the whole folder at once, so that the index does not rehash again and again while the
  // nodes go in.
  nodes_.reserve(nodes_.size() + identifiers.size());
  for (size_t index : SortedOrder(labels))
    nodes[index] =
        InsertObjectNode(item, folder.kind, folder.number, identifiers[index], labels[index], true);
  // The drag image is made from the node of the first record, as when each came in sorted.
  const tFolderKind* entry = folder_kind(folder.kind);
  // Only entities and views listed directly under the dictionary get a drag image; a view in an
  // entity's folder has a folder number other than 0 and gets none.
  if (entry != nullptr && folder.number == 0 && (entry->item == kEntity || entry->item == kView))
    for (HTREEITEM node : nodes)
      if (node != nullptr) GiveDragImage(node, entry->item);
  return false;
}

bool tDalvoTreeView::ExpandDiagram(HTREEITEM item, int32_t, NMTREEVIEWA*) {
  tTree* tree = GetTree();
  if (tree == nullptr || document_ == nullptr || tree->GetChild(item) != nullptr) return false;
  // The boxes' nodes in the order of the boxes, then inserted in sorted order (see SortedOrder).
  struct tBoxNode {
    tNodeValue value;
    int32_t image;
    tTreeItemHandler expand;
    tTreeItemHandler open;
    tTreeItemHandler select;
  };
  // The two lists grow together, one label for each box, because a position from SortedOrder is
  // used in both.
  std::vector<tBoxNode> boxes;
  std::vector<tString> labels;
  tCollIterOf<tVertex> vertices(document_->GetGraph().GetVertices());
  while (tVertex* vertex = vertices.Next()) {
    auto* box = dynamic_cast<tErdObj*>(vertex->GetObject());
    if (box == nullptr) continue;
    const int32_t number = box->GetKey().GetNumber();
    tString label;
    switch (box->GetKind()) {
      case kErdEntity:
        // A box whose entity is not in the dictionary gets no node, and so it is with logical
        // views. An embedded diagram gets one even when no name is found, with an empty label.
        if (EntityLabel(number, label)) {
          boxes.push_back({MakeNodeValue(number, kEntity), ImageIndex(kImageEntity),
                           make_tree_handler(&tPane::ExpandEntity),
                           make_tree_handler(&tPane::OpenDictionaryNode),
                           make_tree_handler(&tPane::OnEntitySelected)});
          labels.push_back(label);
        }
        break;
      case kErdDiagram: {
        tErdAgent* agent = GetAgent();
        tViewsDescr* views = agent != nullptr ? agent->GetViewsDescr() : nullptr;
        if (views != nullptr) label = views->GetNameByNumber(number);
        boxes.push_back({MakeNodeValue(number, kEmbeddedDiagram), ImageIndex(kImageDiagram), nullptr,
                         make_tree_handler(&tPane::OpenDiagramNode),
                         make_tree_handler(&tPane::OnDiagramSelected)});
        labels.push_back(label);
        break;
      }
      case kErdLogicalView: {
        tRef<tDescriptor> found(model_ != nullptr ? model_->GetLogViewById(number) : nullptr);
        if (auto* view = dynamic_cast<tLogViewDescr*>(found.Get())) {
          boxes.push_back({MakeNodeValue(number, kView), ImageIndex(kImageView), nullptr,
                           make_tree_handler(&tPane::OpenViewDefinition),
                           make_tree_handler(&tPane::OnViewSelected)});
          labels.push_back(tString(view->GetViewName()));
        }
        break;
      }
      default:
        break;
    }
  }
  nodes_.reserve(nodes_.size() + boxes.size());
  for (size_t index : SortedOrder(labels)) {
    const tBoxNode& box = boxes[index];
    // Added as the last child each time, since the boxes already come in sorted order. Entities
    // are the only boxes with an expand callback, so the other two kinds show no button.
    InsertNode(item, labels[index], box.value, box.image, 0, false, box.expand, box.open, box.select);
  }
  return false;
}

// ---- Has-members tests ----

bool tDalvoTreeView::HasMembers(int32_t folderKind, int32_t entityId) {
  // Asks for the first record of the table ExpandFolder would list, so the test reads no further
  // records.
  if (model_ == nullptr) return false;
  bool owned = false;
  tDescriptor* table = FolderTable(folderKind, entityId, owned);
  tRef<tDescriptor> holder(owned ? table : nullptr);
  return has_first(table);
}

bool tDalvoTreeView::DiagramHasBoxes() {
  if (document_ == nullptr) return false;
  tCollIterOf<tVertex> vertices(document_->GetGraph().GetVertices());
  while (tVertex* vertex = vertices.Next()) {
    auto* box = dynamic_cast<tErdObj*>(vertex->GetObject());
    if (box == nullptr) continue;
    const int32_t kind = box->GetKind();
    // The same three kinds that ExpandDiagram turns into nodes; a kind added there must be added
    // here, or a diagram of such boxes alone would show no button.
    if (kind == kErdEntity || kind == kErdDiagram || kind == kErdLogicalView) return true;
  }
  return false;
}

void tDalvoTreeView::RefreshButton(HTREEITEM folder) {
  if (folder == nullptr) return;
  const tNodeValue value = GetNodeValue(folder);
  // The diagram root comes first because its number is that of a submodel, which HasMembers would
  // take for an entity's.
  if (value.kind == kDiagramRoot) {
    SetButton(folder, DiagramHasBoxes());
    return;
  }
  SetButton(folder, HasMembers(value.kind, value.number));
}

// ---- Labels and pictures ----

bool tDalvoTreeView::ShowsNames() {
  // Bit 0x20 of the document's box flags chooses names over titles, so the tree follows the
  // setting of the boxes. Without a document titles are shown.
  return document_ != nullptr && (document_->GetBoxFlags() & 0x20) != 0;
}

bool tDalvoTreeView::EntityLabel(int32_t entityId, tString& label) {
  tRef<tDescriptor> found(model_ != nullptr ? model_->GetEntityById(entityId) : nullptr);
  auto* entity = dynamic_cast<tEntityDescr*>(found.Get());
  // When the entity is not found the label is left as it was, and the caller must go by the
  // result.
  if (entity == nullptr) return false;
  label = ShowsNames() ? tString(entity->GetTableName()) : tString(entity->GetDbmsTitle());
  return true;
}

bool tDalvoTreeView::FieldLabel(int32_t fieldId, tString& label) {
  tRef<tDescriptor> found(model_ != nullptr ? model_->GetFieldById(fieldId) : nullptr);
  auto* field = dynamic_cast<tFieldDescr*>(found.Get());
  if (field == nullptr) return false;
  label = ShowsNames() ? tString(field->GetName()) : tString(field->GetTitle());
  return true;
}

int32_t tDalvoTreeView::GetFieldImage(int32_t fieldId) {
  tRef<tDescriptor> found(model_ != nullptr ? model_->GetFieldById(fieldId) : nullptr);
  auto* field = dynamic_cast<tFieldDescr*>(found.Get());
  if (field == nullptr) return ImageIndex(kImageField);
  const bool key = field->IsKey();
  const bool migrated = field->IsMigrated();
  // The combined case has to be tested first: a field that is both key and migrated would
  // otherwise get the picture of a foreign key alone. A field that cannot be found got the plain
  // picture above.
  return ImageIndex(key && migrated ? kImageKeyAndForeignKey
                    : migrated      ? kImageForeignKey
                    : key           ? kImageKey
                                    : kImageField);
}

// ---- Select callbacks ----

bool tDalvoTreeView::OnEntitySelected(HTREEITEM item, int32_t, NMTREEVIEWA*) {
  // Runs for an entity under either root, so selecting one in the dictionary also finds its box on
  // the diagram.
  LocateInDiagram(GetNodeValue(item), tObjKey::kEntity);
  return false;
}

bool tDalvoTreeView::OnViewSelected(HTREEITEM item, int32_t, NMTREEVIEWA*) {
  LocateInDiagram(GetNodeValue(item), tObjKey::kView);
  return false;
}

bool tDalvoTreeView::OnDiagramSelected(HTREEITEM item, int32_t, NMTREEVIEWA*) {
  LocateInDiagram(GetNodeValue(item), tObjKey::kDiagram);
  return false;
}

void tDalvoTreeView::LocateInDiagram(const tNodeValue& value, int32_t keyKind) {
  // Works once: the flag is cleared by the call it suppresses, so the selection after that one
  // acts on the diagram again.
  if (suppressSelect_) {
    suppressSelect_ = false;
    return;
  }
  // A box whose number does not fit a key is never on a diagram: the checked make finds nothing.
  tObjKey key;
  if (document_ == nullptr || !tObjKey::Make(keyKind, value.number, key)) return;
  tErdObj* box = document_->FindObject(key.GetValue());
  // An object of the dictionary need not have a box on this diagram; the diagram's selection then
  // stays as it is.
  if (box == nullptr) return;
  tErdView* window = document_->GetView();
  const int32_t tool = document_->GetTool();
  // With tools 2 to 5 active and an object selected, the box is only scrolled into view. Going on
  // to the code below would clear the selection that the tool is working with.
  if (tool >= 2 && tool <= 5 && document_->GetSelectedObject() != nullptr) {
    if (window != nullptr) window->ScrollToObject(box, false, -1, -1);
    document_->Refresh(false);
    return;
  }
  if (window != nullptr) window->ScrollToObject(box, false, -1, -1);
  // Cleared before the new selection, so that the located box ends up as the only one selected.
  document_->ClearSelectionList();
  document_->SelectObject(box, true, true);
}

// ---- Tree state ----

bool tDalvoTreeView::IsExpanded(HTREEITEM item) {
  tTree* tree = GetTree();
  return tree != nullptr && item != nullptr && (tree->GetItemState(item) & TVIS_EXPANDED) != 0;
}

// tTreeView::ExpandItem gives every item its open image, and an object node's open image is 0,
// which names the closed folder picture; the control's own expansion keeps such a node's image.
bool tDalvoTreeView::ExpandNode(HTREEITEM item) {
  tTree* tree = GetTree();
  tTreeItemCB* record = tree != nullptr && item != nullptr ? tree->GetItemData(item) : nullptr;
  if (record == nullptr) return false;
  // Items with an open image, such as folders and roots, go through ExpandItem, which switches to
  // that image.
  if (record->openImage != 0) return ExpandItem(item);
  return tree->Expand(item);
}

bool tDalvoTreeView::HasButton(HTREEITEM item) {
  tTree* tree = GetTree();
  if (tree == nullptr || item == nullptr) return false;
  // Asks the control for the button itself and not for a first child, because a branch that was
  // not expanded yet has a button but no children.
  TVITEMA query{};
  query.mask = TVIF_HANDLE | TVIF_CHILDREN;
  query.hItem = item;
  return SendMessageA(tree->GetHandle(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query)) != 0 &&
         query.cChildren != 0;
}

// Writes a packed value and a level for each expanded node, a parent ahead of its children, and
// skips whatever lies below a collapsed one. That order matters: the children exist only after
// their parent has been expanded, so RestoreExpandedState must meet the parent first. The
// outermost call should pass a null parent and level 1, the level at which FindNodeByValue starts
// counting.
bool tDalvoTreeView::SaveExpandedState(tFile& file, HTREEITEM parent, int32_t level) {
  tTree* tree = GetTree();
  if (tree != nullptr) {
    for (HTREEITEM child = tree->GetChild(parent); child != nullptr; child = tree->GetNext(child)) {
      if (!IsExpanded(child)) continue;
      // A node whose number does not fit the file's pair is left out with what lies below it.
      int32_t packed = 0;
      if (!PackNodeValue(GetNodeValue(child), packed)) continue;
      if (!file.WriteLong(packed) || !file.WriteInt(level) || !SaveExpandedState(file, child, level + 1))
        return false;
    }
  }
  // Only the outermost call, the one with no parent, writes the closing pair of -1; the nested
  // ones return before it. With the dictionary and its Entities folder open, the file holds a pair
  // of level 1, a pair of level 2 and then the closing pair.
  if (parent != nullptr) return true;
  return file.WriteLong(-1) && file.WriteInt(-1);
}

// Expands nodes one by one as the pairs are read, which creates the children that later pairs
// refer to. A node that no longer exists is passed over and the reading goes on; only a failed
// read returns false.
bool tDalvoTreeView::RestoreExpandedState(tFile& file) {
  for (;;) {
    int32_t packed = 0;
    int32_t level = 0;
    if (!file.ReadLong(packed)) return false;
    // The level of the closing pair is read too, so that the file is left just behind the saved
    // state.
    if (packed == -1) return file.ReadInt(level);
    if (!file.ReadInt(level)) return false;
    if (HTREEITEM item = FindNodeByValue(UnpackNodeValue(packed), level)) ExpandNode(item);
  }
}

// Searches depth first, going no deeper than the given level, and returns the first match. The
// limit separates nodes of equal value: entity 5 saved at level 2 is the diagram's box, because
// the dictionary's entity 5 lies at level 3 and is not visited. At level 3 the dictionary's node
// is met first, its root being the first of the two.
HTREEITEM tDalvoTreeView::FindNodeByValue(const tNodeValue& value, int32_t level) {
  tTree* tree = GetTree();
  if (tree == nullptr) return nullptr;
  // A std::function because the lambda calls itself by name; it is captured by reference and used
  // only during this call.
  std::function<HTREEITEM(HTREEITEM, int32_t)> search = [&](HTREEITEM parent, int32_t depth) -> HTREEITEM {
    for (HTREEITEM child = tree->GetChild(parent); child != nullptr; child = tree->GetNext(child)) {
      if (GetNodeValue(child) == value) return child;
      if (depth < level) {
        if (HTREEITEM found = search(child, depth + 1)) return found;
      }
    }
    return nullptr;
  };
  return search(nullptr, 1);
}

void install_tree_pane_maker() {
  // Must run before the first tree pane is asked for. The maker passes no options, so the
  // constructor's default applies.
  set_tree_pane_maker([](tErd* diagram, const tRect& area, tWindow* parent) -> tTreePane* {
    return new tDalvoTreeView(diagram, area, parent);
  });
}
