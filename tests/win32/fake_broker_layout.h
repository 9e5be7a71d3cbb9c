#pragma once

// What the fake broker program (fake_broker.exe) and the tests that drive it
// agree on: its command line, its report file, its window classes, the
// private messages its frames answer and the captions of its decoy windows.

#include <windows.h>

namespace pex::fake_broker {

// Command line:
//   fake_broker.exe --report FILE [--ready EVENT] [--omit 1,8] [--duplicate 3]
//                   [--lifetime SECONDS]
// builds one broker program (a top-level frame with its screen) for each
// entry 1..10 of the screen table, leaving out the --omit entries and
// building the --duplicate entries twice, writes FILE, sets the named event
// EVENT (when given; a script waits for the "end" line of FILE instead) and runs until WM_QUIT reaches its main thread or SECONDS (default
// 120) have passed.
//
// FILE, one window set a line, handles as decimal numbers:
//   screen INDEX TOP SCREEN CODE_BOX
//   decoy NAME WINDOW
//   end
inline constexpr int kDefaultLifetimeSeconds = 120;

// The window classes of the frames, the screens and the windows around them.
// The code boxes are standard edit controls ("Edit").
inline constexpr wchar_t kFrameClass[] = L"KivoFakeHtsFrame";
inline constexpr wchar_t kClientClass[] = L"KivoFakeHtsClient";
inline constexpr wchar_t kScreenClass[] = L"KivoFakeHtsScreen";
inline constexpr wchar_t kPanelClass[] = L"KivoFakeHtsPanel";
inline constexpr char kScreenClassAnsi[] = "KivoFakeHtsScreen";

// A frame answers kPing with kPingAnswer and kPingCount with the number of
// kPing messages it has received.
inline constexpr UINT kPing = WM_APP + 1;
inline constexpr UINT kPingCount = WM_APP + 2;
inline constexpr LRESULT kPingAnswer = 0x4B50;

// Decoys: top-level frames made before the broker programs, whose captions
// almost match a tag. UTF-8.
inline constexpr char kDecoyTagInside[] = "tag-inside";
inline constexpr char kDecoyTagInsideCaption[] = "주식주문 [0820]";
inline constexpr char kDecoyShort[] = "short";
inline constexpr char kDecoyShortCaption[] = "[082";
inline constexpr char kDecoyLong[] = "long";
inline constexpr char kDecoyLongCaption[] =
    "Kivo fake broker: a caption longer than the link reads, which is 79 bytes, "
    "so that the read must stop in time";

// What each broker program's screen caption holds after its tag.
inline constexpr char kScreenCaptionRest[] = " 주식주문";

}  // namespace pex::fake_broker
