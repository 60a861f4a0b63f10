// The main frame's tool bands: the rebar under the menu bar with its eight bands, their places
// restored from and stored to section "toolbars" of the settings file, and the layout of the
// rebar above the MDI client.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/startup/dalvo_view.h"
#include "app/startup/display_bands.h"
#include "gui/bitmap.h"
#include "gui/combo_box.h"
#include "gui/event.h"
#include "gui/font.h"
#include "gui/rebar.h"
#include "gui/text/res_str.h"
#include "gui/tool_bar.h"
#include "resources/res_ids.h"

namespace {

// Every band and the rebar itself: white to RGB(154, 154, 182), from the top.
constexpr COLORREF kGradientStart = 0xFFFFFF;
// COLORREF keeps blue in the high byte and red in the low one, so 0xB69A9A is blue 0xB6 = 182 with
// green and red 0x9A = 154.
constexpr COLORREF kGradientEnd = 0xB69A9A;
constexpr int32_t kToolButtonSize = 24;
constexpr COLORREF kImageKey = 0xFF00FF;
// The diagram windows' zoom levels in percent.
constexpr std::array<int32_t, 30> kZoomPercents{10,  20,  30,  40,  50,  55,  60,  65,  70,  75,
                                                80,  85,  90,  95,  100, 105, 110, 115, 120, 125,
                                                130, 135, 140, 145, 150, 160, 170, 180, 190, 200};

// One button of a tool bar: its image in the strip, tooltip text, handler and command data.
struct tButtonSpec {
  // Index into the bar's image strip, not the button's place in the bar: the single Display button
  // uses image 2.
  int32_t image;
  uint32_t toolTip;
  tHandler handler;
  // Tells apart the buttons that share OnToolCommand; buttons with a handler of their own pass 0.
  int32_t data;
  bool check;
};

// The number is padded to two characters, so band 3 has the key " 3" with a leading space. Reading
// and writing both take the key from here; another format would miss the places already stored.
tString band_key(int32_t bandNumber) {
  char key[8];
  std::snprintf(key, sizeof key, "%2d", bandNumber);
  return tString(key);
}

int32_t system_text_width(const tStr& text) {
  tFont font(false);
  return font.GetTextExtent(text).width;
}

// Takes the pointer by reference and clears it before Release, so code that runs during the
// release already finds null. A null bar is accepted.
void release(tToolBar*& bar) {
  tToolBar* held = bar;
  bar = nullptr;
  if (held != nullptr) held->Release();
}

}  // namespace

// Counts by opening /dev/null until open fails or 255 handles are held, so 255 means "at least
// 255". While it runs the process may have no descriptors left, and an open on another thread can
// fail.
int32_t CountFreeFileHandles() {
  std::vector<int> opened;
  while (opened.size() < 255) {
    const int handle = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (handle < 0) break;
    opened.push_back(handle);
  }
  for (const int handle : opened) close(handle);
  return static_cast<int32_t>(opened.size());
}

// Scans upward from bit 0: 0x28 (binary 101000) gives 3. An empty mask gives 32, which is no valid
// bit index, so callers must test for it before shifting by the result.
int32_t tDalvoView::LowestBitIndex(uint32_t mask) {
  for (int32_t bit = 0; bit < 32; ++bit) {
    if ((mask & (1u << bit)) != 0) return bit;
  }
  return 32;
}

// Needs rebar_ to exist already. The reference added here belongs to the view and is given back in
// ReleaseToolBands.
tToolBar* tDalvoView::NewToolBar() {
  auto* bar = new tToolBar(tRect{0, 0, 0, 30}, rebar_, kToolButtonSize, kToolButtonSize, true, false, false,
                           true, false);
  bar->AddRef();
  bar->SetMaskColor(kImageKey);
  bar->SetPadding(6, 6);
  bar->SetFitWidth(true);
  bar->EnableToolTips(true);
  return bar;
}

void tDalvoView::AddBand(tWindow* window, const tStr& caption) {
  if (tReBarBand* band = rebar_->AddBand(window, caption, -1, false))
    band->SetBackgroundGradient(kGradientStart, kGradientEnd, 0);
}

// Looks a band up by its child window because its order changes whenever bands are moved. Orders
// count from 1. A null window is answered with null, so the result of GetBandWindow can be passed
// in unchecked.
tReBarBand* tDalvoView::FindBand(tWindow* window) const {
  if (rebar_ == nullptr || window == nullptr) return nullptr;
  for (int32_t order = 1; order <= rebar_->GetBandCount(); ++order) {
    tReBarBand* band = rebar_->GetBandAt(order);
    if (band != nullptr && band->GetBandChild() == window) return band;
  }
  return nullptr;
}

