// The main frame's handlers of the Colors and Fonts, Window and Help menus.

#include <string>

#include "app/startup/about_dialog.h"
#include "app/startup/dalvo_view.h"
#include "diagram/dialogs/hotkeys_dialog.h"
#include "diagram/document/erd_cad.h"
#include "diagram/document/erd_view.h"
#include "graphics/resource_manager.h"
#include "gui/brush.h"
#include "gui/dalvo_mdi_view.h"
#include "gui/gui.h"
#include "gui/menu.h"
#include "gui/options_dialog.h"
#include "gui/text/res_str.h"
#include "gui/text_window.h"
#include "platform/win32/help.h"
#include "platform/win32/shell.h"
#include "platform/win32/window.h"
#include "resources/res_ids.h"

namespace {

constexpr uint16_t kColorsAndFontsHelp = 330;
// The slot goes to ChooseDisplayColor as command data, which uses it both to open the editor and
// to read the brush's colour before and after.
constexpr int32_t kDisplayColorSlot = 53;

// The default-style editors of the document as option handlers of the Colors and Fonts dialog,
// each called with the dialog as owner and the option's slot (or font slot x 84 + colour slot).
class tStyleEditors : public tClassX {
 public:
  // Holds a plain pointer and adds no reference, so the document has to live at least as long as
  // this object.
  explicit tStyleEditors(tErdCad* document) : document_(document) {}
  // The brush colour from the colour pop-up.
  bool EditBrushColor(tClassX* dialog, int32_t slot) {
    // Handlers receive the sender as a tClassX, so the dialog has to be cast back to a window
    // before it can own the editor; a sender that is no window becomes null.
    document_->PickBrushColor(dynamic_cast<tWindow*>(dialog), slot);
    return true;
  }
  // The brush colour from the colour chooser with the custom colours.
  bool ChooseBrushColor(tClassX* dialog, int32_t slot) {
    document_->EditBrushColor(dynamic_cast<tWindow*>(dialog), slot);
    return true;
  }
  bool ChoosePenColor(tClassX* dialog, int32_t slot) {
    document_->EditPenColor(dynamic_cast<tWindow*>(dialog), slot);
    return true;
  }
  bool ChooseFont(tClassX* dialog, int32_t slot) {
    document_->EditFont(dynamic_cast<tWindow*>(dialog), slot);
    return true;
  }
  // Takes two slots packed in one number, because a handler has room for a single value: 1181 is
  // 14 x 84 + 5, font slot 14 with colour slot 5. The colour slot must stay below 84 or it would
  // spill into the font slot.
  bool ChooseFontAndColor(tClassX* dialog, int32_t fontAndColour) {
    document_->EditFontAndColor(dynamic_cast<tWindow*>(dialog), fontAndColour);
    return true;
  }

