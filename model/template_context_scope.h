#pragma once
// The output a template run writes to and the object it stands on, kept for the length of a
// scope: a nested or side run (a trigger's code made for another template, a check that runs the
// create sections and throws their text away) gives the model's context back as it found it.

#include <cstdint>

#include "foundation/string.h"
#include "model/data_model.h"

class tTemplateContextScope {
 public:
  explicit tTemplateContextScope(tDataModel* model)
      : model_(model),
        outputFile_(model->CurrentOutputFile),
        outputText_(model->OutputText),
        object_(model->CurrentObject) {}
  ~tTemplateContextScope() {
    model_->CurrentOutputFile = outputFile_;
    model_->OutputText = outputText_;
    model_->CurrentObject = object_;
  }
  tTemplateContextScope(const tTemplateContextScope&) = delete;
  tTemplateContextScope& operator=(const tTemplateContextScope&) = delete;

 private:
  tDataModel* model_;
  tString outputFile_;
  tString outputText_;
  int32_t object_;
};
