// The record-level faults of the simulator: what each one does to a good
// record, read back through the client's own decoders.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "sim/account/account_faults.h"
#include "sim/common/fault_mode.h"
#include "sim/common/record_faults.h"
#include "core/extended_real.h"
#include "model/market/market_record_writer.h"
#include "model/market/market_rows.h"
#include "model/strategy/strategy_record_writer.h"
#include "model/strategy/strategy_rows.h"
#include "sim/market/market_faults.h"
#include "sim/strategy/strategy_faults.h"

namespace pex::sim {
namespace {

constexpr int kTurns = 24;  // several rounds of every rotation

// Builds n distinct signal rows. Row 0 has zero rates, and each later row differs in code, name,
// price and both rates.
std::vector<SignalRow> SignalRows(int n) {
  std::vector<SignalRow> rows;
  for (int i = 0; i < n; ++i) {
    SignalRow row;
    row.code = ShortString::Of("A00" + std::to_string(1000 + i));
    row.name = "Stock" + std::to_string(i);
    row.signal_type = "*NEW";
    row.price = 1000 + i;
    row.change_rate = 0.25 * i;
    row.return_rate = -0.5 * i;
    rows.push_back(row);
  }
  return rows;
}

// Six theme rows, with codes 00 to 05 and rising rates.
MarketRecord ThemeList() {
  std::vector<ThemeRow> rows;
  for (int i = 0; i < 6; ++i) rows.push_back({ShortString::Of("0" + std::to_string(i)), "Theme" + std::to_string(i), 0.01 * i});
  return WriteThemeRecord(rows);
}

// Six history rows. The long-strings case spoils only the name field of these rows.
MarketRecord History() {
  std::vector<HistoryRow> rows;
  for (int i = 0; i < 6; ++i) rows.push_back({"Stock" + std::to_string(i), 1, 1000 + i, 45000.5 + i});
  return WriteHistoryRecord(rows);
}

// A strategy result of n rows with distinct codes, names and prices, all sharing a reference price
// of 490.
StrategyRecord Result(int n) {
  std::vector<StrategyResultRow> rows;
  for (int i = 0; i < n; ++i) {
    StrategyResultRow row;
    row.code = ShortString::Of("A00" + std::to_string(2000 + i));
    row.name = "Pick" + std::to_string(i);
    row.price = 500 + i;
    row.reference_price = 490;
    row.change_rate = 0.1 * i;
    rows.push_back(row);
  }
  return WriteStrategyResult(rows);
}

// Over 24 turns, garbage built from each listed market tag, both strategy record kinds and each
// listed account reply type must classify as unknown.
TEST(SimFaultsTest, GarbageIsNeverARecordTheClientKnows) {
  const std::string_view market_tags[] = {kTagThemeList, kTagToday,       kTagHoldings, kTagNewHigh,
                                          kTagFeatured,  kTagThemeStocks, kTagHistory};
  const std::string_view account_types[] = {kServerListReply, kLoginMessage,   kChangePasswordMessage,
                                            kEntryMessage,    kInitPasswordMessage, kForcedDuplicate,
                                            kForcedOut};
  for (std::uint64_t turn = 0; turn < kTurns; ++turn) {
    for (std::string_view tag : market_tags) {
      const MarketRecord good = WriteSignalRecord(tag, SignalRows(3));
      const MarketRecord junk = GarbageMarketRecord(good, turn);
      EXPECT_EQ(ClassifyMarketRecord(junk), MarketRecordType::kUnknown) << tag << " " << turn;
    }
    for (const StrategyRecord& good : {WriteStrategyList(std::vector<std::string>{"a", "b"}), Result(3)}) {
      EXPECT_EQ(ClassifyStrategyRecord(GarbageStrategyRecord(good, turn)), StrategyRecordType::kUnknown)
          << turn;
    }
    for (std::string_view type : account_types) {
      const AccountRecord junk = GarbageAccountRecord(BuildResultReply(type, "00"), turn);
      // The size is asserted first, so an unknown verdict cannot come from a record of the wrong
      // length.
      ASSERT_EQ(junk.size(), kAccountRecordSize);
      EXPECT_EQ(RecognizeAccountReply(junk), AccountReply::kUnknown) << type << " " << turn;
    }
  }
  // The near misses come first in the rotation: one letter short, then the
  // right letters under a length byte of 9.
  const MarketRecord today = WriteSignalRecord(kTagToday, SignalRows(1));
  // Each near miss differs from a valid header only in its length byte or its letter count. The
  // classifier therefore has to compare both.
  EXPECT_EQ(GarbageMarketRecord(today, 0).MessageType(), (ShortString{7, "PEXTODA"}));
  EXPECT_EQ(GarbageMarketRecord(today, 1).MessageType(), (ShortString{9, "PEXTODAY"}));
}

TEST(SimFaultsTest, BadCountsLieOutsideTheCapacityAndLeaveTheRows) {
  const MarketRecord today = WriteSignalRecord(kTagToday, SignalRows(12));
  const StrategyRecord result = Result(12);
  for (std::uint64_t turn = 0; turn < kTurns; ++turn) {
    const MarketRecord market = ApplyMarketFault(FaultMode::kBadCount, today, turn);
    // The raw count must equal BadCount for the market capacity and this turn, and it must lie
    // below 0 or above the capacity.
    EXPECT_EQ(market.RawRowCount(), BadCount(kMarketRowCapacity, turn));
    EXPECT_TRUE(market.RawRowCount() < 0 || market.RawRowCount() > kMarketRowCapacity) << turn;
    // Everything after the head is compared byte for byte, so the fault may change only the
    // header.
    EXPECT_TRUE(std::equal(market.bytes().begin() + kMarketHeadSize, market.bytes().end(),
                           today.bytes().begin() + kMarketHeadSize));
    const StrategyRecord strategy = ApplyStrategyFault(FaultMode::kBadCount, result, turn);
    // Strategy counts are checked only for range, not against BadCount.
    EXPECT_TRUE(strategy.RawCount() < 0 || strategy.RawCount() > kStrategyEntryCapacity) << turn;
    EXPECT_TRUE(std::equal(strategy.bytes().begin() + kStrategyHeadSize, strategy.bytes().end(),
                           result.bytes().begin() + kStrategyHeadSize));
  }
}

TEST(SimFaultsTest, LongStringsOverstateOnlyTheLengthBytes) {
  namespace f = market_row;
  // A short string field's position within a row and its text capacity. Its length byte sits at
  // the offset.
  struct Field {
    std::size_t offset, capacity;
  };
  struct Case {
    MarketRecord record;
    std::vector<Field> fields;
  };
  const Case cases[] = {
      {WriteSignalRecord(kTagToday, SignalRows(7)),
       {{f::kCodeOffset, f::kCodeCapacity}, {f::kNameOffset, f::kNameCapacity},
        {f::kSignalTypeOffset, f::kSignalTypeCapacity}}},
      {ThemeList(), {{f::kCodeOffset, f::kCodeCapacity}, {f::kNameOffset, f::kNameCapacity}}},
      {History(), {{f::kNameOffset, f::kNameCapacity}}},
  };
  for (const Case& c : cases) {
    for (std::uint64_t turn = 0; turn < 6; ++turn) {
      const MarketRecord spoilt = ApplyMarketFault(FaultMode::kLongStrings, c.record, turn);
      std::vector<std::size_t> length_bytes;
      int overstated_rows = 0;
      // The row count comes from the unspoilt record. Each listed field's length byte is collected
      // so that the scan below can skip it.
      for (int i = 0; i < c.record.RowCount(); ++i) {
        bool row_overstated = false;
        for (const Field& field : c.fields) {
          const std::size_t at = MarketRowOffset(i) + field.offset;
          length_bytes.push_back(at);
          const std::uint8_t length = spoilt.bytes()[at];
          // A changed length byte must claim more than the field holds. A row counts as overstated
          // when any of its fields changed.
          if (length != c.record.bytes()[at]) {
            EXPECT_GT(length, field.capacity);
            row_overstated = true;
          }
        }
        overstated_rows += row_overstated ? 1 : 0;
      }
      // Two rows of every three, and nothing but length bytes.
      EXPECT_GE(overstated_rows, c.record.RowCount() * 2 / 3) << turn;
      EXPECT_LT(overstated_rows, c.record.RowCount()) << turn;
      // Every byte other than the collected length bytes, header included, must equal the
      // original.
      for (std::size_t at = 0; at < kMarketRecordSize; ++at) {
        if (std::find(length_bytes.begin(), length_bytes.end(), at) != length_bytes.end()) continue;
        ASSERT_EQ(spoilt.bytes()[at], c.record.bytes()[at]) << at;
      }
    }
  }
  // Read back, a name is its whole field: the text sent, then the padding.
  const MarketRecord spoilt = ApplyMarketFault(FaultMode::kLongStrings, cases[0].record, 1);
  const SignalRow row = DecodeSignalRow(spoilt, 0);
  EXPECT_EQ(row.name.size(), f::kNameCapacity);
  EXPECT_EQ(row.name.substr(0, 6), "Stock0");

  // Strategy results: code and name; the list is left alone.
  const StrategyRecord result = ApplyStrategyFault(FaultMode::kLongStrings, Result(6), 1);
  // At turn 1, entry 0's code and name length bytes both exceed their capacities.
  EXPECT_GT(result.bytes()[StrategyEntryOffset(0) + strategy_row::kCodeOffset], strategy_row::kCodeCapacity);
  EXPECT_GT(result.bytes()[StrategyEntryOffset(0) + strategy_row::kNameOffset], strategy_row::kNameCapacity);
  const StrategyRecord list = WriteStrategyList(std::vector<std::string>{"a", "b"});
  // A strategy list must come back equal to its input.
  EXPECT_EQ(ApplyStrategyFault(FaultMode::kLongStrings, list, 1), list);

  // The server list: the servers that are there, and the notice.
  ServerList servers;
  // Only server 0 and the notice are filled. The other server slots stay empty.
  servers.names[0] = "KIVO 1";
  servers.addresses[0] = "127.0.0.1";
  servers.notice = "hello";
  const AccountRecord reply = BuildServerListReply(servers);
  const AccountRecord long_reply = ApplyAccountFault(FaultMode::kLongStrings, reply, 0);
  EXPECT_GT(long_reply[account_field::kServerName], account_field::kBodyCapacity);
  EXPECT_GT(long_reply[account_field::kServerAddress], account_field::kBodyCapacity);
  EXPECT_GT(long_reply[account_field::kNotice], account_field::kNoticeCapacity);
  EXPECT_EQ(long_reply[account_field::kServerName + account_field::kServerStride], 0);  // no second server
  // Each overstated text decodes at its field's capacity, with the sent text at the front.
  const ServerList read = DecodeServerList(long_reply);
  EXPECT_EQ(read.names[0].size(), account_field::kBodyCapacity);
  EXPECT_EQ(read.names[0].substr(0, 6), "KIVO 1");
  EXPECT_EQ(read.notice.size(), account_field::kNoticeCapacity);
  // Other replies pass as they are.
  const AccountRecord login = BuildResultReply(kLoginMessage, "00");
  // A login result reply must come back unchanged.
  EXPECT_EQ(ApplyAccountFault(FaultMode::kLongStrings, login, 0), login);
}

TEST(SimFaultsTest, BadRealsAreWhatTheirNamesSay) {
  enum class Kind { kNaN, kPlusInf, kMinusInf, kFinite };
  // Turns 0 to 7 give NaN, +inf, -inf, NaN, NaN, +inf, -inf and then a finite value through
  // ExtendedToDouble. BadDouble stays non-finite on all eight turns.
  const Kind expected[] = {Kind::kNaN,     Kind::kPlusInf, Kind::kMinusInf, Kind::kNaN,
                           Kind::kNaN,     Kind::kPlusInf, Kind::kMinusInf, Kind::kFinite};
  const auto kind = [](double v) {
    if (std::isnan(v)) return Kind::kNaN;
    if (std::isinf(v)) return v > 0 ? Kind::kPlusInf : Kind::kMinusInf;
    return Kind::kFinite;
  };
  for (std::uint64_t turn = 0; turn < std::size(expected); ++turn) {
    EXPECT_EQ(kind(ExtendedToDouble(BadExtended(turn))), expected[turn]) << turn;
    EXPECT_FALSE(std::isfinite(BadDouble(turn))) << turn;
  }

  // In a list, two rows of every three carry such values in both reals.
  const MarketRecord today = WriteSignalRecord(kTagToday, SignalRows(9));
  // Of nine rows at turn 0, a row is counted as touched when the 10 bytes of its change rate
  // differ. Each untouched row must decode identically.
  const MarketRecord spoilt = ApplyMarketFault(FaultMode::kBadReals, today, 0);
  int touched = 0;
  for (int i = 0; i < 9; ++i) {
    const SignalRow before = DecodeSignalRow(today, i);
    const SignalRow after = DecodeSignalRow(spoilt, i);
    // Names and prices survive in all nine rows.
    EXPECT_EQ(after.name, before.name);
    EXPECT_EQ(after.price, before.price);
    const auto rate = std::span(spoilt.bytes()).subspan(MarketRowOffset(i) + market_row::kChangeRateOffset, 10);
    // The check compares raw bytes rather than decoded values, because NaN never compares equal to
    // itself.
    if (std::equal(rate.begin(), rate.end(), today.bytes().begin() + MarketRowOffset(i) + market_row::kChangeRateOffset)) {
      EXPECT_EQ(after, before);
      continue;
    }
    ++touched;
  }
  EXPECT_EQ(touched, 6);

  const StrategyRecord result = ApplyStrategyFault(FaultMode::kBadReals, Result(9), 0);
  int not_finite = 0;
  // Six of the nine strategy change rates must decode as non-finite.
  for (int i = 0; i < 9; ++i) not_finite += std::isfinite(DecodeStrategyResultRow(result, i).change_rate) ? 0 : 1;
  EXPECT_EQ(not_finite, 6);
}

TEST(SimFaultsTest, ModesWithoutARecordFaultPassRecordsUnchanged) {
  const MarketRecord today = WriteSignalRecord(kTagToday, SignalRows(5));
  const StrategyRecord result = Result(5);
  // Each of these modes must return a record equal to its input from both record fault functions.
  for (FaultMode mode : {FaultMode::kNone, FaultMode::kDropMidRecord, FaultMode::kGarbage, FaultMode::kDrip,
                         FaultMode::kBurst, FaultMode::kRefuse, FaultMode::kSilent}) {
    EXPECT_EQ(ApplyMarketFault(mode, today, 3), today) << FaultModeName(mode).toStdString();
    EXPECT_EQ(ApplyStrategyFault(mode, result, 3), result) << FaultModeName(mode).toStdString();
  }
}

TEST(SimFaultsTest, EachServiceOffersItsModes) {
  struct Case {
    const char* name;
    bool market, strategy, account;
  };
  // Per mode name, the table marks which services accept it. burst, bad-count and bad-reals belong
  // to market and strategy only, while crash and the empty name are refused everywhere.
  const Case cases[] = {
      {"none", true, true, true},          {"drop", true, true, true},
      {"garbage", true, true, true},       {"drip", true, true, true},
      {"burst", true, true, false},        {"bad-count", true, true, false},
      {"long-strings", true, true, true},  {"bad-reals", true, true, false},
      {"refuse", true, true, true},        {"silent", true, true, true},
      {"crash", false, false, false},      {"", false, false, false},
  };
  for (const Case& c : cases) {
    const QString name = QString::fromLatin1(c.name);
    EXPECT_EQ(ParseFaultMode(name, FaultService::kMarket).has_value(), c.market) << c.name;
    EXPECT_EQ(ParseFaultMode(name, FaultService::kStrategy).has_value(), c.strategy) << c.name;
    EXPECT_EQ(ParseFaultMode(name, FaultService::kAccount).has_value(), c.account) << c.name;
    // Parsing and FaultModeName must round-trip for each name the market service accepts.
    if (const auto mode = ParseFaultMode(name, FaultService::kMarket)) {
      EXPECT_EQ(FaultModeName(*mode), name);
    }
  }
}

}  // namespace
}  // namespace pex::sim
