// The per-table passes of a repair run: every reference column checked against the identifier
// tag of the table it points into.
//
// Each pass walks one table and checks each record's references; a reference to nothing is a
// finding (one report line), and in a fixing run the record is mended (a lost type becomes the
// default type) or deleted (a row that means nothing without its target). The run calls the
// passes in the order of model_repair.h, and a record one pass deletes is gone for the passes
// after it, which then report and mend what pointed at it. The walk takes each successor before
// it handles a record, so deleting the record does not lose its place. A checking run (fix_
// false) writes nothing.

#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/model_repair.h"
#include "resources/res_ids.h"

namespace {

// Walks the table in the tag's order ("" for record order), taking each successor before the
// record is handled so that deleting it does not disturb the walk.
template <class tHandler>
void walk(tTableDescr* table, const char* tag, tHandler&& handle) {
  // The table must not be null, so passes over tables a model may lack test for that first. The
  // tag is selected once, and Skip then follows it; a handler that leaves another tag selected on
  // the walked table changes which record comes next.
  table->SelectTag(tag);
  for (int32_t record = table->First(); record > 0;) {
    const int32_t next = table->Skip(record, 1);
    tRef<tRecordDescr> row(static_cast<tRecordDescr*>(table->GetItem(record)));
    if (row) handle(*row);
    record = next;
  }
}

// Looks at the first character alone: "T" and "TRUE" count as true, "F" and the empty text as
// false.
bool is_true(const tString& flag) {
  return flag.Left(1).Compare(tSubStr(tStr("T"))) == 0;
}

}  // namespace

void tModelRepair::ReplaceTypeReference(tRecordDescr& record, const char* field, int32_t value,
                                        const tStr& name, uint32_t message) {
  // The finding carries the lost identifier and comes before the fix_ test, so a checking run
  // reports it too.
  Finding(message, value, name);
  if (!fix_) return;
  WriteLong(record, field, DefaultTypeId());
  // IS_OBJECT has to turn to F together with the new identifier. Left at T, the next run would
  // look the default type up among the user types; at F, CheckUserTypes and CheckTypeElements skip
  // the lookup and CheckFields takes its domain branch.
  WriteText(record, "IS_OBJECT", "F");
  WriteLong(record, "LEN", 10);
  Fixed();
}

void tModelRepair::CheckFields() {
  tTableDescr* fields = tables_[kFld];
  walk(fields, "DDFLDID", [&](tRecordDescr& row) {
    const tString name = ReadText(row, "NAME");
    Progress(IDS_REPAIR_LABEL_FIELD, name, row.Record(), fields);
    // When CheckOwner returns true the row may be deleted, so nothing after it touches the row.
    if (CheckOwner(row, "I_ENTITY", name, tables_[kEnt], "DDENTID", fields, IDS_REPAIR_FLD_ENTITY)) return;
    CheckReference(row, "I_RULE", name, tables_[kChk], "DDCHKID", IDS_REPAIR_FLD_RULE);
    CheckReference(row, "I_DEFAULT", name, tables_[kChk], "DDCHKID", IDS_REPAIR_FLD_DEFAULT);
    CheckReference(row, "I_SEQUENCE", name, tables_[kSeq], "DDSEQID", IDS_REPAIR_FLD_SEQUENCE);
    // I_DOMAIN has two meanings. With IS_OBJECT true and a user type table present it is looked up
    // in kOtp, otherwise in kDom. There, identifiers from 90000 up are accepted without a lookup:
    // 89999 must exist in kDom, 90000 need not.
    const int32_t domain = ReadLong(row, "I_DOMAIN");
    if (is_true(ReadText(row, "IS_OBJECT")) && tables_[kOtp] != nullptr) {
      if (!HasKey(tables_[kOtp], "DDOTPID", domain))
        ReplaceTypeReference(row, "I_DOMAIN", domain, name, IDS_REPAIR_FLD_UDT);
    } else if (domain < 90000 && !HasKey(tables_[kDom], "DDDOMID", domain)) {
      Finding(IDS_REPAIR_FLD_DOMAIN, domain, name);
      if (fix_) {
        // The field falls back to its own I_TYPE as the domain; that value is not looked up here.
        WriteLong(row, "I_DOMAIN", ReadLong(row, "I_TYPE"));
        Fixed();
      }
    }
  });
}