// These numbers are the keys of the stored places, so renumbering would apply a stored place to a
// different band. Display and Zoom answer with the composite window, since that is what AddBand
// received and what FindBand compares.
tWindow* tDalvoView::GetBandWindow(int32_t bandNumber) const {
  switch (bandNumber) {
    case 0:
      return fileBar_;
    case 1:
      return editBar_;
    case 2:
      return dataBaseBar_;
    case 3:
      return modelBar_;
    case 4:
      return displayBand_;
    case 5:
      return zoomBand_;
    case 7:
      return adjustBar_;
    case 8:
      return shapesBar_;
    default:
      return nullptr;
  }
}

void tDalvoView::BuildToolBands() {
  // 1. The rebar, placed above the MDI client once.
  rebar_ = new tReBar(tRect{0, 0, 0, 0}, this);
  rebar_->AddRef();
  rebar_->SetBackgroundGradient(kGradientStart, kGradientEnd, 0);
  tEvent none{};
  OnSize(&none);

  // Loads three strips per bar: "AppToolFile" also needs "AppToolFile_D" for disabled and
  // "AppToolFile_H" for hot buttons. FitWidth comes last because the width depends on the buttons
  // added.
  const auto fill = [this](tToolBar* bar, const char* bitmapName, const std::vector<tButtonSpec>& buttons) {
    const std::string name(bitmapName);
    tRef<tBitMap> normal(new tBitMap(tResID(name.c_str())));
    tRef<tBitMap> disabled(new tBitMap(tResID((name + "_D").c_str())));
    tRef<tBitMap> hot(new tBitMap(tResID((name + "_H").c_str())));
    bar->AddImage(normal.Get());
    bar->AddDisabledImage(disabled.Get());
    bar->AddHotImage(hot.Get());
    for (const tButtonSpec& button : buttons) {
      bar->AddButton(button.image, button.handler, this, button.data, tResStr(tResID(button.toolTip)),
                     button.check ? 1 : 0, "");
    }
    bar->FitWidth();
  };
  const auto cmd = [](bool (tDalvoView::*function)(tClassX*, int32_t)) { return make_handler(function); };
  const tHandler tool = cmd(&tDalvoView::OnToolCommand);

  // 2. File, Edit, DataBase and Model.
  fileBar_ = NewToolBar();
  fill(fileBar_, "AppToolFile",
       {{0, 32914, cmd(&tDalvoView::CmdNew), 0, false},
        {1, 32915, cmd(&tDalvoView::CmdOpen), 0, false},
        {2, 32916, cmd(&tDalvoView::CmdSave), 0, false}});
  AddBand(fileBar_, "");
  editBar_ = NewToolBar();
  fill(editBar_, "AppToolDiagObjs",
       {{0, 32917, tool, 12, true},
        {1, 32918, tool, 1, true},
        {2, 32972, tool, 18, true},
        {3, 32919, tool, 4, true},
        {4, 32920, tool, 3, true},
        {5, 32949, tool, 17, true}});
  AddBand(editBar_, "");
  dataBaseBar_ = NewToolBar();
  fill(dataBaseBar_, "AppToolDataBase",
       {{0, 32960, cmd(&tDalvoView::CmdReverseEngineerAny), 0, false},
        {1, 32962, cmd(&tDalvoView::CmdCheckDataIntegrity), 0, false},
        {2, 32961, cmd(&tDalvoView::CmdSynchronizeAny), 0, false}});
  AddBand(dataBaseBar_, "");
  modelBar_ = NewToolBar();
  fill(modelBar_, "AppToolModel",
       {{0, 32963, cmd(&tDalvoView::CmdGoTo), 0, false},
        {1, 32965, cmd(&tDalvoView::CmdCheckModelIntegrity), 0, false},
        {2, 32964, cmd(&tDalvoView::CmdMergeModel), 0, false}});
  AddBand(modelBar_, "");

  // 3. Display: the box of display modes beside the Display Settings button.
  displayBar_ = NewToolBar();
  fill(displayBar_, "AppToolDisplay", {{2, 32971, cmd(&tDalvoView::CmdDisplaySettings), 0, false}});
  displayBox_ = new tComboBox(tRect{0, 0, 100, 200}, this, false);
  const int32_t buttonWidth = displayBox_->GetButtonArea().width;
  const tArea boxSize = displayBox_->GetWindowSize();
  displayBox_->SetSize(system_text_width(tResStr(tResID(IDS_DISPLAY_BOX_WIDEST))) + buttonWidth + 10,
                       boxSize.height);
  // The list order fixes each entry's position in the box, and the ids are not ascending: 32930
  // stands before 32929. OnDisplayBoxChanged and the selection below depend on this order.
  for (const uint32_t entry : {32927u, 32928u, 32930u, 32929u, 32931u, 32932u})
    displayBox_->AddString(tResStr(tResID(entry)));
  displayBox_->dropDownCount = 6;
  displayBox_->SetHandlers(this, cmd(&tDalvoView::OnDisplayBoxChanged), nullptr, 0);
  displayBox_->SetSelection(1);
  displayBand_ = new tDisplayRebarBand(this, displayBox_, displayBar_);
  displayBand_->SetBackgroundGradient(kGradientStart, kGradientEnd, 0);
  displayBox_->SetBackgroundColor(0xFFFFFF);
  AddBand(displayBand_, "");

  // 4. Zoom: Fit, Dynamic Zoom, Hand and Zoom-Out, the zoom box, then Zoom-In.
  zoomBar_ = NewToolBar();
  fill(zoomBar_, "AppToolZoom",
       {{0, 32975, cmd(&tDalvoView::CmdFitToWindow), 0, false},
        {1, 32973, tool, 19, true},
        {2, 32974, tool, 20, true},
        {3, 32937, cmd(&tDalvoView::CmdZoomOut), 0, false}});
  zoomInBar_ = NewToolBar();
  // Uses the same strip as zoomBar_, which takes images 0 to 3. Zoom-In has a bar of its own
  // because the zoom box stands between it and the other buttons.
  fill(zoomInBar_, "AppToolZoom", {{4, 32936, cmd(&tDalvoView::CmdZoomIn), 0, false}});
  const tRect displayArea = displayBox_->GetAreaInParent();
  zoomBox_ =
      new tZoomComboBox(tRect{displayArea.x, displayArea.y, displayArea.width, 300}, this, false, false);
  // "200%" is the last and highest level, so it stands for the longest labels. The button width
  // measured on the display box is reused here.
  zoomBox_->SetSize(system_text_width("200%") + buttonWidth + 10, zoomBox_->GetWindowSize().height);
  for (const int32_t percent : kZoomPercents)
    zoomBox_->AddString(tString((std::to_string(percent) + "%").c_str()));
  zoomBox_->dropDownCount = static_cast<int32_t>(kZoomPercents.size());
  zoomBox_->SetDroppedWidth(70);
  zoomBox_->SetReadOnly(true);
  zoomBox_->SetBackgroundColor(0xFFFFFF);
  zoomBox_->SetHandlers(this, cmd(&tDalvoView::OnZoomBoxChanged), nullptr, 0);
  zoomBand_ = new tZoomRebarBand(this, zoomBox_, zoomBar_, zoomInBar_);
  zoomBand_->SetBackgroundGradient(kGradientStart, kGradientEnd, 0);
  AddBand(zoomBand_, "");

  // 5. Band number 6 stays empty. 6. Adjust and Shapes.
  adjustBar_ = NewToolBar();
  fill(adjustBar_, "AppToolAlign",
       {{0, 32939, cmd(&tDalvoView::CmdVerticalShrink), 0, false},
        {1, 32940, cmd(&tDalvoView::CmdHorizontalShrink), 0, false},
        {2, 32941, cmd(&tDalvoView::CmdVerticalExpand), 0, false},
        {3, 32942, cmd(&tDalvoView::CmdHorizontalExpand), 0, false},
        {4, 32970, cmd(&tDalvoView::CmdAlign), 0, false}});
  AddBand(adjustBar_, "");
  shapesBar_ = NewToolBar();
  fill(shapesBar_, "AppToolDrawing",
       {{0, 32922, tool, 10, true},
        {1, 32923, tool, 8, true},
        {2, 32924, tool, 9, true},
        {3, 32925, tool, 6, true},
        {4, 32926, tool, 7, true}});
  AddBand(shapesBar_, "");

  // 7. The places the settings file keeps; Shapes starts hidden.
  for (const int32_t number : {0, 1, 2, 3, 4, 5, 7}) RestoreBandLayout(number, GetBandWindow(number), false);
  RestoreBandLayout(8, shapesBar_, true);
  rebar_->Layout();
  // 8.
  rebar_->Show();
  // The first OnSize ran with an empty rebar; its height may differ now that bands are added,
  // moved and hidden, so the MDI client is placed again.
  OnSize(&none);
}

