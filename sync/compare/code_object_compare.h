#pragma once
// The comparison of a model's stored procedures and logical views with the ones the database
// reports for an owner, over lists already read: the walks that tDataModel::CompareProcedures
// and tDataModel::CompareViews run once the catalog's list is in hand. Every entry a compared
// procedure or view matched (or an ignored procedure named) is taken out of the list; with
// checkMissing the entries left are reported NotInModel. A null list is an empty one.

#include <cstdint>
#include <functional>

#include "foundation/string.h"

class tDataModel;
class tDescriptor;
class tOdbcCodeObjectList;
class tOdbcItem;
class tTemplateEngine;
class tOdbcSync;

// What a pass gives both walks besides the list.
struct tCodeObjectCompareArgs {
  tString owner;                   // "" or "%": every owner
  bool checkMissing = false;       // database objects without model object are reported
  tOdbcSync* root = nullptr;       // the nodes become its top-level children
  double* counter = nullptr;       // the pass's progress counter, stepped once per compared object
  int32_t total = 0;               // the progress total
  bool caseSensitiveCode = false;  // code compared with its letter case
};

void compare_procedures(tDataModel* model, tOdbcCodeObjectList* procedures,
                        const tCodeObjectCompareArgs& args);
void compare_views(tDataModel* model, tOdbcCodeObjectList* views, const tCodeObjectCompareArgs& args);

// The value of the first pair of that (upper-cased) name in an attribute text whose fields each
// end with the text's last character; "" when none.
tTmpStr attribute_pair_value(const tStr& attributes, const tStr& name);

// ---- shared by the two walks (defined in sync/compare/procedure_compare.cpp)
namespace code_object_compare {

class tWalkBase {
 public:
  tWalkBase(tDataModel* model, const tCodeObjectCompareArgs& args, uint32_t kindCaption, uint32_t keyword);

 protected:
  // Whether the object of that owner (its own or the model's) takes part under the run's owner.
  bool OwnerTakesPart(const tStr& objectOwner) const;
  // The progress step of one compared object: the counter goes up by one.
  void Step(const tStr& name);
  // The DDL code of the model's system for the walk's object, the type and CODE; "" when none.
  tTmpStr NormalisingTemplate(uint32_t type);
  // Runs a normalising template: the template sees the model's code as the current text and the
  // database's in _database_value (data only), and may bring both into one form. The model
  // code becomes what it echoes and the database code the variable. A failing template keeps
  // both and is noted in the pass's problems log.
  void Normalise(tTemplateEngine* engine, uint32_t type, const tString& templateCode, tString& code,
                 tString& databaseCode);
  // The CODE difference of a matched pair, when the texts differ after normalising.
  void CompareCode(int32_t id, const tStr& name, const tString& code, const tString& databaseCode);
  // Owner and attributes of a matched pair, and the pair's node takes the entry's owner.
  void CompareOwnerAndAttributes(tDescriptor* record, int32_t id, const tStr& name, const tStr& modelOwner,
                                 const tStr& databaseOwner, const tStr& databaseAttributes);
  void Differs(int32_t id, const tStr& name, const tStr& property, const tStr& modelValue,
               const tStr& databaseValue, const tStr& databaseName);
  // The entries left in the list as NotInModel nodes, with the kind the callback names.
  void EntriesLeft(tOdbcCodeObjectList* list, const std::function<tTmpStr(tOdbcItem*)>& kindOf);

  tDataModel* model_;
  const tCodeObjectCompareArgs& args_;
  tString kind_;
  tString keyword_;
};

}  // namespace code_object_compare
