#pragma once
// The Settings sheet under test: running it through the frame's command with a script that works
// its pages, finding a page by its class, and the look of a page: each control inside its page
// and its group box, none overlapping another, each caption fitting its control in the layer's
// fonts; grabs go to the build's grab folder for a person to look at.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/startup/dalvo_view.h"
#include "gui/button.h"
#include "gui/group_box.h"
#include "gui/property_sheet.h"
#include "gui/tab_control.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/controls_private.h"
#include "tests/gui/controls_support.h"

namespace settings_sheet {

// The sheet the frame's command runs: script sees it running, with every page built.
inline std::vector<tModalRun> run_settings(tDalvoView& frame,
                                           std::function<void(tPropertySheetDialog&)> script) {
  tModalScripts scripts({[&](tDialog& dialog) {
    script(static_cast<tPropertySheetDialog&>(dialog));
    pump_gui();
  }});
  frame.CmdSettings(nullptr, 0);
  pump_gui();
  return scripts.Runs();
}

template <class tPage>
tPage* find_page(tPropertySheetDialog& sheet) {
  for (int32_t position = 1; position <= sheet.GetPageCount(); ++position)
    if (sheet.GetPage(position)->ClassId() == tPage::kClassId)
      return static_cast<tPage*>(sheet.GetPage(position));
  return nullptr;
}

// The tab titles in tab order.
inline std::vector<std::string> tab_titles(tPropertySheetDialog& sheet) {
  std::vector<std::string> titles;
  for (int32_t tab = 0; tab < sheet.GetTabStrip()->GetTabCount(); ++tab)
    titles.emplace_back(sheet.GetTabStrip()->GetTabText(tab).Str());
  return titles;
}

// Shows the tab as the user's click would (the sheet asks and switches pages).
inline void show_tab(tPropertySheetDialog& sheet, int32_t tab) {
  SendMessageA(sheet.GetTabStrip()->GetHandle(), TCM_SETCURFOCUS, static_cast<WPARAM>(tab), 0);
  pump_gui();
}

inline void click(tButton* button) {
  button->Click();
  pump_gui();
}

// The page's look as a list of faults (empty when sound), each naming the control.
inline std::vector<std::string> layout_faults(tTabDialog& page) {
  std::vector<std::string> faults;
  struct tPlaced {
    tWindow* window;
    QWidget* view;
    tRect area;
    std::string name;
  };
  std::vector<tPlaced> controls;
  const tRect pageArea{0, 0, page.GetLocalArea().width, page.GetLocalArea().height};
  for (int32_t position = 1; position <= page.GetChildCount(); ++position) {
    tWindow* child = page.GetChild(position);
    QWidget* view = win32::control_view(child->GetHandle());
    std::string name = child->GetText().Str();
    if (name.empty()) name = "control " + std::to_string(position);
    controls.push_back({child, view, child->GetAreaInParent(), name});
  }
  auto inside = [](const tRect& inner, const tRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
  };
  auto overlap = [](const tRect& a, const tRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  for (const tPlaced& control : controls) {
    if (!inside(control.area, pageArea)) faults.push_back(control.name + ": outside the page");
    if (auto* box = dynamic_cast<tGroupBox*>(control.window->GetGroup()))
      if (!inside(control.area, box->GetAreaInParent()))
        faults.push_back(control.name + ": outside its group " + box->GetText().Str());
    // Captions in the control's own font.
    QWidget* view = control.view;
    if (view == nullptr) continue;
    const QFontMetrics metrics(view->font());
    int need = 0;
    if (auto* label = qobject_cast<QLabel*>(view)) {
      // A label of two lines or more may wrap; a shorter one must hold its caption on one line.
      if (control.area.height >= 2 * metrics.height()) {
        if (label->heightForWidth(control.area.width) > control.area.height)
          faults.push_back(control.name + ": wrapped caption taller than its control");
        continue;
      }
      need = metrics.horizontalAdvance(label->text());
      if (metrics.height() > control.area.height + 2)
        faults.push_back(control.name + ": caption taller than its control");
    } else if (qobject_cast<QCheckBox*>(view) != nullptr || qobject_cast<QRadioButton*>(view) != nullptr) {
      need = view->sizeHint().width();
    } else if (auto* push = qobject_cast<QPushButton*>(view)) {
      need = metrics.horizontalAdvance(push->text().remove(u'&')) + 4;
    } else if (auto* group = qobject_cast<QGroupBox*>(view)) {
      need = metrics.horizontalAdvance(group->title()) + 8;
    }
    if (need > control.area.width)
      faults.push_back(control.name + ": caption needs " + std::to_string(need) + " pixels, has " +
                       std::to_string(control.area.width));
  }
  for (size_t first = 0; first < controls.size(); ++first)
    for (size_t second = first + 1; second < controls.size(); ++second) {
      const tPlaced& a = controls[first];
      const tPlaced& b = controls[second];
      // A group box holds its members; everything else keeps apart.
      if (a.window->GetGroup() == b.window || b.window->GetGroup() == a.window) continue;
      if (overlap(a.area, b.area)) faults.push_back(a.name + " overlaps " + b.name);
    }
  return faults;
}

}  // namespace settings_sheet
