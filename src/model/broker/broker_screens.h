#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/color.h"

namespace pex {

// One entry of the broker-screen selector `CBoxOrdWin`: the broker HTS
// screen that a double-clicked stock code is typed into.
struct HtsScreen {
  std::string_view entry_text;         // the selector's item, UTF-8
  std::string_view tag;                // how the screen's caption begins (ASCII)
  std::string_view path;               // steps from the screen to its code box
  std::string_view not_found_message;  // shown in `LblError`, UTF-8
};

// Entries of `CBoxOrdWin`, 0 ("사용안함", off) to 10.
inline constexpr int kHtsScreenCount = 11;

// All entries in selector order; entry 0 has no tag, path or message.
std::span<const HtsScreen> HtsScreens();

// The screen of selector index `index`; nullptr for 0 (off) and for any
// index outside 1..10.
const HtsScreen* HtsScreenAt(int index);

// The selector's items, in order, as the window fills `CBoxOrdWin`.
std::vector<std::string> ScreenChooserItems();

// The selector index for a saved `HtsWin` value: the value itself within
// 0..10, otherwise -1 (no selection, which acts as off).
int ScreenEntryFromSetting(int hts_win);

// The label beside the selector and the selector's hint.
inline constexpr std::string_view kScreenChooserLabel = "HTS 화면연동";
inline constexpr std::string_view kScreenChooserHint = "주문연동 화면 지정";

// Arrow background of `CBoxOrdWin`: grey while no screen is linked, light
// green while both the screen and its program's top window are known.
inline constexpr Color kOrdWinUnlinkedColor = Color::FromBgr(0xB6B6B6);
inline constexpr Color kOrdWinLinkedColor = Color::FromBgr(0xC8FFC8);

}  // namespace pex
