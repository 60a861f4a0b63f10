// The steps that carry the user's default domains, templates, trigger-element choices, procedure
// templates, keywords switched off and DDL settings into the current program-wide tables.
#include <string>
#include <vector>

#include "programs/dictupgrade/upgrade_steps.h"
#include "programs/dictupgrade/upgrade_table.h"

namespace {

constexpr int32_t kKeptIdentifiers = 90000;    // identifiers from here up are the user's own range
constexpr int32_t kLargestIdentifier = 99999;  // IDENTIFIER holds five digits

bool both_exist(const char* current, const char* old) {
  return file_exists(current) && file_exists(old);
}

// The identifier a carried record gets: its old one from 90000 up while no current record holds
// it, else one more than the highest of the table; 0 (logged) when the table has none left.
int32_t carried_identifier(tUpgradeTable& table, int32_t oldId) {
  if (oldId >= kKeptIdentifiers && !table.HoldsNumber("IDENTIFIER", oldId)) return oldId;
  const int32_t fresh = table.HighestNumber("IDENTIFIER") + 1;
  if (fresh > kLargestIdentifier) {
    table.Log().Fail(table.Name() + " has no identifier left for the user's entry " + std::to_string(oldId));
    return 0;
  }
  if (oldId >= kKeptIdentifiers) {
    table.Log().Note("identifier " + std::to_string(oldId) + " is taken in " + table.Name() +
                     ": the user's entry gets " + std::to_string(fresh));
  }
  return fresh;
}

// True when a current record was carried from the old entry with this identifier before.
bool carried_before(tUpgradeTable& table, int32_t oldId) {
  return oldId != 0 && table.HoldsNumber("USER", oldId);
}

// Appends a template or procedure template carried from old with the given fields copied.
void append_carried(tUpgradeTable& table, tRecordDescr& old, const std::vector<const char*>& fields) {
  const int32_t oldId = field_number(old, "IDENTIFIER");
  if (carried_before(table, oldId)) return;
  const int32_t identifier = carried_identifier(table, oldId);
  if (identifier == 0) return;
  tRef<tRecordDescr> row = table.Append();
  if (!row) return;
  put_number(table, *row, "IDENTIFIER", identifier);
  put_number(table, *row, "USER", oldId);
  for (const char* field : fields) put_text(table, *row, field, field_text(old, field));
  table.Log().Note("carried the user's entry " + std::to_string(oldId) + " as " + std::to_string(identifier));
}

// True when the two domains agree in every field both have (texts trimmed, numbers by value, so
// that an empty number and 0 agree).
bool same_domain(tRecordDescr& a, tRecordDescr& b) {
  for (int32_t field = 1; field <= a.Count(); ++field) {
    const tTmpStr name = a.ItemText(field);
    if (b.FindText(name) < 0) continue;
    const char type = a.FieldType(field);
    const bool same = (type == 'N' || type == 'F')
                          ? field_number(a, name.Str()) == field_number(b, name.Str())
                          : field_trimmed(a, name.Str()) == field_trimmed(b, name.Str());
    if (!same) return false;
  }
  return true;
}

}  // namespace

void upgrade_dddefdom(tUpgradeLog& log) {
  log.Step("dddefdom");
  if (!both_exist("dddefdom.dbf", "old_dom.dbf")) return;
  tUpgradeTable current("dddefdom.dbf", log);
  tUpgradeTable old("old_dom.dbf", log);
  if (!current.IsOpen() || !old.IsOpen()) return;
  current.SelectTag("");
  old.Walk([&](tRecordDescr& row) {
    if (field_number(row, "IDENTIFIER") != 0) return true;
    bool present = false;
    current.Walk([&](tRecordDescr& candidate) {
      present = field_number(candidate, "IDENTIFIER") == 0 && same_domain(row, candidate);
      return !present;
    });
    if (present) return true;
    tRef<tRecordDescr> added = current.Append();
    if (!added) return true;
    copy_shared_fields(current, row, *added);
    log.Note("carried the user's domain " + field_trimmed(row, "NAME"));
    return true;
  });
}

void upgrade_ddtempl(tUpgradeLog& log) {
  log.Step("ddtempl");
  if (!both_exist("ddtempl.dbf", "old_dtmp.dbf")) return;
  tUpgradeTable old("old_dtmp.dbf", log);
  tUpgradeTable current("ddtempl.dbf", log);
  if (!current.IsOpen() || !old.IsOpen()) return;
  current.SelectTag("");
  old.Walk([&](tRecordDescr& row) {
    const int32_t identifier = field_number(row, "IDENTIFIER");
    if (identifier != kKeptIdentifiers && identifier != field_number(row, "I_ELEMENT")) {
      append_carried(current, row, {"TEMPLATE", "NAME", "I_ELEMENT"});
    }
    return true;
  });
}

