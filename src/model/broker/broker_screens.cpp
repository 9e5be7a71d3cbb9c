#include "model/broker/broker_screens.h"

#include <array>

namespace pex {
namespace {

// Paths: C first child, N next sibling, P previous sibling, L last sibling.
constexpr std::array<HtsScreen, kHtsScreenCount> kScreens = {{
    {"사용안함", "", "", ""},
    {"신한증권:5000   ", "(5000)", "CCNNNNNNNNNNNNNNNNCNNNNNNNNNNNNNNNNNNNN",
     "신한증권 HTS 5000 주문화면을 찾을수 없습니다."},
    {"신한증권:5020   ", "(5020)", "CCNNNC", "신한증권 HTS 5020 주문화면을 찾을수 없습니다."},
    {"교보증권:0820   ", "[0820]", "CCLCLPPPPPPPCC",
     "교보증권 HTS 0820 주문화면을 찾을수 없습니다."},
    {"교보증권:0852   ", "[0852]", "CCLCLCCCLPCLPPCLCC",
     "교보증권 HTS 0852 주문화면을 찾을수 없습니다."},
    {"미래에셋:0611   ", "[0611]", "CCNCNNNNNNCNNNNNNNNNNNNNNNNNNNNNNNNNNNNCC",
     "미래에셋대우 HTS 0611 주문화면을 찾을수 없습니다."},
    {"미래에셋:0605   ", "[0605]", "CCNCNNCCNNCNNNNNCC",
     "미래에셋대우 HTS 0605 주문화면을 찾을수 없습니다."},
    {"키움증권:4989   ", "[4989]", "CCNCNCCCCNCNNNCCNNNNNNNNNC",
     "키움증권 HTS 4989 주문화면을 찾을수 없습니다."},
    {"키움증권:8080", "[8080]", "CCCLCLPPC", "키움증권 HTS 8080 주문화면을 찾을수 없습니다."},
    {"이베스트:1001", "[1001]", "CCN", "이베스트증권 HTS 1001 미니호가1 화면을 찾을수 없습니다."},
    {"이베스트:1101", "[1101]", "CCNNN", "이베스트증권 HTS 1101 현재가 화면을 찾을수 없습니다."},
}};

}  // namespace

std::span<const HtsScreen> HtsScreens() { return kScreens; }

const HtsScreen* HtsScreenAt(int index) {
  if (index < 1 || index >= kHtsScreenCount) return nullptr;
  return &kScreens[static_cast<std::size_t>(index)];
}

std::vector<std::string> ScreenChooserItems() {
  std::vector<std::string> items;
  items.reserve(kScreens.size());
  for (const HtsScreen& screen : kScreens) items.emplace_back(screen.entry_text);
  return items;
}

int ScreenEntryFromSetting(int hts_win) {
  return hts_win >= 0 && hts_win < kHtsScreenCount ? hts_win : -1;
}

}  // namespace pex
