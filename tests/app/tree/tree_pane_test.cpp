// The model tree pane over small models: node values, the folders each database system gets,
// the expanders, the Diagram branch, the tree state, the open and delete dispatch, the menus,
// the copy command, dragging onto the diagram and the notices that keep the pane in step.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diagram/elements/erd_diagram.h"
#include "diagram/elements/erd_shapes.h"
#include "foundation/file.h"
#include "gui/menu.h"
#include "tests/app/tree/tree_pane_support.h"

namespace tree_test {
namespace tree_pane_test {
namespace {

using tNode = tPane::tNodeValue;

class TreePaneTest : public tTreePaneTest {};

// ---- Node values ----

TEST(TreeNodeValueTest, KindAndNumberReadBackUnchangedAndOnlySmallNumbersArePacked) {
  for (int32_t number : {0, 1, 65535, 65536, 89999, 99999}) {
    for (int32_t kind : {0, 1, 3, 37, 38}) {
      SCOPED_TRACE("number " + std::to_string(number) + " kind " + std::to_string(kind));
      const tNode value = tPane::MakeNodeValue(number, kind);
      EXPECT_EQ(tPane::GetNodeKind(value), kind);
      EXPECT_EQ(tPane::GetNodeNumber(value), number);
      int32_t packed = 0;
      ASSERT_EQ(tPane::PackNodeValue(value, packed), number < 65536) << "the file's pair holds 16 bits";
      if (number < 65536) {
        EXPECT_EQ(tPane::UnpackNodeValue(packed), value);
      }
    }
  }
  // A field numbered 65536 + 4 under kind 3 is not the kind-4 node 4 it would pack to.
  EXPECT_NE(tPane::MakeNodeValue(65536 + 4, 3), tPane::MakeNodeValue(4, 4));
}

TEST_F(TreePaneTest, RootsAreBoldFirstTheDictionaryRootOfKindZero) {
  tPane* pane = OpenWindow(AddDiagram("Main"));
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(ChildTexts(pane, nullptr), (std::vector<std::string>{"Dictionary", "Diagram"}));
  HTREEITEM dictionary = pane->GetDictionaryRoot();
  HTREEITEM attributes = pane->GetDictionaryFolder(tPane::kModelAttributes);
  ASSERT_NE(attributes, nullptr);
  EXPECT_EQ(pane->GetNodeValue(dictionary), pane->GetNodeValue(attributes)) << "both kind 0, number 0";
  EXPECT_TRUE(pane->IsExpanded(dictionary));
  EXPECT_EQ(pane->GetNodeValue(pane->GetDiagramRoot()).kind, tPane::kDiagramRoot);
}

// ---- Folders by database system ----

TEST_F(TreePaneTest, FoldersFollowTheDatabaseSystem) {
  struct tCase {
    const char* dbms;
    std::vector<std::string> dictionary;
    std::vector<std::string> entity;
    bool byTag;
  };
  const std::vector<std::string> plainEntity = {"Fields", "Indexes", "In-coming Relationships",
                                                "Out-going Relationships", "Views"};
  const auto withSql = [&](std::vector<std::string> extra) {
    std::vector<std::string> all = plainEntity;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  };
  const std::vector<tCase> cases = {
      // M_CHECK "T", S_RULE not "T": Constraints, no Rules.
      {"ORACLE",
       {"Model Attributes", "Domains", "User Type", "Sequences", "Entities", "Views", "Procedures",
        "Defaults", "Storage", "Table Space"},
       withSql({"Alternate Keys", "Triggers", "Constraints", "Procedures"}),
       false},
      // M_CHECK not "T": Rules, no Constraints.
      {"MYSQL",
       {"Model Attributes", "Domains", "Entities", "Views", "Procedures", "Rules", "Defaults"},
       withSql({"Alternate Keys", "Triggers", "Procedures"}),
       false},
      {"SQL SERVER",
       {"Model Attributes", "Domains", "Entities", "Views", "Procedures", "Rules", "Defaults"},
       withSql({"Alternate Keys", "Triggers", "Constraints", "Procedures"}),
       false},
      {"VFP", {"Model Attributes", "Domains", "Entities", "Views", "Connections"}, plainEntity, true},
      {"FOXPRO", {"Model Attributes", "Domains", "Entities", "Views"}, plainEntity, true},
      {"DBASE", {"Model Attributes", "Domains", "Entities", "Views"}, plainEntity, true},
      {"CLIPPER", {"Model Attributes", "Domains", "Entities", "Views"}, plainEntity, false},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.dbms);
    std::string name = std::string("M") + test.dbms;
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    MakeModel(name, test.dbms);
    AddEntity(5, "ORDERS");
    tPane* pane = OpenWindow(AddDiagram("Main"));
    EXPECT_EQ(ChildTexts(pane, pane->GetDictionaryRoot()), test.dictionary);
    HTREEITEM entity = Open(pane, {"Dictionary", "Entities", "ORDERS"});
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(ChildTexts(pane, entity), test.entity);
    EXPECT_EQ(pane->GetBranchFlags().indexLabelsByTag, test.byTag);
  }
}

// ---- Expanders ----

TEST_F(TreePaneTest, FoldersListSortedLabelsWithTheirPicturesAndButtons) {
  AddEntity(9, "ZEBRA", "Zebra table");
  AddEntity(3, "APPLE", "Apple table");
  AddEntity(6, "MANGO", "Mango table");
  AddField(31, 3, "APPLE_ID", true);
  AddField(32, 3, "ZEBRA_ID", false);
  AddField(33, 3, "BOTH_ID", true);
  AddField(34, 3, "PLAIN", false);
  AddRow(model_rows::kFk, {{"I_FIELD", "32"}});
  AddRow(model_rows::kFk, {{"I_FIELD", "33"}});
  tErd* diagram = AddDiagram("Main");
  tPane* pane = OpenWindow(diagram);
  HTREEITEM entities = Open(pane, {"Dictionary", "Entities"});
  ASSERT_NE(entities, nullptr);
  EXPECT_EQ(ChildTexts(pane, entities),
            (std::vector<std::string>{"Apple table", "Mango table", "Zebra table"}))
      << "titles, sorted whatever the table order";
  EXPECT_FALSE(pane->HasButton(pane->GetDictionaryFolder(tPane::kDomains))) << "an empty Domains table";
  EXPECT_TRUE(pane->HasButton(entities));
  EXPECT_FALSE(pane->HasButton(pane->GetDiagramRoot())) << "a diagram without boxes";

  HTREEITEM fields = Open(pane, {"Dictionary", "Entities", "Apple table", "Fields"});
  ASSERT_NE(fields, nullptr);
  tTree* tree = pane->GetTree();
  const auto image_of = [&](const std::string& label) {
    return tree->GetItemImage(ChildNamed(pane, fields, label));
  };
  EXPECT_EQ(image_of("APPLE_ID"), tPane::kImageKey - 1);
  EXPECT_EQ(image_of("ZEBRA_ID"), tPane::kImageForeignKey - 1);
  EXPECT_EQ(image_of("BOTH_ID"), tPane::kImageKeyAndForeignKey - 1);
  EXPECT_EQ(image_of("PLAIN"), tPane::kImageField - 1);
  EXPECT_EQ(pane->GetNodeValue(ChildNamed(pane, fields, "PLAIN")), tPane::MakeNodeValue(34, tPane::kField));
  HTREEITEM indexes = ChildNamed(pane, ChildNamed(pane, entities, "Apple table"), "Indexes");
  EXPECT_FALSE(pane->HasButton(indexes)) << "an entity without indexes";

  // Names instead of titles (display bit 0x20) relabel and re-sort both branches.
  AddEntityBox(diagram, 9, {4000, 4000});
  HTREEITEM root = pane->GetDiagramRoot();
  pane->ExpandNode(root);
  EXPECT_EQ(ChildTexts(pane, root), (std::vector<std::string>{"Zebra table"}));
  diagram->SetDisplayOption(kErdEntity, diagram->GetBoxFlags() | 0x20);
  EXPECT_EQ(ChildTexts(pane, entities), (std::vector<std::string>{"APPLE", "MANGO", "ZEBRA"}));
  EXPECT_EQ(ChildTexts(pane, root), (std::vector<std::string>{"ZEBRA"}));
}

TEST_F(TreePaneTest, DiagramBranchListsBoxesWhoseObjectsExist) {
  AddEntity(3, "APPLE");
  tErd* diagram = AddDiagram("Main");
  AddEntityBox(diagram, 3, {4000, 4000});
  AddEntityBox(diagram, 77, {4300, 4000});  // the entity is gone from the dictionary
  tRef<tErdObj> embedded(diagram->NewEmbeddedDiagramBox(40000, tStr("NOSUCH"), {4600, 4000}));
  if (embedded) diagram->AddObject(embedded.Get(), false);
  tPane* pane = OpenWindow(diagram);
  HTREEITEM root = pane->GetDiagramRoot();
  EXPECT_TRUE(pane->HasButton(root));
  const std::vector<std::string> texts = ChildTexts(pane, root);
  if (embedded) {
    EXPECT_EQ(texts, (std::vector<std::string>{"", "APPLE"})) << "an unknown sub-model gives an empty label";
  } else {
    EXPECT_EQ(texts, (std::vector<std::string>{"APPLE"}));
  }

  // Only shapes: no button.
  tErd* shapes = AddDiagram("Shapes");
  tRef<tErdObj> text(shapes->CreateObject(kErdText));
  if (text) shapes->AddObject(text.Get(), false);
  tPane* shapesPane = OpenWindow(shapes);
  EXPECT_FALSE(shapesPane->HasButton(shapesPane->GetDiagramRoot()));
}

// ---- Tree state ----

TEST_F(TreePaneTest, ExpandedStateIsSavedAndRestoredNodeByNode) {
  AddEntity(3, "APPLE");
  AddEntity(70000, "HUGE");
  AddField(31, 3, "APPLE_ID", true);
  tErd* diagram = AddDiagram("Main");
  tPane* pane = OpenWindow(diagram);
  ASSERT_NE(Open(pane, {"Dictionary", "Entities", "APPLE", "Fields"}), nullptr);
  ASSERT_NE(Open(pane, {"Dictionary", "Entities", "HUGE"}), nullptr);
  const std::string path = temp / "state.tre";
  {
    tFile file{tStr(path.c_str())};
    ASSERT_TRUE(file.Create());
    ASSERT_TRUE(pane->SaveExpandedState(file, nullptr, 1));
  }
  std::vector<int32_t> pairs;
  {
    tFile file{tStr(path.c_str())};
    ASSERT_TRUE(file.Open(tFile::kRead));
    int32_t value = 0;
    while (file.ReadLong(value)) pairs.push_back(value);
  }
  const int32_t entities = tPane::kEntities * 65536;
  const int32_t apple = tPane::kEntity * 65536 + 3;
  const int32_t fields = tPane::kFields * 65536 + 3;
  EXPECT_EQ(pairs, (std::vector<int32_t>{0, 1, entities, 2, apple, 3, fields, 4, -1, -1}))
      << "pre-order; the entity numbered 70000 is left out";

  // A new window restores the same nodes.
  CloseWindows();
  tPane* again = OpenWindow(AddDiagram("Main"));
  {
    tFile file{tStr(path.c_str())};
    ASSERT_TRUE(file.Open(tFile::kRead));
    EXPECT_TRUE(again->RestoreExpandedState(file));
  }
  HTREEITEM appleNode = ChildNamed(again, again->GetDictionaryFolder(tPane::kEntities), "APPLE");
  ASSERT_NE(appleNode, nullptr);
  EXPECT_TRUE(again->IsExpanded(appleNode));
  EXPECT_EQ(again->GetTree()->GetItemImage(appleNode), tPane::kImageEntity - 1)
      << "an opened entity keeps its picture";
  EXPECT_TRUE(again->IsExpanded(ChildNamed(again, appleNode, "Fields")));
  EXPECT_EQ(ChildTexts(again, ChildNamed(again, appleNode, "Fields")),
            (std::vector<std::string>{"APPLE_ID"}));

  // A file that ends before the end marks stops without harm.
  {
    tFile file{tStr(path.c_str())};
    ASSERT_TRUE(file.Create());
    for (int32_t value : {0, 1, entities}) file.WriteLong(value);
  }
  tFile cut{tStr(path.c_str())};
  ASSERT_TRUE(cut.Open(tFile::kRead));
  EXPECT_FALSE(again->RestoreExpandedState(cut));
}

// ---- Opening ----

TEST_F(TreePaneTest, OpenDispatchByKind) {
  AddEntity(3, "APPLE");
  AddField(31, 3, "APPLE_ID", true);
  AddRelation(41, 3, 3, "APPLE_SELF");
  const int32_t domainRecord =
      AddRow(model_rows::kDom, {{"IDENTIFIER", "51"}, {"D_NAME", "MONEY"}, {"CATEGORY", "1"}});
  (void)domainRecord;
  tPane* pane = OpenWindow(AddDiagram("Main"));
  HTREEITEM apple = Open(pane, {"Dictionary", "Entities", "APPLE"});
  ASSERT_NE(apple, nullptr);
  HTREEITEM fields = ChildNamed(pane, apple, "Fields");
  pane->ExpandNode(fields);
  HTREEITEM outgoing = ChildNamed(pane, apple, "Out-going Relationships");
  pane->ExpandNode(outgoing);
  struct tCase {
    const char* what;
    HTREEITEM item;
    bool (tPane::*open)(HTREEITEM, int32_t, NMTREEVIEWA*);
    std::string call;
    int32_t browseCode;  // the remembered code afterwards (0: not checked)
  };
  const std::vector<tCase> cases = {
      {"Dictionary root", pane->GetDictionaryRoot(), &tPane::OpenDictionaryNode,
       "ShowDictionaryBrowser tab 1 row 0", 0},
      {"Model Attributes", pane->GetDictionaryFolder(tPane::kModelAttributes), &tPane::OpenDictionaryNode,
       "ShowDictionaryBrowser tab 1 row 0", 0},
      {"Entities", pane->GetDictionaryFolder(tPane::kEntities), &tPane::OpenDictionaryNode,
       "ShowDictionaryBrowser tab 2 row 0", 0},
      {"Domains", pane->GetDictionaryFolder(tPane::kDomains), &tPane::OpenDictionaryNode,
       "ShowDictionaryBrowser tab 10 row 0", 0},
      {"entity", apple, &tPane::OpenDictionaryNode, "BrowseObject 1:3 'APPLE' 1 row 1 code 4", 0},
      {"Fields", fields, &tPane::OpenEntityMember, "BrowseObject 1:3 'APPLE' 1 row 0 code -2", '2'},
      {"field", ChildNamed(pane, fields, "APPLE_ID"), &tPane::OpenEntityMember,
       "BrowseObject 1:3 'APPLE' 1 row 1 code -2", '2'},
      {"Out-going", outgoing, &tPane::OpenEntityMember, "BrowseObject 1:3 'APPLE' 1 row 0 code -2", '8'},
      {"relationship", ChildNamed(pane, outgoing, "APPLE_SELF"), &tPane::OpenEntityMember,
       "BrowseRelation 2:41", 0},
      {"entity's Views", ChildNamed(pane, apple, "Views"), &tPane::OpenEntityMember,
       "BrowseObject 1:3 'APPLE' 1 row 0 code -2", '5'},
      {"Diagram root", pane->GetDiagramRoot(), &tPane::PlaceObjectsOnDiagram, "PlaceObjects choose", 0},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    ASSERT_NE(test.item, nullptr);
    agent->calls.clear();
    (pane->*test.open)(test.item, 0, nullptr);
    EXPECT_EQ(agent->calls, (std::vector<std::string>{test.call}));
    if (test.browseCode != 0) {
      EXPECT_EQ(main->GetBrowseCode(), test.browseCode);
    }
  }
}

// The user types open their editor: the folder with no type chosen, a type's node on its type; both
// offer "&Edit".
TEST_F(TreePaneTest, UserTypesOpenTheirEditor) {
  AddRow(model_rows::kOtp, {{"IDENTIFIER", "61"}, {"NAME", "ADDRESS"}, {"NUMBER", "1"}, {"OBJ_TYPE", "O"}});
  tPane* pane = OpenWindow(AddDiagram("Main"));
  HTREEITEM folder = Open(pane, {"Dictionary", "User Type"});
  ASSERT_NE(folder, nullptr);
  HTREEITEM type = ChildNamed(pane, folder, "ADDRESS");
  ASSERT_NE(type, nullptr);
  for (const auto& [item, call] : std::vector<std::pair<HTREEITEM, std::string>>{
           {folder, "EditDataObjectTypes 0"}, {type, "EditDataObjectTypes 61"}}) {
    SCOPED_TRACE(call);
    agent->calls.clear();
    pane->OpenUserTypes(item, 0, nullptr);
    EXPECT_EQ(agent->calls, std::vector<std::string>{call});
    pane->SetContextNode(item);
    tPopUpMenu* menu = pane->PrepareContextMenu(pane->GetNodeValue(item).kind);
    ASSERT_GT(menu->GetItemCount(), 0);
    EXPECT_EQ(std::string(menu->GetItemText(1, true).Str()), "&Edit");
    EXPECT_TRUE(menu->IsEnabledAt(1));
  }
}

// ---- Menus ----

TEST_F(TreePaneTest, ContextMenusByKindGreyWhatThisBuildCannotOpen) {
  AddEntity(3, "APPLE");
  tPane* pane = OpenWindow(AddDiagram("Main"));
  HTREEITEM entities = Open(pane, {"Dictionary", "Entities"});
  HTREEITEM apple = ChildNamed(pane, entities, "APPLE");
  HTREEITEM domains = Open(pane, {"Dictionary", "Domains"});
  struct tCase {
    const char* what;
    HTREEITEM item;
    std::vector<std::string> items;  // caption, "-" greyed after it
  };
  const std::vector<tCase> cases = {
      {"entity",
       apple,
       {"&Edit", "&Copy", "&Delete", "Description...", "Cop&y Fields...", "&Physical Data..."}},
      {"folder", entities, {"&Edit", "&Delete-"}},
      {"Domains folder", domains, {"&Edit", "&Delete-"}},
      {"Diagram root", pane->GetDiagramRoot(), {"&Edit", "&Delete-"}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    pane->SetContextNode(test.item);
    tPopUpMenu* menu = pane->PrepareContextMenu(pane->GetNodeValue(test.item).kind);
    std::vector<std::string> items;
    for (int32_t position = 1; position <= menu->GetItemCount(); ++position) {
      if (menu->IsSeparator(static_cast<uint32_t>(position), true)) continue;
      std::string caption = menu->GetItemText(static_cast<uint32_t>(position), true).Str();
      if (!menu->IsEnabledAt(static_cast<uint16_t>(position))) caption += "-";
      items.push_back(caption);
    }
    EXPECT_EQ(items, test.items);
  }
  // Copy Fields, offered for an entity, hands it to the agent's dialog.
  agent->calls.clear();
  pane->SetContextNode(apple);
  pane->MenuCopyFields(nullptr, 0);
  EXPECT_EQ(agent->calls, (std::vector<std::string>{"CopyFields 1:3"}));
}

TEST_F(TreePaneTest, CopyOfAnEntityOffTheDiagramTakesItAndItsOutgoingRelationships) {
  AddEntity(3, "APPLE");
  AddEntity(4, "PEAR");
  AddRelation(41, 3, 4, "APPLE_PEAR");
  AddRelation(42, 4, 3, "PEAR_APPLE");
  AddRelation(43, 3, 3, "APPLE_SELF");
  tErd* diagram = AddDiagram("Main");
  AddEntityBox(diagram, 4, {4000, 4000});
  tPane* pane = OpenWindow(diagram);
  HTREEITEM entities = Open(pane, {"Dictionary", "Entities"});

  pane->SetContextNode(ChildNamed(pane, entities, "APPLE"));
  pane->MenuCopyEntity(nullptr, 0);
  tCopyClipboard& clipboard = main->clipboard;
  EXPECT_EQ(clipboard.fromDictionary, 1);
  EXPECT_STREQ(clipboard.modelName.Str(), agent->GetModelName().Str());
  ASSERT_EQ(clipboard.GetEntities()->Count(), 1);
  std::vector<int32_t> relations;
  tCollIterOf<tRelationCopyItem> items(clipboard.GetRelations());
  while (tRelationCopyItem* item = items.Next()) relations.push_back(item->relation);
  std::sort(relations.begin(), relations.end());
  EXPECT_EQ(relations, (std::vector<int32_t>{41, 43})) << "the relationships it is the parent of";

  // On the diagram: the agent copies the box.
  agent->calls.clear();
  pane->SetContextNode(ChildNamed(pane, entities, "PEAR"));
  pane->MenuCopyEntity(nullptr, 0);
  EXPECT_EQ(clipboard.fromDictionary, 0);
  EXPECT_EQ(agent->calls, (std::vector<std::string>{"CopyEntity 1:4"}));
}

// ---- Deleting ----

TEST_F(TreePaneTest, DeleteAsksByKindAndDeletesOnlyOnOk) {
  AddEntity(3, "APPLE", "Apple table");
  AddField(31, 3, "NOTE");
  AddRow(model_rows::kChk, {{"IDENTIFIER", "61"}, {"TYPE", "D"}, {"NAME", "ZERO"}, {"TITLE", "ZERO"}});
  tPane* pane = OpenWindow(AddDiagram("Main"));
  HTREEITEM apple = Open(pane, {"Dictionary", "Entities", "Apple table"});
  HTREEITEM fields = ChildNamed(pane, apple, "Fields");
  pane->ExpandNode(fields);
  HTREEITEM defaults = Open(pane, {"Dictionary", "Defaults"});
  // An entity's question is the diagram's: it names what goes with it (here a view of it).
  AddRow(model_rows::kVew, {{"IDENTIFIER", "700"}, {"V_NAME", "APPLE_VIEW"}, {"I_ENTITY", "3"}});
  struct tCase {
    const char* what;
    std::function<HTREEITEM()> item;
    int32_t answer;
    std::string question;
    std::function<bool()> deleted;
  };
  const std::vector<tCase> cases = {
      {"field, Cancel", [&] { return ChildNamed(pane, fields, "NOTE"); }, 2, "Delete Field 'NOTE' ?",
       [&] { return RowCount(model_rows::kFld) == 0; }},
      {"default, Cancel", [&] { return ChildNamed(pane, defaults, "ZERO"); }, 2, "Delete Default 'ZERO' ?",
       [&] { return RowCount(model_rows::kChk) == 0; }},
      {"default, OK", [&] { return ChildNamed(pane, defaults, "ZERO"); }, 1, "Delete Default 'ZERO' ?",
       [&] { return RowCount(model_rows::kChk) == 0; }},
      {"entity, OK",
       [&] { return ChildNamed(pane, pane->GetDictionaryFolder(tPane::kEntities), "Apple table"); }, 1,
       "Delete Entity 'Apple table' ?\n\nIts relationships (0), the key fields they migrate (0) and its "
       "views (1) go "
       "with it.",
       [&] { return RowCount(model_rows::kEnt) == 0; }},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    HTREEITEM item = test.item();
    ASSERT_NE(item, nullptr);
    main->boxes.clear();
    main->answers = {test.answer};
    agent->calls.clear();
    pane->DeleteNode(item);
    EXPECT_EQ(main->boxes, (std::vector<std::string>{test.question}));
    EXPECT_EQ(test.deleted(), test.answer == 1);
    EXPECT_EQ(agent->calls.back(), "ApplyChanges") << "pending changes applied in every case";
  }
  EXPECT_EQ(ChildTexts(pane, pane->GetDictionaryFolder(tPane::kEntities)), std::vector<std::string>{})
      << "the deletion reached the pane through the agent's notices";

  // A folder deletes nothing but applies the pending changes.
  main->boxes.clear();
  agent->calls.clear();
  pane->DeleteNode(pane->GetDictionaryFolder(tPane::kDomains));
  EXPECT_TRUE(main->boxes.empty());
  EXPECT_EQ(agent->calls, (std::vector<std::string>{"ApplyChanges"}));
}

// ---- Keeping in step ----

TEST_F(TreePaneTest, NoticesTouchOnlyOpenFoldersAndKeepThemSorted) {
  AddEntity(3, "APPLE");
  tErd* diagram = AddDiagram("Main");
  tPane* pane = OpenWindow(diagram);
  HTREEITEM domains = pane->GetDictionaryFolder(tPane::kDomains);
  EXPECT_FALSE(pane->HasButton(domains));
  AddRow(model_rows::kDom, {{"IDENTIFIER", "51"}, {"D_NAME", "MONEY"}, {"CATEGORY", "1"}});
  agent->OnDomainChanged(51, tStr("MONEY"));
  EXPECT_TRUE(ChildTexts(pane, domains).empty()) << "a collapsed folder gets no node";
  EXPECT_TRUE(pane->HasButton(domains)) << "only its button";

  HTREEITEM entities = Open(pane, {"Dictionary", "Entities"});
  AddEntity(4, "ZEBRA");
  agent->OnEntityAdded(4, tStr("ZEBRA"));
  agent->OnEntityAdded(5, tStr("MANGO"));  // not in the dictionary: the given caption
  EXPECT_EQ(ChildTexts(pane, entities), (std::vector<std::string>{"APPLE", "MANGO", "ZEBRA"}));
  agent->OnEntityAdded(5, tStr("AARDVARK"));
  EXPECT_EQ(ChildTexts(pane, entities), (std::vector<std::string>{"AARDVARK", "APPLE", "ZEBRA"}))
      << "re-sorted";

  // The last object of an open folder goes: the folder closes.
  const int32_t defaultRecord =
      AddRow(model_rows::kChk, {{"IDENTIFIER", "61"}, {"TYPE", "D"}, {"NAME", "ZERO"}, {"TITLE", "ZERO"}});
  agent->OnDefaultChanged(61, tStr("ZERO"));  // the button the closed folder lacked
  HTREEITEM defaults = Open(pane, {"Dictionary", "Defaults"});
  EXPECT_EQ(ChildTexts(pane, defaults), (std::vector<std::string>{"ZERO"}));
  model->GetDefaultsDescr()->tTableDescr::DeleteAt(defaultRecord);
  agent->OnDefaultDeleted(61);
  EXPECT_TRUE(ChildTexts(pane, defaults).empty());
  EXPECT_FALSE(pane->IsExpanded(defaults));
  EXPECT_FALSE(pane->HasButton(defaults));

  // A box added, pressed and taken off: its node under the Diagram root follows.
  AddEntityBox(diagram, 3, {4000, 4000});
  HTREEITEM root = pane->GetDiagramRoot();
  pane->ExpandNode(root);
  ASSERT_EQ(ChildTexts(pane, root), (std::vector<std::string>{"APPLE"}));
  pane->OnBoxPressed(kErdEntity, 3);
  EXPECT_EQ(pane->GetTree()->GetSelected(), pane->GetTree()->GetChild(root))
      << "a click on a box selects its node";
  diagram->RemoveObject(diagram->FindObject(tObjKey(tObjKey::kEntity, 3).GetValue()));
  EXPECT_TRUE(ChildTexts(pane, root).empty());
}

// The notices find their node by number: after a node went and came back, after its folder was
// closed and opened again (every node made afresh), and when an entity and an embedded diagram
// of one number stand side by side under the Diagram root.
TEST_F(TreePaneTest, NoticesFindTheirNodeAfterNodesWentAndCameBack) {
  AddEntity(3, "APPLE");
  AddEntity(4, "PEAR");
  tErd* diagram = AddDiagram("Main");
  tPane* pane = OpenWindow(diagram);
  tTree* tree = pane->GetTree();
  HTREEITEM entities = Open(pane, {"Dictionary", "Entities"});
  ASSERT_EQ(ChildTexts(pane, entities), (std::vector<std::string>{"APPLE", "PEAR"}));
  pane->RemoveEntityNode(3);
  EXPECT_EQ(ChildTexts(pane, entities), (std::vector<std::string>{"PEAR"}));
  EXPECT_EQ(pane->RenameChildNode(entities, 3, tStr("GONE"), tPane::kEntity, false), 2);
  pane->AddEntityNode(3, tStr("APPLE"));
  EXPECT_EQ(pane->RenameChildNode(entities, 3, tStr("QUINCE"), tPane::kEntity, false), 1);
  EXPECT_EQ(ChildTexts(pane, entities), (std::vector<std::string>{"PEAR", "QUINCE"}));

  pane->CollapseItem(entities, true);
  ASSERT_TRUE(ChildTexts(pane, entities).empty());
  EXPECT_EQ(pane->RenameChildNode(entities, 4, tStr("LEMON"), tPane::kEntity, false), 0);
  pane->ExpandNode(entities);
  EXPECT_EQ(pane->RenameChildNode(entities, 4, tStr("LEMON"), tPane::kEntity, false), 1);
  EXPECT_EQ(ChildTexts(pane, entities), (std::vector<std::string>{"APPLE", "LEMON"}));
  pane->RemoveEntityNode(4);
  EXPECT_EQ(ChildTexts(pane, entities), (std::vector<std::string>{"APPLE"}));

  AddEntityBox(diagram, 3, {4000, 4000});
  HTREEITEM root = pane->GetDiagramRoot();
  pane->ExpandNode(root);
  pane->AddDiagramNode(3, tStr("SUB"));
  ASSERT_EQ(ChildTexts(pane, root), (std::vector<std::string>{"APPLE", "SUB"}));
  pane->AddDiagramEntityNode(3, tStr("APPLE"));  // there already
  EXPECT_EQ(ChildTexts(pane, root), (std::vector<std::string>{"APPLE", "SUB"}));
  pane->SelectDiagramNode(3, tPane::kEmbeddedDiagram);
  EXPECT_EQ(tree->GetItemText(tree->GetSelected()).Str(), std::string("SUB"));
  pane->OnBoxPressed(kErdEntity, 3);
  EXPECT_EQ(tree->GetItemText(tree->GetSelected()).Str(), std::string("APPLE"));
  // Of any kind: the first of the two in the order of the children.
  EXPECT_EQ(pane->RenameChildNode(root, 3, tStr("ZEBRA"), 0, true), 1);
  EXPECT_EQ(ChildTexts(pane, root), (std::vector<std::string>{"SUB", "ZEBRA"}));
  pane->RemoveDiagramNode(3, tPane::kEntity);
  EXPECT_EQ(ChildTexts(pane, root), (std::vector<std::string>{"SUB"}));
  EXPECT_EQ(pane->GetNodeValue(tree->GetChild(root)), tPane::MakeNodeValue(3, tPane::kEmbeddedDiagram));
}

// A folder opened lists its objects sorted without case, objects of equal labels in the order the
// folder reads them (the Entities folder: by identifier) or of their boxes (the Diagram root).
TEST_F(TreePaneTest, OpenedFoldersKeepEqualLabelsInTheirOwnOrder) {
  AddEntity(7, "SAME");
  AddEntity(5, "same");
  AddEntity(6, "APPLE");
  tErd* diagram = AddDiagram("Main");
  AddEntityBox(diagram, 7, {100, 100});
  AddEntityBox(diagram, 6, {400, 100});
  AddEntityBox(diagram, 5, {700, 100});
  tPane* pane = OpenWindow(diagram);
  tTree* tree = pane->GetTree();
  const auto numbers = [&](HTREEITEM parent) {
    std::vector<int32_t> found;
    for (HTREEITEM child = tree->GetChild(parent); child != nullptr; child = tree->GetNext(child))
      found.push_back(pane->GetNodeValue(child).number);
    return found;
  };
  HTREEITEM entities = Open(pane, {"Dictionary", "Entities"});
  EXPECT_EQ(ChildTexts(pane, entities), (std::vector<std::string>{"APPLE", "same", "SAME"}));
  EXPECT_EQ(numbers(entities), (std::vector<int32_t>{6, 5, 7}));
  HTREEITEM root = pane->GetDiagramRoot();
  pane->ExpandNode(root);
  EXPECT_EQ(numbers(root), (std::vector<int32_t>{6, 7, 5}));
  // A node added later goes after the equal labels already there.
  pane->AddEntityNode(8, tStr("Same"));
  EXPECT_EQ(numbers(entities), (std::vector<int32_t>{6, 5, 7, 8}));
}

TEST_F(TreePaneTest, CommandsOnAStaleNodeOfASecondWindowDoNothing) {
  const int32_t appleRecord = AddEntity(3, "APPLE");
  const int32_t record = AddEntity(4, "PEAR");
  tErd* diagram = AddDiagram("Main");
  tPane* first = OpenWindow(diagram);
  tPane* second = OpenWindow(diagram);  // the notices reach only the first window's pane
  ASSERT_NE(second, nullptr);
  HTREEITEM entities = Open(second, {"Dictionary", "Entities"});
  HTREEITEM pear = ChildNamed(second, entities, "PEAR");
  ASSERT_NE(pear, nullptr);
  // The entity goes behind the pane's back.
  model->GetEntitiesDescr()->tTableDescr::DeleteAt(record);
  (void)first;
  agent->calls.clear();
  main->boxes.clear();
  second->OpenDictionaryNode(pear, 0, nullptr);
  EXPECT_TRUE(agent->calls.empty()) << "no browser on a missing entity";
  EXPECT_EQ(ChildTexts(second, entities), (std::vector<std::string>{"APPLE"}))
      << "its folder is listed afresh";
  HTREEITEM apple = ChildNamed(second, entities, "APPLE");
  ASSERT_NE(apple, nullptr);
  model->GetEntitiesDescr()->tTableDescr::DeleteAt(appleRecord);
  second->DeleteNode(apple);
  EXPECT_TRUE(main->boxes.empty()) << "no question about a missing entity";
}

}  // namespace
}  // namespace tree_pane_test
}  // namespace tree_test