// A stored value is "order,row,shown": " 3, 1,0" moves the band to order 3 in row 1 and hides it.
// hiddenByDefault counts only when nothing is stored.
void tDalvoView::RestoreBandLayout(int32_t bandNumber, tWindow* window, bool hiddenByDefault) {
  SetIniSection("toolbars");
  const std::string value = ReadIniString(band_key(bandNumber), "").Str();
  // The section is shared state, so it is switched back before the first return below.
  SetIniSection("");
  tReBarBand* band = FindBand(window);
  if (value.empty()) {
    if (hiddenByDefault && band != nullptr) band->SetVisible(false);
    return;
  }
  // The added comma ends the last field like the others, so three fields give exactly three
  // commas.
  const std::string fields = value + ",";
  if (std::count(fields.begin(), fields.end(), ',') != 3) return;  // another form: left where it was added
  const size_t first = fields.find(',');
  const size_t second = fields.find(',', first + 1);
  const int32_t order = std::atoi(fields.substr(0, first).c_str());
  const int32_t row = std::atoi(fields.substr(first + 1, second - first - 1).c_str());
  const int32_t shown = std::atoi(fields.substr(second + 1).c_str());
  if (band == nullptr) return;
  // Out-of-range or non-numeric fields are pulled into range: with 8 bands, order 12 becomes 8,
  // and "x" reads as 0 and becomes 1. A band that was found means the count is at least 1, which
  // clamp needs for its bounds.
  rebar_->MoveBand(band, std::clamp(order, 1, rebar_->GetBandCount()), std::max(row, 1));
  if (shown == 0) band->SetVisible(false);
}

