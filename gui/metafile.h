#pragma once
// Enhanced metafiles of the GUI library: a recording surface on which a painter draws exactly as
// on a window, kept in memory or written to an EMF file, and the same picture written as a
// Windows metafile.

#include <cstdint>
#include <string>

#include "foundation/class_x.h"
#include "foundation/string.h"
#include "gui/geometry.h"
#include "gui/window.h"
#include "platform/win32/metafile.h"

// Owner: the diagram window that exports. Invariants: at most one of recording_ and handle_ is
// set; the frame is in hundredths of a millimetre and holds the drawn area with 20 pixels to
// spare on every side.
class tMetaFile : public tCanvas {
 public:
  static constexpr int32_t kClassId = 1030048;

  // Starts recording the area (x, y, width, height in pixels of the reference context) into the
  // file (empty: in memory). description: "application\0picture\0\0", or empty.
  tMetaFile(HDC reference, const tStr& fileName, int32_t x, int32_t y, int32_t width, int32_t height,
            const std::string& description);
  tMetaFile(const tMetaFile&) = delete;
  tMetaFile& operator=(const tMetaFile&) = delete;
  ~tMetaFile() override;
  int32_t ClassId() const override { return kClassId; }

  // The frame of an area for a reference of the given size in millimetres and pixels.
  static tRect FrameFor(int32_t horzSize, int32_t horzRes, int32_t vertSize, int32_t vertRes, int32_t x,
                        int32_t y, int32_t width, int32_t height);
  tRect GetFrame() const { return frame_; }

  // The area being recorded (pixels of the reference), so that a painter's clip can return to it.
  tRect GetArea() override { return area_; }
  tArea GetPhysicalSize() override { return {}; }
  HDC AcquireDC() override;   // the recording context, started again when none
  void ReleaseDC() override;  // ends the recording; a named file stays on disk
  // Ends the recording as ReleaseDC does (when a released painter has not ended it already);
  // false when no picture came of the last recording or its named file could not be written
  // (the file is then as it was before).
  bool EndRecording();
  // Writes the picture as a Windows metafile file; false without a picture or bits.
  bool SaveAsWindowsMetafile(const tStr& fileName);
  HENHMETAFILE GetHandle() const { return handle_; }

 private:
  void Start();
  void Close();  // the recording becomes the handle

  tString fileName_;
  std::string description_;  // with its NULs
  tRect frame_;
  tRect area_;
  HDC recording_ = nullptr;
  HDC reference_ = nullptr;
  HENHMETAFILE handle_ = nullptr;
  bool recorded_ = false;  // the last recording ended with a picture (and its file written)
};
