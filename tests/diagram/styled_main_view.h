#pragma once
// The main-view stand-in of the element tests: the recording main view with the shipped style
// table, box colour schemes and colour keys (filled from the build's default styles file, as the
// real main window fills them), and the colour choosers answered from queues.

#include <deque>
#include <string>

#include "graphics/resource_manager.h"
#include "graphics/vert_colors.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/shipped_styles.h"

class tStyledMainView : public tRecordingMainView {
 public:
  explicit tStyledMainView(const std::string& settingsFile)
      : tRecordingMainView(settingsFile), styles(new tResourceManager(kStyleCount)) {
    loaded = fill_shipped_styles(*styles, schemes);
  }
  ~tStyledMainView() override { styles->Cleanup(); }

  tVertColors* FindVertColors(COLORREF colour) override { return schemes.FindVertColors(colour); }
  tVertColors* FindVertColorsByKey(COLORREF colour) override { return schemes.FindVertColorsByKey(colour); }
  tVertColors* GetVertColors(int32_t position) override { return schemes.GetVertColors(position); }
  COLORREF PopupColorMenu(COLORREF, int32_t x, int32_t y, bool withOther) override {
    popupAt = {x, y};
    popupWithOther = withOther;
    return Next(popupAnswers);
  }
  COLORREF ChooseCustomColor(tWindow*, COLORREF) override { return Next(colourAnswers); }
  int32_t GetVertexWidth() const override { return vertexWidth; }
  tResourceManager* GetStyles() const override { return styles.Get(); }

  tRef<tResourceManager> styles;
  tVertColorsTable schemes;
  bool loaded = false;
  std::deque<COLORREF> popupAnswers;   // colours the colour pop-up answers (-1 when it runs out)
  std::deque<COLORREF> colourAnswers;  // colours the colour chooser answers
  int32_t vertexWidth = 100;
  tLocation popupAt{-1, -1};  // where the colour pop-up last opened
  bool popupWithOther = false;

 private:
  static COLORREF Next(std::deque<COLORREF>& answers) {
    if (answers.empty()) return static_cast<COLORREF>(-1);
    const COLORREF answer = answers.front();
    answers.pop_front();
    return answer;
  }
};
