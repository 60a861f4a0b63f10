// A model's folder with one damaged dictionary file, opened as File > Open opens it: the model is
// made through the agent and the descriptors (entities, fields with their base types and keys, a
// relationship, a memo setting), committed and closed; then each case damages one of its table
// files (data, index or memo file) and opens the model in a child process under an alarm. No
// open may crash, hang or touch the folder's other files, and none may take a damaged file in
// silence: the open is refused with a message, or it reports the damage, and a model that comes
// up without all of its rows is never one that nobody was told about.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "diagram/elements/erd_entity.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/message_lines.h"
#include "model/data_dict.h"
#include "model/globals.h"
#include "tests/agents/agent_test_environment.h"

namespace damaged_model_files_test {

namespace {

namespace fs = std::filesystem;
using tBytes = std::string;

constexpr unsigned kOpenSeconds = 60;  // far beyond a sound open: only a hang reaches it
constexpr int32_t kVarchar = 90101;    // ORACLE "VARCHAR2(*)"
constexpr int32_t kNumber = 90105;     // ORACLE "NUMBER(,)"

uint32_t get16(const tBytes& bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]) | (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8);
}
void put32(tBytes& bytes, size_t at, uint32_t value) {
  for (int shift = 0; shift < 4; ++shift) bytes[at + shift] = static_cast<char>(value >> (8 * shift));
}
uint32_t get32(const tBytes& bytes, size_t at) {
  return get16(bytes, at) | (get16(bytes, at + 2) << 16);
}
void put_be32(tBytes& bytes, size_t at, uint32_t value) {
  for (int index = 0; index < 4; ++index) bytes[at + index] = static_cast<char>(value >> (24 - 8 * index));
}

// The layout facts of a data file image that the damages aim at.
struct tDbfFacts {
  uint32_t count = 0;
  uint32_t headerLength = 0;
  uint32_t recordLength = 0;
  int32_t memoOffset = -1;  // offset in the record of the first memo field with a block number
};

std::optional<tDbfFacts> dbf_facts(const tBytes& bytes) {
  if (bytes.size() < 33) return std::nullopt;
  tDbfFacts facts;
  facts.count = get32(bytes, 4);
  facts.headerLength = get16(bytes, 8);
  facts.recordLength = get16(bytes, 10);
  uint32_t offset = 1;
  for (size_t at = 32; at + 32 <= facts.headerLength && bytes[at] != '\x0D'; at += 32) {
    const uint32_t length = static_cast<uint8_t>(bytes[at + 16]);
    if (bytes[at + 11] == 'M' && facts.memoOffset < 0 && facts.count > 0) {
      const size_t value = facts.headerLength + offset;
      const std::string text = bytes.substr(value, length);
      if (text.find_first_not_of(' ') != std::string::npos &&
          text.find_first_not_of(" 0") != std::string::npos)
        facts.memoOffset = static_cast<int32_t>(offset);
    }
    offset += length;
  }
  return facts;
}

// A damage: what it does, and the damaged image (nothing when it does not apply to the file).
struct tDamage {
  const char* what;
  std::function<std::optional<tBytes>(const tBytes&)> apply;
};

std::optional<tBytes> cut_to(const tBytes& bytes, size_t size) {
  if (size >= bytes.size()) return std::nullopt;
  return bytes.substr(0, size);
}

std::optional<tBytes> flip(const tBytes& bytes, size_t at, uint8_t mask) {
  if (at >= bytes.size()) return std::nullopt;
  tBytes damaged = bytes;
  damaged[at] = static_cast<char>(damaged[at] ^ mask);
  return damaged;
}

std::optional<tBytes> zero_block(const tBytes& bytes, size_t at, size_t length) {
  if (at >= bytes.size()) return std::nullopt;
  tBytes damaged = bytes;
  std::fill_n(damaged.begin() + static_cast<std::ptrdiff_t>(at), std::min(length, bytes.size() - at), '\0');
  if (damaged == bytes) return std::nullopt;
  return damaged;
}

std::optional<tBytes> junk_appended(const tBytes& bytes) {
  tBytes damaged = bytes;
  for (int index = 0; index < 700; ++index) damaged.push_back(static_cast<char>((index * 37 + 11) & 0xFF));
  return damaged;
}

// Damages every table file of any kind can take.
const std::vector<tDamage>& any_file_damages() {
  static const std::vector<tDamage> damages = {
      {"cut to nothing", [](const tBytes& b) { return cut_to(b, 0); }},
      {"cut to half", [](const tBytes& b) { return cut_to(b, b.size() / 2); }},
      {"the first block zeroed", [](const tBytes& b) { return zero_block(b, 0, 512); }},
  };
  return damages;
}

