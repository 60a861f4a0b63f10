#include "gui/text/progress.h"

namespace {

class tSilentProgress : public tProgress {
 public:
  void Start(const tStr&) override {}
  bool Step(const tStr&, int32_t) override { return true; }
  void End() override {}
};

tProgress* installed_progress = nullptr;

}  // namespace

tProgress* set_progress(tProgress* receiver) {
  tProgress* previous = installed_progress;
  installed_progress = receiver;
  return previous;
}

tProgress& progress() {
  static tSilentProgress silent;
  return installed_progress != nullptr ? *installed_progress : silent;
}