void tModelRepair::CheckSubCategories() {
  tTableDescr* subCats = tables_[kSub];
  walk(subCats, "DDSUBID", [&](tRecordDescr& row) {
    tString name = ReadText(row, "TITLE");
    if (name.IsEmpty()) name = tString(ReadLong(row, "IDENTIFIER"));
    Progress(IDS_REPAIR_LABEL_SUBCAT, name, row.Record(), subCats);
    CheckOwner(row, "I_ENTITY", name, tables_[kEnt], "DDENTID", subCats, IDS_REPAIR_SUB_ENTITY);
  });
}

void tModelRepair::CheckRelations() {
  tTableDescr* relations = tables_[kRel];
  walk(relations, "DDRELID", [&](tRecordDescr& row) {
    const tString name = ReadText(row, "NAME");
    Progress(IDS_REPAIR_LABEL_RELATIONSHIP, name, row.Record(), relations);
    // Both ends are required, so the first one found lost ends the checks and the other is not
    // tested.
    if (CheckOwner(row, "I_PARENT", name, tables_[kEnt], "DDENTID", relations, IDS_REPAIR_REL_PARENT)) return;
    if (CheckOwner(row, "I_CHILD", name, tables_[kEnt], "DDENTID", relations, IDS_REPAIR_REL_CHILD)) return;
    // Unlike the index below, a lost subcategory costs the whole relationship. CheckReference
    // reports it in both kinds of run, and the deletion is added here. The return holds for a
    // checking run too, so I_F_INDEX of such a row is not examined.
    if (!CheckReference(row, "I_SUBCAT", name, tables_[kSub], "DDSUBID", IDS_REPAIR_REL_SUBCAT)) {
      if (fix_) relations->DeleteAt(row.Record());
      return;
    }
    CheckReference(row, "I_F_INDEX", name, tables_[kIdx], "DDIDXID", IDS_REPAIR_REL_F_INDEX);
  });
}

void tModelRepair::CheckIndexes() {
  tTableDescr* indexes = tables_[kIdx];
  walk(indexes, "DDIDXID", [&](tRecordDescr& row) {
    const tString name = ReadText(row, "NAME");
    Progress(IDS_REPAIR_LABEL_INDEX, name, row.Record(), indexes);
    if (CheckOwner(row, "I_ENTITY", name, tables_[kEnt], "DDENTID", indexes, IDS_REPAIR_IDX_ENTITY)) return;
    // The order of the tests matters: CheckReference runs first so that either kind of run reports
    // the finding. An index that is not primary then goes with its relationship; a primary one
    // stays and has its storage checked like the others.
    if (!CheckReference(row, "I_RELATION", name, tables_[kRel], "DDRELID", IDS_REPAIR_IDX_RELATION) && fix_ &&
        !is_true(ReadText(row, "P_INDEX"))) {
      indexes->DeleteAt(row.Record());
      return;
    }
    CheckReference(row, "I_STORAGE", name, tables_[kTsp], "DDTSPID", IDS_REPAIR_IDX_STORAGE);
    CheckReference(row, "I_TSPACE", name, tables_[kTsp], "DDTSPID", IDS_REPAIR_IDX_TSPACE);
  });
}

void tModelRepair::CheckIndexMembers() {
  tTableDescr* members = tables_[kIbr];
  walk(members, "", [&](tRecordDescr& row) {
    const tString name;
    Progress(IDS_REPAIR_LABEL_INDEX, name, row.Record(), members);
    if (CheckOwner(row, "I_INDEX", name, tables_[kIdx], "DDIDXID", members, IDS_REPAIR_IBR_INDEX)) return;
    CheckOwner(row, "I_FIELD", name, tables_[kFld], "DDFLDID", members, IDS_REPAIR_IBR_FIELD);
  });
}

// Looks the other way round: a subcategory is a finding when no relationship names it. The
// relationships are scanned anew for each subcategory, up to the first match, so the cost grows
// with the product of both tables.
void tModelRepair::CheckSubCategoriesWithoutRelation() {
  tTableDescr* subCats = tables_[kSub];
  tTableDescr* relations = tables_[kRel];
  walk(subCats, "DDSUBID", [&](tRecordDescr& row) {
    const int32_t id = ReadLong(row, "IDENTIFIER");
    tString name = ReadText(row, "NAME");
    if (name.IsEmpty()) name = tString(id);
    Progress(IDS_REPAIR_LABEL_SUBCAT, name, row.Record(), subCats);
    bool named = false;
    for (int32_t record = relations->First(); record > 0 && !named; record = relations->Skip(record, 1)) {
      tRef<tRecordDescr> relation(static_cast<tRecordDescr*>(relations->GetItem(record)));
      named = relation && ReadLong(*relation, "I_SUBCAT") == id;
    }
    if (named) return;
    tString message;
    format_res_string(message, IDS_REPAIR_NO_RELATIONSHIP, name);
    Line(message);
    if (fix_) {
      subCats->DeleteAt(row.Record());
      Fixed();
    }
  });
}

