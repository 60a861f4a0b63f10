#include "gui/metafile.h"

#include <vector>

#include "foundation/file.h"

tMetaFile::tMetaFile(HDC reference, const tStr& fileName, int32_t x, int32_t y, int32_t width, int32_t height,
                     const std::string& description)
    : fileName_(fileName), description_(description), area_{x, y, width, height}, reference_(reference) {
  HDC measure = reference_ != nullptr ? reference_ : GetDC(nullptr);
  frame_ = FrameFor(GetDeviceCaps(measure, HORZSIZE), GetDeviceCaps(measure, HORZRES),
                    GetDeviceCaps(measure, VERTSIZE), GetDeviceCaps(measure, VERTRES), x, y, width, height);
  if (reference_ == nullptr) ::ReleaseDC(nullptr, measure);
  Start();
}

tMetaFile::~tMetaFile() {
  if (recording_ != nullptr)
    ReleaseDC();
  else if (handle_ != nullptr)
    DeleteEnhMetaFile(handle_);
}

tRect tMetaFile::FrameFor(int32_t horzSize, int32_t horzRes, int32_t vertSize, int32_t vertRes, int32_t x,
                          int32_t y, int32_t width, int32_t height) {
  // Hundredths of a millimetre per pixel; a reference that reports no pixels counts as one.
  const int32_t perPixelX = horzSize * 100 / (horzRes != 0 ? horzRes : 1);
  const int32_t perPixelY = vertSize * 100 / (vertRes != 0 ? vertRes : 1);
  return {perPixelX * (x - 20), perPixelY * (y - 20), perPixelX * (width + 39) + 1,
          perPixelY * (height + 39) + 1};
}

void tMetaFile::Start() {
  recorded_ = false;
  const RECT frame{frame_.x, frame_.y, frame_.Right(), frame_.Bottom()};
  recording_ = CreateEnhMetaFileA(reference_, fileName_.IsEmpty() ? nullptr : fileName_.Str(), &frame,
                                  description_.empty() ? nullptr : description_.c_str());
}

HDC tMetaFile::AcquireDC() {
  if (recording_ == nullptr) {
    if (handle_ != nullptr) DeleteEnhMetaFile(handle_);
    handle_ = nullptr;
    Start();
  }
  return recording_;
}

void tMetaFile::Close() {
  if (recording_ == nullptr) return;
  handle_ = CloseEnhMetaFile(recording_);
  recorded_ = handle_ != nullptr;
  recording_ = nullptr;
}

void tMetaFile::ReleaseDC() {
  Close();
  if (handle_ != nullptr) DeleteEnhMetaFile(handle_);
  handle_ = nullptr;
}

bool tMetaFile::EndRecording() {
  ReleaseDC();
  return recorded_;
}

bool tMetaFile::SaveAsWindowsMetafile(const tStr& fileName) {
  if (handle_ == nullptr) {
    if (recording_ == nullptr) return false;
    Close();
  }
  const UINT size = GetWinMetaFileBits(handle_, 0, nullptr, MM_ANISOTROPIC, reference_);
  if (size == 0) return false;
  std::vector<BYTE> bits(size);
  if (GetWinMetaFileBits(handle_, size, bits.data(), MM_ANISOTROPIC, reference_) == 0) return false;
  tFile file(fileName);
  if (!file.Create()) return false;
  const bool written = file.Write(bits.data(), size);
  file.Close();
  return written;
}