// Damages aimed at the data file's header, descriptors, records and memo block numbers.
const std::vector<tDamage>& data_file_damages() {
  static const auto with = [](std::function<std::optional<tBytes>(tBytes&, const tDbfFacts&)> change) {
    return [change](const tBytes& bytes) -> std::optional<tBytes> {
      const std::optional<tDbfFacts> facts = dbf_facts(bytes);
      if (!facts) return std::nullopt;
      tBytes damaged = bytes;
      std::optional<tBytes> result = change(damaged, *facts);
      if (result && *result == bytes) return std::nullopt;
      return result;
    };
  };
  static const std::vector<tDamage> damages = {
      {"cut in the header", [](const tBytes& b) { return cut_to(b, 16); }},
      {"cut in the last record", [](const tBytes& b) { return cut_to(b, b.size() - 2); }},
      {"junk appended", junk_appended},
      {"cut in the field descriptors", [](const tBytes& b) { return cut_to(b, 32 + 40); }},
      {"cut in the first record", with([](tBytes& b, const tDbfFacts& f) -> std::optional<tBytes> {
         if (f.count == 0) return std::nullopt;
         return cut_to(b, f.headerLength + f.recordLength / 2);
       })},
      {"unknown version byte", [](const tBytes& b) { return flip(b, 0, 0x44); }},
      {"record count a huge number", with([](tBytes& b, const tDbfFacts&) -> std::optional<tBytes> {
         put32(b, 4, 0x7FFFFFF0u);
         return b;
       })},
      {"record count negative", with([](tBytes& b, const tDbfFacts&) -> std::optional<tBytes> {
         put32(b, 4, 0xFFFFFFFFu);
         return b;
       })},
      {"record count one more", with([](tBytes& b, const tDbfFacts& f) -> std::optional<tBytes> {
         put32(b, 4, f.count + 1);
         return b;
       })},
      {"record count one fewer", with([](tBytes& b, const tDbfFacts& f) -> std::optional<tBytes> {
         if (f.count == 0) return std::nullopt;
         put32(b, 4, f.count - 1);
         return b;
       })},
      {"record count zero", with([](tBytes& b, const tDbfFacts& f) -> std::optional<tBytes> {
         if (f.count == 0) return std::nullopt;
         put32(b, 4, 0);
         return b;
       })},
      {"header length bit flipped", [](const tBytes& b) { return flip(b, 8, 0x20); }},
      {"header length high bit", [](const tBytes& b) { return flip(b, 9, 0x80); }},
      {"record length bit flipped", [](const tBytes& b) { return flip(b, 10, 0x01); }},
      {"record length high bit", [](const tBytes& b) { return flip(b, 11, 0x80); }},
      {"first field's type unknown", [](const tBytes& b) { return flip(b, 32 + 11, 0x40); }},
      {"first field's length bit flipped", [](const tBytes& b) { return flip(b, 32 + 16, 0x04); }},
      {"first field's name blanked", [](const tBytes& b) { return zero_block(b, 32, 11); }},
      // A table without rows reads alike with any decimals.
      {"second field's decimals set", with([](tBytes& b, const tDbfFacts& f) -> std::optional<tBytes> {
         if (f.count == 0) return std::nullopt;
         return flip(b, 64 + 17, 0x03);
       })},
      {"descriptor terminator lost", with([](tBytes& b, const tDbfFacts& f) -> std::optional<tBytes> {
         size_t end = 32;
         while (end < f.headerLength && b[end] != '\x0D') end += 32;
         if (end >= f.headerLength) return std::nullopt;
         b[end] = 'X';
         return b;
       })},
      {"a record's deletion flag junk", with([](tBytes& b, const tDbfFacts& f) -> std::optional<tBytes> {
         if (f.count == 0) return std::nullopt;
         b[f.headerLength] = '#';
         return b;
       })},
      {"the records zeroed", with([](tBytes& b, const tDbfFacts& f) -> std::optional<tBytes> {
         if (f.count == 0) return std::nullopt;
         return zero_block(b, f.headerLength, static_cast<size_t>(f.count) * f.recordLength);
       })},
      {"memo block number past the end", with([](tBytes& b, const tDbfFacts& f) -> std::optional<tBytes> {
         if (f.memoOffset < 0) return std::nullopt;
         b.replace(f.headerLength + static_cast<size_t>(f.memoOffset), 10, "  99999999");
         return b;
       })},
      {"memo block number junk", with([](tBytes& b, const tDbfFacts& f) -> std::optional<tBytes> {
         if (f.memoOffset < 0) return std::nullopt;
         b.replace(f.headerLength + static_cast<size_t>(f.memoOffset), 10, "  -1x7!   ");
         return b;
       })},
      {"memo block number in the header", with([](tBytes& b, const tDbfFacts& f) -> std::optional<tBytes> {
         if (f.memoOffset < 0) return std::nullopt;
         b.replace(f.headerLength + static_cast<size_t>(f.memoOffset), 10, "         1");
         return b;
       })},
  };
  return damages;
}

