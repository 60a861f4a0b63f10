// The repair of a closed model whose folder was damaged: File > Open's Check Integrity... on a
// model of four entities, their fields and keys, four relationships (with their key links and
// triggers), committed and closed; then each case damages the folder (an index file missing, a
// table cut short, a memo file missing, a header damaged) and runs the check with its questions
// answered by script. The folder is read before and after by an outside xBase reader
// (python3-dbfread): no record whose owner is in its table may go, every record the reader
// finds in a damaged table is in the repaired one, and each damage is named. A repair the user
// does not keep, or one refused, leaves the folder as it was.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "agents/model/model_list_shell.h"
#include "agents/model_agent.h"
#include "diagram/elements/erd_entity.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_descr.h"
#include "gui/text/message_box.h"
#include "model/data_model_list.h"
#include "model/integrity.h"
#include "model/model_snapshot.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_folder.h"

namespace model_repair_damage_test {

namespace {

namespace fs = std::filesystem;
using tBytes = std::string;

constexpr int32_t kVarchar = 90101;  // ORACLE "VARCHAR2(*)"
constexpr int32_t kNumber = 90105;   // ORACLE "NUMBER(,)"

class tFindingsShell : public tModelListShell {
 public:
  void ShowFindings(const tStr& caption, const tStr& text) override {
    shown.push_back(caption.Str());
    findings += text.Str();
  }
  std::vector<std::string> shown;
  std::string findings;
};

// One record as the outside reader gives it: its key (IDENTIFIER, or its reference columns when
// the table has none) and the owners it names.
struct tRow {
  std::string key;
  std::map<std::string, std::string> refs;  // I_ENTITY, I_PARENT ... as read
};
using tTables = std::map<std::string, std::vector<tRow>>;

// Every table of the folder as dbfread reads it: live records only, a record cut short by the
// end of the file left out (its values are not whole), a table it cannot read at all empty.
tTables read_outside(const fs::path& folder) {
  const std::string script =
      "import sys, glob, os\n"
      "from dbfread import DBF\n"
      "refs = ['I_ENTITY','I_PARENT','I_CHILD','I_RELATION','I_FIELD','I_INDEX','I_VIEW']\n"
      "for path in sorted(glob.glob(os.path.join(sys.argv[1], '*.[Dd][Bb][Ff]'))):\n"
      "  name = os.path.splitext(os.path.basename(path))[0].upper()\n"
      "  print('T', name)\n"
      "  try:\n"
      "    table = DBF(path, raw=True, ignore_missing_memofile=True)\n"
      "    lengths = dict((f.name, f.length) for f in table.fields)\n"
      "    for record in table:\n"
      "      if any(len(record[f]) != lengths[f] for f in lengths): continue\n"
      "      text = lambda f: record[f].decode('latin-1').strip() if f in record else ''\n"
      "      owned = ' '.join('%s=%s' % (f, text(f)) for f in refs if f in record)\n"
      "      key = text('IDENTIFIER') if 'IDENTIFIER' in record else owned\n"
      "      print('R', key.replace(' ', '_') or '-', owned)\n"
      "  except Exception as error:\n"
      "    print('E', type(error).__name__)\n";
  const fs::path scriptFile = folder.parent_path() / "read_tables.py";
  write_file(scriptFile, script);
  tTables tables;
  const std::string output = output_of("/usr/bin/python3 " + scriptFile.string() + " " + folder.string());
  std::istringstream lines(output);
  std::string current;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "T") {
      words >> current;
      tables[current];
    } else if (kind == "R") {
      tRow row;
      words >> row.key;
      for (std::string pair; words >> pair;) {
        const size_t equals = pair.find('=');
        if (equals != std::string::npos) row.refs[pair.substr(0, equals)] = pair.substr(equals + 1);
      }
      tables[current].push_back(row);
    }
  }
  return tables;
}