void tDalvoView::PlaceBand(tWindow* window, int32_t order) {
  if (tReBarBand* band = FindBand(window)) {
    rebar_->MoveBand(band, order, 1);
    band->SetVisible(true);
  }
}

// Must run before ReleaseToolBands, which clears rebar_ and so leaves nothing to write. The format
// has to keep the three fields that RestoreBandLayout expects.
void tDalvoView::SaveToolbarLayout() {
  if (rebar_ == nullptr) return;
  SetIniSection("toolbars");
  for (const int32_t number : {0, 1, 2, 3, 4, 5, 7, 8}) {
    const tReBarBand* band = FindBand(GetBandWindow(number));
    if (band == nullptr) continue;
    char value[32];
    std::snprintf(value, sizeof value, "%2d,%2d,%d", band->GetOrder(), band->GetRow(),
                  band->IsVisible() ? 1 : 0);
    WriteIniString(band_key(number), value);
  }
  SetIniSection("");
}

// Can be called again without effect, since each pointer is cleared as it is released.
void tDalvoView::ReleaseToolBands() {
  for (tToolBar** bar : {&fileBar_, &editBar_, &dataBaseBar_, &modelBar_, &displayBar_, &zoomBar_,
                         &zoomInBar_, &adjustBar_, &shapesBar_}) {
    release(*bar);
  }
  // The boxes and the two composite bands are children of the rebar's bands and go with it.
  displayBox_ = nullptr;
  zoomBox_ = nullptr;
  displayBand_ = nullptr;
  zoomBand_ = nullptr;
  if (tReBar* rebar = rebar_) {
    // Cleared before Kill, so that an OnSize or ChildResized arriving during the teardown returns
    // at once.
    rebar_ = nullptr;
    rebar->Kill();
    rebar->Release();
  }
}

bool tDalvoView::OnSize(tEvent*) {
  if (rebar_ == nullptr || GetClient() == nullptr) return false;
  // Resizing the rebar below can report back through ChildResized; the flag keeps that from
  // placing the MDI client a second time in mid-layout.
  inLayout_ = true;
  const tRect client = GetLocalArea();
  tMDIWindow* mdi = GetClient();
  mdi->Hide();
  const tRect bar = rebar_->GetAreaInParent();
  if (bar.width != client.width)
    rebar_->SetArea(tRect{bar.x, bar.y, client.width, bar.height});
  else
    rebar_->Layout();
  // Read again because a new width or layout can change the rebar's height. With a client height
  // of 600 and a rebar of 58, the MDI client gets 542; a rebar taller than the client leaves 0.
  const int32_t height = rebar_->GetAreaInParent().height;
  mdi->SetArea(tRect{client.x, client.y + height, client.width, std::max(client.height - height, 0)});
  mdi->Show();
  inLayout_ = false;
  return true;
}

// Covers height changes that start in the rebar itself, outside OnSize. Only the MDI client is
// moved, the rebar keeps its area, and the result is false in either case.
bool tDalvoView::ChildResized(tWindow* child, tEvent*) {
  if (child != rebar_ || rebar_ == nullptr || inLayout_ || GetClient() == nullptr) return false;
  const tRect client = GetLocalArea();
  const int32_t height = rebar_->GetAreaInParent().height;
  GetClient()->SetArea(tRect{client.x, client.y + height, client.width, std::max(client.height - height, 0)});
  return false;
}
