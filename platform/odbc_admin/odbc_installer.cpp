/*
 * Reads and changes the user's ODBC data sources through the odbcinst profile functions, where
 * each source is a section of the ini file and its driver and attributes are keys. Listing first
 * asks for the section names, then for the keys of each section, then for each value. Writing
 * checks the whole source before the first change, so a refused one leaves the file untouched. The
 * installer's config mode is shared by the calls: the methods on data sources narrow it to the
 * user's file and set it back to both files afterwards.
 */
#include "platform/odbc_admin/odbc_installer.h"

#include <odbcinst.h>

#include <string_view>

#include "platform/text/text_case.h"

namespace {

// A bare file name: the installer library finds the actual file by the config mode in force.
constexpr const char* kUserIni = "odbc.ini";

// Splits a list of NUL-terminated texts that ends with an empty one.
std::vector<std::string> split_list(const std::vector<char>& buffer) {
  // For the bytes ab, NUL, c, NUL, NUL the position goes 0, 3, 5 and the result is "ab" and "c".
  // The buffer must hold a NUL after the last text, since each item is read up to one.
  std::vector<std::string> items;
  for (size_t at = 0; at < buffer.size() && buffer[at] != '\0';) {
    const std::string item(&buffer[at]);
    items.push_back(item);
    at += item.size() + 1;
  }
  return items;
}

std::string profile_string(const char* section, const char* key) {
  std::vector<char> buffer(65536, '\0');
  const int length = SQLGetPrivateProfileString(section, key, "", buffer.data(),
                                                static_cast<int>(buffer.size()) - 1, kUserIni);
  // A missing key and an empty value both come back as an empty string.
  if (length <= 0) return std::string();
  // With a null key (or section) the answer is a list of names.
  if (key == nullptr || section == nullptr) return std::string(buffer.data(), static_cast<size_t>(length));
  return std::string(buffer.data());
}

std::vector<std::string> profile_names(const char* section) {
  std::vector<char> buffer(65536, '\0');
  const int length = SQLGetPrivateProfileString(section, nullptr, "", buffer.data(),
                                                static_cast<int>(buffer.size()) - 2, kUserIni);
  if (length <= 0) return {};
  // Keeps two bytes past the reported length, so that split_list meets the end of the list inside
  // the buffer.
  buffer.resize(static_cast<size_t>(length) + 2, '\0');
  return split_list(buffer);
}

bool is_text_clean(std::string_view text) {
  for (const char c : text) {
    // The cast matters where char is signed: without it the bytes of non-ASCII letters would be
    // negative and be refused as control characters.
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

bool is_password_key(const std::string& key) {
  const std::string upper = text_upper(key);
  return upper == "PWD" || upper == "PASSWORD";
}

}  // namespace

// Returns false in every case, so a caller can end with "done || Fail(...)". The installer's first
// error record is appended after a colon when it has a text.
bool tOdbcInstaller::Fail(const std::string& what) {
  error_ = what;
  DWORD code = 0;
  char message[512] = {};
  WORD length = 0;
  if (SQLInstallerError(1, &code, message, sizeof message, &length) == SQL_SUCCESS && message[0] != '\0') {
    error_ += std::string(": ") + message;
  }
  return false;
}

bool tOdbcInstaller::IsValidName(const std::string& name) {
  // The test for an empty name comes first because front() and back() need at least one character.
  if (name.empty() || name.front() == ' ' || name.back() == ' ' || !is_text_clean(name)) return false;
  return name.find_first_of("[]{}(),;?*=!@\\") == std::string::npos;
}

std::vector<std::string> tOdbcInstaller::Drivers() {
  SQLSetConfigMode(ODBC_BOTH_DSN);
  std::vector<char> buffer(65536, '\0');
  WORD length = 0;
  // The size is passed as a 16-bit WORD: 65534 fits, while the full 65536 would wrap to 0.
  if (!SQLGetInstalledDrivers(buffer.data(), static_cast<WORD>(buffer.size() - 2), &length)) return {};
  return split_list(buffer);
}

std::vector<tDataSource> tOdbcInstaller::DataSources() {
  SQLSetConfigMode(ODBC_USER_DSN);
  std::vector<tDataSource> sources;
  for (const std::string& name : profile_names(nullptr)) {
    // These two sections belong to the ini file itself and describe no data source.
    if (name == "ODBC" || name == "ODBC Data Sources") continue;
    tDataSource source;
    source.name = name;
    for (const std::string& key : profile_names(name.c_str())) {
      const std::string value = profile_string(name.c_str(), key.c_str());
      // The driver is kept apart from the attributes, as Write expects it; a section without the
      // key leaves it empty.
      if (text_upper(key) == "DRIVER") {
        source.driver = value;
      } else {
        source.attributes.emplace_back(key, value);
      }
    }
    sources.push_back(source);
  }
  SQLSetConfigMode(ODBC_BOTH_DSN);
  return sources;
}

bool tOdbcInstaller::Write(const tDataSource& source) {
  error_.clear();
  if (!IsValidName(source.name)) {
    error_ = "\"" + source.name +
             "\" cannot be the name of a data source: it may not be empty, start or end with a blank, "
             "or hold any of []{}(),;?*=!@\\";
    return false;
  }
  if (source.driver.empty()) {
    error_ = "Choose the driver of the data source.";
    return false;
  }
  for (const auto& [key, value] : source.attributes) {
    // A bracket or an equals sign in the key would change how the line is read back; the value may
    // hold them, so Server with the value a=b passes.
    if (key.empty() || key.find_first_of("[]=") != std::string::npos || !is_text_clean(key) ||
        !is_text_clean(value)) {
      error_ = "The attribute \"" + key + "=" + value +
               "\" cannot be written: give each as Key=Value on a line of its own.";
      return false;
    }
    if (is_password_key(key)) {
      error_ = "Passwords are not stored with a data source: the program asks for them when it connects.";
      return false;
    }
  }
  SQLSetConfigMode(ODBC_USER_DSN);
  // The section and its driver go first, since this call replaces a source of that name;
  // attributes written before it would be lost. The loop stops at the first refusal.
  bool written = SQLWriteDSNToIni(source.name.c_str(), source.driver.c_str());
  for (auto at = source.attributes.begin(); written && at != source.attributes.end(); ++at) {
    written =
        SQLWritePrivateProfileString(source.name.c_str(), at->first.c_str(), at->second.c_str(), kUserIni);
  }
  SQLSetConfigMode(ODBC_BOTH_DSN);
  return written || Fail("The data source " + source.name + " could not be written");
}

bool tOdbcInstaller::Remove(const std::string& name) {
  error_.clear();
  // User mode keeps a system source of the same name out of reach.
  SQLSetConfigMode(ODBC_USER_DSN);
  const bool removed = SQLRemoveDSNFromIni(name.c_str());
  SQLSetConfigMode(ODBC_BOTH_DSN);
  return removed || Fail("The data source " + name + " could not be removed");
}
