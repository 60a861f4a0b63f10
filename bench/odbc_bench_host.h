#pragma once
// The host of the ODBC layer in the benchmarks: the active model and nothing else of a main
// window (no waits, no messages, every question answered with its default).

#include <cstdint>

#include "odbc/odbc_host.h"

namespace odbc_bench {

class tBenchHost : public tOdbcHost {
 public:
  explicit tBenchHost(tDataModel* model) : model_(model) {}
  tDataModel* GetActiveModel() override { return model_; }
  void* GetMainWindowHandle() override { return nullptr; }
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  void AddMessage(const tStr&) override {}
  void ShowMessages() override {}
  bool CheckBreak(tOdbcEchoWindow*) override { return false; }
  void RequestStop() override {}
  void ClearStop() override {}
  bool AskYesNo(const tStr&, bool yesIsDefault) override { return yesIsDefault; }
  int32_t AskTextCheck(tOdbcEchoWindow*, const tStr&, const tStr&, const tStr&, const tStr&, bool&) override {
    return 1;
  }

 private:
  tDataModel* model_;
};

}  // namespace odbc_bench