std::set<std::string> keys_of(const std::vector<tRow>& rows) {
  std::set<std::string> keys;
  for (const tRow& row : rows) keys.insert(row.key);
  return keys;
}

// The owner a reference column points into.
const std::map<std::string, std::string>& owner_tables() {
  static const std::map<std::string, std::string> owners = {{"I_ENTITY", "DDENT"}, {"I_PARENT", "DDENT"},
                                                            {"I_CHILD", "DDENT"},  {"I_RELATION", "DDREL"},
                                                            {"I_FIELD", "DDFLD"},  {"I_INDEX", "DDIDX"}};
  return owners;
}

// The tables whose reference columns name their owners (a record without its owner is lost).
const std::map<std::string, std::vector<std::string>>& owned_by() {
  static const std::map<std::string, std::vector<std::string>> owned = {
      {"DDFLD", {"I_ENTITY"}}, {"DDREL", {"I_PARENT", "I_CHILD"}}, {"DDIDX", {"I_ENTITY"}},
      {"DDTRG", {"I_ENTITY"}}, {"DDIBR", {"I_INDEX", "I_FIELD"}},  {"DDFK", {"I_FIELD", "I_RELATION"}},
      {"DDAK", {"I_ENTITY"}}};
  return owned;
}

std::string upper_extension(const fs::path& name) {
  std::string extension = name.extension().string();
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension;
}

// A damage of the folder: the file it changes and what it makes of it (nullopt: removed).
struct tDamage {
  std::string what;
  std::string file;  // as the folder spells it
  std::optional<tBytes> bytes;
  std::string named;  // the table the report or a box must name
};

