#pragma once

// Runs fake_broker.exe (next to the test program) as a process of its own and
// reads back which real windows it made.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/broker/window_system.h"

namespace pex {

// One broker program of the fake broker: its top-level frame, the screen
// captioned with the entry's tag and the code box that the entry's path
// leads to.
struct FakeBrokerScreen {
  int index = 0;
  HWND top = nullptr;
  HWND screen = nullptr;
  HWND code_box = nullptr;
};

struct FakeBrokerOptions {
  std::vector<int> omit;       // entries left out
  std::vector<int> duplicate;  // entries made twice
};

// Starts the fake broker and waits until its windows stand; ends it when
// destroyed (and the system ends it with this process, should this process
// die first). Throws std::runtime_error when it does not come up.
class FakeBrokerProcess {
 public:
  explicit FakeBrokerProcess(const FakeBrokerOptions& options = {});
  ~FakeBrokerProcess();
  FakeBrokerProcess(const FakeBrokerProcess&) = delete;
  FakeBrokerProcess& operator=(const FakeBrokerProcess&) = delete;

  const std::vector<FakeBrokerScreen>& Screens() const { return screens_; }
  // The broker programs of entry `index`, in the order they were made.
  std::vector<FakeBrokerScreen> ScreensOf(int index) const;
  // The only broker program of entry `index`; throws when there is not
  // exactly one.
  const FakeBrokerScreen& ScreenOf(int index) const;
  // A decoy frame by name (fake_broker_layout.h); throws for an unknown name.
  HWND Decoy(std::string_view name) const;

 private:
  // Asks the broker to quit, ends it when it does not, and lets it go.
  void Stop();
  void ReadReport(const std::wstring& path);

  PROCESS_INFORMATION process_{};
  HANDLE job_ = nullptr;
  std::vector<FakeBrokerScreen> screens_;
  std::vector<std::pair<std::string, HWND>> decoys_;
};

// The text of an edit control of another process, asked for with WM_GETTEXT
// (GetWindowTextA does not reach a control's text across processes).
std::string ControlText(HWND control);

// The low 16 bits of a window handle: the small value that names the same
// window, as the caption search finds it.
WindowHandle SmallHandle(HWND window);

// A value in 1..65535 that names no window now.
WindowHandle UnusedSmallHandle();

}  // namespace pex
