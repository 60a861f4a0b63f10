// The statement of a logical view: its select, FROM, GROUP BY and ORDER BY lists collected from
// ALL_FIELDS and the view-element records, handed to the VIEW template of the view's SQL style.

#include <cctype>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/ddl_template.h"
#include "views/log_view.h"
#include "views/view_sql_seam.h"

namespace {

// Not owned here: a runner must stay alive while it is installed. While this is null,
// BuildSqlStatement returns an empty text.
tViewTemplateRunner* templateRunner = nullptr;

bool same_no_case(const tStr& a, const tStr& b) {
  return tString(a).Upper() == tString(b).Upper();
}

// The pairs of ALL_FIELDS: (path IDENTIFIER, entity number), read as fields delimited by the
// text's last character.
std::vector<std::pair<int32_t, int32_t>> all_fields_pairs(tLogViewDescr* view) {
  std::vector<std::pair<int32_t, int32_t>> pairs;
  if (view == nullptr) return pairs;
  // The n + 1 test leaves out a last field that has no partner. For example "12,0,0,7," gives (12,
  // 0), a path, and (0, 7), an entity taken whole.
  const tStrStr text(tString(view->GetAllFields()).Trim());
  const int32_t count = text.Count();
  for (int32_t n = 1; n + 1 <= count; n += 2)
    pairs.emplace_back(text.Field(n).ToLong(), text.Field(n + 1).ToLong());
  return pairs;
}

}  // namespace

tViewTemplateRunner* view_template_runner() {
  return templateRunner;
}

// Hands back the runner it replaces, so that a caller can restore it later.
tViewTemplateRunner* set_view_template_runner(tViewTemplateRunner* runner) {
  tViewTemplateRunner* previous = templateRunner;
  templateRunner = runner;
  return previous;
}

// Appends the item, then moves it up past larger numbers, so the list stays sorted after each
// call. Positions count from 1. The test is strict, so equal numbers keep their order of arrival:
// a second 2 added to 1, 2, 5 becomes the third item.
void tViewItemList::AddByNumber(tViewItem* item) {
  int32_t position = Add(item);
  while (position > 1 && At(position - 1)->itemNumber > item->itemNumber) {
    Swap(position, position - 1);
    --position;
  }
}

// The lists are taken to exist together: a null selectItems_ stands for all of them.
void tLogView::ClearStatementLists() {
  if (selectItems_ == nullptr) return;
  selectItems_->RemoveAll();
  orderItems_->RemoveAll();
  groupItems_->RemoveAll();
  pathJoins_->RemoveAll();
  fromAliases_->RemoveAll();
  fromTables_->RemoveAll();
}

// The two lists run in parallel, entry n of one belonging to entry n of the other. The alias alone
// decides what is a duplicate, so a table may come in twice under two aliases.
void tLogView::AddFromTable(const tStr& alias, const tStr& table) {
  if (fromAliases_->FindNoCase(alias) > 0) return;
  fromAliases_->Add(alias);
  fromTables_->Add(table);
}

// The text comes before the qualifier here but after it in the tViewItem constructor.
void tLogView::AddViewItem(tViewItemList* list, const tStr& columnText, const tStr& qualifier,
                           const tStr& extra, int32_t number) {
  list->AddByNumber(new tViewItem(qualifier, columnText, extra, number));
}

tTmpStr tLogView::StripNoPathMarks(const tStr& text) {
  return tString(text).ReplaceAll("{N}", "");
}

