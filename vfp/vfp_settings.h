#pragma once
// What the container pages keep in the program's settings rather than in a model: per version
// letter of Visual FoxPro the location of its executable (section "VFP VERSION", keys "VFP_EXE_"
// and the letter), the version of the container builder itself ("DBCBUILD_VER", only read), and
// the code page handed to the builder ("Codepage", kept by the main window and written with its
// other settings when it closes). The rules live here; where the values are kept is the store's.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/string.h"

class tDataModel;

// Where the settings are kept: the program's settings file through the main window, or a test's
// map. Pure interface, no state.
class tVfpSettingsStore {
 public:
  virtual ~tVfpSettingsStore() = default;
  // A key of the section "VFP VERSION".
  virtual tString ReadVersionSetting(const tStr& key, const tStr& defaultValue) = 0;
  virtual void WriteVersionSetting(const tStr& key, const tStr& value) = 0;
  // "Codepage" as text ("0" by default).
  virtual tString GetCodepage() = 0;
  virtual void SetCodepage(const tStr& code) = 0;
};

inline constexpr char kVfpVersionSection[] = "VFP VERSION";
inline constexpr char kDbcBuildVersionKey[] = "DBCBUILD_VER";
inline constexpr char kVfpExeKeyPrefix[] = "VFP_EXE_";
// The version letters offered, in the order the version list shows them.
inline constexpr char kVfpVersionLetters[] = "356789";

// The rules over a store. Owner: its maker; the store outlives it.
class tVfpSettings {
 public:
  explicit tVfpSettings(tVfpSettingsStore& store) : store_(store) {}

  // The first character of "DBCBUILD_VER" with blanks trimmed; '6' when it is empty.
  char DbcBuildVersion();
  // "VFP_EXE_" and the letter; "" for a blank or empty letter (no key belongs to it).
  static tTmpStr ExeKey(char letter);
  // The executable of the version; "" for a blank letter, which has no key.
  tTmpStr ExeLocation(char letter);
  // Writes the location under the version's key, also when it is empty. Mended: a blank letter
  // used to write the key "VFP_EXE_ "; it writes nothing.
  void StoreExeLocation(char letter, const tStr& location);
  // A container of this version needs an executable of its own: a version letter other than the
  // builder's. A blank letter names no version and so no executable location either.
  bool HasOwnExe(char letter);
  // 1-based position of the letter in the version list; 0 when it is not one of them.
  static int32_t VersionPosition(char letter);

  tTmpStr GetCodepage();
  void SetCodepage(const tStr& code);

 private:
  tVfpSettingsStore& store_;
};

// The first container in IDENTIFIER order, other than "FREE TABLES", that generates RI code while
// its version needs an executable whose location is empty; its version letter, or '\0' when
// every such container has one. Only the setting is tested, never the file.
char vfp_version_missing_exe(tDataModel* model, tVfpSettings& settings);

// The code-page choices of the list page: the VALUES text of the code-page attribute read as
// pairs of fields (code, caption) delimited by the text's last character (a "|" is put at the end
// of a text that ends otherwise), and the 0-based item whose code equals the current one exactly
// (the first item when none does, -1 for no items).
struct tCodePageChoices {
  std::vector<std::string> codes;
  std::vector<std::string> captions;
  int32_t selected = -1;
};
tCodePageChoices code_page_choices(const tStr& values, const tStr& currentCode);
