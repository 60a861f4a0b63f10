#pragma once
// The base of every object a user places on a diagram: a picture placed by its state's offset,
// with a position, display flags, an interaction state and the first part of its display-file
// record. The document drives selection, moving and resizing through its virtual operations;
// most do nothing here and the element classes give them their behaviour.

#include <cstdint>

#include "graphics/picture.h"

class tCadBase;
class tCadView;
class tFile;
struct tEvent;

// Interaction states.
enum CadObjState : int32_t {
  kHidden = 0,
  kNormal = 1,
  kSelected = 2,
  kMoving = 3,
  kSizing = 4,
};

// Owner: the document's root picture. Invariants: the offset of the state moves by exactly what
// the position moves, so after construction at (x, y) it is (x, y); the feedback always matches
// the state (the document changes it only through SetState).
class tCadObj : public tPicture {
 public:
  static constexpr int32_t kClassId = 1060008;

  tCadObj(tLocation position, uint32_t displayFlags, int32_t state);
  // Before a record is read: flags 0, state 1, position (0, 0) and no offset yet.
  tCadObj();
  ~tCadObj() override;

  // The virtual operations in the order the element classes override them.
  int32_t ClassId() const override { return kClassId; }
  void Draw(tPainter& painter) override { Render(painter, nullptr); }
  void DrawClipped(tPainter& painter, const tRect& clip) override { Render(painter, &clip); }
  virtual int32_t GetKind() = 0;
  virtual bool IsResizable() { return false; }
  virtual int32_t DefaultHook26() { return 0; }
  virtual uint32_t GetKeptFlags() { return 0; }
  virtual void UpdateFeedback() = 0;
  virtual void Relayout() = 0;
  virtual bool OnDrag(tCadView*, tLocation, tEvent*) { return false; }
  virtual bool OnHover(tCadView*, tLocation, tEvent*) { return false; }
  virtual bool OnRelease(tCadView*, tLocation, tEvent*) { return false; }
  virtual int32_t DefaultHook33() { return 0; }
  virtual bool HitHandle(tLocation, int32_t& code) {
    code = 0;
    return false;
  }
  virtual bool TrackResize(tCadView*, tLocation) { return false; }
  virtual int32_t DefaultHook36() { return 0; }
  virtual int32_t DefaultHook37() { return 0; }
  virtual bool EndResize(tCadView*, tLocation, tEvent*) { return false; }
  virtual int32_t DefaultHook39() { return 0; }
  virtual int32_t DefaultHook40() { return 0; }
  virtual void GetRedrawBox(tRect& box, bool withLines);
  virtual void DrawObject(tPainter& painter, const tRect* clip) = 0;
  virtual void DrawMoveFeedback(tPainter& painter) = 0;
  virtual void DrawSizeFeedback(tPainter& painter, const tRect* clip) = 0;
  virtual void DefaultHook45() = 0;
  virtual void DrawMarks(tPainter& painter, const tRect& clip) = 0;
  virtual void InvalidateMarks(tCadBase& document) = 0;
  virtual void GetMarksBounds(tRect& bounds) = 0;
  // The common part of the record: kind, position, flags and state; true when every field went.
  virtual bool Write(tFile& file);
  // Position (16-bit in an old-format file), flags and the state, which is read and dropped:
  // the object comes back in state 1.
  virtual bool Read(tFile& file);
  virtual bool OnResourceChanged(int32_t) { return false; }
  virtual void DefaultHook52() {}
  // States 1 and 2 draw the object, 4 the sizing feedback, 0 and 3 nothing.
  virtual void Render(tPainter& painter, const tRect* clip);
  // Adds the move from the position to the point to the offset (the position stays).
  virtual void ApplyMove(tLocation position);

  void Init(tLocation position, uint32_t displayFlags, int32_t state);
  tLocation MoveTo(tLocation point);
  void SetState(int32_t state);
  int32_t GetObjectState() const { return objectState_; }
  // The new flags keep the bits GetKeptFlags marks; Relayout when they changed.
  void SetFlags(uint32_t displayFlags);
  void AddFlags(uint32_t bits);
  void RemoveFlags(uint32_t bits);
  uint32_t GetFlags() const { return displayFlags_; }
  tLocation GetPosition() const { return position_; }
  int32_t GetActiveHandle() const { return activeHandle_; }
  void SetActiveHandle(int32_t handle) { activeHandle_ = handle; }
  bool IsFirstStep() const { return firstStep_; }
  void SetFirstStep(bool first) { firstStep_ = first; }
  // The resize cursor code of a handle (0 for none).
  static int32_t HandleCursorCode(int32_t handle);

 protected:
  bool firstStep_ = true;
  uint32_t displayFlags_ = 0;
  int32_t objectState_ = kNormal;
  tLocation position_;
  int32_t activeHandle_ = 8;
};