void tModelRepair::CheckAlternateKeys() {
  tTableDescr* keys = tables_[kAk];
  walk(keys, "DDAKID", [&](tRecordDescr& row) {
    const tString name = ReadText(row, "NAME");
    Progress(IDS_REPAIR_LABEL_AK, name, row.Record(), keys);
    if (CheckOwner(row, "I_ENTITY", name, tables_[kEnt], "DDENTID", keys, IDS_REPAIR_AK_ENTITY)) return;
    CheckReference(row, "I_STORAGE", name, tables_[kTsp], "DDTSPID", IDS_REPAIR_AK_STORAGE);
    CheckReference(row, "I_TSPACE", name, tables_[kTsp], "DDTSPID", IDS_REPAIR_AK_TSPACE);
    const tString columns = ReadText(row, "COL_LIST");
    if (columns.IsEmpty()) return;
    // COL_LIST holds field identifiers separated by bars, and is rebuilt from the items that still
    // exist. With 12|15|20| and field 15 gone, kept becomes 12|20|; with all three gone it becomes
    // empty, and the key stays with no columns.
    std::string kept;
    bool missing = false;
    const std::string text = columns.Str();
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('|', start);
      if (end == std::string::npos) end = text.size();
      const std::string item = text.substr(start, end - start);
      start = end + 1;
      int32_t number = 0;
      // Only leading digits count: 12x reads as 12, and an empty item as 0. The item is kept as it
      // was written, not as the parsed number.
      for (size_t digit = 0; digit < item.size() && item[digit] >= '0' && item[digit] <= '9'; ++digit)
        number = number * 10 + (item[digit] - '0');
      if (HasKey(tables_[kFld], "DDFLDID", number)) {
        kept += item + "|";
        continue;
      }
      missing = true;
      Finding(IDS_REPAIR_AK_FIELD, number, name);
      if (fix_) Fixed();
    }
    // A list with no lost column is not rewritten, so one stored without a closing bar, such as
    // 12|15, keeps that form although kept ends in a bar.
    if (missing && fix_ && kept != text) WriteText(row, "COL_LIST", kept.c_str());
  });
}

void tModelRepair::CheckForeignKeys() {
  tTableDescr* keys = tables_[kFk];
  tTableDescr* fields = tables_[kFld];
  walk(keys, "DDFKFLD", [&](tRecordDescr& row) {
    const tString name;
    Progress(IDS_REPAIR_LABEL_FK, name, row.Record(), keys);
    if (CheckOwner(row, "I_FIELD", name, fields, "DDFLDID", keys, IDS_REPAIR_FK_FIELD)) return;
    if (CheckOwner(row, "I_PARENT", name, fields, "DDFLDID", keys, IDS_REPAIR_FK_PARENT)) return;
    if (CheckOwner(row, "I_RELATION", name, tables_[kRel], "DDRELID", keys, IDS_REPAIR_FK_RELATION)) return;
    const int32_t ancestor = ReadLong(row, "I_ANCESTOR");
    if (HasKey(fields, "DDFLDID", ancestor)) return;
    Finding(IDS_REPAIR_FK_ANCESTOR, ancestor, name);
    if (fix_) {
      // The ancestor can be worked out again from I_PARENT, which was checked above, so the row is
      // mended where possible. The result is looked up before it is written; when it is no
      // existing field either, the row is deleted. Both outcomes are reported as fixed.
      const int32_t found = FindAncestorField(ReadLong(row, "I_PARENT"));
      if (HasKey(fields, "DDFLDID", found)) {
        WriteLong(row, "I_ANCESTOR", found);
      } else {
        keys->DeleteAt(row.Record());
      }
      Line(tResStr(IDS_REPAIR_FIXED));
    }
    Line("");
  });
}

