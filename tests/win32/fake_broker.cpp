// A stand-in for the broker trading programs, for the tests of the Win32
// window calls: real windows in a process of their own, shaped the way the
// broker link walks them. Each broker program is laid out first on a
// SimulatedDesktop by AddSimulatedBrokerScreen, the same layout the link's
// unit tests use, and then copied window for window into real windows.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fake_broker_layout.h"
#include "model/broker/broker_screens.h"
#include "model/broker/simulated_broker.h"
#include "model/broker/simulated_desktop.h"

namespace pex::fake_broker {
namespace {

WNDPROC g_edit_proc = nullptr;

std::wstring Widen(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

// A frame shows, in large type, what its screen's code box holds, so that a
// picture of the screen shows the code a client typed.
constexpr wchar_t kCodeBoxProperty[] = L"KivoCodeBox";
constexpr UINT_PTR kShowCodeTimer = 1;

void PaintCodeBoxText(HWND frame) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(frame, &paint);
  const auto code_box = static_cast<HWND>(GetPropW(frame, kCodeBoxProperty));
  if (code_box != nullptr) {
    wchar_t code[64] = {};
    GetWindowTextW(code_box, code, 64);
    const std::wstring line = std::wstring(L"종목코드: ") + code;
    HFONT font = CreateFontW(-36, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                             L"NanumGothic");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 24, 80, line.c_str(), static_cast<int>(line.size()));
    SelectObject(dc, old);
    DeleteObject(font);
  }
  EndPaint(frame, &paint);
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) {
    PaintCodeBoxText(window);
    return 0;
  }
  if (message == WM_TIMER && wparam == kShowCodeTimer) {
    InvalidateRect(window, nullptr, TRUE);
    return 0;
  }
  if (message == kPing) {
    const LONG_PTR count = GetWindowLongPtrW(window, GWLP_USERDATA) + 1;
    SetWindowLongPtrW(window, GWLP_USERDATA, count);
    return kPingAnswer;
  }
  if (message == kPingCount) return GetWindowLongPtrW(window, GWLP_USERDATA);
  return DefWindowProcW(window, message, wparam, lparam);
}

// A code box selects what it holds when it gets the focus, so that a code
// typed next replaces the previous one.
LRESULT CALLBACK CodeBoxProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const LRESULT result = CallWindowProcW(g_edit_proc, window, message, wparam, lparam);
  if (message == WM_SETFOCUS) CallWindowProcW(g_edit_proc, window, EM_SETSEL, 0, -1);
  return result;
}

void RegisterClasses(HINSTANCE instance) {
  WNDCLASSW frame{};
  frame.lpfnWndProc = FrameProc;
  frame.hInstance = instance;
  frame.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  frame.lpszClassName = kFrameClass;
  RegisterClassW(&frame);
  for (const wchar_t* name : {kClientClass, kScreenClass, kPanelClass}) {
    WNDCLASSW child{};
    child.lpfnWndProc = DefWindowProcW;
    child.hInstance = instance;
    child.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    child.lpszClassName = name;
    RegisterClassW(&child);
  }
}

HWND CreateFrame(HINSTANCE instance, const std::string& caption_utf8, int slot) {
  HWND frame = CreateWindowExW(0, kFrameClass, Widen(caption_utf8).c_str(), WS_OVERLAPPEDWINDOW,
                               20 + 24 * slot, 20 + 16 * slot, 480, 320, nullptr, nullptr, instance,
                               nullptr);
  if (frame != nullptr) ShowWindow(frame, SW_SHOWNOACTIVATE);
  return frame;
}

// Copies the children of simulated window `from` under real window `to`, in
// sibling order, and records which real window each simulated one became.
bool CopyChildren(SimulatedDesktop& layout, WindowHandle from, HWND to, HINSTANCE instance,
                  std::map<WindowHandle, HWND>& copies) {
  int slot = 0;
  for (WindowHandle child = layout.StepWindow(from, WindowStep::kFirstChild); child != 0;
       child = layout.StepWindow(child, WindowStep::kNextSibling), ++slot) {
    std::string class_name;
    layout.ReadClassName(child, class_name, 80);
    const wchar_t* real_class = kPanelClass;
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (class_name == "SimMdiClient") {
      real_class = kClientClass;
    } else if (class_name == "SimHtsScreen") {
      real_class = kScreenClass;
      style |= WS_CAPTION | WS_BORDER;
    } else if (class_name == "SimEdit") {
      real_class = L"Edit";
      style |= WS_BORDER | ES_AUTOHSCROLL;
    }
    HWND real = CreateWindowExW(0, real_class, Widen(layout.Text(child)).c_str(), style,
                                2 + 3 * (slot % 20), 2 + 3 * (slot / 20), 200, 24, to,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + slot)), instance,
                                nullptr);
    if (real == nullptr) return false;
    // A window is placed after its siblings, whatever the window manager's
    // own rule for new windows is, so that sibling order is creation order.
    SetWindowPos(real, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (real_class == std::wstring(L"Edit")) {
      g_edit_proc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(real, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CodeBoxProc)));
    }
    copies[child] = real;
    if (!CopyChildren(layout, child, real, instance, copies)) return false;
  }
  return true;
}

