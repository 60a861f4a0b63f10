// The two meta-dictionary steps: the user's own attributes (DDM) and indexes (DDMIDX).
#include <string>

#include "platform/text/utf8.h"
#include "programs/dictupgrade/upgrade_steps.h"
#include "programs/dictupgrade/upgrade_table.h"

namespace {

// A length or decimals text for comparison: trimmed, an empty one read as "0".
std::string size_text(tRecordDescr& row, const char* field) {
  const std::string text = field_trimmed(row, field);
  return text.empty() ? std::string("0") : text;
}

int32_t find_in(tUpgradeTable& ddm, const std::string& table, const std::string& attribute) {
  int32_t found = -1;
  ddm.Walk([&](tRecordDescr& row) {
    if (upper(field_trimmed(row, "D_NAME")) == table && upper(field_trimmed(row, "NAME")) == attribute) {
      found = row.Record();
    }
    return found < 0;
  });
  return found;
}

int32_t next_field_number(tUpgradeTable& ddm, const std::string& table) {
  int32_t highest = 0;
  ddm.Walk([&](tRecordDescr& row) {
    if (field_trimmed(row, "D_NAME") == table && field_trimmed(row, "CATEGORY") != "X") {
      highest = std::max(highest, field_number(row, "NUMBER"));
    }
    return true;
  });
  return highest + 1;
}

void shift_x_fields(tUpgradeTable& ddm, const std::string& table) {
  ddm.Walk([&](tRecordDescr& row) {
    if (field_trimmed(row, "D_NAME") == table && field_trimmed(row, "CATEGORY") == "X") {
      put_number(ddm, row, "NUMBER", field_number(row, "NUMBER") + 1);
    }
    return true;
  });
}

// The sizes of an attribute as compared: type, length and decimals (an empty size read as "0").
std::string shape_of(tRecordDescr& row, const char* lengthField) {
  return field_trimmed(row, "TYPE") + " " + size_text(row, lengthField) + " " + size_text(row, "DEC");
}

// Where a user attribute whose name the current table holds already goes: the digits of a counter
// 1, 2, 3 ... are appended one group after the other (NAME1, NAME12, NAME123 ...) until a name is
// free. The stored name is cut to the field's width before the digits, so that the name tested is
// the name written. A candidate that is a user attribute of the same shape is the one an earlier
// run carried: then the answer is "carried" (a second run adds nothing). Empty when none is free.
struct tFreeName {
  std::string name;
  bool carried = false;
};
tFreeName free_attribute_name(tUpgradeTable& ddm, const std::string& table, const std::string& name,
                              const std::string& shape) {
  const int32_t nameField = ddm.Descr()->FieldNumber("NAME");
  const size_t width = static_cast<size_t>(std::max(1, ddm.Descr()->FieldLen(nameField)));
  const std::string base = upper(name);
  std::string digits;
  for (int counter = 1; counter <= 100; ++counter) {
    digits += std::to_string(counter);
    if (digits.size() >= width) break;
    const std::string candidate = base.substr(0, utf8_cut(base, width - digits.size())) + digits;
    const int32_t record = find_in(ddm, table, candidate);
    if (record < 0) return {candidate, false};
    tRef<tRecordDescr> taken = ddm.Row(record);
    if (taken && field_first_char(*taken, "CATEGORY") == 'U' && shape_of(*taken, "LENGTH") == shape) {
      return {candidate, true};
    }
  }
  return {};
}

void append_user_field(tUpgradeTable& ddm, const std::string& table, const char* lengthField,
                       tRecordDescr& old, const std::string& name) {
  const int32_t number = next_field_number(ddm, table);
  tRef<tRecordDescr> row = ddm.Append();
  if (!row) return;
  put_text(ddm, *row, "D_NAME", table);
  put_number(ddm, *row, "NUMBER", number);
  put_text(ddm, *row, "CATEGORY", "U");
  put_text(ddm, *row, "NAME", name);
  put_text(ddm, *row, "TYPE", field_text(old, "TYPE"));
  put_text(ddm, *row, "LENGTH", field_text(old, lengthField));
  // The attribute is the user's own and comes whole: its choice list and inheritance too.
  for (const char* field : {"DEC", "TITLE", "DESCRIPT", "DEF_VALUE", "VALUES", "INHERIT", "READ_ONLY"}) {
    put_text(ddm, *row, field, field_text(old, field));
  }
  shift_x_fields(ddm, table);
  ddm.Log().Note("added the user's attribute " + table + "." + name);
}

// A shipped attribute takes the user's non-empty old value of the field where it differs.
void carry_setting(tUpgradeTable& ddm, int32_t record, tRecordDescr& old, const char* field) {
  tRef<tRecordDescr> current = ddm.Row(record);
  if (!current) return;
  const std::string before = field_trimmed(old, field);
  if (!before.empty() && before != field_trimmed(*current, field)) put_text(ddm, *current, field, before);
}

}  // namespace