class ModelRepairDamageTest : public agent_test::tCatalogAgentTest {
 protected:
  void SetUp() override {
    tCatalogAgentTest::SetUp();
    if (HasFatalFailure()) return;
    if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0)
      GTEST_SKIP() << "python3-dbfread is not installed (apt-get install python3-dbfread)";
    previousShell = set_model_list_shell(&shell);
    BuildModel();
    if (HasFatalFailure()) return;
    folder = fs::path(tString(listAgent->GetModelFolder("Mill")).Str());
    ASSERT_TRUE(fs::exists(folder / "DDGLB.DBF") || fs::exists(folder / "DDGLB.dbf")) << folder;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file() && !upper_extension(entry.path()).empty() &&
          (upper_extension(entry.path()) == ".DBF" || upper_extension(entry.path()) == ".CDX" ||
           upper_extension(entry.path()) == ".FPT"))
        pristine[entry.path().filename().string()] = read_file(entry.path());
    sound = read_outside(folder);
    ASSERT_EQ(sound["DDENT"].size(), 4u);
    ASSERT_EQ(sound["DDREL"].size(), 4u);
    ASSERT_GE(sound["DDFLD"].size(), 8u);
    ASSERT_GE(sound["DDFK"].size(), 4u);
  }
  void TearDown() override {
    set_model_list_shell(previousShell);
    tCatalogAgentTest::TearDown();
  }

  // Four entities keyed by a number, each with a name, and four relationships between them (the
  // child's key link and the RI triggers come with each); committed and closed.
  void BuildModel() {
    tErdAgent* made = listAgent->CreateModel("Mill", 'P', "ORACLE", (dataFolder + "/Mill").c_str(), true);
    ASSERT_NE(made, nullptr);
    auto* millAgent = dynamic_cast<tModelAgent*>(made);
    ASSERT_NE(millAgent, nullptr);
    tDataModel* mill = millAgent->GetModel();
    const char* names[] = {"CUSTOMER", "ORDERS", "PRODUCT", "LINE"};
    std::vector<int32_t> entities;
    for (const char* name : names) {
      tRef<tEntityDescr> entity(
          new tEntityDescr(mill, tString(name), tString(name), tString(), false, false));
      ASSERT_TRUE(mill->InsertObject(entity.Get())) << name;
      entities.push_back(entity->GetId());
      model_rows::add_typed_field(mill, entity->GetId(), (std::string(name) + "_ID").c_str(), kNumber, true);
      model_rows::add_typed_field(mill, entity->GetId(), (std::string(name) + "_NAME").c_str(), kVarchar,
                                  false);
    }
    const std::pair<int, int> links[] = {{0, 1}, {1, 3}, {2, 3}, {0, 2}};
    for (const auto& [parentAt, childAt] : links) {
      tRef<tErdObj> parent(
          new tErdEntity(tObjKey(tObjKey::kEntity, entities[parentAt]).GetValue(), {0, 0}, 0, kNormal));
      tRef<tErdObj> child(
          new tErdEntity(tObjKey(tObjKey::kEntity, entities[childAt]).GetValue(), {0, 0}, 0, kNormal));
      tRelationDescr* relation = millAgent->CreateRelation(nullptr, parent.Get(), child.Get(), '1');
      ASSERT_NE(relation, nullptr);
      relation->Release();
    }
    millAgent->UpdatePendingIndexes();
    ASSERT_TRUE(millAgent->CommitModel());
    tRef<tErdAgent> held(made);
    made->Close();
    made->Cleanup();
  }

  // The folder put back to its sound state, then damaged.
  void Damage(const tDamage& damage) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      if (pristine.count(entry.path().filename().string()) == 0 && entry.is_regular_file() &&
          !upper_extension(entry.path()).empty() && upper_extension(entry.path()) != ".OPN" &&
          (upper_extension(entry.path()) == ".DBF" || upper_extension(entry.path()) == ".CDX" ||
           upper_extension(entry.path()) == ".FPT"))
        fs::remove(entry.path());
    for (const auto& [name, bytes] : pristine) write_file(folder / name, bytes);
    if (damage.bytes)
      write_file(folder / damage.file, *damage.bytes);
    else
      fs::remove(folder / damage.file);
    tModelSnapshot::DiscardFor(folder.string().c_str());
  }

  std::map<std::string, tBytes> TableFiles() const {
    std::map<std::string, tBytes> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      const std::string extension = upper_extension(entry.path());
      if (extension == ".DBF" || extension == ".CDX" || extension == ".FPT")
        files[entry.path().filename().string()] = read_file(entry.path());
    }
    return files;
  }

  // Runs File > Open's Check Integrity... on the model with the boxes answered in turn; the
  // texts shown (boxes and report).
  std::string Check(const std::vector<int32_t>& answers) {
    shell.findings.clear();
    shell.shown.clear();
    tScriptedMessageBoxes asked(answers);
    listAgent->CheckModelIntegrity("Mill", true);
    std::string texts;
    for (const tMessageBoxRequest& box : asked.Shown()) texts += "box: " + box.text + "\n";
    return texts + shell.findings;
  }

  // Every record of the sound folder is still there unless an owner it names is gone, and every
  // record the outside reader finds in the damaged table is there.
  void ExpectNothingLost(const tTables& damaged, const std::string& table) {
    const tTables after = read_outside(folder);
    for (const auto& [name, rows] : sound) {
      const std::set<std::string> kept = keys_of(after.count(name) ? after.at(name) : std::vector<tRow>{});
      for (const tRow& row : rows) {
        if (kept.count(row.key) != 0) continue;
        bool ownerGone = false;
        const auto owned = owned_by().find(name);
        if (owned != owned_by().end()) {
          for (const std::string& column : owned->second) {
            const auto value = row.refs.find(column);
            if (value == row.refs.end()) continue;
            const std::string& ownerTable = owner_tables().at(column);
            const std::set<std::string> owners =
                keys_of(after.count(ownerTable) ? after.at(ownerTable) : std::vector<tRow>{});
            ownerGone = ownerGone || owners.count(value->second) == 0;
          }
        }
        // A record of the damaged table that the reader no longer finds there was lost with it.
        const bool lostWithTable = name == table && keys_of(damaged.at(name)).count(row.key) == 0;
        EXPECT_TRUE(ownerGone || lostWithTable) << name << " record " << row.key << " was deleted";
      }
    }
    if (damaged.count(table) != 0 && after.count(table) != 0) {
      const std::set<std::string> kept = keys_of(after.at(table));
      for (const std::string& key : keys_of(damaged.at(table)))
        EXPECT_EQ(kept.count(key), 1u) << table << " record " << key << " that the reader finds is gone";
    }
  }

  tFindingsShell shell;
  tModelListShell* previousShell = nullptr;
  fs::path folder;
  std::map<std::string, tBytes> pristine;
  tTables sound;
};