void tModelRepair::CheckConstraints() {
  tTableDescr* constraints = tables_[kCnt];
  walk(constraints, "DDCNTID", [&](tRecordDescr& row) {
    const tString name = ReadText(row, "NAME");
    Progress(IDS_REPAIR_LABEL_CONSTRAINT, name, row.Record(), constraints);
    if (CheckOwner(row, "I_ENTITY", name, tables_[kEnt], "DDENTID", constraints, IDS_REPAIR_CNT_ENTITY))
      return;
    CheckReference(row, "I_FIELD", name, tables_[kFld], "DDFLDID", IDS_REPAIR_CNT_FIELD);
  });
}

void tModelRepair::CheckDomains() {
  tTableDescr* domains = tables_[kDom];
  walk(domains, "DDDOMID", [&](tRecordDescr& row) {
    const tString name = ReadText(row, "D_NAME");
    Progress(IDS_REPAIR_LABEL_DOMAIN, name, row.Record(), domains);
    CheckReference(row, "I_RULE", name, tables_[kChk], "DDCHKID", IDS_REPAIR_DOM_RULE);
    CheckReference(row, "I_DEFAULT", name, tables_[kChk], "DDCHKID", IDS_REPAIR_DOM_DEFAULT);
  });
}

void tModelRepair::CheckProcedures() {
  tTableDescr* procedures = tables_[kPrc];
  walk(procedures, "DDPRCID", [&](tRecordDescr& row) {
    const tString name = ReadText(row, "NAME");
    Progress(IDS_REPAIR_LABEL_PROCEDURE, name, row.Record(), procedures);
    // Checked as a reference and not as an owner: a procedure outlives its entity, whereas
    // CheckTriggers treats the entity as the trigger's owner.
    CheckReference(row, "I_ENTITY", name, tables_[kEnt], "DDENTID", IDS_REPAIR_PRC_ENTITY);
  });
}

void tModelRepair::CheckTriggers() {
  tTableDescr* triggers = tables_[kTrg];
  walk(triggers, "DDTRGID", [&](tRecordDescr& row) {
    const tString name = ReadText(row, "NAME");
    Progress(IDS_REPAIR_LABEL_TRIGGER, name, row.Record(), triggers);
    CheckOwner(row, "I_ENTITY", name, tables_[kEnt], "DDENTID", triggers, IDS_REPAIR_TRG_ENTITY);
  });
}

void tModelRepair::CheckViews() {
  tTableDescr* views = tables_[kVew];
  walk(views, "DDLVWID", [&](tRecordDescr& row) {
    const tString name = ReadText(row, "V_NAME");
    Progress(IDS_REPAIR_LABEL_VIEW, name, row.Record(), views);
    // The entity is checked as a plain reference, but a view cannot stand without it, so a fixing
    // run deletes the view here. CheckViewElements finds the I_VIEW of its elements lost when it
    // runs afterwards.
    if (!CheckReference(row, "I_ENTITY", name, tables_[kEnt], "DDENTID", IDS_REPAIR_VEW_ENTITY)) {
      if (fix_) views->DeleteAt(row.Record());
      return;
    }
    CheckReference(row, "I_CONNECT", name, tables_[kCon], "DDCONID", IDS_REPAIR_VEW_CONNECT);
    CheckReference(row, "I_DBC", name, tables_[kDbc], "DDDBCID", IDS_REPAIR_VEW_DBC);
  });
}

// Needs two walks because I_VFIELD points back into the same table. The first deals with elements
// whose view is gone; only then can the second find what referred to the deleted ones. In a single
// walk, a reference to a row deleted later in the order would pass as good.
void tModelRepair::CheckViewElements() {
  tTableDescr* elements = tables_[kVel];
  walk(elements, "DDVELID", [&](tRecordDescr& row) {
    const tString name = ReadText(row, "NAME");
    Progress(IDS_REPAIR_LABEL_VIEW, name, row.Record(), elements);
    CheckOwner(row, "I_VIEW", name, tables_[kVew], "DDLVWID", elements, IDS_REPAIR_VEL_VIEW);
  });
  walk(elements, "DDVELID", [&](tRecordDescr& row) {
    const tString name = ReadText(row, "NAME");
    Progress(IDS_REPAIR_LABEL_VIEW, name, row.Record(), elements);
    CheckReference(row, "I_FIELD", name, tables_[kFld], "DDFLDID", IDS_REPAIR_VEL_FIELD);
    CheckReference(row, "I_PATH", name, tables_[kPth], "DDPTHID", IDS_REPAIR_VEL_PATH);
    CheckReference(row, "I_VFIELD", name, elements, "DDVELID", IDS_REPAIR_VEL_VFIELD);
    // I_VFIELD decides what I_ENTITY means: with 0 the lookup goes to kEnt, with 7 to kVew. It is
    // read again after its own check, so the choice follows the value the row holds by now.
    if (ReadLong(row, "I_VFIELD") < 1) {
      CheckReference(row, "I_ENTITY", name, tables_[kEnt], "DDENTID", IDS_REPAIR_VEL_ENTITY);
    } else {
      CheckReference(row, "I_ENTITY", name, tables_[kVew], "DDLVWID", IDS_REPAIR_VEL_VIEW);
    }
  });
}

