// Looks at windows of other programs for the Windows client's tests, which
// are shell scripts and cannot send window messages themselves:
//
//   window_probe.exe code-box REPORT ENTRY
//     prints the text of the code box of fake_broker.exe's broker program
//     ENTRY (read with WM_GETTEXT, as UTF-8) and whether its frame is
//     maximised: "<text>\t<zoomed|normal>". REPORT is fake_broker's report.
//   window_probe.exe find-window CLASS CAPTION_PART SECONDS [end-process]
//     waits up to SECONDS for a visible top-level window of class CLASS whose
//     caption holds CAPTION_PART, prints its caption (as UTF-8) and, with
//     end-process, ends the process that owns it. Exit 0 when found, 1 not.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                      nullptr, nullptr);
  return utf8;
}

HWND FromNumber(const std::string& text) {
  return reinterpret_cast<HWND>(static_cast<INT_PTR>(std::strtoll(text.c_str(), nullptr, 10)));
}

int CodeBox(const std::wstring& report_path, int entry) {
  std::ifstream report{std::filesystem::path(report_path)};
  std::string line;
  while (std::getline(report, line)) {
    std::istringstream fields(line);
    std::string kind, index, top, screen, code_box;
    fields >> kind >> index >> top >> screen >> code_box;
    if (kind != "screen" || std::atoi(index.c_str()) != entry) continue;
    wchar_t text[64] = {};
    SendMessageW(FromNumber(code_box), WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));
    std::printf("%s\t%s\n", Narrow(text).c_str(), IsZoomed(FromNumber(top)) ? "zoomed" : "normal");
    return 0;
  }
  std::fprintf(stderr, "no broker program %d in %s\n", entry, Narrow(report_path).c_str());
  return 2;
}

struct Search {
  std::wstring class_name;
  std::wstring caption_part;
  HWND found = nullptr;
};

BOOL CALLBACK Visit(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  wchar_t class_name[128] = {};
  wchar_t caption[256] = {};
  GetClassNameW(window, class_name, 128);
  GetWindowTextW(window, caption, 256);
  if (IsWindowVisible(window) && search->class_name == class_name &&
      std::wstring(caption).find(search->caption_part) != std::wstring::npos) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

int FindWindowAndMaybeEnd(const std::wstring& class_name, const std::wstring& caption_part,
                          int seconds, bool end_process) {
  Search search{class_name, caption_part};
  for (int waited_ms = 0; waited_ms <= seconds * 1000; waited_ms += 200) {
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) break;
    Sleep(200);
  }
  if (search.found == nullptr) return 1;
  wchar_t caption[256] = {};
  GetWindowTextW(search.found, caption, 256);
  std::printf("%s\n", Narrow(caption).c_str());
  if (end_process) {
    DWORD process_id = 0;
    GetWindowThreadProcessId(search.found, &process_id);
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process_id);
    if (process == nullptr) return 3;
    TerminateProcess(process, 0);
    WaitForSingleObject(process, 10000);
    CloseHandle(process);
  }
  return 0;
}

}  // namespace

// The arguments arrive as UTF-16 (wmain), so a Korean caption works whatever
// the code page.
int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"code-box" && argc == 4) return CodeBox(argv[2], _wtoi(argv[3]));
  if (command == L"find-window" && (argc == 5 || argc == 6)) {
    return FindWindowAndMaybeEnd(argv[2], argv[3], _wtoi(argv[4]),
                                 argc == 6 && std::wstring(argv[5]) == L"end-process");
  }
  std::fprintf(stderr, "usage: window_probe code-box REPORT ENTRY | "
                       "find-window CLASS CAPTION_PART SECONDS [end-process]\n");
  return 2;
}