// The folder's spelling of a table's file with the extension.
std::string file_of(const std::map<std::string, tBytes>& files, const std::string& table,
                    const std::string& extension) {
  for (const auto& [name, bytes] : files)
    if (fs::path(name).stem().string() == table && upper_extension(name) == extension) return name;
  return std::string();
}

// One kind of damage, done to each file it applies to: the cases of a kind run as one test, the
// kinds side by side.
struct tDamageKind {
  const char* name;
  const char* extension;
  // The damaged bytes of a file of a table with the given record count (nullopt: removed).
  std::optional<tBytes> (*apply)(const tBytes& bytes, size_t records);
};

uint32_t get16(const tBytes& bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]) | (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8);
}

const tDamageKind kDamageKinds[] = {
    {"IndexFileMissing", ".CDX", [](const tBytes&, size_t) -> std::optional<tBytes> { return std::nullopt; }},
    {"MemoFileMissing", ".FPT", [](const tBytes&, size_t) -> std::optional<tBytes> { return std::nullopt; }},
    {"CutInTheLastRecord", ".DBF",
     [](const tBytes& bytes, size_t) -> std::optional<tBytes> { return bytes.substr(0, bytes.size() - 3); }},
    {"CutToHalfItsRecords", ".DBF",
     [](const tBytes& bytes, size_t records) -> std::optional<tBytes> {
       const uint32_t recordLength = get16(bytes, 10);
       return bytes.substr(0, get16(bytes, 8) + recordLength * (records / 2) + recordLength / 3);
     }},
    {"UnknownVersionByte", ".DBF",
     [](const tBytes& bytes, size_t) -> std::optional<tBytes> {
       tBytes damaged = bytes;
       damaged[0] = static_cast<char>(damaged[0] ^ 0x44);
       return damaged;
     }},
    {"RecordCountHuge", ".DBF",
     [](const tBytes& bytes, size_t) -> std::optional<tBytes> {
       tBytes damaged = bytes;
       damaged[7] = static_cast<char>(0x7F);
       return damaged;
     }},
};

class ModelRepairDamageKindTest : public ModelRepairDamageTest,
                                  public ::testing::WithParamInterface<tDamageKind> {};

TEST_P(ModelRepairDamageKindTest, EachDamageIsNamedAndNoRecordWhoseOwnerIsThereIsLost) {
  const tDamageKind& kind = GetParam();
  std::vector<tDamage> damages;
  bool emptyTableTaken = false;
  for (const auto& [name, bytes] : pristine) {
    const std::string table = fs::path(name).stem().string();
    if (upper_extension(name) != kind.extension) continue;
    const size_t records = sound[table].size();
    // The data files of empty tables hold nothing to lose; one empty table's index or memo file
    // stands for the others.
    if (kind.extension == std::string(".DBF") && records == 0) continue;
    if (records == 0) {
      if (emptyTableTaken) continue;
      emptyTableTaken = true;
    }
    damages.push_back({kind.name, name, kind.apply(bytes, records), table});
  }
  ASSERT_FALSE(damages.empty());
  for (const tDamage& damage : damages) {
    SCOPED_TRACE(damage.file + ": " + damage.what);
    Damage(damage);
    const tTables damaged = read_outside(folder);
    // Every question is answered with its default: repair the table, keep the repairs.
    const std::string texts = Check({});
    EXPECT_NE(texts.find(damage.named), std::string::npos) << "the damage is not named:\n" << texts;
    EXPECT_EQ(texts.find("Check available File Handles"), std::string::npos) << texts;
    ExpectNothingLost(damaged, damage.named);
    // The repaired folder opens, and the open model's own check (Model > Check Model
    // Integrity) takes nothing away either.
    tErdAgent* opened = listAgent->OpenModel("Mill");
    ASSERT_NE(opened, nullptr) << texts;
    dynamic_cast<tModelAgent*>(opened)->CheckIntegrity(true);
    tRef<tErdAgent> held(opened);
    opened->Close();
    opened->Cleanup();
    ExpectNothingLost(damaged, damage.named);
  }
}

