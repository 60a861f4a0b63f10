#pragma once
// A page sink for tests: records what the job API hands over, keeps each preview's closed call so
// that the test closes the "window" when it likes, and fails on request.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "reports/engine/report_jobs.h"

class tRecordingPageSink : public tReportPageSink {
 public:
  bool ShowPreview(tReportJob job, const tReportPreviewRequest& request, const tReportPages& pages,
                   std::function<void()> closed, std::string& error) override {
    calls.push_back("ShowPreview");
    if (failPreview) {
      error = "no window";
      return false;
    }
    previewRequest = request;
    previewPages = pages;
    windows[job] = std::move(closed);
    return true;
  }
  bool HasPreview(tReportJob job) const override { return windows.count(job) != 0; }
  void ClosePreview(tReportJob job) override {
    calls.push_back("ClosePreview");
    CloseWindow(job);
  }
  void RaisePreview(tReportJob job) override {
    if (windows.count(job) != 0) calls.push_back("RaisePreview");
  }
  bool Print(const tReportPrintRequest& request, const tReportPages& pages, std::string& error) override {
    calls.push_back("Print");
    if (failPrint) {
      error = "printer jammed";
      return false;
    }
    printRequest = request;
    printPages = pages;
    return true;
  }

  // The user closes the job's window: it is gone, then the closed call comes.
  void CloseWindow(tReportJob job) {
    const auto it = windows.find(job);
    if (it == windows.end()) return;
    auto closed = std::move(it->second);
    windows.erase(it);
    closed();
  }

  std::vector<std::string> calls;
  bool failPreview = false;
  bool failPrint = false;
  tReportPreviewRequest previewRequest;
  tReportPrintRequest printRequest;
  tReportPages previewPages;
  tReportPages printPages;
  std::map<tReportJob, std::function<void()>> windows;
};
