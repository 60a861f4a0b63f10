// The settings file of the main frame: the value forms of "dalvo.INI" and the load and save of
// every settings member, in the order the file's readers and writers rely on.

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/frame_dbms_settings.h"
#include "app/settings/setting_values.h"
#include "app/startup/dalvo_view.h"
#include "app/startup/messages_pane.h"
#include "app/temp_folder.h"
#include "foundation/record_descr.h"
#include "graphics/resource_manager.h"
#include "gui/font.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/path.h"
#include "platform/os/path.h"
#include "platform/win32/profile.h"
#include "resources/res_ids.h"

namespace {

constexpr size_t kLongestValue = 254;  // bytes a text value keeps
// SetIniSection falls back to this section for an empty name, and HeldSetting answers only while
// it is the current one.
constexpr const char* kMainSection = "Dalvo";

// The first bytes up to the limit, never ending inside a UTF-8 character.
std::string cut_on_character(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  // With a limit of 254 and a two-byte character at bytes 253 and 254, text[254] is a continuation
  // byte, so end steps back to 253 and the whole character goes. If text[254] starts a character
  // instead, nothing is split and all 254 bytes stay.
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string upper(std::string text) {
  // The cast to unsigned char comes first because toupper is undefined for the negative values a
  // plain char can have.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The main section's switches, in the order the settings file is written: those of its first
// step, then the display switches. The writer and the readers through the main view share them.
struct tSwitchKey {
  const char* key;
  bool tShellSettings::*member;
};
constexpr tSwitchKey kFirstSwitches[] = {
    {"confirm_line", &tShellSettings::confirm_line},
    {"confirm_entity", &tShellSettings::confirm_entity},
    {"confirm_relation", &tShellSettings::confirm_relation},
    {"confirm_view", &tShellSettings::confirm_view},
    {"confirm_diagram", &tShellSettings::confirm_diagram},
    {"prompt_entity", &tShellSettings::prompt_entity},
    {"title_box", &tShellSettings::title_box},
    {"scrollbars", &tShellSettings::scrollbars},
    {"snap_to_grid", &tShellSettings::snap_to_grid},
    {"show_grid", &tShellSettings::show_grid},
    {"show_printer_grid", &tShellSettings::show_printer_grid},
};
// Kept apart from kFirstSwitches because SaveSettings writes the grid, auto_expand and
// vertex_width keys between the two groups.
constexpr tSwitchKey kDisplaySwitches[] = {
    {"zoom_browser_h_cell", &tShellSettings::zoom_browser_h_cell},
    {"display_physical", &tShellSettings::display_physical},
    {"display_domains", &tShellSettings::display_domains},
    {"display_ancestor", &tShellSettings::display_ancestor},
    {"display_embedded", &tShellSettings::display_embedded},
    {"display_capitalize", &tShellSettings::display_capitalize},
    {"display_nulls_bold", &tShellSettings::display_nulls_bold},
};

}  // namespace

// The name is joined on without a separator, so programFolder_ has to end with one.
tString tDalvoView::GetSettingsFileName() const {
  return tString((std::string(programFolder_.Str()) + "dalvo.INI").c_str());
}

// The chosen section stays in force for later reads and writes through iniSection_ until the next
// call. LoadSettings, SaveSettings and SaveConnectionSettings therefore finish with an empty name,
// which selects the main section again.
void tDalvoView::SetIniSection(const tStr& section) {
  iniSection_ = section.IsEmpty() ? tString(kMainSection) : tString(section.Str());
}

// Reads the file itself, past the values held in memory. The default comes back when the key is
// absent, and it goes through the same cut to kLongestValue bytes as a stored value.
tString tDalvoView::ReadValue(const char* key, const char* defaultValue) {
  std::vector<char> buffer(1024, '\0');
  GetPrivateProfileStringA(iniSection_.Str(), key, defaultValue, buffer.data(),
                           static_cast<DWORD>(buffer.size()), GetSettingsFileName().Str());
  return tString(cut_on_character(buffer.data(), kLongestValue).c_str());
}

// Mended: readers through the main view took the file's value or a default of their own, which
// disagreed with the frame's (a first run's new model offered another DBMS than the settings,
// a diagram showed scroll bars the settings had off). The keys the frame keeps answer from it.
bool tDalvoView::HeldSetting(const char* key, tString& value) const {
  // Another section may use the same key name for another value, so only the main section is
  // answered. The flag keeps LoadSettings from reading its own old members back instead of the
  // file.
  if (!settingsLoaded_ || !(iniSection_ == kMainSection)) return false;
  const tShellSettings& s = settings_;
  std::vector<std::pair<const char*, bool>> switches;
  for (const tSwitchKey& entry : kFirstSwitches) switches.emplace_back(entry.key, s.*entry.member);
  for (const tSwitchKey& entry : kDisplaySwitches) switches.emplace_back(entry.key, s.*entry.member);
  const std::pair<const char*, bool> others[] = {
      {"auto_expand", s.auto_expand},           {"use_external_editor", s.use_external_editor},
      {"SYNTAX_HIGHLIGHT", s.syntax_highlight}, {"VFP_VIEWS", s.vfp_views},
      {"DELPHI_CODE", s.delphi_code},
  };
  switches.insert(switches.end(), std::begin(others), std::end(others));
  const std::pair<const char*, int32_t> numbers[] = {
      {"grid_x", s.grid_x},
      {"grid_y", s.grid_y},
      {"vertex_width", s.vertex_width},
      {"display_relation_label", s.display_relation_label},
  };
  const std::pair<const char*, const tString*> texts[] = {
      {"default_dbms", &s.default_dbms},
      {"external_editor", &s.external_editor},
      {"Codepage", &s.codepage},
      {"first_article", &s.first_article},
      {"middle_article", &s.middle_article},
      {"last_article", &s.last_article},
      {"parent_phrase", &s.parent_phrase},
      {"child_phrase", &s.child_phrase},
      {"entity_cap", &s.entity_cap},
      {"script_file_extention", &s.script_file_extention},
  };
  // Both sides are upper-cased because profile key names ignore case: a request for "Grid_X" finds
  // grid_x.
  const std::string wanted = upper(key);
  for (const auto& [name, on] : switches) {
    if (upper(name) != wanted) continue;
    value = on ? "ON" : "OFF";
    return true;
  }
  for (const auto& [name, number] : numbers) {
    if (upper(name) != wanted) continue;
    value = std::to_string(number).c_str();
    return true;
  }
  for (const auto& [name, text] : texts) {
    if (upper(name) != wanted) continue;
    value = *text;
    return true;
  }
  // A key not listed above, such as data_directory or date_format, is left to the caller, which
  // then reads the file.
  return false;
}

// A held setting wins over both the file and the caller's default, so a changed member is seen
// before it is saved.
tString tDalvoView::ReadIniString(const tStr& key, const tStr& defaultValue) {
  if (tString held; HeldSetting(key.Str(), held)) return held;
  return ReadValue(key.Str(), defaultValue.Str());
}

// The key goes to the current section, so SetIniSection has to come first.
void tDalvoView::WriteIniString(const tStr& key, const tStr& value) {
  WritePrivateProfileStringA(iniSection_.Str(), key.Str(), value.Str(), GetSettingsFileName().Str());
}

// ON counts only as the whole word, while 1, T and Y count as first characters: "on", "Yes",
// "true" and "1" give true, "off" and "0" give false. The default serves an absent key; a key
// present with an empty value gives false whatever the default is.
bool tDalvoView::ReadIniBool(const tStr& key, bool defaultValue) {
  tString text;
  if (!HeldSetting(key.Str(), text)) text = ReadValue(key.Str(), defaultValue ? "ON" : "OFF");
  const std::string value = upper(trim_blanks(text.Str()));
  return value == "ON" || (!value.empty() && (value[0] == '1' || value[0] == 'T' || value[0] == 'Y'));
}

// The limits apply to the default as well as to the stored number. With the limits 1 and 100 of
// grid_x, a stored 250 gives 100 and a stored 0 gives 1.
int32_t tDalvoView::ReadIniNumber(const tStr& key, int32_t defaultValue, int32_t minimum, int32_t maximum) {
  int32_t value = decimal_value(ReadValue(key.Str(), std::to_string(defaultValue).c_str()).Str());
  if (value < minimum) value = minimum;
  if (value > maximum) value = maximum;
  return value;
}

// An absent or empty key leaves just the added comma, which gives fewer than four fields and so
// the default area. Fields past the fourth are ignored.
tRect tDalvoView::ReadIniArea(const tStr& key, const tRect& defaultArea) {
  const std::vector<std::string> fields = separated_fields(std::string(ReadValue(key.Str(), "").Str()) + ",");
  if (fields.size() < 4) return defaultArea;
  return tRect{decimal_value(fields[0]), decimal_value(fields[1]), decimal_value(fields[2]),
               decimal_value(fields[3])};
}

void tDalvoView::WriteIniBool(const tStr& key, bool value) {
  WriteIniString(key, value ? "ON" : "OFF");
}

void tDalvoView::WriteIniNumber(const tStr& key, int32_t value) {
  WriteIniString(key, std::to_string(value).c_str());
}

void tDalvoView::WriteIniArea(const tStr& key, const tRect& area) {
  // Four 32-bit numbers take at most 11 characters each, so with three commas and the end mark the
  // text needs 48 bytes at most.
  char text[64];
  std::snprintf(text, sizeof text, "%d,%d,%d,%d", area.x, area.y, area.width, area.height);
  WriteIniString(key, text);
}

// Mended: the key list is read whole, however long (a fixed buffer dropped keys silently).
tString tDalvoView::ReadIniKeyList(const tStr& section) {
  // The section is the argument, not the current one. A null key asks for all key names, each
  // ended by a zero byte, with one more zero after the last.
  std::vector<char> buffer(4096, '\0');
  for (;;) {
    const DWORD length =
        GetPrivateProfileStringA(section.Str(), nullptr, "", buffer.data(), static_cast<DWORD>(buffer.size()),
                                 GetSettingsFileName().Str());
    // A list that does not fit is cut and its length reported as the buffer size less 2: with 4096
    // bytes that is 4094, the test fails and the buffer doubles to 8192.
    if (length + 2 < buffer.size()) break;
    buffer.assign(buffer.size() * 2, '\0');
  }
  std::string keys;
  // An empty name marks the end, so a section without keys gives an empty text. Keys grid_x and
  // grid_y give "grid_x|grid_y|", with a bar after the last one too.
  for (const char* key = buffer.data(); *key != '\0'; key += std::strlen(key) + 1)
    keys += std::string(key) + "|";
  return tString(keys.c_str());
}

// Fills the members section by section, then hands values on to the model core. Each read depends
// on the section selected last, so a new key belongs below the SetIniSection call of its own
// section.
void tDalvoView::LoadSettings() {
  tShellSettings& s = settings_;
  settingsLoaded_ = false;  // the file's values are the ones read from here on
  // 1.
  SetIniSection("");
  set_oem_conversion(true);
  // 2.
  struct tSwitch {
    const char* key;
    bool* member;
  };
  // Same keys as kFirstSwitches, which SaveSettings writes from. A new switch has to be entered in
  // both tables, or it is read but not written, or written but not read.
  const tSwitch switches[] = {
      {"confirm_line", &s.confirm_line},
      {"confirm_entity", &s.confirm_entity},
      {"confirm_relation", &s.confirm_relation},
      {"confirm_view", &s.confirm_view},
      {"confirm_diagram", &s.confirm_diagram},
      {"prompt_entity", &s.prompt_entity},
      {"title_box", &s.title_box},
      {"scrollbars", &s.scrollbars},
      {"snap_to_grid", &s.snap_to_grid},
      {"show_grid", &s.show_grid},
      {"show_printer_grid", &s.show_printer_grid},
  };
  // The member's present value serves as the default, so a switch absent from the file stays as it
  // was.
  for (const tSwitch& entry : switches) *entry.member = ReadIniBool(entry.key, *entry.member);
  // The lower limit of 1 matters because the snapping code divides by the spacing.
  s.grid_x = ReadIniNumber("grid_x", 50, 1, 100);
  s.grid_y = ReadIniNumber("grid_y", 50, 1, 100);
  s.auto_expand = ReadIniBool("auto_expand", true);
  s.vertex_width = ReadIniNumber("vertex_width", 100, 20, 1000);
  const tSwitch displaySwitches[] = {
      {"zoom_browser_h_cell", &s.zoom_browser_h_cell}, {"display_physical", &s.display_physical},
      {"display_domains", &s.display_domains},         {"display_ancestor", &s.display_ancestor},
      {"display_embedded", &s.display_embedded},       {"display_capitalize", &s.display_capitalize},
      {"display_nulls_bold", &s.display_nulls_bold},
  };
  for (const tSwitch& entry : displaySwitches) *entry.member = ReadIniBool(entry.key, *entry.member);
  s.display_relation_label = ReadIniNumber("display_relation_label", 2, 0, 24);
  s.syntax_highlight = ReadIniBool("SYNTAX_HIGHLIGHT", true);
  // 3.
  const tRect windowDefault{340, 280, 300, 200};
  s.messages_window = ReadIniArea("messages_window", windowDefault);
  s.notes_window = ReadIniArea("notes_window", windowDefault);
  s.text_window = ReadIniArea("text_window", windowDefault);
  s.edit_window = ReadIniArea("edit_window", windowDefault);
  // EditWindowArea holds the area in use while the program runs; SaveSettings copies it back into
  // edit_window before writing.
  EditWindowArea() = s.edit_window;
  // 4.
  s.vfp_views = ReadIniBool("VFP_VIEWS", false);
  s.external_editor = ReadIniString("external_editor", "");
  s.use_external_editor = ReadIniBool("use_external_editor", false);
  s.exe_on_open_close_model = ReadIniString("exe_on_open_close_model", "");
  s.delphi_code = ReadIniBool("DELPHI_CODE", false);
  s.field_name_template = ReadIniString("FIELD_NAME_TEMPLATE", "");
  diagramExtent_ = tRect{0, 0, 8000, 8000};
  s.codepage = ReadIniString("Codepage", "0");
  // 5. The main window's place.
  // A saved place off the screen, or larger than it, comes back inside it.
  s.window = fit_to_work_area(ReadIniArea("window", GetAreaInParent()));
  s.maximized = ReadIniBool("maximized", false);
  if (s.maximized) {
    // The normal area is set before maximizing, so that restoring the window later brings it back
    // to the saved place.
    SetNormalArea(s.window);
    Maximize();
  } else {
    SetArea(s.window);
  }
  // 6. The data folder always ends with a separator; the temporary folder defaults to the user's.
  std::string data = ReadIniString("data_directory", programFolder_).Str();
  if (data.empty()) data = programFolder_.Str();
  if (data.back() != '\\' && data.back() != '/') data += '\\';
  s.data_directory = tString(data.c_str());
  s.temp_directory = ReadIniString("temp_directory", default_temp_folder().c_str());
  // 7.
  if (!LoadDiagramStyles()) InitDefaultStyles(styles_);
  // 8. The text fonts of the application view, each with the colour of its pen.
  const auto colour_of = [this](int32_t index) {
    // A slot that is empty or holds something other than a pen gives -1 in place of a colour.
    auto* pen = dynamic_cast<tPen*>(styles_->GetResource(index));
    return pen != nullptr ? static_cast<int32_t>(pen->GetColor()) : -1;
  };
  const auto font_of = [this](int32_t index) { return dynamic_cast<tFont*>(styles_->GetResource(index)); };
  // The fonts are fetched only after step 7, because loading or resetting the styles can change
  // what these slots hold.
  SetTextFont(font_of(66), colour_of(67));
  SetTextPrintFont(font_of(66), colour_of(67));
  SetEditorFont(font_of(70), colour_of(71));
  SetPrintFont(font_of(72), colour_of(73));
  // 9.
  s.date_format = ReadIniString("date_format", "DD/MM/YY");
  s.first_article = ReadIniString("first_article", "The");
  s.middle_article = ReadIniString("middle_article", "the");
  s.last_article = ReadIniString("last_article", "this");
  s.parent_phrase = ReadIniString("parent_phrase", "of");
  s.child_phrase = ReadIniString("child_phrase", "of");
  s.entity_cap = tString(upper(ReadIniString("entity_cap", "").Str()).c_str());
  s.script_file_extention = ReadIniString("script_file_extention", "PRG");
  // 10.
  s.max_entities_per_diagram = decimal_value(ReadIniString("max_entities_per_diagram", "70").Str());
  // 11. The extra Help menu entry: a text and a help file (the menu is built by the menus' part).
  const std::string help = trim_blanks(ReadIniString("specific_help", "").Str());
  // Both are cleared first, so a load that finds no usable value also removes the entry of an
  // earlier load. A value "Manual, manual.hlp" gives the text "Manual" and the file "manual.hlp",
  // trimmed of blanks.
  s.specific_help_text = tString();
  s.specific_help_file = tString();
  if (!help.empty()) {
    const std::vector<std::string> fields = separated_fields(help + ",");
    if (fields.size() >= 2) {
      s.specific_help_text = tString(trim_blanks(fields[0]).c_str());
      s.specific_help_file = tString(trim_blanks(fields[1]).c_str());
    }
  }
  // 12.
  s.default_dbms = tString(upper(ReadIniString("default_dbms", "VFP").Str()).c_str());
  s.create_script = "@MODEL@\\CREATE.SQL";
  s.modify_script = "@MODEL@\\MODIFY.SQL";
  // 13.
  SetIniSection("Numerators");
  s.def_numerators = ReadIniBool("def_numerators", false);
  // 14. The passwords are start values of the connection dialogs, kept in memory only.
  SetIniSection("odbc");
  tConnectionSettings& c = connections_;
  // The key spellings, "mdb sytemdb" included, are the file's format and match those in
  // SaveConnectionSettings; changing one here alone would lose the stored value.
  const std::pair<const char*, tString*> connectionKeys[] = {
      {"odbc dbms", &c.odbc_dbms},
      {"odbc source", &c.odbc_source},
      {"odbc uid", &c.odbc_uid},
      {"odbc password", &c.odbc_password},
      {"mdb source", &c.mdb_source},
      {"mdb file", &c.mdb_file},
      {"mdb sytemdb", &c.mdb_sytemdb},
      {"mdb uid", &c.mdb_uid},
      {"mdb password", &c.mdb_password},
      {"paradox source", &c.paradox_source},
      {"paradox dir", &c.paradox_dir},
      {"paradox uid", &c.paradox_uid},
      {"paradox password", &c.paradox_password},
  };
  for (const auto& [key, member] : connectionKeys) *member = ReadIniString(key, "");
  // 15.
  SetIniSection("Reports");
  const std::string margins = ReadIniString("report_margins", "").Str();
  // Without a saved list each margin gets -32768, the lowest int16_t value, which SaveSettings
  // writes out like any other number. With a list, places beyond the fields found become 0.
  if (margins.empty()) {
    for (int16_t& margin : s.report_margins) margin = -32768;
  } else {
    const std::vector<std::string> fields = separated_fields(margins);
    for (size_t place = 0; place < 4; ++place) {
      s.report_margins[place] =
          static_cast<int16_t>(place < fields.size() ? decimal_value(fields[place]) : 0);
    }
  }
  // 16.
  SetIniSection("Print");
  s.print_margins = ReadIniArea("Margins", tRect{0, 0, 0, 0});
  // 17.
  LoadTokenStyles();
  // 18.
  SetIniSection("");
  s.debug_files = ReadIniBool("debug_files", false);
  s.debug = ReadIniBool("Debug", false);

  // The model core's settings: numerators, application settings of models, path syntax.
  if (!dbmsSettings_) {
    // Done at the first load only. A second pass would record the frame's own object as the
    // previous one, and the settings found at the start could no longer be put back.
    dbmsSettings_ = std::make_unique<tFrameDbmsSettings>(this);
    previousDbmsSettings_ = set_dbms_settings(dbmsSettings_.get());
  }
  // The core is given values read in steps 4, 9 and 12, so these calls come after them, and a
  // later load passes the new values on.
  tDataModel::SetApplicationFieldNameTemplate(s.field_name_template);
  tDataModel::SetApplicationDefaultDbms(s.default_dbms);
  tDataModel::SetApplicationOpenCloseHook(s.exe_on_open_close_model);
  set_path_syntax(tPathSyntax{s.first_article, s.middle_article, s.last_article, s.parent_phrase,
                              s.child_phrase, s.entity_cap});
  // Set last: from here on ReadIniString and ReadIniBool answer held keys from settings_ instead
  // of the file.
  settingsLoaded_ = true;
}

bool tDalvoView::SaveSettings() {
  BeginWaitCursor(-1);
  const tShellSettings& s = settings_;
  // 1, 2.
  SetIniSection("");
  for (const tSwitchKey& entry : kFirstSwitches) WriteIniBool(entry.key, s.*entry.member);
  WriteIniNumber("grid_x", s.grid_x);
  WriteIniNumber("grid_y", s.grid_y);
  WriteIniBool("auto_expand", s.auto_expand);
  WriteIniNumber("vertex_width", s.vertex_width);
  for (const tSwitchKey& entry : kDisplaySwitches) WriteIniBool(entry.key, s.*entry.member);
  WriteIniNumber("display_relation_label", s.display_relation_label);
  // 3.
  WriteIniString("Codepage", s.codepage);
  WriteIniString("default_dbms", s.default_dbms);
  WriteIniString("external_editor", s.external_editor);
  WriteIniBool("use_external_editor", s.use_external_editor);
  WriteIniBool("SYNTAX_HIGHLIGHT", s.syntax_highlight);
  WriteIniBool("VFP_VIEWS", s.vfp_views);
  WriteIniBool("DELPHI_CODE", s.delphi_code);
  const std::pair<const char*, const tString*> texts[] = {
      {"first_article", &s.first_article},
      {"middle_article", &s.middle_article},
      {"last_article", &s.last_article},
      {"parent_phrase", &s.parent_phrase},
      {"child_phrase", &s.child_phrase},
      {"entity_cap", &s.entity_cap},
      {"script_file_extention", &s.script_file_extention},
  };
  for (const auto& [key, value] : texts) WriteIniString(key, *value);
  // 4.
  WriteIniArea("window", GetHandle() != nullptr ? GetNormalArea() : s.window);
  // The window key holds the restored area and this key the maximized state, so a window closed
  // while maximized still has a smaller place to return to.
  WriteIniBool("maximized", GetHandle() != nullptr && IsMaximized());
  // 5. The messages window, once there, gives its restored area first.
  if (messages_ && messages_->GetWindow() != nullptr) settings_.messages_window = messages_->GetNormalArea();
  settings_.edit_window = EditWindowArea();
  // The name s refers to settings_, so the areas just taken over through settings_ are the ones
  // written here.
  WriteIniArea("messages_window", s.messages_window);
  WriteIniArea("notes_window", s.notes_window);
  WriteIniArea("text_window", s.text_window);
  WriteIniArea("edit_window", s.edit_window);
  // 6.
  SetIniSection("Numerators");
  WriteIniBool("def_numerators", s.def_numerators);
  // 7. Each margin followed by a comma.
  SetIniSection("Reports");
  std::string margins;
  for (int16_t margin : s.report_margins) margins += std::to_string(margin) + ",";
  WriteIniString("report_margins", margins.c_str());
  // 8.
  SetIniSection("Print");
  WriteIniArea("Margins", s.print_margins);
  // 9.
  SaveTokenStyles();
  // 10.
  SetIniSection("");
  SaveDiagramStyles();
  // Every value above went into the file in memory; the file is written once, here.
  const bool written =
      WritePrivateProfileStringA(nullptr, nullptr, nullptr, GetSettingsFileName().Str()) != FALSE;
  EndWaitCursor(false);
  return written;
}

bool tDalvoView::SaveSettingsOrWarn() {
  if (SaveSettings()) return true;
  WarnSettingsNotSaved();
  return false;
}

bool tDalvoView::FlushSettingsFile() {
  // With section, key and value all null the call changes no value and only writes out what is
  // held for the file.
  if (WritePrivateProfileStringA(nullptr, nullptr, nullptr, GetSettingsFileName().Str()) != FALSE)
    return true;
  WarnSettingsNotSaved();
  return false;
}

void tDalvoView::WarnSettingsNotSaved() {
  tString text;
  format_res_string(text, IDS_CANNOT_SAVE_FILE, native_path(GetSettingsFileName().Str()).c_str());
  ShowWarning(text);
}

void tDalvoView::SaveConnectionSettings() {
  SetIniSection("odbc");
  const tConnectionSettings& c = connections_;
  // The password keys are written empty: no password ever reaches the file.
  const std::pair<const char*, const tString*> keys[] = {
      {"odbc dbms", &c.odbc_dbms},
      {"odbc source", &c.odbc_source},
      {"odbc uid", &c.odbc_uid},
      {"odbc password", nullptr},
      {"mdb uid", &c.mdb_uid},
      {"mdb password", nullptr},
      {"paradox uid", &c.paradox_uid},
      {"paradox password", nullptr},
      {"mdb source", &c.mdb_source},
      {"mdb file", &c.mdb_file},
      {"paradox source", &c.paradox_source},
      {"paradox dir", &c.paradox_dir},
      {"mdb sytemdb", &c.mdb_sytemdb},
  };
  // A null pointer marks a password key. Writing an empty text, rather than leaving the key out,
  // also clears a password that LoadSettings found in the file.
  for (const auto& [key, value] : keys) WriteIniString(key, value != nullptr ? tStr(value->Str()) : tStr(""));
  SetIniSection("");
}
