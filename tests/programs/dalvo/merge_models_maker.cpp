// Makes the two models of the merge's display test in a program folder, with the program's own
// code:  merge_models_maker <program folder> [objects]
// "Shop" and "Branch" for MYSQL 5, each with its (empty) main diagram, the domain D_MONEY (DECIMAL, 12,2 in
// Shop and 14,2 in Branch) and the procedure P_CLOSE_ORDERS (its code "BEGIN END" in Shop, "BEGIN NULL; END"
// in Branch); both catalogued in the folder. With "objects" the domain and the procedure are alike in both,
// and Shop alone has the entities CUSTOMER (CUST_ID INT key, CNAME VARCHAR 30) and ORDERS (ORD_ID INT key,
// TOTAL D_MONEY), the non-identifying relationship R_PLACES from CUSTOMER to ORDERS (its key migrated into
// ORDERS as CUST_ID) and the view V_ORDERS over ORDERS (ORD_ID, CUST_ID, TOTAL). Ends with 0 once both are
// saved and closed, 1 with a message otherwise. Shop's diagram shows its entities, the relationship's
// line and the view; Branch's is empty.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "agents/model/meta_dict_agent.h"
#include "app/startup/dalvo_view.h"
#include "diagram/elements/erd_obj.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "foundation/code_base.h"
#include "foundation/num_list.h"
#include "gui/gui.h"
#include "gui/text/message_box.h"
#include "gui/text/res_module.h"
#include "model/data_model_list.h"
#include "model/meta_report.h"
#include "platform/win32/win32.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/large_model.h"
#include "tests/support/test_paths.h"