// Works in two passes: ALL_FIELDS first, for sources taken whole, then the single column records,
// which must know what the first pass covered. With joinsOnly, whole entities and direct columns
// are skipped and just the paths are followed. The lists are emptied even when the answer is
// false.
bool tLogView::CollectStatement(bool joinsOnly) {
  ClearStatementLists();
  joinsOnlyPass_ = joinsOnly;
  if (model_ == nullptr || selectItems_ == nullptr) return false;
  tRef<tEntityDescr> base(new_entity_by_id(model_, baseEntityId_));
  if (!base) return false;
  baseTable_ = base->GetSourceOrTableName();

  tNumList joinedPaths(true);
  tNumList allPaths(true);
  tNumList allSources(true);
  for (const auto& [pathId, source] : all_fields_pairs(viewRecord_)) {
    if (pathId != 0) {
      // No element goes along, because the path is taken whole. Both passes share joinedPaths,
      // while allPaths holds just the whole paths that the second pass checks against.
      AddPathJoin(pathId, nullptr, joinedPaths);
      allPaths.Push(pathId);
      continue;
    }
    if (joinsOnly) continue;
    tString name;
    bool exists = false;
    // A negative number names another view: -7 is the view with id 7, while 7 is the entity with
    // id 7.
    if (source < 0) {
      tRef<tDescriptor> view(model_->GetLogViewById(-source));
      if (auto* record = dynamic_cast<tLogViewDescr*>(view.Get())) {
        name = record->GetViewName();
        exists = true;
      }
    } else {
      tRef<tEntityDescr> entity(new_entity_by_id(model_, source));
      if (entity) {
        name = entity->GetSourceOrTableName();
        exists = true;
      }
    }
    if (!exists) continue;
    AddFromTable(name, name);
    allSources.Push(source);
    // The number -1 sorts the star before the columns with positive numbers, and SelectPosition
    // recognises a star by it.
    AddViewItem(selectItems_, "*", name, "", -1);
  }

  tRef<tVFieldsDescr> records(model_->NewViewFieldsDescr(viewId_, this));
  for (int32_t record = records ? records->First() : -1; record > 0; record = records->Skip(record, 1)) {
    tRef<tDescriptor> row(records->GetItem(record));
    if (!row) continue;
    addToSelect_ = true;
    // A column covered by a whole source must not be selected twice, yet its ORDER or GROUP still
    // counts. Such a row goes on with addToSelect_ false; without either number it is skipped.
    const bool sorted = field_long(row.Get(), "ORDER") != 0 || field_long(row.Get(), "GROUP") != 0;
    const int32_t pathId = field_long(row.Get(), "I_PATH");
    if (pathId != 0) {
      if (allPaths.Contains(pathId)) {
        addToSelect_ = false;
        if (!sorted) continue;
      }
      AddPathJoin(pathId, row.Get(), joinedPaths);
      continue;
    }
    if (joinsOnly) continue;
    int32_t source = field_long(row.Get(), "I_ENTITY");
    // Negated to match how allSources holds views, so view 7 and entity 7 are not confused.
    if (field_long(row.Get(), "I_VFIELD") != 0) source = -source;
    if (allSources.Contains(source)) {
      addToSelect_ = false;
      if (!sorted) continue;
    }
    AddColumnItems("", row.Get(), true);
  }
  if (!joinsOnly) PutBaseTableFirst();
  return true;
}

// The joins start from the base table, so it opens the FROM list; a view of expressions only
// still reads its rows from it. A view over other views alone does not name it.
void tLogView::PutBaseTableFirst() {
  int32_t at = fromAliases_->FindNoCase(baseTable_);
  if (at == 0 && fromAliases_->Count() == 0) {
    AddFromTable(baseTable_, baseTable_);
    return;
  }
  // Swapping neighbours keeps the order of the other tables, and both lists move together so that
  // each alias keeps its table: A, B, BASE becomes BASE, A, B.
  for (; at > 1; --at) {
    fromAliases_->Swap(at, at - 1);
    fromTables_->Swap(at, at - 1);
  }
}