 private:
  tErdCad* document_;  // the frame's, which outlives every dialog
};

// The options dialog with the help topic of Colors and Fonts.
class tColorsAndFontsDialog : public tOptionsDialog {
 public:
  using tOptionsDialog::tOptionsDialog;
  uint16_t GetHelpContext() override { return kColorsAndFontsHelp; }
};

using tEditor = bool (tStyleEditors::*)(tClassX*, int32_t);

// One option of the dialog: its topic, its text, its editor (none: the frame's display colour)
// and its command data.
struct tStyleOption {
  // The topic and the text are string resource numbers, which text() turns into strings when the
  // dialog is filled.
  uint32_t topic;
  uint32_t text;
  tEditor editor;
  // Must suit the editor beside it: a plain slot for the colour and font editors, the packed pair
  // for ChooseFontAndColor.
  int32_t data;
};

constexpr uint32_t kEntity = 32001, kRelationship = 32002, kGraphics = 32004, kDescriptionFont = 32007,
                   kTitleFont = 32008, kTextFont = 32009, kColor = 32010, kPrimaryKeyFont = 32013,
                   kRegularFieldFont = 32014, kRedundantFieldFont = 32015, kVirtualFieldFont = 32016,
                   kLineColor = 32018, kFillColor = 32019, kDataFont = 32021, kAttachedEntity = 32026,
                   kBrowser = 32027, kEmbeddedDiagram = 32030, kEntityFont = 32031,
                   kEmbeddedDiagramFont = 32032, kScopedForeignKeyFont = 32034, kDisplay = 32035,
                   kDisplayColor = 32036, kTitleBox = 32037, kColumnFont = 32041, kView = 32042,
                   kViewFont = 32044;

// Rows of one topic must stay together, since CmdColorsAndFonts opens a new topic whenever the
// number differs from the row before; a stray row further down would add its topic a second time.
// The rows are added to the dialog in the order given here.
const tStyleOption kStyleOptions[] = {
    {kAttachedEntity, kColor, &tStyleEditors::EditBrushColor, 32},
    {kBrowser, kTitleFont, &tStyleEditors::ChooseFont, 33},
    {kBrowser, kDataFont, &tStyleEditors::ChooseFont, 39},
    {kBrowser, kScopedForeignKeyFont, &tStyleEditors::ChooseFont, 37},
    {kDisplay, kDisplayColor, nullptr, kDisplayColorSlot},
    {kEmbeddedDiagram, kColor, &tStyleEditors::EditBrushColor, 47},
    {kEmbeddedDiagram, kTitleFont, &tStyleEditors::ChooseFont, 49},
    {kEmbeddedDiagram, kEntityFont, &tStyleEditors::ChooseFontAndColor, 4244},
    {kEmbeddedDiagram, kEmbeddedDiagramFont, &tStyleEditors::ChooseFontAndColor, 4329},
    {kEmbeddedDiagram, kViewFont, &tStyleEditors::ChooseFontAndColor, 4414},
    {kEmbeddedDiagram, kDescriptionFont, &tStyleEditors::ChooseFontAndColor, 4074},
    {kEntity, kColor, &tStyleEditors::EditBrushColor, 8},
    {kEntity, kTitleFont, &tStyleEditors::ChooseFont, 12},
    {kEntity, kRegularFieldFont, &tStyleEditors::ChooseFontAndColor, 1181},
    {kEntity, kPrimaryKeyFont, &tStyleEditors::ChooseFontAndColor, 1096},
    {kEntity, kVirtualFieldFont, &tStyleEditors::ChooseFontAndColor, 1351},
    {kEntity, kRedundantFieldFont, &tStyleEditors::ChooseFontAndColor, 1266},
    {kEntity, kDescriptionFont, &tStyleEditors::ChooseFontAndColor, 926},
    {kGraphics, kFillColor, &tStyleEditors::ChooseBrushColor, 28},
    {kGraphics, kLineColor, &tStyleEditors::ChoosePenColor, 27},
    {kGraphics, kTextFont, &tStyleEditors::ChooseFontAndColor, 2209},
    {kRelationship, kColor, &tStyleEditors::ChoosePenColor, 17},
    {kRelationship, kTextFont, &tStyleEditors::ChooseFont, 21},
    {kTitleBox, kColor, &tStyleEditors::ChooseBrushColor, 55},
    {kTitleBox, kTextFont, &tStyleEditors::ChooseFontAndColor, 4758},
    {kView, kColor, &tStyleEditors::EditBrushColor, 62},
    {kView, kTitleFont, &tStyleEditors::ChooseFont, 64},
    {kView, kColumnFont, &tStyleEditors::ChooseFontAndColor, 5521},
    {kView, kDescriptionFont, &tStyleEditors::ChooseFontAndColor, 5351},
};

tResStr text(uint32_t number) {
  return tResStr(tResID(number));
}

// Null when no child is active and also when the active one is not a tDalvoMDIView, so callers
// test the result.
tDalvoMDIView* active_child(tDalvoView& frame) {
  return dynamic_cast<tDalvoMDIView*>(frame.ActiveChild());
}

// Opens a web page or mail link through the desktop; an empty setting is explained instead.
void open_link(tDalvoView& frame, const char* key, const char* prefix, uint32_t missingText) {
  // Trimmed first, so a setting that holds only blanks counts as empty and brings up the
  // explanation.
  const tString value(frame.ReadIniString(tString(key), tString("")).Trim());
  if (value.IsEmpty()) {
    frame.ShowInfo(text(missingText));
    return;
  }
  // The prefix is put directly before the value, so the mail setting holds the bare address and
  // "mailto:" comes from the caller.
  const std::string link = std::string(prefix) + value.Str();
  // With the "open" verb Windows picks the program from the link itself, such as the mail program
  // for "mailto:".
  ShellExecuteA(frame.GetHandle(), "open", link.c_str(), "", "", SW_SHOWNORMAL);
}

}  // namespace

