// libFuzzer target of the diagram files' readers: the first byte picks the reader (display file,
// member file before a valid display file, sub-model file) and the rest is the file. Each is read
// into a fresh document or agent; a damaged file must give a refusal, never a crash, a read past
// a buffer or an allocation the file's size does not back.

#include <cstdint>
#include <cstdio>
#include <string>

#include "agents/model_agent.h"
#include "diagram/document/erd.h"
#include "tests/support/temp_folder.h"

namespace {

const tTempFolder& scratch() {
  static const tTempFolder folder("agentsfuzz-diagram");
  return folder;
}

// The sub-model reader on a folder of its own, opening no diagram.
class tFileOnlyAgent : public tModelAgent {
 public:
  tTmpStr GetModelFolder() override { return tTmpStr(scratch().Path().c_str()); }
  tErd* OpenDiagram(const tStr&, const tStr&) override { return nullptr; }
};

const std::string kValidDisplay = std::string("\x09\x00", 2) + "Dalvo ERD" + std::string("\x00\x04\x00", 3) +
                                  "1.32" + std::string(1, '\0') + std::string(16, '\0') +
                                  std::string(2, '\0');

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string folder = scratch().Path();
  write_file(folder + "/DIAG1.DPL", "");
  switch (data[0] % 3) {
    case 0:
      std::remove((folder + "/DIAG1.DPL").c_str());
      write_file(folder + "/DIAG1.erd", bytes);
      break;
    case 1:
      write_file(folder + "/DIAG1.DPL", bytes);
      write_file(folder + "/DIAG1.erd", kValidDisplay);
      break;
    default: {
      write_file(folder + "/submodel.vws", bytes);
      tRef<tFileOnlyAgent> agent(new tFileOnlyAgent);
      agent->ReadSubModelFile();
      agent->Cleanup();
      return 0;
    }
  }
  tRef<tErd> diagram(new tErd(nullptr, tString("DIAG1"), tString("DIAG1")));
  diagram->LoadDisplay(tString(folder.c_str()), tString(), tString());
  diagram->Cleanup();
  return 0;
}
