/*
 * Starts fake_broker.exe from the test program's own folder and waits for it to signal that its
 * windows stand. It then parses the broker's report file into the screens and decoys that tests
 * look up by entry index or by name. Each instance takes a tag made from the process id and a
 * per-process count, so the report files and ready events of separate brokers never share a name.
 * The broker starts suspended and is put into a kill-on-close job before it runs. Stop asks it to
 * quit, ends it by force after a timeout and releases the job. The free functions read controls
 * across processes and map handles to 16-bit values.
 */
#include "fake_broker_process.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pex {
namespace {

constexpr DWORD kStartTimeoutMs = 30000;
constexpr DWORD kStopTimeoutMs = 10000;
constexpr UINT kControlReplyTimeoutMs = 5000;
// The fake broker ends by itself after this long, should nobody stop it.
constexpr int kBrokerLifetimeSeconds = 120;

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, n);
  // The trailing separator is kept so the file name can be appended directly. When the path has no
  // separator, npos + 1 wraps to 0 and the folder comes out empty.
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

std::wstring IndexList(const std::vector<int>& indexes) {
  std::wstring list;
  // For example, {1, 8} gives "1,8", the comma list the broker parses for --omit and --duplicate.
  for (int i : indexes) list += (list.empty() ? L"" : L",") + std::to_wstring(i);
  return list;
}

HWND HwndFromNumber(long long number) {
  return reinterpret_cast<HWND>(static_cast<INT_PTR>(number));
}

}  // namespace

FakeBrokerProcess::FakeBrokerProcess(const FakeBrokerOptions& options) {
  static int started = 0;
  const std::wstring tag =
      std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++started);
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring report_path = std::wstring(temp) + L"kivopex-fake-broker-" + tag + L".txt";
  const std::wstring event_name = L"Local\\KivoPexFakeBrokerReady-" + tag;
  // Deleting a leftover file with the same name keeps an old report from being read as this run's.
  DeleteFileW(report_path.c_str());

  // The event is manual-reset and starts unset; the broker opens it by name and sets it only after
  // it has closed its report.
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, event_name.c_str());
  if (ready == nullptr) throw std::runtime_error("cannot create the ready event");

  // A job that ends the broker when this process lets go of it.
  job_ = CreateJobObjectW(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  // When the last handle to the job closes, including when this process dies, the system ends
  // every process in the job.
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (job_ != nullptr) {
    SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }

  const std::wstring program = ProgramFolder() + L"fake_broker.exe";
  std::wstring command = L"\"" + program + L"\" --report \"" + report_path + L"\" --ready " +
                         event_name + L" --lifetime " + std::to_wstring(kBrokerLifetimeSeconds);
  if (!options.omit.empty()) command += L" --omit " + IndexList(options.omit);
  if (!options.duplicate.empty()) command += L" --duplicate " + IndexList(options.duplicate);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // The broker is created suspended so that it joins the job before it runs any code of its own.
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                      nullptr, nullptr, &startup, &process_)) {
    CloseHandle(ready);
    Stop();
    throw std::runtime_error("cannot start fake_broker.exe");
  }
  if (job_ != nullptr) AssignProcessToJobObject(job_, process_.hProcess);
  ResumeThread(process_.hThread);

  // Wait result 0 means the broker signalled ready, result 1 means it exited first, and anything
  // else means the timeout ran out.
  const HANDLE waited[] = {ready, process_.hProcess};
  const DWORD woke = WaitForMultipleObjects(2, waited, FALSE, kStartTimeoutMs);
  CloseHandle(ready);
  if (woke != WAIT_OBJECT_0) {
    DWORD exit_code = 0;
    GetExitCodeProcess(process_.hProcess, &exit_code);
    Stop();
    throw std::runtime_error(woke == WAIT_OBJECT_0 + 1
                                 ? "fake_broker.exe ended before its windows stood, exit code " +
                                       std::to_string(exit_code)
                                 : std::string("fake_broker.exe did not come up in time"));
  }
  try {
    ReadReport(report_path);
  } catch (...) {
    Stop();
    throw;
  }
  // The report is deleted only after a successful read; on failure the rethrow above leaves the
  // file in place.
  DeleteFileW(report_path.c_str());
}