// Damages aimed at the index file's header, tag sections and keys.
const std::vector<tDamage>& index_file_damages() {
  static const std::vector<tDamage> damages = {
      {"cut in the header", [](const tBytes& b) { return cut_to(b, 20); }},
      {"the last byte lost", [](const tBytes& b) { return cut_to(b, b.size() - 1); }},
      {"junk appended", junk_appended},
      {"magic changed", [](const tBytes& b) { return flip(b, 0, 0x01); }},
      {"tag count huge", [](const tBytes& b) { return flip(b, 15, 0x40); }},
      {"file size field wrong", [](const tBytes& b) { return flip(b, 16, 0x08); }},
      {"first tag's name length huge", [](const tBytes& b) { return flip(b, 33, 0x7F); }},
      {"a key byte flipped", [](const tBytes& b) { return flip(b, b.size() * 3 / 4, 0x10); }},
      {"the checksum flipped", [](const tBytes& b) { return flip(b, b.size() - 1, 0x01); }},
  };
  return damages;
}

// Damages aimed at the memo file's header and its memos' block headers.
const std::vector<tDamage>& memo_file_damages() {
  static const std::vector<tDamage> damages = {
      {"cut in the header", [](const tBytes& b) { return cut_to(b, 100); }},
      {"cut after the header", [](const tBytes& b) { return cut_to(b, 512); }},
      {"next free block huge",
       [](const tBytes& b) -> std::optional<tBytes> {
         if (b.size() < 8) return std::nullopt;
         tBytes damaged = b;
         put_be32(damaged, 0, 0x7FFFFFFFu);
         return damaged;
       }},
      {"block size zero", [](const tBytes& b) { return zero_block(b, 6, 2); }},
      // A file without memos reads alike with any block size, so only a file with memos is
      // damaged by this one. Nor are bytes cut from or added to the file's end always damage:
      // they may be the unused blocks a changed memo left behind.
      {"block size odd",
       [](const tBytes& b) -> std::optional<tBytes> {
         if (b.size() <= 512) return std::nullopt;
         return flip(b, 7, 0x07);
       }},
      {"first memo's length huge",
       [](const tBytes& b) -> std::optional<tBytes> {
         if (b.size() < 520) return std::nullopt;
         tBytes damaged = b;
         put_be32(damaged, 516, 0xFFFFFFF0u);
         return damaged;
       }},
      {"first memo's length past the end",
       [](const tBytes& b) -> std::optional<tBytes> {
         if (b.size() < 520) return std::nullopt;
         tBytes damaged = b;
         put_be32(damaged, 516, static_cast<uint32_t>(b.size()));
         return damaged;
       }},
  };
  return damages;
}

std::map<std::string, tBytes> folder_files(const fs::path& folder) {
  std::map<std::string, tBytes> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files[entry.path().filename().string()] = read_file(entry.path());
  }
  return files;
}

std::string upper_extension(const std::string& name) {
  std::string extension = fs::path(name).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return extension;
}

// What one open in the child came to.
struct tOpenOutcome {
  bool finished = false;  // the child ran to its end and told its result
  bool opened = false;
  bool reported = false;  // a box, a messages-window line or a report line was shown
  std::string content;    // the model's rows as the opened model reads them
  std::string texts;      // what was shown
  std::string death;      // how the child ended when it did not finish
};

class tMessageLog : public tMessageLines {
 public:
  tMessageLog() { previous_ = set_message_lines(this); }
  ~tMessageLog() override { set_message_lines(previous_); }
  void Line(const tStr& text) override { lines.emplace_back(text.Str()); }
  std::vector<std::string> lines;

 private:
  tMessageLines* previous_ = nullptr;
};

