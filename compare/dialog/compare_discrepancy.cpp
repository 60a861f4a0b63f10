#include "compare/dialog/compare_discrepancy.h"

#include <utility>
#include <vector>

#include "compare/compare_attribute_title.h"
#include "compare/compare_object.h"
#include "compare/model_compare.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "platform/os/path.h"
#include "sync/dialog/discrepancy_report.h"

namespace {

constexpr uint32_t kIdsTablesNotWritten = 40570;

// A CDISCREP row for X, the top-level object `parent` itself or one of its members: for X's
// property (1-based) or, with property 0, for X as a whole.
tDiscrepancyMemberRow child_row(const tModelCompareObject& parent, const tModelCompareObject& x,
                                int32_t property) {
  tDiscrepancyMemberRow row;
  row.name = x.name;
  row.kind = x.kind;
  row.status = discrepancy_status_text(x.status);
  int32_t own = x.action;
  if (property >= 1) {
    const tModelCompareProperty* attribute = x.properties->At(property);
    if (attribute != nullptr) {
      row.property = compare_attribute_title(x.kind, attribute->name);
      row.modelValue = attribute->current;
      row.otherValue = attribute->compared;
      own = attribute->action;
    }
  }
  row.action = discrepancy_action_text(compare_row_action(own, parent.action), x.status);
  return row;
}

void add_member_rows(const tModelCompareObject& parent, pModelCompareObject_tCollect* members,
                     std::vector<tDiscrepancyMemberRow>& rows) {
  if (members == nullptr) return;
  for (int32_t m = 1; m <= members->Count(); ++m) {
    const tModelCompareObject* member = members->At(m);
    if (member == nullptr) continue;
    const int32_t properties = member->properties->Count();
    if (properties == 0) rows.push_back(child_row(parent, *member, 0));
    for (int32_t j = 1; j <= properties; ++j) rows.push_back(child_row(parent, *member, j));
  }
}

}  // namespace

tDiscrepancyRows compare_discrepancy_rows(const tModelCompare& compare) {
  tDiscrepancyRows rows;
  rows.layout = tDiscrepancyLayout::kCompare;
  rows.modelName = compare.CurrentName();
  pModelCompareObject_tCollect* results = compare.Results();
  if (results == nullptr) return rows;
  const tString entity = compare_kind_caption(tCompareKind::Entity);
  for (int32_t i = 1; i <= results->Count(); ++i) {
    tDiscrepancyObjectRow row;
    const tModelCompareObject* object = results->At(i);
    if (object != nullptr) {
      row.name = object->name;
      row.kind = object->kind;
      row.status = discrepancy_status_text(object->status);
      row.actionText = discrepancy_action_text(object->action, object->status);
      for (int32_t j = 1; j <= object->properties->Count(); ++j)
        row.members.push_back(child_row(*object, *object, j));
      if (object->kind == entity) {
        // The entity's lists in the order the report groups them, which is not the order they
        // are kept in.
        const auto* table = static_cast<const tModelCompareEntity*>(object);
        for (pModelCompareObject_tCollect* list :
             {table->Fields(), table->Indexes(), table->AlternateKeys(), table->Relationships(),
              table->Constraints(), table->Triggers()})
          add_member_rows(*object, list, row.members);
      } else {
        for (int32_t list = 1; list <= object->MemberListCount(); ++list)
          add_member_rows(*object, object->MemberList(list), row.members);
      }
    }
    // A position keeps its number also for a missing object, so that the numbers stay those of
    // the result list.
    rows.objects.push_back(std::move(row));
  }
  return rows;
}

bool write_compare_discrepancy_tables(const tModelCompare& compare, bool& tablesWritten, const tStr& folder) {
  if (tablesWritten) return true;
  tString failed;
  if (!write_discrepancy_tables(folder, compare_discrepancy_rows(compare), failed)) {
    tString message;
    format_res_string(message, kIdsTablesNotWritten, native_path(failed.Str()).c_str());
    show_warning_box(message);
    return false;
  }
  tablesWritten = true;
  return true;
}

tTmpStr compare_report_name(const tModelCompare& compare) {
  return tTmpStr(compare.IsArchive() ? kArchiveReportName : kCompareReportName);
}

bool print_compare_discrepancy_report(const tModelCompare& compare, bool& tablesWritten, tReportJob& job,
                                      const tStr& reportFolder) {
  tDiscrepancyReportRequest request;
  request.model = compare.CurrentModel();
  request.reportName = compare_report_name(compare);
  request.writeTables = [&compare, &tablesWritten](const tStr& folder) {
    return write_compare_discrepancy_tables(compare, tablesWritten, folder);
  };
  request.reportFolder = reportFolder;
  return print_discrepancy_report(request, job);
}
