/*
 * Turns version letters into settings keys and reads and writes the executable locations kept
 * under them through a store the caller supplies. Around that it decides which versions need an
 * executable of their own: those that are neither blank nor the builder's version.
 * vfp_version_missing_exe applies this to the model's marked containers, and code_page_choices
 * separately splits a delimited text into codes and captions for a selection list.
 */
#include "vfp/vfp_settings.h"

#include <cstring>

#include "dictionary/objects/dbc_descr.h"
#include "foundation/record_descr.h"
#include "model/data_model.h"

namespace {

constexpr char kDefaultDbcBuildVersion = '6';

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  // Text of blanks only has no first character to keep, and substr would throw on npos.
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool is_blank_letter(char letter) {
  return letter == '\0' || letter == ' ' || letter == '\t';
}

}  // namespace

// Only the first character counts, so " 61" gives '6'. The default applies both to a missing key
// and to a blank value. The store is read on every call, so HasOwnExe follows a changed setting.
char tVfpSettings::DbcBuildVersion() {
  const std::string value = trimmed(store_.ReadVersionSetting(kDbcBuildVersionKey, tStr("6")).Str());
  return value.empty() ? kDefaultDbcBuildVersion : value.front();
}

// A blank letter gives an empty key, which ExeLocation and StoreExeLocation take as nothing to
// read or write.
tTmpStr tVfpSettings::ExeKey(char letter) {
  if (is_blank_letter(letter)) return tTmpStr("");
  std::string key(kVfpExeKeyPrefix);
  key.push_back(letter);
  return tTmpStr(key.c_str());
}

tTmpStr tVfpSettings::ExeLocation(char letter) {
  const tString key = ExeKey(letter);
  if (key.IsEmpty()) return tTmpStr("");
  return tTmpStr(store_.ReadVersionSetting(key, tStr("")));
}

void tVfpSettings::StoreExeLocation(char letter, const tStr& location) {
  const tString key = ExeKey(letter);
  if (key.IsEmpty()) return;
  store_.WriteVersionSetting(key, location);
}

bool tVfpSettings::HasOwnExe(char letter) {
  return !is_blank_letter(letter) && letter != DbcBuildVersion();
}

int32_t tVfpSettings::VersionPosition(char letter) {
  // This test must come first: strchr also finds the terminating zero, so '\0' would otherwise
  // give a position one past the last letter.
  if (is_blank_letter(letter)) return 0;
  const char* found = std::strchr(kVfpVersionLetters, letter);
  return found != nullptr ? static_cast<int32_t>(found - kVfpVersionLetters) + 1 : 0;
}

tTmpStr tVfpSettings::GetCodepage() {
  return tTmpStr(store_.GetCodepage());
}

void tVfpSettings::SetCodepage(const tStr& code) {
  store_.SetCodepage(code);
}

// Returns the version of the first marked container that has no location set, or '\0' when there
// is none. Since '\0' means success, a container without a version is reported as a space. Only
// the setting is checked, not whether the file exists.
char vfp_version_missing_exe(tDataModel* model, tVfpSettings& settings) {
  if (model == nullptr) return '\0';
  // A set of our own: the model's shared one may be on another tag or record.
  tRef<tDbcsDescr> containers(new tDbcsDescr(model));
  const char builder = settings.DbcBuildVersion();
  char missing = '\0';
  for (int32_t record = containers->First(); record > 0 && missing == '\0';
       record = containers->Skip(record, 1)) {
    tRef<tDbcDescr> container(static_cast<tDbcDescr*>(containers->GetItem(record)));
    if (!container || container->IsFreeTables() || !container->IsGenRi()) continue;
    const char letter = container->GetVfpVer();
    if (letter == builder) continue;
    // A blank letter names no version, so no executable can be set for it either.
    if (tString(settings.ExeLocation(letter)).IsEmpty()) missing = letter == '\0' ? ' ' : letter;
  }
  last_error().Take();
  return missing;
}

tCodePageChoices code_page_choices(const tStr& values, const tStr& currentCode) {
  tCodePageChoices choices;
  std::string text = trimmed(values.Str());
  if (text.empty()) return choices;
  // The closing delimiter lets the loop find the last field as well: "1252|Western" becomes
  // "1252|Western|" and gives two fields.
  if (text.back() != '|') text.push_back('|');
  const char delimiter = text.back();
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t end = text.find(delimiter); end != std::string::npos; end = text.find(delimiter, start)) {
    fields.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // Pairs (code, caption); a code without its caption ends the list.
  for (size_t field = 0; field + 1 < fields.size(); field += 2) {
    choices.codes.push_back(fields[field]);
    choices.captions.push_back(fields[field + 1]);
  }
  if (choices.codes.empty()) return choices;
  // The first entry stays selected when the current code is not in the list. The comparison is
  // exact, so blanks around a code inside the text prevent a match.
  choices.selected = 0;
  for (size_t item = 0; item < choices.codes.size(); ++item) {
    if (choices.codes[item] == currentCode.Str()) {
      choices.selected = static_cast<int32_t>(item);
      break;
    }
  }
  return choices;
}
