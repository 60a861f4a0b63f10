#pragma once
// tErdField: the field row of older diagram files (kind 9). Only the reader makes it; it keeps
// its record's data and writes it back unchanged, can be selected, moved and given a sizing band,
// and shows nothing (its picture is empty, so the mouse cannot hit it).

#include <cstdint>
#include <string>

#include "diagram/elements/erd_obj.h"

class tRectangle;
class tSelectRect;
class tSizingRect;

// Owner: as tErdObj. The text is kept as the bytes of the record.
class tErdField : public tErdObj {
 public:
  static constexpr int32_t kClassId = 200010016;
  static constexpr int32_t kMarkSize = 5;

  tErdField();
  ~tErdField() override;

  int32_t ClassId() const override { return kClassId; }
  int32_t GetKind() override { return kErdField; }
  bool IsResizable() override { return true; }
  void UpdateFeedback() override;
  void Relayout() override {}
  bool OnDrag(tCadView* view, tLocation position, tEvent* event) override;
  bool OnHover(tCadView* view, tLocation point, tEvent* event) override;
  bool OnRelease(tCadView* view, tLocation position, tEvent* event) override;
  bool HitHandle(tLocation point, int32_t& cursor) override;
  bool TrackResize(tCadView* view, tLocation point) override;
  bool EndResize(tCadView* view, tLocation point, tEvent* event) override;
  void DrawObject(tPainter& painter, const tRect* clip) override;
  void DrawMoveFeedback(tPainter& painter) override;
  void DrawMarks(tPainter& painter, const tRect& clip) override;
  void InvalidateMarks(tCadBase& document) override;
  void GetMarksBounds(tRect& bounds) override;
  bool OnResourceChanged(int32_t) override { return true; }
  bool Write(tFile& file) override;
  bool Read(tFile& file) override;
  void ReleaseStyles() override;
  tPopUpMenu* BuildContextMenu() override;
  tPopUpMenu* GetContextMenu() override { return nullptr; }  // no menu

  const std::string& GetText() const { return text_; }

 private:
  tSelectRect* marks_ = nullptr;       // counted
  tSizingRect* sizingBand_ = nullptr;  // owned
  std::string text_;                   // the record's bytes
  tRectangle* rectangle_ = nullptr;    // counted, not in the picture
  tRect outline_;
  int32_t stored_[2] = {};
  int32_t minimumPair_[2] = {};
  int32_t maximumPair_[2] = {};
  tClassX* styles_[4] = {};  // pen, brush, pen, font; counted or null
};
