#pragma once
// The model report: the printed documentation of one open model. It is one report definition
// ("Model_Mdb.rpt" among the program's reports), whose main report runs over the model's entities
// and whose subreports show the other kinds of dictionary object; a named report is a
// configuration of it kept in "<NAME>.CRP" in the data folder: a title and, per topic (kind of
// object), whether it is part of the report, whether in detail, and which objects it shows.
// PrepareJob turns a configuration into shown and hidden sections and selection formulas by the
// section map "_CRYSTL.stp" beside the definition.
//
// Owner: the reports dialog makes one per run and releases it with the dialog. The topic names and
// the section map are program-wide, filled by the first model report made.

#include <array>
#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/num_list.h"
#include "foundation/string.h"
#include "reports/crystal_report.h"

class tDataModel;
class tProfile;
class tTableDescr;

// One kind of dictionary object in the model report.
class tCrystalModelReportTopic {
 public:
  tCrystalModelReportTopic();
  ~tCrystalModelReportTopic();

  tRef<tNumList> Items;  // object identifiers, unique; empty: every object of the topic
  uint8_t Include = 0;
  uint8_t Detail = 0;
  tString TableName;          // the dictionary table the items are identifiers of; empty: none
  tString FullSubreportName;  // without ".rpt"
  tString ListSubreportName;  // without ".rpt"; empty for the Model topic
};

class tCrystalModelReport : public tCrystalReport {
 public:
  static constexpr int32_t kClassId = 200030084;
  static constexpr int kTopicCount = 17;
  // Topic indexes.
  enum : int {
    kModel = 0,
    kEntities = 1,
    kFields = 2,
    kIndexes = 3,
    kAlternateKeys = 4,
    kOutRelations = 5,
    kInRelations = 6,
    kConstraints = 7,
    kTriggers = 8,
    kDomains = 9,
    kRules = 10,
    kDefaults = 11,
    kConnections = 12,
    kProcedures = 13,
    kViews = 14,
    kSpaces = 15,
    kStorage = 16
  };

  explicit tCrystalModelReport(tDataModel* model);
  ~tCrystalModelReport() override;
  int32_t ClassId() const override { return kClassId; }

  // The configuration file; the extension "CRP" is added when the file name has none. Sets the
  // changed mark. An empty path detaches the report from any file (nothing is saved then).
  void SetReportFile(const tStr& path);
  const tString& GetConfigFile() const { return configFile_; }

  void Reset();       // no title, no topic included, no items; changed
  void IncludeAll();  // every topic included; changed
  // Reset, then the file's values; unchanged. A file that does not hold a whole configuration
  // (missing, cut short, a section or key gone) is refused: false, and the report stays reset.
  bool Load();
  // Writes the whole file (durably: a new file replaces the old one only once complete); false at
  // the first failure, the changed mark then stays set. Nothing is written without a file.
  bool Save();

  void SetTopicItems(int topic, const tNumList& items);  // a copy, duplicates dropped; changed
  bool IsTopicAvailable(int topic);
  void SetSubreportNames();

  tCrystalModelReportTopic& Topic(int topic) { return topics_[static_cast<size_t>(topic)]; }
  tDataModel* Model() const { return model_.Get(); }
  // The objects a topic's items are picked from (null for topics without items of their own:
  // Model and the entity members) and their name field.
  tTableDescr* TopicTable(int topic);
  static const char* TopicNameField(int topic);

  bool IsChanged() const { return changed_ != 0; }
  void SetChanged(bool changed) { changed_ = changed ? 1 : 0; }
  void SetTitle(const tStr& title) override;

  // Printing: the definition's job prepared from the configuration, its tables moved to the model's
  // working folder (DDDEFDOM to the data folder), the model's tables closed while the engine reads
  // them and reopened after.
  bool PrintReport();
  tReportJob PreviewReport();  // the open preview job (the caller takes charge of it) or 0
  void PrepareJob(tReportJob job);
  void HideSections(tReportJob job);
  static tString SelectionFormula(const tNumList& items, const tStr& tableName);

  // Refreshes the Jet copy of the dictionary in the working folder through the export program.
  // Only with the Jet export switched on (off by default: the engine reads the working folder's
  // xBase tables directly).
  void RunJetExport();
  void SetJetExport(bool on) { jetExport_ = on; }
  bool IsJetExport() const { return jetExport_; }
  // The export program's command line for a working folder and a data folder.
  static tString JetExportCommandLine(const tStr& workFolder, const tStr& dataFolder);

  // The program-wide topic names (catalog texts, in topic order) and the section map.
  static const tString& TopicName(int topic);
  static tProfile& SectionMap();

 private:
  tRef<tDataModel> model_;
  std::array<tCrystalModelReportTopic, kTopicCount> topics_;
  tString configFile_;
  uint8_t changed_ = 0;
  bool jetExport_ = false;
};

// The model report's definition file and the folder of the program's report definitions.
tString model_report_definition_file();
// The folder of the model report's definitions, ending with a separator: the program folder's
// "reports/" unless a test pointed it elsewhere (an empty folder restores the default). The
// section map follows it.
tString model_report_folder();
void set_model_report_folder(const tStr& folder);