namespace {

class tQuietReport : public tMetaReport {
 public:
  void Line(const tStr&) override {}
};

void pump() {
  MSG message{};
  for (int count = 0; count < 100000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

constexpr int32_t kMysqlDecimal = 92210;  // DECIMAL(,) of the program-wide base types
constexpr int32_t kMysqlInt = 92208;      // INT
constexpr int32_t kMysqlVarchar = 92201;  // VARCHAR(*)

// A new row of the set with the values, as a browser's Append fills one.
bool append(tTableDescr* set, const std::vector<std::pair<const char*, std::string>>& values) {
  if (set == nullptr) return false;
  const int32_t record = set->Append();
  if (record <= 0) return false;
  tRef<tDescriptor> row(set->GetItem(record));
  if (!row) return false;
  for (const auto& [name, value] : values)
    if (!row->PutField(value.c_str(), row->FindText(name))) return false;
  row->Flush();
  return true;
}

// An entity as the diagram's entity tool makes one; its identifier, 0 when it was refused.
int32_t add_entity(tDataModel* model, const char* name) {
  const tString dbms = model->GetSetting("DBMS");
  tRef<tEntityDescr> entity(new tEntityDescr(model, name, name, dbms.Str(), false, false));
  if (!entity->Insert()) return 0;
  const int32_t id = entity->GetId();
  entity->Flush();
  return id;
}

// A field appended to the entity's fields as the fields' browser appends one: its type (a base
// type or a domain) applied, then the name, the length where the type takes one, and the key
// change last.
bool add_field(tDataModel* model, int32_t entity, const char* name, int32_t domain, int32_t length,
               bool key) {
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity));
  if (!fields) return false;
  const int32_t record = fields->Append();
  if (record <= 0) return false;
  tRef<tFieldDescr> row(static_cast<tFieldDescr*>(fields->GetItem(record)));
  if (!row) return false;
  row->PutFieldLong(domain, row->Column("I_DOMAIN"));
  row->ApplyDomain(domain);
  if (!row->PutField(name, row->Column("NAME")) || !row->PutField(name, row->Column("TITLE"))) return false;
  if (length != 0 && row->IsLenEditable()) row->PutFieldLong(length, row->Column("LEN"));
  row->Flush();
  if (key) {
    row->PutField("T", row->Column("P_KEY"));
    row->Flush();
  }
  return true;
}

// What add_objects made: the identifiers of the objects that get boxes on the diagram.
struct tPlaced {
  int32_t customer = 0;
  int32_t orders = 0;
  int32_t view = 0;
};

// The parent, the child, the relationship between them and the view over the child: what only
// Shop has in the merge of entities.
const char* add_objects(tDataModel* model, int32_t money, tPlaced& placed) {
  const int32_t customer = add_entity(model, "CUSTOMER");
  if (customer == 0 || !add_field(model, customer, "CUST_ID", kMysqlInt, 0, true) ||
      !add_field(model, customer, "CNAME", kMysqlVarchar, 30, false))
    return "add CUSTOMER to";
  const int32_t orders = add_entity(model, "ORDERS");
  if (orders == 0 || !add_field(model, orders, "ORD_ID", kMysqlInt, 0, true) ||
      !add_field(model, orders, "TOTAL", money, 0, false))
    return "add ORDERS to";
  // The relationship tool: the parent's key migrates into the child as a new field, as the user
  // answers the matching question with no child field chosen.
  const tString migration = model->GetSetting("MIGRATION");
  model->PutSetting("MIGRATION", "A");
  model->fieldMatchingAllowed = true;
  tFieldMatcher previous = set_field_matcher([](tRelationDescr&, std::vector<tFieldMatch>&) { return true; });
  tRef<tRelationDescr> relation(new tRelationDescr(model, customer, orders, '1'));
  const bool related = model->InsertObject(relation.Get());
  set_field_matcher(std::move(previous));
  model->PutSetting("MIGRATION", migration);
  if (!related || !relation->PutField("R_PLACES", relation->FindText("NAME")) || !relation->Flush())
    return "relate CUSTOMER and ORDERS in";
  const int32_t viewId = model->PeekId(ID_ENTV);
  placed = tPlaced{customer, orders, viewId};
  if (!append(model->GetLogViewsDescr(), {{"V_NAME", "V_ORDERS"}, {"I_ENTITY", std::to_string(orders)}}))
    return "add the view to";
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(orders));
  int32_t number = 0;
  for (const char* column : {"ORD_ID", "CUST_ID", "TOTAL"}) {
    const int32_t at = fields ? fields->FindName(column) : 0;
    tRef<tDescriptor> field(at > 0 ? fields->GetItem(at) : nullptr);
    if (!field) return "find the view's fields in";
    tRef<tVFieldsDescr> columns(new tVFieldsDescr(model, nullptr, viewId));
    if (!append(columns.Get(), {{"NAME", column},
                                {"I_ENTITY", std::to_string(orders)},
                                {"I_FIELD", std::string(field_text(field.Get(), "IDENTIFIER").Str())},
                                {"NUMBER", std::to_string(++number)}}))
      return "add the view's columns to";
  }
  return nullptr;
}

// One model: its main diagram, the domain and the procedure; with objects also what add_objects
// adds.
const char* make_model(const char* name, const char* folder, int32_t moneyLength, const char* code,
                       bool objects) {
  tRef<large_model::tQuietAgent> maker(new large_model::tQuietAgent);
  if (!maker->CreateModel(name, folder, false, "MYSQL 5")) return "create";
  tDataModel* model = maker->GetModel();
  const int32_t domainId = model->PeekId(ID_DOM);
  if (model->GetDomainsDescr() == nullptr || model->GetDomainsDescr()->Append() <= 0)
    return "add the domain to";
  {
    tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(model->GetDomainById(domainId)));
    if (!domain || !domain->CopyTypeFrom(kMysqlDecimal)) return "type the domain of";
    domain->PutField("D_MONEY", domain->FindText("D_NAME"));
    domain->PutField(std::to_string(moneyLength).c_str(), domain->FindText("LEN"));
    domain->PutField("2", domain->FindText("DEC"));
    domain->Flush();
  }
  if (!append(model->GetProceduresDescr(),
              {{"NAME", "P_CLOSE_ORDERS"}, {"TYPE", "PROCEDURE"}, {"CODE", code}}))
    return "add the procedure to";
  tPlaced placed;
  if (objects)
    if (const char* failed = add_objects(model, domainId, placed)) return failed;
  if (!maker->CommitModel()) return "commit";
  tErd* main = maker->NewDiagram(large_model::kMainDiagram);
  if (main == nullptr) return "make the diagram of";
  if (objects) {
    // Boxes for the entities and the view, and the relationship's line, as the diagram's
    // elements command places them.
    tRef<tNumList> numbers(new tNumList(false));
    tRef<tNumList> kinds(new tNumList(false));
    for (const auto& [number, kind] :
         {std::pair{placed.customer, int32_t{kErdEntity}}, std::pair{placed.orders, int32_t{kErdEntity}},
          std::pair{placed.view, int32_t{kErdLogicalView}}}) {
      numbers->Push(number);
      kinds->Push(kind);
    }
    if (!maker->PlaceObjects(main, numbers.Get(), kinds.Get(), false, false)) return "place the objects of";
  }
  if (!maker->SaveDiagrams(true)) return "save the diagram of";
  maker->Close();
  maker->Cleanup();
  return nullptr;
}

