// A stand-in for the container builder and the Jet program in the agents' tests. It records its
// arguments, finds the model's working folder in them (the builder's "/TDIR=" switch inside its
// one switch list, the Jet program's "/X" argument), does to the working folder what the script
// file named by $DALVO_FAKE_SCRIPT tells for this run, and exits with the code the script tells.
//
// Script: one command a line, "<run> <command> <arguments>", where run is the 1-based number of
// the fake's run (counted in "<script>.runs") or "*" for every run:
//   exit N              the exit code (0 without one)
//   entity NAME         a DDENT row appended with the next identifier of LAST_ENT in DDGLB
//   view NAME ENTITY    a DDVEW row appended with the next identifier of LAST_ENTV
//   rename ID NAME      the DDENT row of the identifier renamed
//   delete TYPE ID      a TO_DELETE row (the table made when missing)
//   discrepancy TEXT    a PDISCREP row whose D_TYPE is the rest of the line (the table made
//                       when missing)
//   damage TABLE        TABLE.DBF of the working folder overwritten with bytes no table has
//   write FILE TEXT     FILE of the working folder written with the rest of the line
// A text that is to keep blanks at its ends is given between two "|".
// Record: "<script>.args" gets one line per run, every argument (argument 0 first) in brackets.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/code_base.h"
#include "foundation/record_descr.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "platform/os/path.h"

