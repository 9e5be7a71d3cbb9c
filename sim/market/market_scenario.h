#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/short_string.h"
#include "model/market/market_record.h"

namespace pex::sim {

// A scripted market feed for tests and demos, played to each client from the
// start when it connects. The script is a UTF-8 text file of lines:
//
//   # a comment; blank lines are skipped, and so is leading/trailing space
//   wait 500                      pause 500 ms before the next record
//   chunk 100                     send the following records in pieces of 100
//                                 bytes, one write each (0: whole records)
//   record PEXTODAY               start a record of that message type
//   record PEXTODAY count=70      ... with the row count written as given
//   record -                      ... with an empty message type
//   record PEXTLIST for=07        a record kept back as the answer to every
//                                 theme-stocks request for theme "07"
//   signal code=A005930; name=삼성전자; type=*신규진입; price=71200; avg=71000;
//          time=93005; entry=71000; partial=0; value=1523; rate=1.25; return=0.28
//                                 (on one line) a signal row; fields left out are 0
//   theme code=01; name=반도체; rate=0.0523
//   history name=삼성전자; signal=1; price=71000; time=2024-01-15 09:30:05
//                                 (time may also be days since 1899-12-30)
//   end                           end the record
//
// Rows are written in the order given, whatever their layout, so one record
// can mix them. Texts go out as CP949; rates accept "nan" and "inf". Message
// types are cut to 8 bytes. A request for a theme without a scripted answer
// gets a "PEXTLIST" record with no rows.
struct ScenarioStep {
  int wait_ms = 0;  // pause before this record goes out
  int chunk = 0;    // piece size in bytes, 0 for the whole record
  MarketRecord record;
};

struct MarketScenario {
  std::vector<ScenarioStep> steps;
  std::vector<std::pair<std::string, MarketRecord>> answers;  // theme code (CP949) and its answer

  // The scripted answer to a request for theme `code`, else an empty list.
  MarketRecord AnswerFor(const ShortString& code) const;
};

// Parses a script. On a mistake returns nothing and sets `error` to
// "line N: what is wrong".
std::optional<MarketScenario> ParseMarketScenario(std::string_view text, std::string* error);
// Reads and parses the file at `path`.
std::optional<MarketScenario> LoadMarketScenario(const std::string& path, std::string* error);

}  // namespace pex::sim