bool tDalvoView::CmdAbout(tClassX*, int32_t) {
  const char* bitmap = tGUI::Get().IsLowColor() ? "ABOUT_BITMAP16" : "ABOUT_BITMAP";
  tRef<tAboutDialog> about(new tAboutDialog(this, tResStr(tResID(IDS_PRODUCT_NAME)), bitmap, true));
  about->Execute(true);
  return true;
}

bool tDalvoView::CascadeChildren(tClassX*, int32_t) {
  return tMDIAppView::Cascade(this, nullptr, 0);
}

bool tDalvoView::TileChildren(tClassX*, int32_t) {
  return tMDIAppView::Tile(this, nullptr, 0);
}

bool tDalvoView::OnRedrawCommand(tClassX*, int32_t) {
  if (tDalvoMDIView* child = active_child(*this)) child->Redraw();
  return true;
}

bool tDalvoView::CmdCloseWindow(tClassX*, int32_t) {
  // Uses ActiveChild() and not active_child(), so it also closes child windows that are not a
  // tDalvoMDIView.
  if (tWindow* child = ActiveChild()) child->SendClose();
  return true;
}

// Fills the dialog from kStyleOptions and runs it; the handlers do the editing while Execute is
// running, so nothing has to be read back from the dialog afterwards.
bool tDalvoView::CmdColorsAndFonts(tClassX*, int32_t) {
  tErdCad* document = GetDefaultStylesDocument();
  // The options get only the bare pointer from editors.Get(), so this reference has to last as
  // long as the dialog. Declared before the dialog, it is released after the dialog's own
  // reference.
  tRef<tStyleEditors> editors(new tStyleEditors(document));
  tRef<tOptionsDialog> dialog(new tColorsAndFontsDialog(this));
  // No row uses topic 0, so the first row always opens a topic.
  uint32_t topic = 0;
  for (const tStyleOption& option : kStyleOptions) {
    if (option.topic != topic) {
      dialog->AddTopic(text(option.topic));
      topic = option.topic;
    }
    // The row without an editor goes to the frame, because a new display colour also means
    // redrawing the open diagram windows, which tStyleEditors cannot reach.
    if (option.editor == nullptr)
      dialog->AddOption(text(option.text), this, make_handler(&tDalvoView::ChooseDisplayColor), option.data);
    else
      dialog->AddOption(text(option.text), editors.Get(), make_handler(option.editor), option.data);
  }
  // OnStylesChanged is the dialog's edit handler and refreshes the styles as a whole, so the
  // separate editors need not do it.
  dialog->SetEditHandler(this, make_handler(&tDalvoView::OnStylesChanged), 0);
  dialog->RefillTopics();
  dialog->Execute(false);
  dialog->Kill();
  return true;
}

// Compares the brush's colour before and after the editor ran, so that a cancelled or unchanged
// choice redraws nothing.
bool tDalvoView::ChooseDisplayColor(tClassX* sender, int32_t slot) {
  tErdCad* document = GetDefaultStylesDocument();
  // Looks the brush up by its slot on every call, so a brush object exchanged by the editor is
  // read correctly too. The 64-bit result leaves -1 free to mean "no brush" beside every unsigned
  // 32-bit colour.
  const auto colour_now = [&]() -> int64_t {
    auto* brush = dynamic_cast<tBrush*>(document->GetResource(slot));
    return brush != nullptr ? static_cast<int64_t>(brush->GetColor()) : -1;
  };
  const int64_t before = colour_now();
  document->EditBrushColor(dynamic_cast<tWindow*>(sender), slot);
  const int64_t after = colour_now();
  // A brush that exists only after the edit counts as a change, since before is then -1 and
  // differs from the new colour.
  if (after == -1 || after == before) return true;
  for (tDalvoMDIView* child : GetModelWindows())
    if (child->ClassId() == tErdView::kClassId) child->Redraw();
  return true;
}

