#pragma once
// The settings of the database systems (their numerators) as the model core reads and writes
// them: keys of the main frame's settings file, through the frame, while it lives.

#include "app/startup/dalvo_view.h"
#include "model/dbms_descr.h"

// Owner: the main frame, which installs it with set_dbms_settings and takes it back at its end.
class tDalvoView::tFrameDbmsSettings : public tDbmsSettings {
 public:
  explicit tFrameDbmsSettings(tDalvoView* frame) : frame_(frame) {}
  tTmpStr Read(const tStr& section, const tStr& key) override {
    frame_->SetIniSection(section);
    tString value = frame_->ReadIniString(key, "");
    frame_->SetIniSection("");
    return tTmpStr(value);
  }
  void Write(const tStr& section, const tStr& key, const tStr& value) override {
    frame_->SetIniSection(section);
    frame_->WriteIniString(key, value);
    frame_->SetIniSection("");
  }

 private:
  tDalvoView* frame_;
};