// Turns one element into select, order and group entries. I_FIELD marks a table column, I_VFIELD a
// column of another view, and an element with neither is an expression. If the field or view
// column cannot be found, the element adds nothing.
void tLogView::AddColumnItems(const tStr& aliasIn, tDescriptor* element, bool direct) {
  if (joinsOnlyPass_) return;
  tString alias(aliasIn);
  tString table;
  tString baseName;
  const tString name(field_text(element, "NAME"));
  const int32_t fieldId = field_long(element, "I_FIELD");
  const int32_t vfieldId = field_long(element, "I_VFIELD");
  if (fieldId != 0) {
    tRef<tFieldDescr> field(new_field_by_id(model_, fieldId));
    if (!field) return;
    tRef<tEntityDescr> entity(new_entity_by_id(model_, field->GetEntityId()));
    if (entity) table = entity->GetSourceOrTableName();
    baseName = field->GetName();
  } else if (vfieldId != 0) {
    tRef<tDescriptor> other(model_->GetVFieldById(vfieldId));
    if (!other) return;
    // Mended: the other view's column names its view in I_VIEW; its I_ENTITY is that view's
    // base entity, which named no view, so a column taken from another view had no table.
    tRef<tDescriptor> view(model_->GetLogViewById(field_long(other.Get(), "I_VIEW")));
    if (auto* record = dynamic_cast<tLogViewDescr*>(view.Get())) table = record->GetViewName();
    baseName = field_text(other.Get(), "NAME");
  }
  const bool column = fieldId != 0 || vfieldId != 0;
  if (column && alias.IsEmpty()) alias = table;
  const bool same = column && same_no_case(name, baseName);
  const int32_t number = field_long(element, "NUMBER");
  tString sortQualifier;
  tString sortColumn;
  // A table column sorts by its name in the view only if that name is selected and differs from
  // the table's. CUSTOMER.NAME shown as CLIENT with number 2 sorts by plain CLIENT; with number 0
  // it sorts by CUSTOMER.NAME.
  if (same || number == 0) {
    sortQualifier = alias;
    sortColumn = baseName;
  } else {
    sortColumn = name;
  }
  if (number != 0 && addToSelect_) {
    if (column) {
      // The last text is the column's new name, left empty when it would only repeat the old one.
      // SelectPosition searches by this text.
      AddViewItem(selectItems_, baseName, alias, same ? tString() : name, number);
    } else {
      const tString expression(field_text(element, "EXPR"));
      if (!expression.IsEmpty()) AddViewItem(selectItems_, StripNoPathMarks(expression), "", name, number);
    }
  }
  const int32_t order = field_long(element, "ORDER");
  if (order != 0) {
    const char* direction = field_is_true(element, "S_OPTION") ? "DESC" : "";
    if (fieldId != 0)
      AddViewItem(orderItems_, sortColumn, sortQualifier, direction, order);
    else
      AddViewItem(orderItems_, name, sortQualifier, direction, order);
  }
  const int32_t group = field_long(element, "GROUP");
  if (group != 0) {
    if (fieldId != 0)
      AddViewItem(groupItems_, sortColumn, sortQualifier, "", group);
    else
      AddViewItem(groupItems_, name, "", "", group);
  }
  if (column && direct) AddFromTable(alias, table);
}

// Gives the ordinal of the select item renamed to columnText, or 0 if there is none. A star counts
// as many places as its table has columns: after a star over 4 columns, position has gone from 1
// to 5, so a following CLIENT answers 5.
int32_t tLogView::SelectPosition(const tStr& columnText, tString& selectColumn) {
  int32_t position = 1;
  tGlobalsDescr* globals = model_->GetGlobalsDescr();
  tDbmsesDescr* dbmses = model_->GetDbmsesDescr();
  const bool virtualColumns =
      globals != nullptr && dbmses != nullptr && dbmses->SupportsVirtual(globals->GetDbms());
  for (int32_t i = 1; i <= selectItems_->Count(); ++i) {
    tViewItem* item = selectItems_->At(i);
    if (item->extra == columnText) {
      selectColumn = item->columnText;
      return position;
    }
    if (item->itemNumber != -1) {
      ++position;
      continue;
    }
    // A star whose source has no entity record or field list counts as one column.
    int32_t count = 1;
    if (tEntitiesDescr* entities = model_->GetEntitiesDescr()) {
      const int32_t record = entities->FindName(item->qualifier);
      if (record > 0) {
        tRef<tDescriptor> row(entities->GetItem(record));
        tRef<tEntityFieldsDescr> fields(
            row ? model_->NewEntityFieldsDescr(field_long(row.Get(), "IDENTIFIER")) : nullptr);
        if (fields) {
          count = 0;
          for (int32_t f = fields->First(); f > 0; f = fields->Skip(f, 1)) {
            tRef<tDescriptor> field(fields->GetItem(f));
            auto* descr = dynamic_cast<tFieldDescr*>(field.Get());
            if (descr != nullptr && (virtualColumns || descr->IsPhysical())) ++count;
          }
        }
      }
    }
    position += count;
  }
  selectColumn = "";
  return 0;
}

