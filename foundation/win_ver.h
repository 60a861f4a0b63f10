#pragma once
// The version record of the system the program runs on, as the program's branch decisions read
// it, with a readable text naming the system for the information box.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"

// The running system as a Windows version record. The program's branches choose between paths
// for old and new Windows versions; on Linux the record always reports the newer paths:
// platform NT (2), version 5.1, a workstation, no suite bits, no service pack, version flag set.
// The edition text names the running Linux system instead of a Windows edition.
// Owner: whoever made it (the GUI object keeps one). Invariants: fixed after construction.
class tWinVer : public tClassX {
 public:
  static constexpr uint32_t kPlatformWin32s = 0;
  static constexpr uint32_t kPlatformWindows = 1;
  static constexpr uint32_t kPlatformNt = 2;
  static constexpr uint8_t kWorkstation = 1;
  static constexpr uint8_t kDomainController = 2;
  static constexpr uint8_t kServer = 3;

  tWinVer();

  uint32_t GetMajorVersion() const { return major_; }
  uint32_t GetMinorVersion() const { return minor_; }
  uint32_t GetBuildNumber() const { return build_; }
  uint32_t GetPlatformId() const { return platformId_; }
  uint8_t GetProductType() const { return productType_; }
  uint32_t GetSuiteMask() const { return suiteMask_; }
  const tString& GetServicePack() const { return servicePack_; }
  bool HasVersion() const { return versionFlag_ != 0; }

  // The system's name, kernel release, kernel version and machine, as uname gives them
  // ("Linux 6.1.0-18-amd64 #1 SMP ... x86_64"); "Linux" alone when uname fails.
  tTmpStr GetEditionText() const;

 private:
  uint32_t major_ = 5;
  uint32_t minor_ = 1;
  uint32_t build_ = 0;  // no Windows build stands behind the record
  uint32_t platformId_ = kPlatformNt;
  uint8_t productType_ = kWorkstation;
  uint32_t suiteMask_ = 0;
  tString servicePack_;
  uint8_t versionFlag_ = 1;  // the record counts as given by the system
};