class DamagedModelFilesTest : public agent_test::tAgentModelTest {
 protected:
  void SetUp() override {
    tAgentModelTest::SetUp();
    if (HasFatalFailure()) return;
    BuildModel();
    if (HasFatalFailure()) return;
    folder = ModelFolder("Shop");
    pristine = folder_files(folder);
    pristine.erase(tGlobals::kModelLockName);
    baseline = OpenInChild();
    ASSERT_TRUE(baseline.finished) << baseline.death;
    ASSERT_TRUE(baseline.opened) << baseline.texts;
    ASSERT_FALSE(baseline.reported) << "the sound model opens without a word: " << baseline.texts;
    ASSERT_NE(baseline.content.find("CUSTOMER"), std::string::npos) << baseline.content;
  }

  // The model as a user makes it: two entities with their fields, base types and a key, the
  // relationship between them, and the DDL options kept in a memo of the settings record.
  void BuildModel() {
    const int32_t customer = MakeEntity("CUSTOMER");
    const int32_t orders = MakeEntity("ORDERS");
    AddField(customer, "CUST_ID", kNumber, true);
    AddField(customer, "CUST_NAME", kVarchar, false);
    AddField(orders, "ORDER_ID", kNumber, true);
    AddField(orders, "PLACED", kVarchar, false);
    tRef<tErdObj> parent(new tErdEntity(tObjKey(tObjKey::kEntity, customer).GetValue(), {0, 0}, 0, kNormal));
    tRef<tErdObj> child(new tErdEntity(tObjKey(tObjKey::kEntity, orders).GetValue(), {0, 0}, 0, kNormal));
    tRelationDescr* relation = modelAgent->CreateRelation(nullptr, parent.Get(), child.Get(), '1');
    ASSERT_NE(relation, nullptr);
    relation->Release();
    model->PutSetting("CRDB_SAVE", tString(std::string(300, 'x').insert(0, "options ").c_str()));
    modelAgent->UpdatePendingIndexes();
    ASSERT_TRUE(modelAgent->CommitModel());
    CloseAgentModel();
  }
  int32_t MakeEntity(const char* name) {
    tRef<tEntityDescr> entity(
        new tEntityDescr(model.Get(), tString(name), tString(name), tString(), false, false));
    EXPECT_TRUE(model->InsertObject(entity.Get())) << name;
    return entity->GetId();
  }
  void AddField(int32_t entity, const char* name, int32_t baseType, bool key) {
    model_rows::add_typed_field(model.Get(), entity, name, baseType, key);
  }

  // The rows a user would miss, read through the opened model.
  static std::string Content(tDataModel* opened) {
    std::ostringstream text;
    tDataDict* dict = opened->GetDataDict();
    for (int32_t table : {kDdEnt, kDdFld, kDdRel, kDdIdx, kDdIbr}) {
      std::vector<std::string> names =
          model_rows::column_texts(dict->GetTable(table)->GetDescr(), table == kDdIbr ? "I_FIELD" : "NAME");
      std::sort(names.begin(), names.end());
      text << dict_table_name(table) << ":";
      for (const std::string& name : names) text << " " << name;
      text << "\n";
    }
    const std::string options = opened->GetSetting("CRDB_SAVE").Str();
    text << "CRDB_SAVE: " << options.size() << " bytes, " << options.substr(0, 8) << "\n";
    return text.str();
  }

