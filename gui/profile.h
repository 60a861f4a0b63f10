#pragma once
// tProfile: one settings file of sections of "key=value" lines, with string, boolean,
// number-list and key-list access.
//
// Formats: booleans are written "YES" and "NO"; read, a text starting (upper-cased) with '1',
// 'T', 'Y' or "ON" is true, with '0', 'F', 'N' or "OF" false, anything else the default. Number
// lists are decimal numbers separated by "," ("12,7,40").

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/file_name.h"
#include "foundation/num_list.h"
#include "foundation/string.h"

// Owner: its user. Invariants: the file name is never empty after construction (an empty name
// becomes the program's settings file in the program folder); the section is the one the user
// set last.
class tProfile : public tClassX {
 public:
  // With flushing on every write is written to the file at once; with flushing off writes wait
  // in memory for Flush (the destructor flushes too).
  explicit tProfile(const tStr& fileName);  // flushing on
  tProfile();                               // the program's file, flushing off
  ~tProfile() override;

  void SetSection(const tStr& section) { section_ = tString(section.Str()); }
  const tString& GetSection() const { return section_; }
  const tFileName& GetFileName() const { return fileName_; }
  void SetWriteOnlyChanges(bool on) { writeOnlyChanges_ = on; }

  // Writes the file's pending writes; false when the file could not be written.
  bool Flush();
  // The value (or the default) into text; its length. The read buffer grows from 200 characters
  // (80 for the key names) while the value fills it, up to 25600; longer values come back cut.
  int32_t ReadInto(const char* key, const char* defaultValue, tString& text);
  tString ReadString(const char* key, const char* defaultValue);
  bool ReadBool(const char* key, bool defaultValue);
  int32_t ReadNumberList(const char* key, tNumList& list, int32_t maximum = 0);
  void ReadKeyNames(tCollect& names);  // tStringX entries
  bool WriteString(const char* key, const char* value);
  bool WriteBool(const char* key, bool value);
  bool WriteNumberList(const char* key, const tNumList& list);

  // The settings file of the program: its base name with ".INI" in the program folder.
  static tFileName ProgramFileName();

 private:
  tFileName fileName_;
  tString section_;
  bool writeOnlyChanges_ = false;
  bool noFlush_ = false;
};