// Walks the Win32 child windows of the MDI client from the top of the Z order down and keeps those
// whose window object is a tDalvoMDIView. The pointers are not owned and hold only while the
// windows exist, so use the list at once. Without a client window it is empty.
std::vector<tDalvoMDIView*> tDalvoView::GetModelWindows() {
  std::vector<tDalvoMDIView*> windows;
  if (GetClient() == nullptr) return windows;
  for (HWND child = GetWindow(GetClient()->GetHandle(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (auto* window = dynamic_cast<tDalvoMDIView*>(tGUI::Get().FindWindowObject(child)))
      windows.push_back(window);
  }
  return windows;
}

bool tDalvoView::OnStylesChanged(tClassX*, int32_t) {
  if (styles_ != nullptr) styles_->RefreshAll(true);
  return true;
}

bool tDalvoView::CmdFitToProgramWindow(tClassX*, int32_t) {
  if (tDalvoMDIView* child = active_child(*this)) child->FitToProgramWindow();
  return true;
}

bool tDalvoView::CmdHelp(tClassX*, int32_t) {
  ShowHelp(0);
  return true;
}

bool tDalvoView::CmdTclHelp(tClassX*, int32_t) {
  // The backslash is supplied before the name is joined, so a directory "C:\Data" gives
  // "C:\Data\TCL.CHM".
  const tString file = tString(settings_.data_directory).WithBackslash().Concat("TCL.CHM");
  HtmlHelpA(GetHandle(), file.Str(), HH_DISPLAY_TOPIC, 0);
  return true;
}

bool tDalvoView::CmdSpecificHelp(tClassX*, int32_t) {
  std::string file = settings_.specific_help_file.Str();
  // No help file is set, so the command does nothing and still counts as handled.
  if (file.empty()) return true;
  const size_t slash = file.find_last_of("\\/");
  const size_t dot = file.find_last_of('.');
  // A dot counts as the start of an extension only after the last slash. In "C:\app.v2\guide" the
  // dot at 6 comes before the slash at 9, so ".HLP" is added, while "guide.hlp" stays as it is.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) file += ".HLP";
  WinHelpA(GetHandle(), file.c_str(), HELP_CONTENTS, 0);
  return true;
}

bool tDalvoView::CmdHotKeys(tClassX*, int32_t) {
  tRef<tHotkeysDialog> dialog(new tHotkeysDialog(this));
  dialog->Execute(false);
  dialog->Kill();
  return true;
}

bool tDalvoView::CmdMessageLog(tClassX*, int32_t) {
  ShowMessages();
  return true;
}

bool tDalvoView::CmdOnline(tClassX*, int32_t) {
  open_link(*this, "web_page", "", IDS_NO_WEB_PAGE);
  return true;
}

bool tDalvoView::CmdContactUs(tClassX*, int32_t) {
  open_link(*this, "support_mail", "mailto:", IDS_NO_SUPPORT_MAIL);
  return true;
}

bool tDalvoView::OnHelpMenuOpen(tClassX*, int32_t) {
  // Worked out each time the menu opens, so the entry follows whichever diagram is active at that
  // moment.
  if (helpMenu_ != nullptr)
    helpMenu_->EnableCommand(GetActiveErd() != nullptr, make_handler(&tDalvoView::CmdHotKeys), 0, this);
  return true;
}

bool tDalvoView::OnWindowMenuOpen(tClassX*, int32_t) {
  tMdiMenu* menu = GetWindowMenu();
  if (menu == nullptr) return true;
  const auto cmd = [](bool (tDalvoView::*function)(tClassX*, int32_t)) { return make_handler(function); };
  // Arranging needs only some child window, while closing and redrawing need an active one, hence
  // the two conditions.
  const bool children = GetChildWindowCount() > 0;
  const bool active = ActiveChild() != nullptr;
  menu->EnableCommand(children, cmd(&tDalvoView::TileChildren), 0, this);
  menu->EnableCommand(children, cmd(&tDalvoView::CascadeChildren), 0, this);
  menu->EnableCommand(children, cmd(&tDalvoView::CmdFitToProgramWindow), 0, this);
  menu->EnableCommand(active, cmd(&tDalvoView::CmdCloseWindow), 0, this);
  menu->EnableCommand(active, cmd(&tDalvoView::OnRedrawCommand), 0, this);
  tTextWindow* messages = FindMessagesWindow();
  // Offered only while the message window does not exist or is hidden, since otherwise there is
  // nothing to bring up.
  menu->EnableCommand(messages == nullptr || messages->IsHidden(), cmd(&tDalvoView::CmdMessageLog), 0, this);
  return true;
}
