/*
 * Buffers one client's bytes and cuts them into whole requests, using each request's leading
 * message type to choose its fixed size. Complete requests go to the callback in stream order and
 * their bytes are dropped together after the loop; a partial one stays held for the next Feed, and
 * an unknown type clears the buffer and latches failure.
 */
#include "sim/strategy/strategy_request_joiner.h"

#include "core/record_reader.h"
#include "model/strategy/strategy_record.h"

namespace pex::sim {

bool StrategyRequestJoiner::Feed(std::span<const std::uint8_t> bytes,
                                 const std::function<void(const StrategyClientRequest&)>& on_request) {
  if (failed_) return false;
  held_.insert(held_.end(), bytes.begin(), bytes.end());
  constexpr std::size_t kTypeSize = kStrategyTypeCapacity + 1;
  std::size_t at = 0;  // start of the next request in held_
  while (held_.size() - at >= kTypeSize) {
    const RecordReader head(std::span<const std::uint8_t>(held_).subspan(at, kTypeSize));
    StrategyClientRequest request;
    std::size_t size = 0;
    if (head.ShortStringIs(kStrategyTypeOffset, kStrategyTypeCapacity, kTagStrategyList)) {
      request.kind = StrategyClientRequest::Kind::kList;
      size = kStrategyRecordSize;
    } else if (head.ShortStringIs(kStrategyTypeOffset, kStrategyTypeCapacity, kTagStrategyResult)) {
      request.kind = StrategyClientRequest::Kind::kStrategy;
      size = kStrategyRequestSize;
    } else {
      failed_ = true;
      held_.clear();
      return false;
    }
    // A known type whose body has not fully arrived stops the loop; its head is read again on the
    // next Feed.
    if (held_.size() - at < size) break;
    if (request.kind == StrategyClientRequest::Kind::kStrategy) {
      request.index = StrategyRequest::FromBytes(std::span<const std::uint8_t>(held_).subspan(at, size)).Index();
    }
    at += size;
    on_request(request);
  }
  held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

}  // namespace pex::sim
