// Replies of the account service as the login window handles them: a byte
// stream joined into 570-byte records, each recognised, its result code
// tested and, for a server list, its servers and notice decoded and the
// selector's names picked. The whole input is also read as one record of
// whatever length it has, since the readers take any span.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/account/account_record.h"
#include "core/cp949.h"
#include "core/record_reassembler.h"
#include "core/text.h"
#include "fuzz_support.h"

namespace pex::fuzz {
namespace {

// The result codes the login window looks for.
constexpr std::string_view kCodes[] = {"00", "01", "02", "03", "04", "05", "09", "99", "", "0"};

void HandleReply(std::span<const std::uint8_t> record) {
  const AccountReply reply = RecognizeAccountReply(record);
  FUZZ_CHECK(reply >= AccountReply::kServerList && reply <= AccountReply::kUnknown);
  int matching_codes = 0;
  for (std::string_view code : kCodes) matching_codes += ResultCodeIs(record, code) ? 1 : 0;
  FUZZ_CHECK(matching_codes <= 1);  // a field holds one code

  const ServerList list = DecodeServerList(record);
  for (int i = 0; i < kMaxServers; ++i) {
    FUZZ_CHECK(list.names[i].size() <= account_field::kBodyCapacity);
    FUZZ_CHECK(list.addresses[i].size() <= account_field::kBodyCapacity);
  }
  FUZZ_CHECK(list.notice.size() <= account_field::kNoticeCapacity);
  const std::vector<std::string> names = PresentServerNames(list);
  FUZZ_CHECK(names.size() <= static_cast<std::size_t>(kMaxServers));
  for (const std::string& name : names) {
    FUZZ_CHECK(!Trim(name).empty());
    FUZZ_CHECK(IsValidUtf8(Cp949ToUtf8(name)));  // as the selector shows it
  }
  FUZZ_CHECK(IsValidUtf8(Cp949ToUtf8(list.notice)));

  // A reply rebuilt from what was read reads back the same.
  if (reply == AccountReply::kServerList) {
    const AccountRecord rebuilt = BuildServerListReply(list);
    FUZZ_CHECK(rebuilt.size() == kAccountRecordSize);
    FUZZ_CHECK(RecognizeAccountReply(rebuilt) == AccountReply::kServerList);
    const ServerList again = DecodeServerList(rebuilt);
    FUZZ_CHECK(again.names == list.names);
    FUZZ_CHECK(again.addresses == list.addresses);
    FUZZ_CHECK(again.notice == list.notice);
  }
}

}  // namespace
}  // namespace pex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pex;
  using namespace pex::fuzz;
  const std::span<const std::uint8_t> input(data, size);

  // Any length, read in place: short spans read their missing fields as empty.
  HandleReply(input);

  // As the connection joins them: records of 570 bytes, the input cut in two
  // reads at a point the first byte chooses.
  RecordReassembler reassembler(kAccountRecordSize);
  std::size_t records = 0;
  const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
  for (const auto part : {input.first(cut), input.subspan(cut)}) {
    reassembler.Feed(part, [&](std::span<const std::uint8_t> record) {
      FUZZ_CHECK(record.size() == kAccountRecordSize);
      const auto expected = input.subspan(records * kAccountRecordSize, kAccountRecordSize);
      FUZZ_CHECK(std::equal(expected.begin(), expected.end(), record.begin()));
      HandleReply(record);
      ++records;
    });
  }
  FUZZ_CHECK(records == size / kAccountRecordSize);
  return 0;
}