namespace {

namespace fs = std::filesystem;

std::string work_folder(const std::vector<std::string>& arguments) {
  for (size_t at = 1; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    const size_t tdir = argument.find(" /TDIR=");
    if (tdir != std::string::npos) {
      const size_t end = argument.find(" /", tdir + 1);
      std::string folder =
          argument.substr(tdir + 7, end == std::string::npos ? std::string::npos : end - tdir - 7);
      // "  /CDBC=" brings a blank of its own before the switch.
      while (!folder.empty() && folder.back() == ' ') folder.pop_back();
      return folder;
    }
    if (argument.rfind("/X", 0) == 0) return argument.substr(2);
  }
  return {};
}

int32_t field_long(tTableDescr* table, int32_t record, const char* field) {
  tRef<tDescriptor> row(new tRecordDescr(table, record));
  int32_t value = 0;
  row->GetFieldLong(value, table->FieldNumber(field));
  return value;
}

void put(tTableDescr* table, int32_t record, const char* field, const std::string& value) {
  tRef<tDescriptor> row(new tRecordDescr(table, record));
  row->PutField(value.c_str(), table->FieldNumber(field));
  row->Flush();
}

void put_long(tTableDescr* table, int32_t record, const char* field, int32_t value) {
  tRef<tDescriptor> row(new tRecordDescr(table, record));
  row->PutFieldLong(value, table->FieldNumber(field));
  row->Flush();
}

// The next identifier of a DDGLB counter (its base when the counter holds none), counted on.
int32_t next_id(const std::string& work, const char* counter, int32_t base) {
  tRef<tTableDescr> settings(new tTableDescr((work + "/DDGLB").c_str(), true, true));
  const int32_t record = settings->First();
  int32_t id = field_long(settings.Get(), record, counter);
  if (id == 0) id = base;
  put_long(settings.Get(), record, counter, id + 1);
  settings->Close();
  return id;
}

void append_row(const std::string& work, const char* table,
                const std::vector<std::pair<const char*, std::string>>& values, int32_t id) {
  tRef<tTableDescr> rows(new tTableDescr((work + "/" + table).c_str(), true, true));
  const int32_t record = rows->Append();
  put_long(rows.Get(), record, "IDENTIFIER", id);
  for (const auto& [field, value] : values) put(rows.Get(), record, field, value);
  rows->Close();
}

// A table of the working folder with one text field, made when missing; the row appended.
void append_hand_off(const std::string& work, const char* table,
                     const std::vector<std::pair<const char*, std::string>>& values,
                     const std::vector<std::pair<const char*, int32_t>>& numbers) {
  const std::string base = work + "/" + table;
  tRef<tTableDescr> rows;
  if (fs::exists(resolve_path(base + ".DBF"))) {
    rows.Reset(new tTableDescr(base.c_str(), true, true));
  } else {
    tRef<tFieldsDescr> fields(new tFieldsDescr);
    for (const auto& [field, value] : values) fields->AddField(field, 'C', 30, 0);
    for (const auto& [field, value] : numbers) fields->AddField(field, 'N', 10, 0);
    rows.Reset(new tTableDescr(base.c_str(), fields.Get(), nullptr));
  }
  const int32_t record = rows->Append();
  for (const auto& [field, value] : values) put(rows.Get(), record, field, value);
  for (const auto& [field, value] : numbers) put_long(rows.Get(), record, field, value);
  rows->Close();
}

int run_number(const std::string& script) {
  int runs = 0;
  std::ifstream(script + ".runs") >> runs;
  std::ofstream(script + ".runs", std::ios::trunc) << runs + 1;
  return runs + 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  const char* scriptName = std::getenv("DALVO_FAKE_SCRIPT");
  if (scriptName == nullptr) return 0;
  const std::string script = scriptName;
  tCodeBase::Instance()->Init();
  {
    std::ofstream record(script + ".args", std::ios::app);
    for (const std::string& argument : arguments) record << "[" << argument << "]";
    record << "\n";
  }
  const std::string run = std::to_string(run_number(script));
  const std::string work = work_folder(arguments);
  // The same folder for plain file operations, which do not read "\" as a separator.
  const std::string folder = resolve_path(work);
  int exitCode = 0;
  bool findingsStarted = false;
  std::ifstream lines(script);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string when;
    std::string command;
    words >> when >> command;
    if (when != "*" && when != run) continue;
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (rest.size() >= 2 && rest.front() == '|' && rest.back() == '|') rest = rest.substr(1, rest.size() - 2);
    std::istringstream parts(rest);
    if (command == "exit") {
      parts >> exitCode;
    } else if (command == "entity") {
      append_row(work, "DDENT", {{"NAME", rest}}, next_id(work, "LAST_ENT", 100));
    } else if (command == "view") {
      std::string name;
      int32_t entity = 0;
      parts >> name >> entity;
      append_row(work, "DDVEW", {{"V_NAME", name}}, next_id(work, "LAST_ENTV", 700));
      tRef<tTableDescr> views(new tTableDescr((work + "/DDVEW").c_str(), true, true));
      put_long(views.Get(), views->Count(), "I_ENTITY", entity);
      views->Close();
    } else if (command == "rename") {
      int32_t id = 0;
      std::string name;
      parts >> id >> name;
      tRef<tTableDescr> entities(new tTableDescr((work + "/DDENT").c_str(), true, true));
      entities->SelectTag("");
      for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
        if (field_long(entities.Get(), record, "IDENTIFIER") == id) put(entities.Get(), record, "NAME", name);
      }
      entities->Close();
    } else if (command == "delete") {
      std::string type;
      int32_t id = 0;
      parts >> type >> id;
      append_hand_off(work, "TO_DELETE", {{"O_TYPE", type}}, {{"O_ID", id}});
    } else if (command == "discrepancy") {
      // Each check writes its findings anew.
      if (!findingsStarted) fs::remove(folder + "/PDISCREP.DBF");
      findingsStarted = true;
      append_hand_off(work, "PDISCREP", {{"D_TYPE", rest}}, {});
    } else if (command == "damage") {
      std::ofstream(folder + "/" + rest + ".DBF", std::ios::trunc | std::ios::binary) << "not a table";
    } else if (command == "write") {
      std::string file;
      parts >> file;
      std::string text;
      std::getline(parts >> std::ws, text);
      std::ofstream(folder + "/" + file, std::ios::trunc | std::ios::binary) << text;
    }
  }
  return exitCode;
}
