#pragma once
// Small laid-out reports for the output and preview tests: a few pages of text runs, lines and
// boxes in twips, made as the layout makes them (paper from the set-up, items in drawing order),
// and the offscreen application the windows need.

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "reports/engine/page_model.h"

// `count` pages on the given paper, each with a title run, a bold serif run, a rule and a box,
// and the words "Page N" in mono at the bottom right.
inline tReportPages sample_pages(int count, tPaperSize paper = tPaperSize::A4,
                                 tPaperOrientation orientation = tPaperOrientation::Portrait) {
  tReportPages pages;
  for (int number = 1; number <= count; ++number) {
    tReportPage page;
    PaperTwips(paper, orientation, page.WidthTwips, page.HeightTwips);
    const std::int32_t right = page.WidthTwips - page.Margins.Right;
    const std::int32_t bottom = page.HeightTwips - page.Margins.Bottom;
    tPageItem title;
    title.Text = number == 1 ? "Attributes of the order model" : "Continued: customer entity";
    title.FontPoints = 16;
    title.Left = page.Margins.Left;
    title.Top = page.Margins.Top;
    title.Right = right;
    title.Bottom = page.Margins.Top + 400;
    title.Align = tReportAlign::Center;
    page.Items.push_back(title);
    tPageItem rule;
    rule.Kind = tPageItemKind::Line;
    rule.Left = page.Margins.Left;
    rule.Right = right;
    rule.Top = rule.Bottom = page.Margins.Top + 480;
    rule.PenTwips = 30;
    page.Items.push_back(rule);
    tPageItem heading;
    heading.Text = "Entity ORDERS" + std::to_string(number);
    heading.FontName = "Times New Roman";
    heading.Bold = true;
    heading.FontPoints = 12;
    heading.Left = page.Margins.Left + 100;
    heading.Top = page.Margins.Top + 600;
    heading.Right = right;
    heading.Bottom = heading.Top + 300;
    page.Items.push_back(heading);
    tPageItem box;
    box.Kind = tPageItemKind::Box;
    box.Left = page.Margins.Left;
    box.Top = page.Margins.Top + 560;
    box.Right = right;
    box.Bottom = box.Top + 2000;
    page.Items.push_back(box);
    tPageItem footer;
    footer.Text = "Page " + std::to_string(number);
    footer.FontName = "Courier New";
    footer.Left = right - 2000;
    footer.Top = bottom - 300;
    footer.Right = right;
    footer.Bottom = bottom;
    footer.Align = tReportAlign::Right;
    page.Items.push_back(footer);
    pages.push_back(page);
  }
  return pages;
}

// The one application object of the executable, offscreen unless the run asks for a platform.
inline void ensure_report_application() {
  if (QCoreApplication::instance() != nullptr) return;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "reports_tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives for the process
}

// Runs the event loop for `ms` milliseconds, so queued calls and deferred deletes happen.
inline void spin_events(int ms = 30) {
  // Deletes asked for outside any loop (a test's own close) wait for an explicit send.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}