INSTANTIATE_TEST_SUITE_P(Damages, ModelRepairDamageKindTest, ::testing::ValuesIn(kDamageKinds),
                         [](const ::testing::TestParamInfo<tDamageKind>& kind) {
                           return std::string(kind.param.name);
                         });

TEST_F(ModelRepairDamageTest, ALostEntityIndexKeepsEveryRecordAndTheRepairCanBeUndone) {
  const std::string index = file_of(pristine, "DDENT", ".CDX");
  ASSERT_FALSE(index.empty());
  Damage({"index file missing", index, std::nullopt, "DDENT"});
  // The index is rebuilt: no field, relationship, key link or trigger is taken for an orphan.
  std::string texts = Check({IDNO});
  EXPECT_EQ(texts.find("Cannot find Entity"), std::string::npos) << texts;
  EXPECT_NE(texts.find("DDENT"), std::string::npos) << texts;
  EXPECT_NE(texts.find("Keep the repairs made to Model Mill ?"), std::string::npos) << texts;
  // Not kept: the folder is as the damage left it, the rebuilt index gone again.
  std::map<std::string, tBytes> expected = pristine;
  expected.erase(index);
  std::map<std::string, tBytes> after = TableFiles();
  EXPECT_EQ(after.count(index), 0u);
  for (const auto& [name, bytes] : expected) EXPECT_TRUE(after.count(name) && after[name] == bytes) << name;
  EXPECT_FALSE(fs::exists(tModelSnapshot::FolderFor(folder.string().c_str()).Str())) << "the copy is dropped";
}

TEST_F(ModelRepairDamageTest, ADamagedTableRefusedForRepairLeavesTheFolderAsItWas) {
  const std::string fields = file_of(pristine, "DDFLD", ".DBF");
  tBytes cut = pristine[fields].substr(0, pristine[fields].size() - 3);
  Damage({"cut in the last record", fields, cut, "DDFLD"});
  const std::map<std::string, tBytes> before = TableFiles();
  const std::string texts = Check({IDNO});
  EXPECT_NE(texts.find("Dictionary File DDFLD of Model Mill is damaged: it is shorter than its header says."),
            std::string::npos)
      << texts;
  EXPECT_NE(texts.find("It was not repaired, and the model was not changed."), std::string::npos) << texts;
  EXPECT_TRUE(shell.shown.empty()) << "no report of a run that did not start";
  EXPECT_EQ(TableFiles(), before);
}

TEST_F(ModelRepairDamageTest, AReportedRepairOfASoundModelNeedsNoQuestion) {
  Damage({"nothing", "none", std::string(), ""});
  fs::remove(folder / "none");
  const std::string texts = Check({});
  EXPECT_EQ(texts, "box: No data dictionary integrity errors were found\n");
  EXPECT_FALSE(fs::exists(tModelSnapshot::FolderFor(folder.string().c_str()).Str()));
}

}  // namespace

}  // namespace model_repair_damage_test