void tModelRepair::CheckDelphiTables() {
  tTableDescr* components = tables_[kPtq];
  if (tables_[kPdm] == nullptr || components == nullptr) return;
  walk(components, "DDPTQID", [&](tRecordDescr& row) {
    const tString name = ReadText(row, "NAME");
    Progress(IDS_REPAIR_LABEL_DELPHI_TABLES, name, row.Record(), components);
    if (CheckOwner(row, "I_MODULE", name, tables_[kPdm], "DDPDMID", components, IDS_REPAIR_PTQ_MODULE))
      return;
    // TYPE 1 marks a component over a view, so I_ENTITY then holds a view identifier, and
    // otherwise an entity's. Looked up in the wrong table, a good row would count as an orphan.
    if (ReadLong(row, "TYPE") == 1) {
      CheckOwner(row, "I_ENTITY", name, tables_[kVew], "DDLVWID", components, IDS_REPAIR_PTQ_VIEW);
    } else {
      CheckOwner(row, "I_ENTITY", name, tables_[kEnt], "DDENTID", components, IDS_REPAIR_PTQ_ENTITY);
    }
  });
  // Masters are components too, so they are checked after the walk above has dealt with the
  // components that lost their module, view or entity.
  walk(components, "DDPTQID", [&](tRecordDescr& row) {
    const tString name = ReadText(row, "NAME", false);
    Progress(IDS_REPAIR_LABEL_DELPHI_TABLES, name, row.Record(), components);
    CheckReference(row, "I_MASTER", name, components, "DDPTQID", IDS_REPAIR_PTQ_MASTER);
  });
}

void tModelRepair::CheckDelphiFields() {
  tTableDescr* components = tables_[kPtq];
  tTableDescr* fields = tables_[kPfl];
  if (tables_[kPdm] == nullptr || components == nullptr || fields == nullptr) return;
  walk(fields, "DDPFLID", [&](tRecordDescr& row) {
    const tString name(ReadLong(row, "IDENTIFIER"));
    Progress(IDS_REPAIR_LABEL_DELPHI_FIELDS, name, row.Record(), fields);
    if (CheckOwner(row, "I_TABLE", name, components, "DDPTQID", fields, IDS_REPAIR_PFL_TABLE)) return;
    // SeekNumber searches by the selected tag, so the tag is set right before the seek.
    components->SelectTag("DDPTQID");
    // Whether I_FIELD is a view element or an entity field depends on the owning component's TYPE,
    // not on this row. If the component cannot be read, an entity field is assumed.
    bool overView = false;
    const int32_t component = components->SeekNumber(ReadLong(row, "I_TABLE"));
    if (component > 0) {
      tRef<tRecordDescr> owner(static_cast<tRecordDescr*>(components->GetItem(component)));
      overView = owner && ReadLong(*owner, "TYPE") == 1;
    }
    if (overView) {
      CheckOwner(row, "I_FIELD", name, tables_[kVel], "DDVELID", fields, IDS_REPAIR_PFL_VFIELD);
    } else {
      CheckOwner(row, "I_FIELD", name, tables_[kFld], "DDFLDID", fields, IDS_REPAIR_PFL_FIELD);
    }
  });
  // Lookups point to other rows of this table, so they wait until the first walk is through with
  // its orphans.
  walk(fields, "DDPFLID", [&](tRecordDescr& row) {
    const tString name = ReadText(row, "NAME", false);
    Progress(IDS_REPAIR_LABEL_DELPHI_FIELDS, name, row.Record(), fields);
    CheckReference(row, "I_LOOKUP", name, fields, "DDPFLID", IDS_REPAIR_PFL_LOOKUP);
  });
}