struct BrokerProgram {
  int index = 0;
  HWND top = nullptr;
  HWND screen = nullptr;
  HWND code_box = nullptr;
};

bool BuildBrokerProgram(HINSTANCE instance, int index, int slot, BrokerProgram& program) {
  SimulatedDesktop layout;
  const SimulatedBrokerScreen laid = AddSimulatedBrokerScreen(layout, index, 0, kScreenCaptionRest);
  std::map<WindowHandle, HWND> copies;
  copies[laid.top] = CreateFrame(instance, layout.Text(laid.top), slot);
  if (copies[laid.top] == nullptr) return false;
  if (!CopyChildren(layout, laid.top, copies[laid.top], instance, copies)) return false;
  program.index = index;
  program.top = copies[laid.top];
  program.screen = copies[laid.screen];
  program.code_box = copies[laid.code_box];
  SetPropW(program.top, kCodeBoxProperty, program.code_box);
  SetTimer(program.top, kShowCodeTimer, 500, nullptr);
  return true;
}

std::set<int> ParseIndexList(const wchar_t* text) {
  std::set<int> indexes;
  std::wstring s(text);
  std::size_t start = 0;
  while (start <= s.size()) {
    const std::size_t comma = s.find(L',', start);
    const std::wstring item =
        s.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
    if (!item.empty()) indexes.insert(static_cast<int>(std::wcstol(item.c_str(), nullptr, 10)));
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  return indexes;
}

long long Number(HWND window) { return static_cast<long long>(reinterpret_cast<INT_PTR>(window)); }

int Run(HINSTANCE instance) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::wstring report_path;
  std::wstring ready_event;
  std::set<int> omit;
  std::set<int> duplicate;
  int lifetime_seconds = kDefaultLifetimeSeconds;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::wstring option = argv[i];
    if (option == L"--report") {
      report_path = argv[i + 1];
    } else if (option == L"--ready") {
      ready_event = argv[i + 1];
    } else if (option == L"--omit") {
      omit = ParseIndexList(argv[i + 1]);
    } else if (option == L"--duplicate") {
      duplicate = ParseIndexList(argv[i + 1]);
    } else if (option == L"--lifetime") {
      lifetime_seconds = static_cast<int>(std::wcstol(argv[i + 1], nullptr, 10));
    } else {
      return 2;
    }
  }
  LocalFree(argv);
  if (report_path.empty() || lifetime_seconds < 1) return 2;

  RegisterClasses(instance);
  struct Decoy {
    const char* name;
    HWND window;
  };
  std::vector<Decoy> decoys;
  int slot = 0;
  for (const auto& [name, caption] :
       {std::pair{kDecoyTagInside, kDecoyTagInsideCaption},
        std::pair{kDecoyShort, kDecoyShortCaption}, std::pair{kDecoyLong, kDecoyLongCaption}}) {
    HWND window = CreateFrame(instance, caption, slot++);
    if (window == nullptr) return 3;
    decoys.push_back({name, window});
  }
  std::vector<BrokerProgram> programs;
  for (int index = 1; index < kHtsScreenCount; ++index) {
    if (omit.contains(index)) continue;
    const int copies = duplicate.contains(index) ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
      BrokerProgram program;
      if (!BuildBrokerProgram(instance, index, slot++, program)) return 3;
      programs.push_back(program);
    }
  }

  FILE* report = _wfopen(report_path.c_str(), L"w");
  if (report == nullptr) return 4;
  for (const BrokerProgram& p : programs) {
    std::fprintf(report, "screen %d %lld %lld %lld\n", p.index, Number(p.top), Number(p.screen),
                 Number(p.code_box));
  }
  for (const Decoy& d : decoys) std::fprintf(report, "decoy %s %lld\n", d.name, Number(d.window));
  std::fprintf(report, "end\n");
  if (std::fclose(report) != 0) return 4;

  if (!ready_event.empty()) {
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, ready_event.c_str());
    if (ready == nullptr) return 5;
    SetEvent(ready);
    CloseHandle(ready);
  }

  // Runs until told (WM_QUIT) or until its time is up.
  const UINT_PTR lifetime_timer =
      SetTimer(nullptr, 0, static_cast<UINT>(lifetime_seconds) * 1000u, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == lifetime_timer) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // The windows go with the process. (Destroying them one by one takes Wine
  // two seconds a frame on a display without a window manager.)
  return 0;
}

}  // namespace
}  // namespace pex::fake_broker

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  return pex::fake_broker::Run(instance);
}
