#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pex {

// Joins a byte stream, cut anywhere, into whole records of one fixed size.
// Bytes are held until a record is complete; nothing is lost or read twice.
class RecordReassembler {
 public:
  explicit RecordReassembler(std::size_t record_size) : record_size_(record_size) {
    held_.reserve(record_size);
  }

  // Adds `bytes` and calls `on_record(std::span<const std::uint8_t>)` once for
  // each record completed by them, in stream order. The span is valid during
  // the call only. A handler that may enter a nested event loop (a modal box)
  // should copy the records out and handle them after Feed returns, so that
  // bytes read meanwhile are not handled before the rest of these.
  template <typename OnRecord>
  void Feed(std::span<const std::uint8_t> bytes, OnRecord&& on_record) {
    while (!bytes.empty()) {
      if (held_.empty() && bytes.size() >= record_size_) {
        on_record(bytes.first(record_size_));  // whole record straight from the input
        bytes = bytes.subspan(record_size_);
        continue;
      }
      const std::size_t take = std::min(record_size_ - held_.size(), bytes.size());
      held_.insert(held_.end(), bytes.begin(), bytes.begin() + take);
      bytes = bytes.subspan(take);
      if (held_.size() == record_size_) {
        // Handed over from a local, so that the buffer is empty and consistent
        // whatever the handler does.
        std::vector<std::uint8_t> whole;
        whole.swap(held_);
        held_.reserve(record_size_);
        on_record(std::span<const std::uint8_t>(whole));
      }
    }
  }

  std::size_t record_size() const { return record_size_; }
  // Bytes of an incomplete record waiting for the rest.
  std::size_t held() const { return held_.size(); }
  void Clear() { held_.clear(); }

 private:
  std::size_t record_size_;
  std::vector<std::uint8_t> held_;
};

}  // namespace pex