void tLogView::CollectSqlLists(tViewSqlLists& out) {
  out = tViewSqlLists();
  for (int32_t i = 1; i <= selectItems_->Count(); ++i) {
    tViewItem* item = selectItems_->At(i);
    out.fields.push_back({item->qualifier, item->columnText, item->extra});
  }
  CollectJoinRows(out.joins, true);
  for (auto [list, rows] : {std::pair{groupItems_, &out.groups}, std::pair{orderItems_, &out.orders}}) {
    for (int32_t i = 1; i <= list->Count(); ++i) {
      tViewItem* item = list->At(i);
      tString selectColumn;
      tString position;
      // Only an entry without a qualifier can be a name given in the select list, so the others
      // get no position and an empty selectColumn.
      if (item->qualifier.IsEmpty() && (item->extra.IsEmpty() || item->extra == tStr("DESC"))) {
        const int32_t at = SelectPosition(item->columnText, selectColumn);
        if (at > 0) position = tString(at);
      }
      rows->push_back({item->qualifier, item->columnText, item->extra, selectColumn, position});
    }
  }
  for (int32_t i = 1; i <= fromTables_->Count(); ++i)
    out.from.push_back({tString(*fromTables_->At(i)), tString(*fromAliases_->At(i))});
  out.where = StripNoPathMarks(field_text(viewRecord_, "WHERE"));
  out.having = StripNoPathMarks(field_text(viewRecord_, "HAVING"));
  // Only a stored false takes duplicates out: an older record without the flag keeps them.
  out.distinct = tString(tString(field_text(viewRecord_, "DUPLICATES")).Trim()).Upper() == tStr("F");
  out.setQuery = field_text(viewRecord_, "UNION");
}

// CollectStatement must fill the lists before MergeJoins works on the joins, and CollectSqlLists
// reads the merged result. An empty text answers every refusal alike, and also the join display,
// which ends after EditJoinTypes.
tTmpStr tLogView::BuildSqlStatement(uint32_t options) {
  if (!CollectStatement(false)) return tTmpStr();
  if ((options & kViewSqlShowJoins) != 0) {
    MergeJoins();
    EditJoinTypes();
    return tTmpStr();
  }
  MergeJoins();
  if (selectItems_->Count() == 0) return tTmpStr();
  tViewSqlLists lists;
  CollectSqlLists(lists);

  // The view's own style wins over the one in the globals; with neither, the templates the model
  // already holds are used.
  tString style(field_text(viewRecord_, "VIEW_STYLE"));
  if (style.IsEmpty()) style = field_text(model_->GetGlobalsDescr(), "VIEW_STYLE");
  tRef<tDdlsDescr> templates;
  if (style.IsEmpty())
    templates.Reset(dynamic_cast<tDdlsDescr*>(model_->GetDdlsDescr()));
  else
    templates.Reset(model_->NewDdlsDescr(style));
  if (!templates) return tTmpStr();
  auto code_of = [&](const char* type) { return tString(templates->GetCode("VIEW", type, "", "")); };
  tString code;
  if ((options & kViewSqlCompareSection) != 0)
    code = code_of("BUILD_COMPARE");
  else if ((options & kViewSqlViewSection) != 0)
    code = code_of("VIEW");
  // A style whose requested section is blank falls back to BUILD.
  if (tString(code.Trim()).IsEmpty()) code = code_of("BUILD");
  if (tString(code.Trim()).IsEmpty()) return tTmpStr();
  tViewTemplateRunner* runner = view_template_runner();
  if (runner == nullptr) return tTmpStr();
  tString statement;
  if (!runner->Run(model_, code, lists, "VIEW - BUILD", statement)) return tTmpStr();
  return statement;
}