void tModelRepair::CheckConnections() {
  tTableDescr* connections = tables_[kCon];
  walk(connections, "DDCONID", [&](tRecordDescr& row) {
    const tString name = ReadText(row, "NAME");
    Progress(IDS_REPAIR_LABEL_CONNECTION, name, row.Record(), connections);
    CheckReference(row, "I_DBC", name, tables_[kDbc], "DDDBCID", IDS_REPAIR_CON_DBC);
  });
}

void tModelRepair::CheckUserTypes() {
  tTableDescr* types = tables_[kOtp];
  if (types == nullptr) return;
  walk(types, "", [&](tRecordDescr& row) {
    if (!is_true(ReadText(row, "IS_OBJECT"))) return;
    const tString name = ReadText(row, "NAME");
    Progress(IDS_REPAIR_LABEL_USER_TYPES, name, row.Record(), types);
    const int32_t type = ReadLong(row, "I_TYPE");
    // The target lies in the same table as the row. A lost type is replaced and no row is deleted,
    // so one walk is enough.
    if (!HasKey(types, "DDOTPID", type)) ReplaceTypeReference(row, "I_TYPE", type, name, IDS_REPAIR_OTP_TYPE);
  });
}

void tModelRepair::CheckTypeElements() {
  tTableDescr* types = tables_[kOtp];
  tTableDescr* elements = tables_[kOtl];
  if (types == nullptr || elements == nullptr) return;
  walk(elements, "", [&](tRecordDescr& row) {
    const tString name = ReadText(row, "NAME");
    Progress(IDS_REPAIR_LABEL_ELEMENTS, name, row.Record(), elements);
    // The element depends on the type it is part of. Its own type is a second reference into the
    // same table, tested just for elements that are objects, and a lost one is replaced by the
    // default type.
    if (CheckOwner(row, "I_OBJECT", name, types, "DDOTPID", elements, IDS_REPAIR_OTL_TYPE)) return;
    if (!is_true(ReadText(row, "IS_OBJECT"))) return;
    const int32_t type = ReadLong(row, "I_TYPE");
    if (!HasKey(types, "DDOTPID", type)) ReplaceTypeReference(row, "I_TYPE", type, name, IDS_REPAIR_OTL_TYPE);
  });
}

void tModelRepair::CheckEntities() {
  tTableDescr* entities = tables_[kEnt];
  tTableDescr* indexes = tables_[kIdx];
  walk(entities, "DDENTID", [&](tRecordDescr& row) {
    const tString name = ReadText(row, "NAME");
    Progress(IDS_REPAIR_LABEL_ENTITY, name, row.Record(), entities);
    if (!CheckReference(row, "I_INDEX", name, indexes, "DDIDXID", IDS_REPAIR_ENT_INDEX)) {
      // The entity's primary index, when it has one, takes the lost reference's place.
      const int32_t id = ReadLong(row, "IDENTIFIER");
      // The scan needs another order on the index table, so the current tag is noted here and
      // selected again after the loop.
      const tString saved(indexes->TagName());
      indexes->SelectTag("DDIDXENN");
      // The scan starts at First and does not seek the entity, so each index is tested for its
      // owner and for P_INDEX, and the first that fits is taken. When none fits, I_INDEX keeps
      // what CheckReference left in it.
      for (int32_t record = indexes->First(); record > 0; record = indexes->Skip(record, 1)) {
        tRef<tRecordDescr> index(static_cast<tRecordDescr*>(indexes->GetItem(record)));
        if (!index || ReadLong(*index, "I_ENTITY") != id || !is_true(ReadText(*index, "P_INDEX"))) continue;
        WriteLong(row, "I_INDEX", ReadLong(*index, "IDENTIFIER"));
        break;
      }
      indexes->SelectTag(saved);
    }
    CheckReference(row, "I_STORAGE", name, tables_[kTsp], "DDTSPID", IDS_REPAIR_ENT_STORAGE);
    CheckReference(row, "I_TSPACE", name, tables_[kTsp], "DDTSPID", IDS_REPAIR_ENT_TSPACE);
    CheckReference(row, "I_DBC", name, tables_[kDbc], "DDDBCID", IDS_REPAIR_ENT_DBC);
  });
}
