// The list commands: the object references of one set of dictionary objects, two elements per
// object (identifier, record number) in the order of the descriptor walked.

#include "codegen/commands/command_support.h"
#include "codegen/commands/template_commands.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/index_member.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "model/data_model.h"

namespace {

using tWholeKind = tDescriptor* (*)(tDataModel*);
using tPerObject = tDescriptor* (*)(tDataModel*, int32_t);

// A list over one of the model's cached descriptors (no argument).
int whole_kind_list(Tcl_Interp* interp, int argc, const char* argv[], tWholeKind descriptor) {
  if (wrong_arg_count(interp, argc, argv, 0)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  Tcl_ResetResult(interp);
  append_object_list(interp, descriptor(model));
  return TCL_OK;
}

// A list over a descriptor made for the call from the argument's identifier and released after.
int per_object_list(Tcl_Interp* interp, int argc, const char* argv[], tPerObject descriptor) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  Tcl_ResetResult(interp);
  append_object_list(interp, descriptor(model, arg_number(argv[1])));
  return TCL_OK;
}

// A record's number within its table; -1 when the descriptor is not a table record.
int32_t record_number(tDescriptor* record) {
  auto* row = dynamic_cast<tRecordDescr*>(record);
  return row != nullptr ? row->Record() : -1;
}

// Appends the entity's reference when it exists (sought on the identifier order).
void append_entity(Tcl_Interp* interp, tDataModel* model, int32_t entityId) {
  tEntitiesDescr* entities = model->GetEntitiesDescr();
  if (entities == nullptr) return;
  tRef<tTableDescr> byId(new tTableDescr(entities));
  byId->SelectTag("DDENTID");
  const int32_t record = byId->SeekNumber(entityId);
  if (record > 0) append_object_ref(interp, record, entityId);
}

}  // namespace

int ent_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return whole_kind_list(interp, argc, argv,
                         [](tDataModel* m) -> tDescriptor* { return m->GetEntitiesDescr(); });
}
int proc_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return whole_kind_list(interp, argc, argv,
                         [](tDataModel* m) -> tDescriptor* { return m->GetProceduresDescr(); });
}
int rule_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return whole_kind_list(interp, argc, argv,
                         [](tDataModel* m) -> tDescriptor* { return m->GetRulesDescr(); });
}
int default_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return whole_kind_list(interp, argc, argv,
                         [](tDataModel* m) -> tDescriptor* { return m->GetDefaultsDescr(); });
}
int storage_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return whole_kind_list(interp, argc, argv,
                         [](tDataModel* m) -> tDescriptor* { return m->GetStoragesDescr(); });
}
int tspace_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return whole_kind_list(interp, argc, argv,
                         [](tDataModel* m) -> tDescriptor* { return m->GetTableSpacesDescr(); });
}
int dom_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return whole_kind_list(interp, argc, argv,
                         [](tDataModel* m) -> tDescriptor* { return m->GetDomainsDescr(); });
}
int con_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return whole_kind_list(interp, argc, argv,
                         [](tDataModel* m) -> tDescriptor* { return m->GetConnectionsDescr(); });
}
int temp_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return whole_kind_list(interp, argc, argv,
                         [](tDataModel* m) -> tDescriptor* { return m->GetScriptsDescr(); });
}
int view_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return whole_kind_list(interp, argc, argv,
                         [](tDataModel* m) -> tDescriptor* { return m->GetLogViewsDescr(); });
}
int dot_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return whole_kind_list(interp, argc, argv,
                         [](tDataModel* m) -> tDescriptor* { return m->GetDataObjectsTypeDescr(); });
}
int seq_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return whole_kind_list(interp, argc, argv,
                         [](tDataModel* m) -> tDescriptor* { return m->GetSequencesDescr(); });
}

int fld_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return per_object_list(interp, argc, argv, [](tDataModel* m, int32_t id) -> tDescriptor* {
    return m->NewEntityFieldsDescr(id);
  });
}
int idx_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return per_object_list(interp, argc, argv, [](tDataModel* m, int32_t id) -> tDescriptor* {
    return m->NewEntityIndexesDescr(id);
  });
}
int in_rel_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return per_object_list(interp, argc, argv, [](tDataModel* m, int32_t id) -> tDescriptor* {
    return m->NewChildRelationsDescr(id);
  });
}
int out_rel_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return per_object_list(interp, argc, argv, [](tDataModel* m, int32_t id) -> tDescriptor* {
    return m->NewParentRelationsDescr(id);
  });
}
int ak_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return per_object_list(interp, argc, argv, [](tDataModel* m, int32_t id) -> tDescriptor* {
    return m->NewEntityAlternatesDescr(id);
  });
}
int trig_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return per_object_list(interp, argc, argv, [](tDataModel* m, int32_t id) -> tDescriptor* {
    return m->NewEntityTriggersDescr(id);
  });
}
int constraint_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return per_object_list(interp, argc, argv, [](tDataModel* m, int32_t id) -> tDescriptor* {
    return m->NewEntityConstraintsDescr(id);
  });
}
int field_constraint_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return per_object_list(interp, argc, argv, [](tDataModel* m, int32_t id) -> tDescriptor* {
    return m->NewFieldConstraintsDescr(id);
  });
}
int idx_elem_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return per_object_list(interp, argc, argv, [](tDataModel* m, int32_t id) -> tDescriptor* {
    return m->NewIndexFieldsDescr(id);
  });
}
int view_elem_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return per_object_list(interp, argc, argv, [](tDataModel* m, int32_t id) -> tDescriptor* {
    return m->NewViewFieldsDescr(id, nullptr);
  });
}
int dot_element_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return per_object_list(interp, argc, argv, [](tDataModel* m, int32_t id) -> tDescriptor* {
    return m->NewObjectTypeElsDescr(id);
  });
}

int rel_fkeys(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  Tcl_ResetResult(interp);
  tRef<tDescriptor> links(model->NewRelationUniFieldsDescr(arg_number(argv[1])));
  if (!links) return TCL_OK;
  for (int32_t link = links->First(); link > 0; link = links->Skip(link, 1)) {
    tRef<tDescriptor> linkRow(links->GetItem(link));
    tRef<tDescriptor> field(model->GetFieldById(field_long(linkRow.Get(), "I_FIELD")));
    // A link whose field was deleted adds nothing.
    if (field) append_object_ref(interp, record_number(field.Get()), field_long(field.Get(), "IDENTIFIER"));
  }
  last_error().Take();
  return TCL_OK;
}

int sel_entities_checkdata(ClientData, Tcl_Interp* interp, int, const char* argv[]) {
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  Tcl_ResetResult(interp);
  if (model->CheckDataEntities.empty()) {
    append_object_list(interp, model->GetEntitiesDescr());
    return TCL_OK;
  }
  for (const int32_t entityId : model->CheckDataEntities) append_entity(interp, model, entityId);
  last_error().Take();
  return TCL_OK;
}
