#pragma once
// The catalog items of a reader's list as one line of text each, so a test compares a list with
// a table of expected lines. Option texts show their separators as "|".

#include <string>
#include <vector>

#include "odbc/odbc_items.h"

namespace catalog_text {

inline std::string options(const tString& text) {
  std::string shown(text.Str());
  for (char& character : shown)
    if (character == '\x16') character = '|';
  return shown;
}

inline std::string joined(tStringList& list) {
  std::string text;
  for (int32_t n = 1; n <= list.Count(); ++n) text += (n > 1 ? "," : "") + std::string(list.At(n)->Str());
  return text;
}

template <class List, class Show>
std::vector<std::string> lines(List* list, Show show) {
  std::vector<std::string> shown;
  if (list == nullptr) return {"<null>"};
  for (int32_t n = 1; n <= list->Count(); ++n) shown.push_back(show(list->Item(n)));
  return shown;
}

// "name owner=… remarks=… options"
inline std::vector<std::string> tables(tOdbcTableList* list) {
  return lines(list, [](tOdbcItem* item) {
    auto* table = static_cast<tOdbcTable*>(item);
    return std::string(table->Name.Str()) + " owner=" + table->Owner.Str() +
           " remarks=" + table->Description.Str() +
           (table->Options.IsEmpty() ? "" : " " + options(table->Options));
  });
}

// "name TYPE length/precision/decimals [null] [key] [counter] default=… options"
inline std::vector<std::string> columns(tOdbcColList* list) {
  return lines(list, [](tOdbcItem* item) {
    auto* column = static_cast<tOdbcColumn*>(item);
    std::string text = std::string(column->Name.Str()) + " " + column->TypeName.Str() + " " +
                       std::to_string(column->Length) + "/" + std::to_string(column->Precision) + "/" +
                       std::to_string(column->Decimals);
    if (column->AllowNull) text += " null";
    if (column->InKey) text += " key";
    if (column->Counter == tKnownFlag::Yes) text += " counter";
    if (!column->Default.IsEmpty()) text += std::string(" default=") + column->Default.Str();
    if (!column->Options.IsEmpty()) text += " " + options(column->Options);
    return text;
  });
}

// "name [unique] [clustered] flags=n: key text options"
inline std::vector<std::string> indexes(tOdbcIndexList* list) {
  return lines(list, [](tOdbcItem* item) {
    auto* index = static_cast<tOdbcIndex*>(item);
    return std::string(index->Name.Str()) + (index->Unique ? " unique" : "") +
           (index->Clustered ? " clustered" : "") + " flags=" + std::to_string(index->Flags) + ": " +
           index->KeyText.Str() + (index->Options.IsEmpty() ? "" : " " + options(index->Options));
  });
}

// "name: parent(columns) <- child(columns) delete=D update=U"
inline std::vector<std::string> relations(tOdbcRelList* list) {
  return lines(list, [](tOdbcItem* item) {
    auto* relation = static_cast<tOdbcRelation*>(item);
    return std::string(relation->Name.Str()) + ": " + relation->ParentTable.Str() + "(" +
           joined(relation->ParentColumns) + ") <- " + relation->ChildTable.Str() + "(" +
           joined(relation->ChildColumns) + ") delete=" + relation->DeleteRule +
           " update=" + relation->UpdateRule;
  });
}

// "owner.name: text options"
inline std::vector<std::string> code_objects(tOdbcCodeObjectList* list) {
  return lines(list, [](tOdbcItem* item) {
    auto* object = static_cast<tOdbcCodeObject*>(item);
    return std::string(object->Owner.Str()) + "." + object->Name.Str() + ": " + object->Text.Str() +
           (object->Options.IsEmpty() ? "" : " " + options(object->Options));
  });
}

inline std::vector<std::string> names(tOdbcItemList* list) {
  return lines(list, [](tOdbcItem* item) {
    return std::string(item->Owner.Str()) + "." + item->Name.Str() +
           (item->Options.IsEmpty() ? "" : " " + options(item->Options));
  });
}

// Every property a reader gives, one line an item (counter and options only where known).
inline std::string column_detail(tOdbcItem* item) {
  auto* column = static_cast<tOdbcColumn*>(item);
  std::string text = "column " + std::string(column->Name.Str()) + " " + column->TypeName.Str() + " " +
                     std::to_string(column->Length) + "/" + std::to_string(column->Precision) + "/" +
                     std::to_string(column->Decimals) + (column->AllowNull ? " null" : "") +
                     (column->InKey ? " key" : "") + (column->Counter == tKnownFlag::Yes ? " counter" : "") +
                     " default=" + column->Default.Str() + " remarks=" + column->Remarks.Str() +
                     " attributes=" + column->KeyAttributes.Str() + " rule=" + column->RuleName.Str();
  if (column->Counter == tKnownFlag::No) text += " no counter";
  if (!column->Options.IsEmpty()) text += " " + options(column->Options);
  return text;
}

inline std::string index_detail(tOdbcItem* item) {
  auto* index = static_cast<tOdbcIndex*>(item);
  std::string text = "index " + std::string(index->Name.Str()) + (index->Unique ? " unique" : "") +
                     (index->Clustered ? " clustered" : "") + " flags=" + std::to_string(index->Flags) +
                     ": " + index->KeyText.Str() + " columns=" + joined(index->Columns) +
                     " condition=" + index->Condition.Str();
  if (!index->Options.IsEmpty()) text += " " + options(index->Options);
  return text;
}

inline std::string relation_detail(tOdbcItem* item) {
  auto* relation = static_cast<tOdbcRelation*>(item);
  return "key " + std::string(relation->Name.Str()) + ": " + relation->ParentTable.Str() + "(" +
         joined(relation->ParentColumns) + ") <- " + relation->ChildTable.Str() + "(" +
         joined(relation->ChildColumns) + ") delete=" + relation->DeleteRule +
         " update=" + relation->UpdateRule;
}

}  // namespace catalog_text
