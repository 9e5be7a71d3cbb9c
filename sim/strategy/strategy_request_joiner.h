#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace pex::sim {

// One request of a strategy-feed client.
struct StrategyClientRequest {
  enum class Kind {
    kList,      // the 31,216-byte "SIG_LIST" request
    kStrategy,  // the 336-byte "KIVO_SIG" request
  };
  Kind kind = Kind::kList;
  std::int32_t index = 0;  // kStrategy: the strategy index as sent
};

// Joins the byte stream of one client, cut anywhere, into its requests. The
// two kinds differ in size, so each request's message type (its first nine
// bytes) decides how many bytes make it whole. The stream carries no other
// framing: after a message type that is neither, nothing that follows can be
// told apart, and the joiner refuses all further input.
class StrategyRequestJoiner {
 public:
  // Adds `bytes` and calls `on_request` for each request they complete, in
  // stream order. Returns false, without calling it again, once the stream
  // has shown a message type that is not a request.
  bool Feed(std::span<const std::uint8_t> bytes,
            const std::function<void(const StrategyClientRequest&)>& on_request);

  // Bytes of an incomplete request waiting for the rest.
  std::size_t held() const { return held_.size(); }
  bool failed() const { return failed_; }

 private:
  std::vector<std::uint8_t> held_;
  bool failed_ = false;
};

}  // namespace pex::sim
