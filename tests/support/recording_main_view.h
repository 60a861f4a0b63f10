#pragma once
// A stand-in main view for tests: message boxes answered from a script (the default button
// once it runs out), messages-window lines kept, every call recorded by name, settings in a
// settings file of the test's own.

#include <deque>
#include <string>
#include <vector>

#include "gui/geometry.h"
#include "gui/main_view.h"
#include "gui/profile.h"

class tRecordingMainView : public tMainView {
 public:
  explicit tRecordingMainView(const std::string& settingsFile) : settings_(tString(settingsFile.c_str())) {
    previous_ = set_main_view(this);
  }
  ~tRecordingMainView() override { set_main_view(previous_); }

  std::vector<std::string> calls;     // names of the operations called, in order
  std::vector<std::string> boxes;     // texts of the boxes shown
  std::deque<int32_t> answers;        // button codes the next boxes answer
  bool zoomBrowserCell = false;       // the setting "zoom_browser_h_cell"
  std::vector<std::string> messages;  // lines of the messages window
  tRect mdiArea{0, 0, 640, 400};
  tView* frame = nullptr;

  int32_t ShowInfo(const tStr& text) override { return Box(text, 1); }
  int32_t ShowWarning(const tStr& text) override { return Box(text, 1); }
  int32_t ShowError(const tStr& text) override { return Box(text, 1); }
  bool AskYesNo(const tStr& text, int16_t defaultButton) override {
    return Box(text, defaultButton == 2 ? 7 : 6) == 6;
  }
  bool AskOkCancel(const tStr& text, int16_t defaultButton) override {
    return Box(text, defaultButton == 2 ? 2 : 1) == 1;
  }
  int16_t AskYesNoCancel(const tStr& text, int16_t defaultButton) override {
    return static_cast<int16_t>(Box(text, defaultButton == 2 ? 7 : defaultButton == 3 ? 2 : 6));
  }
  void SetMessageHeading(const tStr& text) override { heading_ = text.Str(); }
  void AddMessage(const tStr& text) override { AddMessageLine(text); }
  void AddMessageLine(const tStr& text) override {
    if (!heading_.empty()) messages.push_back(heading_);
    heading_.clear();
    messages.push_back(text.Str());
  }
  void ClearMessages() override { messages.clear(); }
  void ShowMessages() override { Call("ShowMessages"); }
  bool HasNewMessages() override { return !messages.empty(); }
  tTextWindow* GetMessagesWindow() override { return nullptr; }
  bool CheckBreak(tWindow*) override { return false; }
  void RequestStop() override { Call("RequestStop"); }
  void ShowTextWindow(const tStr&, const tStr&, bool, int32_t, bool, tSourceDoc*) override {
    Call("ShowTextWindow");
  }
  void OpenInEditor(tWindow*, const tStr&) override { Call("OpenInEditor"); }
  void SetIniSection(const tStr& section) override {
    settings_.SetSection(section.IsEmpty() ? tString("Dalvo") : tString(section.Str()));
  }
  tString ReadIniString(const tStr& key, const tStr& defaultValue) override {
    return settings_.ReadString(key.Str(), defaultValue.Str());
  }
  void WriteIniString(const tStr& key, const tStr& value) override {
    settings_.WriteString(key.Str(), value.Str());
  }
  bool ReadIniBool(const tStr& key, bool defaultValue) override {
    return settings_.ReadBool(key.Str(), defaultValue);
  }
  tString ReadIniKeyList(const tStr&) override { return tString(); }
  tTclObj* GetTclObj() override { return nullptr; }
  tOdbcObj* GetOdbcObj() override { return nullptr; }
  void AddRecentModel(const tStr&) override { Call("AddRecentModel"); }
  void RemoveRecentModel(const tStr&) override { Call("RemoveRecentModel"); }
  void AddDiagramHistory(const tStr&) override { Call("AddDiagramHistory"); }
  tDataModelAgent* GetActiveAgent() override { return nullptr; }
  tErdView* GetActiveErdView() override { return nullptr; }
  tErd* GetActiveErd() override { return nullptr; }
  tErdView* OpenDiagramWindow(const tStr&, tDataModelAgent*, const tStr&) override { return nullptr; }
  void RefreshActiveChild() override { Call("RefreshActiveChild"); }
  void RedrawActiveChild() override { Call("RedrawActiveChild"); }
  void CenterActiveChild() override { Call("CenterActiveChild"); }
  void RebuildMenus(bool) override { Call("RebuildMenus"); }
  void UpdateToolbars() override { Call("UpdateToolbars"); }
  void BuildMenuBar(bool forced) override { Call(forced ? "BuildMenuBar(true)" : "BuildMenuBar(false)"); }
  void GetMdiArea(tRect& area) override { area = mdiArea; }
  bool SetCurrentTool(tWindow*, int32_t) override { return true; }
  void SetDisplayLevel(int32_t) override {}
  void ShowZoomPercent(int32_t) override {}
  void RefreshDisplayModeButtons() override {}
  void DispatchHotKey(const tKeyStroke&) override {}
  void CopySelection() override {}
  void DeleteSelection() override {}
  void HideSelection() override {}
  void CopyEntityItem(int32_t, int32_t, const tRect&) override {}
  void CopyRelationItem(int32_t, int32_t) override {}
  void CopySubCategoryItem(int32_t, int32_t, int32_t, const tRect&) override {}
  void InitDefaultStyles(tResourceManager*) override {}
  void EditDefaultStyles() override {}
  bool SaveDiagramStyles() override { return true; }
  bool LoadDiagramStyles() override { return true; }
  tVertColors* FindVertColors(COLORREF) override { return nullptr; }
  tVertColors* FindVertColorsByKey(COLORREF) override { return nullptr; }
  tVertColors* GetVertColors(int32_t) override { return nullptr; }
  COLORREF PopupColorMenu(COLORREF, int32_t, int32_t, bool) override { return static_cast<COLORREF>(-1); }
  COLORREF ChooseCustomColor(tWindow*, COLORREF) override { return static_cast<COLORREF>(-1); }
  tView* AsView() override { return frame; }
  tCopyClipboard* GetCopyClipboard() override { return nullptr; }
  tPrinter* GetPrinter() override { return nullptr; }
  tPopUpMenu* GetDiagramPopUpMenu() override { return nullptr; }
  bool GetOldFormat() const override { return oldFormat_; }
  void SetOldFormat(bool oldFormat) override { oldFormat_ = oldFormat; }
  const tStr& GetDisplayVersion() const override { return version_; }
  void SetDisplayVersion(const tStr& version) override { version_ = tString(version.Str()); }
  const tRect& GetPrintMargins() const override { return margins_; }
  const tRect& GetDiagramExtent() const override { return extent_; }
  const tRect& GetEditWindowArea() const override { return editArea_; }
  void SetEditWindowArea(const tRect& area) override { editArea_ = area; }
  const tRect& GetNotesWindowArea() const override { return notesArea_; }
  void SetNotesWindowArea(const tRect& area) override { notesArea_ = area; }
  int32_t GetBrowseCode() const override { return browseCode_; }
  void SetBrowseCode(int32_t code) override { browseCode_ = code; }
  int32_t GetCurrentTool() const override { return -1; }
  int32_t GetVertexWidth() const override { return 100; }
  bool GetZoomBrowserCell() const override { return zoomBrowserCell; }
  int32_t GetMaxEntitiesPerDiagram() const override { return 70; }
  const tStr& GetCodepage() const override { return codepage_; }
  void SetCodepage(const tStr& codepage) override { codepage_ = codepage; }
  bool GetPromptEntity() const override { return false; }

 private:
  void Call(const char* name) { calls.emplace_back(name); }
  int32_t Box(const tStr& text, int32_t defaultAnswer) {
    boxes.emplace_back(text.Str());
    if (answers.empty()) return defaultAnswer;
    const int32_t answer = answers.front();
    answers.pop_front();
    return answer;
  }

  tMainView* previous_ = nullptr;
  tProfile settings_;
  std::string heading_;
  bool oldFormat_ = false;
  tString version_;
  tString codepage_{"0"};
  tRect margins_{500, 500, 500, 500};
  tRect extent_{0, 0, 8000, 8000};
  tRect editArea_;
  tRect notesArea_;
  int32_t browseCode_ = '2';
};
