/*
 * Runs the strategy window's receive path without a socket. Receiver feeds arriving bytes to a
 * RecordReassembler of kStrategyRecordSize, and each complete record goes through
 * DispatchStrategyRecord into one shared StrategyResultList and GridModel, with its outcome
 * appended to outcomes. The tests split a list record into three pieces and join a list and a
 * result in one burst. They also send each type in turn, to show that a list leaves the shown
 * result alone, unknown types change nothing, and a new result replaces the old one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cp949.h"
#include "core/record_reassembler.h"
#include "core/record_writer.h"
#include "model/strategy/strategy_dispatch.h"
#include "model/strategy/strategy_record_writer.h"
#include "model/strategy/strategy_result_list.h"

namespace pex {
namespace {

// The reference price is fixed at 10000 and the rate is passed on its own, so the test alone
// decides the order of the rows.
StrategyResultRow Stock(const char* code, const char* utf8_name, std::int32_t price, double rate) {
  StrategyResultRow row;
  row.code = ShortString::Of(code);
  row.name = Utf8ToCp949(utf8_name);
  row.price = price;
  row.reference_price = 10000;
  row.change_rate = rate;
  return row;
}

StrategyRecord ThreeStrategies() {
  // The names are stored in CP949, as on the wire, and the dispatch hands them back in UTF-8.
  const std::vector<std::string> names = {Utf8ToCp949("하락 반전"), Utf8ToCp949("거래량 급증"),
                                          Utf8ToCp949("가치주")};
  return WriteStrategyList(names);
}

// The window's receive path without the socket: bytes as they arrive are
// joined into records and each complete one is dispatched.
class Receiver {
 public:
  void Receive(std::span<const std::uint8_t> bytes) {
    // The callback may run zero, one or several times per call, once for each record the new bytes
    // complete.
    reassembler_.Feed(bytes, [this](std::span<const std::uint8_t> record) {
      outcomes.push_back(DispatchStrategyRecord(StrategyRecord::FromBytes(record), results, grid));
    });
  }

  StrategyResultList results;
  GridModel grid{kStrategyGridColCount, kStrategyGridRowCount};
  std::vector<StrategyDispatchResult> outcomes;

 private:
  RecordReassembler reassembler_{kStrategyRecordSize};
};

TEST(StrategyDispatchTest, AListInThreePiecesIsHandledOnceAfterTheLast) {
  Receiver receiver;
  const StrategyRecord list = ThreeStrategies();
  const auto bytes = list.bytes();
  // 10000 + 10000 + 11216 = 31216 bytes make one whole record, so nothing is dispatched until the
  // last piece arrives.
  receiver.Receive(bytes.subspan(0, 10000));
  receiver.Receive(bytes.subspan(10000, 10000));
  EXPECT_TRUE(receiver.outcomes.empty());
  receiver.Receive(bytes.subspan(20000, 11216));
  ASSERT_EQ(receiver.outcomes.size(), 1u);
  EXPECT_EQ(receiver.outcomes[0].type, StrategyRecordType::kList);
  EXPECT_EQ(receiver.outcomes[0].chooser_items,
            (std::vector<std::string>{"하락 반전", "거래량 급증", "가치주"}));
}

TEST(StrategyDispatchTest, TwoRecordsInOneBurstAreHandledInTurn) {
  Receiver receiver;
  const std::vector<StrategyResultRow> rows = {Stock("A000001", "가", 10100, 1.0),
                                               Stock("A000002", "나", 10300, 3.0)};
  std::vector<std::uint8_t> burst;
  // The two records are joined back to back so that a single Receive call carries both.
  for (const StrategyRecord& r : {ThreeStrategies(), WriteStrategyResult(rows)}) {
    burst.insert(burst.end(), r.bytes().begin(), r.bytes().end());
  }
  receiver.Receive(burst);
  ASSERT_EQ(receiver.outcomes.size(), 2u);
  EXPECT_EQ(receiver.outcomes[0].type, StrategyRecordType::kList);
  EXPECT_EQ(receiver.outcomes[0].chooser_items.size(), 3u);
  EXPECT_EQ(receiver.outcomes[1].type, StrategyRecordType::kResult);
  // A result record adds no chooser items.
  EXPECT_TRUE(receiver.outcomes[1].chooser_items.empty());
  // Shown by the server's rate, largest first.
  EXPECT_EQ(receiver.grid.Cell(kStrategyCodeColumn, 1), "A000002");
  // Row 1 holds the higher rate, 3.0, formatted as "+3.00   ".
  EXPECT_EQ(receiver.grid.Cell(2, 1), "+3.00   ");
  EXPECT_EQ(receiver.grid.Cell(kStrategyCodeColumn, 2), "A000001");
}

TEST(StrategyDispatchTest, EachRecordActsByItsTypeAlone) {
  Receiver receiver;
  const std::vector<StrategyResultRow> first = {Stock("A000001", "가", 10100, 1.0)};
  receiver.Receive(WriteStrategyResult(first).bytes());
  ASSERT_EQ(receiver.grid.Cell(kStrategyCodeColumn, 1), "A000001");

  // A list later leaves the result shown.
  receiver.Receive(ThreeStrategies().bytes());
  EXPECT_EQ(receiver.outcomes.back().type, StrategyRecordType::kList);
  // The list leaves both the result list and the grid untouched.
  EXPECT_EQ(receiver.results.current().Count(), 1);
  EXPECT_EQ(receiver.grid.Cell(kStrategyCodeColumn, 1), "A000001");

  // "SIG_LIS" (length byte 7) and other types are dropped and change nothing.
  for (const auto& [length, text] : std::vector<std::pair<std::uint8_t, std::string>>{
           {7, "SIG_LIS"}, {7, "KIVO_SI"}, {8, "PEXTODAY"}}) {
    // Each fake record carries only a length byte and text at offset 0 and a zero int32 at offset
    // 12. "SIG_LIS" with length 7 is not taken as the list type even though it starts like it.
    RecordWriter w(kStrategyRecordSize);
    w.WriteRawShortString(0, 8, length, text);
    w.WriteInt32(12, 0);
    receiver.Receive(w.bytes());
    EXPECT_TRUE(receiver.outcomes.back().dropped()) << text;
    EXPECT_TRUE(receiver.outcomes.back().chooser_items.empty()) << text;
  }
  EXPECT_EQ(receiver.results.current().Count(), 1);
  EXPECT_EQ(receiver.grid.Cell(kStrategyCodeColumn, 1), "A000001");

  // A result nobody asked for replaces the shown one whole.
  const std::vector<StrategyResultRow> second = {Stock("A000009", "다", 9000, -10.0)};
  receiver.Receive(WriteStrategyResult(second).bytes());
  EXPECT_EQ(receiver.grid.Cell(kStrategyCodeColumn, 1), "A000009");
  EXPECT_EQ(receiver.grid.Cell(2, 1), "-10.00   ");
  // The shorter result leaves row 2 empty, so no old row survives.
  EXPECT_EQ(receiver.grid.Cell(kStrategyCodeColumn, 2), "");
}

}  // namespace
}  // namespace pex
