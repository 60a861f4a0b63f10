// Appending to a rich edit control as the messages window and the text comparison do: lines
// added at the end one by one, every third in colour (its format read, set and restored), and
// the text read back once.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/win32/rich_edit.h"
#include "platform/win32/win32.h"

namespace {

// This initialiser runs before main, so the platform is chosen before a window exists; the final 0
// keeps a value already set in the environment.
const bool offscreen = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

// The static's initialiser runs at the first call only, so later controls share one parent. The
// library is loaded here because it registers the rich edit class that BM_AppendLines creates.
HWND bench_parent() {
  static HWND window = [] {
    LoadLibraryA("\\RICHED20.DLL");
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "BenchRichParent";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "BenchRichParent", "bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                           nullptr, nullptr, nullptr);
  }();
  return window;
}

// A colour of -1 (0xFFFFFFFF, which RGB cannot yield) means plain text and skips both format
// steps.
void append(HWND edit, const char* text, COLORREF colour) {
  // A start of -1 drops any selection, so EM_REPLACESEL inserts and replaces nothing.
  SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  CHARFORMATA previous{};
  previous.cbSize = sizeof previous;
  if (colour != static_cast<COLORREF>(-1)) {
    SendMessageA(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&previous));
    CHARFORMATA coloured{};
    coloured.cbSize = sizeof coloured;
    coloured.dwMask = CFM_COLOR;
    coloured.crTextColor = colour;
    SendMessageA(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&coloured));
  }
  SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
  if (colour != static_cast<COLORREF>(-1)) {
    // The read filled the mask with other attributes too; narrowing it puts back the colour alone,
    // so the next plain line is not red.
    previous.dwMask = CFM_COLOR;
    SendMessageA(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&previous));
  }
}

void BM_AppendLines(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  char line[96];
  for (auto _ : state) {
    const HWND edit =
        CreateWindowExA(0, RICHEDIT_CLASSA, "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, 0, 0, 600,
                        400, bench_parent(), nullptr, nullptr, nullptr);
    // Each line is 56 characters, so 5,000 lines make 280,000, beyond the control's default limit
    // of 64K.
    SendMessageA(edit, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
    for (int index = 0; index < lines; ++index) {
      std::snprintf(line, sizeof line, "%5d :\tline of a compared text with a few words in it\r\n", index);
      // Indexes 0, 3, 6 and so on are red: 334 of 1,000 lines.
      append(edit, line, index % 3 == 0 ? RGB(255, 0, 0) : static_cast<COLORREF>(-1));
    }
    // One more byte for the terminating null.
    std::vector<char> text(static_cast<size_t>(GetWindowTextLengthA(edit)) + 1);
    benchmark::DoNotOptimize(GetWindowTextA(edit, text.data(), static_cast<int>(text.size())));
    DestroyWindow(edit);
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_AppendLines)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