  // Opens the model folder through a new agent in a child process and tells what came of it.
  tOpenOutcome OpenInChild() {
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
      close(channel[0]);
      alarm(kOpenSeconds);
      const size_t shownBefore = boxes.Shown().size();
      main->boxes.clear();
      main->messages.clear();
      report.lines.clear();
      tMessageLog lines;
      tRef<tModelAgent> opener(new tModelAgent);
      const bool opened = opener->Open("Shop", folder.c_str(), tDataModel::kOpenWritable, false);
      std::string texts;
      for (size_t index = shownBefore; index < boxes.Shown().size(); ++index)
        texts += "box: " + boxes.Shown()[index].text + "\n";
      for (const std::vector<std::string>* said :
           {&main->boxes, &main->messages, &report.lines, &lines.lines}) {
        for (const std::string& line : *said) texts += line + "\n";
      }
      const std::string content =
          opened && opener->GetModel() != nullptr && opener->GetModel()->GetDataDict() != nullptr
              ? Content(opener->GetModel())
              : std::string();
      if (opened) {
        opener->Close();
        opener->Cleanup();
      }
      std::string message = std::string(opened ? "1" : "0") + (texts.empty() ? "0" : "1") +
                            std::to_string(content.size()) + "\n" + content + texts;
      const char* data = message.data();
      size_t left = message.size();
      while (left > 0) {
        const ssize_t written = write(channel[1], data, left);
        if (written <= 0) break;
        data += written;
        left -= static_cast<size_t>(written);
      }
      close(channel[1]);
      _exit(0);
    }
    close(channel[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
      answer.append(buffer, static_cast<size_t>(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    tOpenOutcome outcome;
    if (WIFSIGNALED(status)) {
      outcome.death = WTERMSIG(status) == SIGALRM ? "hung past the alarm"
                                                  : "killed by signal " + std::to_string(WTERMSIG(status));
      return outcome;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.size() < 3) {
      outcome.death = "ended with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
      return outcome;
    }
    outcome.finished = true;
    outcome.opened = answer[0] == '1';
    outcome.reported = answer[1] == '1';
    const size_t lineEnd = answer.find('\n');
    const size_t contentSize = std::stoul(answer.substr(2, lineEnd - 2));
    outcome.content = answer.substr(lineEnd + 1, contentSize);
    outcome.texts = answer.substr(lineEnd + 1 + contentSize);
    return outcome;
  }

  // Runs every damage that applies to each of the folder's files with one of the extensions.
  void RunDamages(const std::vector<std::string>& extensions,
                  const std::vector<const std::vector<tDamage>*>& sets,
                  const std::vector<std::string>& onlyTables = {}) {
    int32_t cases = 0;
    for (const auto& [name, bytes] : pristine) {
      if (std::find(extensions.begin(), extensions.end(), upper_extension(name)) == extensions.end())
        continue;
      const std::string table = fs::path(name).stem().string();
      if (!onlyTables.empty() && std::find(onlyTables.begin(), onlyTables.end(), table) == onlyTables.end())
        continue;
      for (const std::vector<tDamage>* set : sets) {
        for (const tDamage& damage : *set) {
          const std::optional<tBytes> damaged = damage.apply(bytes);
          if (!damaged || *damaged == bytes) continue;
          ++cases;
          RunCase(name, damage.what, *damaged);
        }
      }
    }
    EXPECT_GT(cases, 0);
  }

  void RunCase(const std::string& fileName, const char* what, const tBytes& damaged) {
    SCOPED_TRACE(fileName + ": " + what);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    for (const auto& [name, bytes] : pristine) write_file(fs::path(folder) / name, bytes);
    write_file(fs::path(folder) / fileName, damaged);
    const tOpenOutcome outcome = OpenInChild();
    ASSERT_TRUE(outcome.finished) << outcome.death;
    std::map<std::string, tBytes> after = folder_files(folder);
    after.erase(tGlobals::kModelLockName);
    for (const auto& [name, bytes] : pristine) {
      if (name == fileName) continue;
      EXPECT_TRUE(after.count(name) == 1 && after[name] == bytes) << name << " was changed or removed";
    }
    if (!outcome.opened) {
      EXPECT_TRUE(outcome.reported) << "the open was refused without a word";
      return;
    }
    EXPECT_TRUE(outcome.reported) << "the damage was taken in silence; the model read:\n" << outcome.content;
    if (outcome.content != baseline.content && !outcome.reported)
      ADD_FAILURE() << "a partial model opened in silence:\n" << outcome.content;
  }

  std::string folder;
  std::map<std::string, tBytes> pristine;
  tOpenOutcome baseline;
};

// The tables the model gives rows; the others' files are empty but for their headers.
const std::vector<std::string> kTablesWithRows = {"DDGLB", "DDENT", "DDFLD", "DDREL"};

// A rebuilt index costs a layout check per case: one cut for each empty table's index is enough.
const std::vector<tDamage> kIndexCut = {
    {"cut to half", [](const tBytes& b) { return cut_to(b, b.size() / 2); }}};

TEST_F(DamagedModelFilesTest, DataFilesOfTheTablesWithRows) {
  RunDamages({".DBF"}, {&any_file_damages(), &data_file_damages()}, kTablesWithRows);
}

TEST_F(DamagedModelFilesTest, DataFilesOfEveryTable) {
  RunDamages({".DBF"}, {&any_file_damages()});
}

TEST_F(DamagedModelFilesTest, IndexFilesOfTheTablesWithRows) {
  RunDamages({".CDX"}, {&any_file_damages(), &index_file_damages()}, kTablesWithRows);
}

TEST_F(DamagedModelFilesTest, IndexFilesOfEveryTable) {
  RunDamages({".CDX"}, {&kIndexCut});
}

TEST_F(DamagedModelFilesTest, MemoFiles) {
  RunDamages({".FPT"}, {&any_file_damages(), &memo_file_damages()});
}

}  // namespace

}  // namespace damaged_model_files_test