FakeBrokerProcess::~FakeBrokerProcess() { Stop(); }

void FakeBrokerProcess::Stop() {
  if (process_.hProcess != nullptr) {
    // The primary thread is the one that runs the broker's message loop, and WM_QUIT ends that
    // loop.
    PostThreadMessageW(process_.dwThreadId, WM_QUIT, 0, 0);
    if (WaitForSingleObject(process_.hProcess, kStopTimeoutMs) != WAIT_OBJECT_0) {
      TerminateProcess(process_.hProcess, 1);
      WaitForSingleObject(process_.hProcess, kStopTimeoutMs);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
    // Zeroing the handles makes a later Stop, such as the destructor's, do nothing for the
    // process.
    process_ = {};
  }
  if (job_ != nullptr) {
    CloseHandle(job_);
    job_ = nullptr;
  }
}

void FakeBrokerProcess::ReadReport(const std::wstring& path) {
  FILE* file = _wfopen(path.c_str(), L"r");
  if (file == nullptr) throw std::runtime_error("fake_broker.exe wrote no report");
  std::string text;
  char buffer[512];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);

  std::istringstream lines(text);
  std::string line;
  bool ended = false;
  // Lines of an unknown kind are skipped, but a report without its "end" line is rejected as
  // incomplete.
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    if (kind == "screen") {
      FakeBrokerScreen s;
      long long top = 0, screen = 0, code_box = 0;
      fields >> s.index >> top >> screen >> code_box;
      s.top = HwndFromNumber(top);
      s.screen = HwndFromNumber(screen);
      s.code_box = HwndFromNumber(code_box);
      screens_.push_back(s);
    } else if (kind == "decoy") {
      std::string name;
      long long window = 0;
      fields >> name >> window;
      decoys_.emplace_back(name, HwndFromNumber(window));
    } else if (kind == "end") {
      ended = true;
    }
  }
  if (!ended) throw std::runtime_error("the fake broker's report is cut short");
}

std::vector<FakeBrokerScreen> FakeBrokerProcess::ScreensOf(int index) const {
  std::vector<FakeBrokerScreen> found;
  for (const FakeBrokerScreen& s : screens_) {
    if (s.index == index) found.push_back(s);
  }
  return found;
}

const FakeBrokerScreen& FakeBrokerProcess::ScreenOf(int index) const {
  const FakeBrokerScreen* found = nullptr;
  for (const FakeBrokerScreen& s : screens_) {
    if (s.index != index) continue;
    // A duplicated entry makes the lookup ambiguous, so ScreenOf throws instead of picking one.
    if (found != nullptr) throw std::runtime_error("more than one screen of this entry");
    found = &s;
  }
  if (found == nullptr) throw std::runtime_error("no screen of this entry");
  return *found;
}

HWND FakeBrokerProcess::Decoy(std::string_view name) const {
  for (const auto& [decoy_name, window] : decoys_) {
    if (decoy_name == name) return window;
  }
  throw std::runtime_error("no such decoy");
}

std::string ControlText(HWND control) {
  char buffer[256] = {};
  DWORD_PTR copied = 0;
  // SMTO_ABORTIFHUNG together with the timeout makes a hung broker fail the test instead of
  // blocking it.
  if (!SendMessageTimeoutA(control, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer),
                           SMTO_ABORTIFHUNG, kControlReplyTimeoutMs, &copied)) {
    throw std::runtime_error("the control did not answer WM_GETTEXT");
  }
  // The copied count excludes the terminator, and text longer than 255 characters comes back
  // truncated.
  return std::string(buffer, static_cast<std::size_t>(copied));
}

WindowHandle SmallHandle(HWND window) {
  // For example, a handle of 0x000201A4 gives 0x01A4.
  return static_cast<WindowHandle>(reinterpret_cast<UINT_PTR>(window) & 0xFFFF);
}

WindowHandle UnusedSmallHandle() {
  // The search starts at 0xFFFE and counts down, returning the first value that IsWindow rejects.
  for (WindowHandle h = 0xFFFE; h > 0; --h) {
    if (!IsWindow(reinterpret_cast<HWND>(static_cast<INT_PTR>(h)))) return h;
  }
  throw std::runtime_error("every small handle names a window");
}

}  // namespace pex