void upgrade_ddtrgelm(tUpgradeLog& log) {
  log.Step("ddtrgelm");
  if (!both_exist("ddtrgelm.dbf", "old_dtrg.dbf") || !file_exists("ddtempl.dbf")) return;
  tUpgradeTable templates("ddtempl.dbf", log);
  tUpgradeTable elements("ddtrgelm.dbf", log);
  tUpgradeTable old("old_dtrg.dbf", log);
  if (!templates.IsOpen() || !elements.IsOpen() || !old.IsOpen() || !elements.SelectTag("DDTRGID")) return;
  templates.SelectTag("");
  old.Walk([&](tRecordDescr& row) {
    const int32_t chosen = field_number(row, "CUR_TEM_ID");
    // An element on its default template, or on none, keeps what the installation gives it.
    if (chosen == field_number(row, "DEF_TEM_ID") || chosen == 0) return true;
    tRef<tRecordDescr> element = elements.Row(elements.SeekNumber(field_number(row, "IDENTIFIER")));
    if (!element) return true;
    int32_t carried = 0;
    templates.Walk([&](tRecordDescr& candidate) {
      if (field_number(candidate, "USER") == chosen) carried = field_number(candidate, "IDENTIFIER");
      return carried == 0;
    });
    if (carried != 0) put_number(elements, *element, "CUR_TEM_ID", carried);
    return true;
  });
}

void upgrade_ddprtmpl(tUpgradeLog& log) {
  log.Step("ddprtmpl");
  if (!both_exist("ddprtmpl.dbf", "old_dprm.dbf")) return;
  tUpgradeTable old("old_dprm.dbf", log);
  tUpgradeTable current("ddprtmpl.dbf", log);
  if (!current.IsOpen() || !old.IsOpen() || !old.Reindex() || !old.SelectTag("DDPRTMDB")) return;
  current.SelectTag("");
  std::string previous = "QQQQ";
  int counter = 0;
  old.Walk([&](tRecordDescr& row) {
    const std::string dbms = field_trimmed(row, "DBMS");
    if (dbms != previous) {
      previous = dbms;
      counter = 0;
    }
    // The first four of a system's group are the shipped ones, unless numbered as the user's.
    ++counter;
    if (counter > 4 || field_number(row, "IDENTIFIER") > kKeptIdentifiers) {
      append_carried(current, row, {"DBMS", "CODE", "NAME"});
    }
    return true;
  });
}

void upgrade_ddkeywrd(tUpgradeLog& log) {
  log.Step("ddkeywrd");
  if (!both_exist("ddkeywrd.dbf", "old_kwrd.dbf")) return;
  tUpgradeTable old("old_kwrd.dbf", log);
  tUpgradeTable current("ddkeywrd.dbf", log);
  if (!current.IsOpen() || !old.IsOpen() || !current.SelectTag("DDKWDBK")) return;
  old.Walk([&](tRecordDescr& row) {
    if (field_first_char(row, "ACTIVE") != 'F') return true;
    tRef<tRecordDescr> keyword =
        current.Row(current.SeekText(field_text(row, "DBMS") + field_text(row, "KEYWORD")));
    if (keyword) put_text(current, *keyword, "ACTIVE", "F");
    return true;
  });
}

void upgrade_ddl(tUpgradeLog& log) {
  log.Step("ddl");
  if (!both_exist("ddl.dbf", "old_ddl.dbf")) return;
  tUpgradeTable old("old_ddl.dbf", log);
  tUpgradeTable current("ddl.dbf", log);
  if (!current.IsOpen() || !old.IsOpen() || !current.SelectTag("DDLDBMS")) return;
  old.Walk([&](tRecordDescr& row) {
    const bool userCode = field_first_char(row, "USER") == 'T';
    const int32_t action = field_number(row, "ACTION");
    const int32_t defaultAction = field_number(row, "X_ACTION");
    if (!userCode && action == defaultAction) return true;
    std::string key;
    for (const char* field : {"DBMS", "OBJECT", "TYPE", "PROPERTY"}) key += upper(field_text(row, field));
    tRef<tRecordDescr> target = current.Row(current.SeekText(key));
    if (!target) return true;
    if (action != defaultAction && field_number(*target, "X_ACTION") == defaultAction) {
      put_number(current, *target, "ACTION", action);
    }
    if (userCode) {
      put_text(current, *target, "USER", "T");
      put_text(current, *target, "USER_CODE", field_text(row, "USER_CODE"));
    }
    return true;
  });
}