int32_t find_meta_field(tUpgradeTable& ddm, std::string& table, std::string& attribute) {
  table = upper(table);
  attribute = upper(attribute);
  return find_in(ddm, table, attribute);
}

void upgrade_ddm(tUpgradeLog& log) {
  log.Step("ddm");
  if (!file_exists("ddm.dbf")) return;
  if (!file_exists("old_ddm.dbf")) {
    tUpgradeTable(std::string("ddm.dbf"), log).Pack();
    return;
  }
  tUpgradeTable ddm("ddm.dbf", log);
  tUpgradeTable old("old_ddm.dbf", log);
  if (!ddm.IsOpen() || !old.IsOpen()) return;
  ddm.SelectTag("");
  const char* lengthField = old.HasField("LENGTH") ? "LENGTH" : "LEN";
  old.Walk([&](tRecordDescr& row) {
    const char category = field_first_char(row, "CATEGORY");
    std::string table = field_trimmed(row, "D_NAME");
    std::string name = field_trimmed(row, "NAME");
    if (category == 'U') {
      const int32_t record = find_meta_field(ddm, table, name);
      if (record > 0) {
        tRef<tRecordDescr> current = ddm.Row(record);
        if (!current) return true;
        const std::string shape = shape_of(row, lengthField);
        const std::string shipped = shape_of(*current, "LENGTH");
        if (shape == shipped) return true;
        const tFreeName other = free_attribute_name(ddm, table, name, shape);
        if (other.carried) return true;
        if (other.name.empty()) {
          log.Fail("no free name for the user's attribute " + table + "." + name);
          return true;
        }
        log.Note("the user's attribute " + table + "." + name + " (" + shape +
                 ") differs from the shipped one of that name (" + shipped + "): kept as " + other.name);
        name = other.name;
      }
      append_user_field(ddm, table, lengthField, row, name);
    } else if (category == 'M') {
      const int32_t record = find_meta_field(ddm, table, name);
      if (record <= 0) return true;
      if (!(table == "DDREL" && name == "E_INS_RULE")) carry_setting(ddm, record, row, "DEF_VALUE");
      if (table == "DDFLD" || table == "DDVEL" || table == "DDDOM")
        carry_setting(ddm, record, row, "INHERIT");
    }
    return true;
  });
  ddm.Pack();
}

void upgrade_ddmidx(tUpgradeLog& log) {
  log.Step("ddmidx");
  if (!file_exists("ddmidx.dbf")) return;
  if (!file_exists("old_ddmi.dbf")) {
    tUpgradeTable(std::string("ddmidx.dbf"), log).Pack();
    return;
  }
  tUpgradeTable ddmidx("ddmidx.dbf", log);
  tUpgradeTable old("old_ddmi.dbf", log);
  if (!ddmidx.IsOpen() || !old.IsOpen()) return;
  ddmidx.SelectTag("");
  old.Walk([&](tRecordDescr& row) {
    if (field_first_char(row, "CATEGORY") != 'U') return true;
    const std::string table = field_trimmed(row, "D_NAME");
    const std::string name = upper(field_trimmed(row, "NAME"));
    int32_t highest = 0;
    bool carried = false;
    ddmidx.Walk([&](tRecordDescr& current) {
      if (field_trimmed(current, "D_NAME") != table) return true;
      highest = std::max(highest, field_number(current, "NUMBER"));
      carried = carried || upper(field_trimmed(current, "NAME")) == name;
      return true;
    });
    // A second run finds the index it carried before.
    if (carried) return true;
    tRef<tRecordDescr> added = ddmidx.Append();
    if (!added) return true;
    put_text(ddmidx, *added, "D_NAME", field_text(row, "D_NAME"));
    put_number(ddmidx, *added, "NUMBER", highest + 1);
    put_text(ddmidx, *added, "CATEGORY", "U");
    for (const char* field : {"NAME", "TITLE", "INDEX_KEY"})
      put_text(ddmidx, *added, field, field_text(row, field));
    log.Note("added the user's index " + table + "." + name);
    return true;
  });
  ddmidx.Pack();
}
