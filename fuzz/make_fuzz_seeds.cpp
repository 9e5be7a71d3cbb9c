// Writes a small seed corpus for each fuzz target: a few well-formed inputs
// built with the same record writers as the simulator, so that even a short
// run starts from records that pass recognition and reach the grids, the
// logs and the sort.
//
// Usage: make_fuzz_seeds <folder>; writes <folder>/<target>/seed-N.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "model/account/account_record.h"
#include "core/cp949.h"
#include "core/date_time.h"
#include "core/extended_real.h"
#include "model/market/market_record_writer.h"
#include "model/strategy/strategy_record_writer.h"
#include "fuzz_input.h"

namespace pex::fuzz {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends raw bytes at the end of `out`; the record writers' `bytes()` go through here.
void Append(Bytes& out, std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// Copies the text's bytes unchanged, with no conversion, so a UTF-8 literal stays UTF-8 and a
// string already passed through Utf8ToCp949 stays CP949.
void Append(Bytes& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

// Builds the two header bytes the feed targets read before the stream: the view byte first, then
// the chunking byte. Records are appended after them.
Bytes StreamOf(std::uint8_t view, std::uint8_t chunking) { return {view, chunking}; }

// A positive `average` makes the row a held position: the other signal type, an entry price equal
// to the average, and a derived return. For example, price 131500 with average 130000 gives 1500 *
// 100 / 130000, about 1.154. With no average the return is 0.
SignalRow Stock(const char* code, const char* name, int price, double rate, int average = 0) {
  SignalRow row;
  row.code = ShortString::Of(code);
  row.name = Utf8ToCp949(name);
  row.signal_type = Utf8ToCp949(average > 0 ? "*진입" : "관심");
  row.price = price;
  row.average_price = average;
  row.entry_price = average;
  row.entry_time = 93005;
  row.trading_value = 1'500'000;
  row.change_rate = rate;
  row.return_rate = average > 0 ? (price - average) * 100.0 / average : 0.0;
  return row;
}

// A morning of the market feed: themes, positions that open, grow and close,
// the featured list that redraws the active tab, a theme's stocks and history.
Bytes MarketDay() {
  const std::vector<ThemeRow> themes = {
      {ShortString::Of("01"), Utf8ToCp949("반도체"), 0.0523},
      {ShortString::Of("02"), Utf8ToCp949("2차전지"), -0.0125},
      {ShortString::Of("A1"), Utf8ToCp949("잘못된 코드"), 0.01},
  };
  const std::vector<SignalRow> before = {
      Stock("A005930", "삼성전자", 72300, 1.5),
      Stock("A000660", "SK하이닉스", 131500, -2.25, 130000),
  };
  const std::vector<SignalRow> after = {
      Stock("A005930", "삼성전자", 72400, 1.64, 72400),
      Stock("A000660", "SK하이닉스", 131000, -2.6),
      Stock("A035420", "NAVER", 201000, 0.5, 200500),
  };
  HistoryRow entry{Utf8ToCp949("삼성전자"), 1, 72400, EncodeDateTime({2026, 12, 1, 9, 30, 5, 0})};
  HistoryRow exit{Utf8ToCp949("SK하이닉스"), -2, 131000, EncodeDateTime({2026, 12, 1, 10, 15, 0, 0})};
  const std::vector<HistoryRow> history = {entry, exit};

  // Today is written twice, first with `before` and then with `after`, so the second record
  // changes prices and holdings. A005930 becomes held, A000660 stops being held, and A035420
  // appears only in the second.
  Bytes stream;
  Append(stream, WriteThemeRecord(themes).bytes());
  Append(stream, WriteSignalRecord(kTagToday, before).bytes());
  Append(stream, WriteSignalRecord(kTagToday, after).bytes());
  Append(stream, WriteSignalRecord(kTagHoldings, after).bytes());
  Append(stream, WriteSignalRecord(kTagNewHigh, before).bytes());
  Append(stream, WriteSignalRecord(kTagFeatured, after).bytes());
  Append(stream, WriteSignalRecord(kTagThemeStocks, before).bytes());
  Append(stream, WriteHistoryRecord(history).bytes());
  return stream;
}

// A server gone wrong: reals that are not numbers, infinite or huge, counts
// outside 0..60 and length bytes above their field's capacity.
Bytes MarketFaults() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double huge = std::numeric_limits<double>::max();
  // One row carries a negative price, a NaN change rate, a negative entry time and the largest
  // int32 trading value.
  SignalRow odd = Stock("A005930", "삼성전자", -1, nan, 70000);
  odd.return_rate = -inf;
  odd.entry_time = -93005;
  odd.trading_value = std::numeric_limits<std::int32_t>::max();
  SignalRow long_code = Stock("A000660", "SK하이닉스", std::numeric_limits<std::int32_t>::min(), huge);
  // 200 is above the code field's capacity, so any reader that trusts this byte would run past the
  // field.
  long_code.code.length_byte = 200;
  long_code.return_rate = inf;
  const std::vector<SignalRow> rows = {odd, long_code};
  // Only two rows are written, but SetRowCount then claims 61, one past the 0..60 range. The
  // `negative` writer below claims -5 instead.
  MarketRecordWriter too_many(kTagToday);
  for (int i = 0; i < 2; ++i) too_many.WriteSignalRow(i, rows[i]);
  too_many.SetRowCount(61);
  MarketRecordWriter negative(kTagHoldings);
  negative.WriteSignalRow(0, odd);
  negative.SetRowCount(-5);

  const std::vector<ThemeRow> themes = {{ShortString::Of("07"), Utf8ToCp949("테마"), inf},
                                        {ShortString::Of("08"), Utf8ToCp949("테마2"), -0.99999}};
  std::vector<HistoryRow> history;
  // Each history time is a non-finite, extreme or negative value; all six share one name and the
  // smallest int32 price.
  for (double time : {nan, inf, -huge, huge, 1e15, -2.5}) {
    history.push_back({Utf8ToCp949("종목"), 4, std::numeric_limits<std::int32_t>::min(), time});
  }

  Bytes stream;
  Append(stream, WriteThemeRecord(themes).bytes());
  Append(stream, too_many.Finish().bytes());
  Append(stream, WriteSignalRecord(kTagToday, rows).bytes());
  Append(stream, negative.Finish().bytes());
  Append(stream, WriteSignalRecord(kTagFeatured, rows).bytes());
  Append(stream, WriteHistoryRecord(history).bytes());
  return stream;
}

std::vector<Bytes> MarketSeeds() {
  const Bytes day = MarketDay();
  // In the market target, view 12 gives sort column 12 % 12 - 1 = -1, ascending since bit 0x80 is
  // clear. The first tab is 12 / 12 + 0 = 1, and 1 % 7 - 1 = 0. Chunking 0 hands over the whole
  // stream in one read.
  Bytes whole = StreamOf(12, 0);  // tab 0 first, one read
  Append(whole, day);
  // View 0x80 | 7 = 135 gives sort column 135 % 12 - 1 = 2, descending. The first tab is 135 / 12
  // = 11, and 11 % 7 - 1 = 3.
  Bytes cut = StreamOf(0x80 | 7, 3);  // descending by return, reads of any size
  Append(cut, day);
  HistoryRow odd{Utf8ToCp949("똠방각하"), -3, 1000, std::numeric_limits<double>::quiet_NaN()};
  const std::vector<HistoryRow> rows = {odd};
  // View 30 gives sort column 5, ascending, and a first tab of 30 / 12 % 7 - 1 = 1.
  Bytes history = StreamOf(30, 1);
  Append(history, WriteHistoryRecord(rows).bytes());
  // View 152 gives sort column 7, descending, and a first tab of 12 % 7 - 1 = 4.
  Bytes faults = StreamOf(0x80 | 24, 2);
  Append(faults, MarketFaults());
  return {whole, cut, history, faults};
}

std::vector<Bytes> StrategySeeds() {
  const std::vector<std::string> names = {Utf8ToCp949("돌파 전략"), Utf8ToCp949("눌림목"), "GAP-UP"};
  std::vector<StrategyResultRow> rows;
  const char* stocks[] = {"삼성전자", "SK하이닉스", "NAVER", "카카오", "현대차"};
  for (int i = 0; i < 5; ++i) {
    StrategyResultRow row;
    row.code = ShortString::Of("A00" + std::to_string(5930 + i));
    row.name = Utf8ToCp949(stocks[i]);
    // The modulo binds before the addition. i = 1 gives 10000 + 7919 % 5000 = 12919, and i = 2
    // gives 10000 + 15838 % 5000 = 10838.
    row.price = 10000 + 7919 * i % 5000;
    row.reference_price = 10000;
    // The values fall by 300000 per row, so the last row, i = 4, is -200000.
    row.trading_value = 1'000'000 - 300'000 * i;
    row.market_cap = 9'000 + 700 * i;
    // The rates cycle through -1.25, 0 and 1.25 as i % 3 runs through 0, 1 and 2.
    row.change_rate = (i % 3 - 1) * 1.25;
    rows.push_back(row);
  }
  const StrategyRecord list = WriteStrategyList(names);
  const StrategyRecord result = WriteStrategyResult(rows);
  Bytes both = StreamOf(0, 0);
  Append(both, list.bytes());
  Append(both, result.bytes());
  Bytes clicked = StreamOf(0x80 | 1, 5);  // header clicks between records, reads of any size
  Append(clicked, result.bytes());
  Append(clicked, list.bytes());
  Append(clicked, result.bytes());
  return {both, clicked};
}

std::vector<Bytes> AccountSeeds() {
  ServerList list;
  // Five slots are filled: two named servers, one name of blanks and two empty ones, with empty
  // addresses for the last three.
  list.names = {Utf8ToCp949("KIVO 1서버"), Utf8ToCp949("KIVO 2서버"), "   ", "", ""};
  list.addresses = {"127.0.0.1", "127.0.0.1", "", "", ""};
  list.notice = Utf8ToCp949("오늘은 점검이 없습니다.");
  Bytes servers;
  Append(servers, BuildServerListReply(list));
  Bytes replies;
  // Several replies are joined into one seed, so the target must split them from a single buffer.
  Append(replies, BuildResultReply(kLoginMessage, "00"));
  Append(replies, BuildResultReply(kChangePasswordMessage, "01"));
  Append(replies, BuildTypeOnly(kForcedDuplicate));
  Append(replies, BuildServerListReply(list));
  return {servers, replies};
}

std::vector<Bytes> SettingsSeeds() {
  // The first byte is the control byte the settings target reads before its name=value lines. The
  // lines follow it unchanged.
  Bytes fresh = {0};
  Bytes kept = {1};
  Append(kept, "UserID= demo \nPassWord=demo1234\nServerNo=1\nFontSize=2\nHtsWin=-1\n");
  Bytes odd = {3};
  // Names in other letter cases, a value one past the int32 maximum, the int32 minimum and an
  // empty value.
  Append(odd, "serverno=+7\nFONTSIZE=2147483648\nhtswin=-2147483648\nUserId=\n");
  return {fresh, kept, odd};
}

std::vector<Bytes> ExtendedRealSeeds() {
  std::vector<Bytes> seeds;
  for (double v : {72300.0, -2.25, 0.0523, 5e-324, 1e308, std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    // Each seed is exactly the 10 encoded bytes. The target reads them as an extended real, and
    // their first 8 bytes also as a double for the encoder.
    const ExtendedBytes raw = DoubleToExtended(v);
    seeds.emplace_back(raw.begin(), raw.end());
  }
  return seeds;
}

std::vector<Bytes> NumberFormatSeeds() {
  const std::pair<double, const char*> cases[] = {
      {1234567.891, "#,##0.00   "}, {-2.25, "#,##0.00   "}, {1.5, "#,##0.0 조 "},
      {12345.6, "#,##0 억 "},      {93005, "000000"},        {0.4, "#,###  "},
  };
  std::vector<Bytes> seeds;
  for (const auto& [value, pattern] : cases) {
    // The value's 8 bytes are copied in this machine's byte order, the same way the target reads
    // them back with memcpy. The pattern's UTF-8 bytes follow.
    Bytes seed(kNumberValueSize);
    std::memcpy(seed.data(), &value, sizeof value);
    Append(seed, std::string_view(pattern));
    seeds.push_back(seed);
  }
  return seeds;
}

std::vector<Bytes> Cp949Seeds() {
  Bytes utf8;
  // The same text is given once as UTF-8 and once as CP949, because the target reads every input
  // both ways.
  Append(utf8, "  삼성전자 똠방각하 ▼▲∥⇔ KIVO 1서버");
  Bytes cp949;
  Append(cp949, Utf8ToCp949("  삼성전자 똠방각하 ▼▲∥⇔ KIVO 1서버"));
  return {utf8, cp949};
}

}  // namespace
}  // namespace pex::fuzz

int main(int argc, char** argv) {
  using namespace pex::fuzz;
  // A wrong argument count exits with status 2, before any folder is made.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  // Each key is a target's folder name under the given folder; the map writes the folders in name
  // order.
  const std::map<std::string, std::vector<Bytes>> corpora = {
      {"market_stream_fuzzer", MarketSeeds()},   {"strategy_stream_fuzzer", StrategySeeds()},
      {"account_reply_fuzzer", AccountSeeds()},  {"settings_fuzzer", SettingsSeeds()},
      {"extended_real_fuzzer", ExtendedRealSeeds()}, {"number_format_fuzzer", NumberFormatSeeds()},
      {"cp949_fuzzer", Cp949Seeds()},
  };
  for (const auto& [target, seeds] : corpora) {
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / target;
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < seeds.size(); ++i) {
      // Seeds are numbered from 1. An existing file of the same name is overwritten, because of
      // trunc.
      std::ofstream out(folder / ("seed-" + std::to_string(i + 1)), std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
      // The first failed write stops the program with status 1, and files written before it stay
      // in place.
      if (!out) {
        std::fprintf(stderr, "cannot write %s\n", (folder / ("seed-" + std::to_string(i + 1))).c_str());
        return 1;
      }
    }
  }
  return 0;
}