int fail(const char* model, const char* what, const tScriptedMessageBoxes& boxes) {
  std::fprintf(stderr, "merge_models_maker: cannot %s the model %s\n", what, model);
  for (const tMessageBoxRequest& box : boxes.Shown()) std::fprintf(stderr, "  box: %s\n", box.text.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool objects = argc == 3 && std::string(argv[2]) == "objects";
  if ((argc != 2 && !objects) || !std::filesystem::is_directory(argv[1])) {
    std::fprintf(stderr, "usage: merge_models_maker <program folder> [objects]\n");
    return 2;
  }
  const std::filesystem::path home = argv[1];
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("dalvo-merge-models-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch / "work");
  setenv("DALVO_HOME", home.c_str(), 1);
  int result = 0;
  {
    use_offscreen_platform();
    tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tCodeBase::Instance()->Init();
    tResModule::Get().SetLibrary(test_resource_library());
    if (!tGUI::Get().SetResourceLibrary(test_resource_library())) return 1;
    tQuietReport report;
    set_meta_report(&report);
    tScriptedMessageBoxes boxes;
    tRef<tGlobals> globals(new tGlobals(home.c_str(), (scratch / "work").c_str()));
    tRef<tMetaDictAgent> metaAgent(new tMetaDictAgent(home.c_str()));
    tRef<tDataModelListAgent> listAgent(new tDataModelListAgent);
    globals->SetAgents(metaAgent.Get(), listAgent.Get());
    set_program_globals(globals.Get());
    tRef<tDalvoView> frame(new tDalvoView());
    frame->SetArea(tRect{0, 0, 1400, 950});
    frame->Show();
    pump();
    tRef<tDataModelList> catalog(new tDataModelList(home.c_str()));
    listAgent->SetModelList(catalog.Get());
    if (!listAgent->OpenCatalog()) result = fail("list", "open", boxes);
    struct tModel {
      const char* name;
      int32_t moneyLength;
      const char* code;
      bool objects;
    };
    const tModel models[] = {
        objects ? tModel{"Branch", 12, "BEGIN END", false} : tModel{"Branch", 14, "BEGIN NULL; END", false},
        tModel{"Shop", 12, "BEGIN END", objects}};
    for (const tModel& made : models) {
      if (result != 0) break;
      const std::filesystem::path folder = home / made.name;
      if (!listAgent->AddToCatalog(made.name, folder.c_str())) {
        result = fail(made.name, "catalogue", boxes);
      } else if (const char* failed =
                     make_model(made.name, folder.c_str(), made.moneyLength, made.code, made.objects)) {
        result = fail(made.name, failed, boxes);
      }
      catalog->Unlock(made.name);
    }
    listAgent->SetModelList(nullptr);
    frame->Kill();
    frame.Reset(nullptr);
    tDataDict::ReleaseSharedTables();
    set_program_globals(nullptr);
    globals.Reset(nullptr);
  }
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  if (result == 0) std::printf("made Shop and Branch\n");
  return result;
}
