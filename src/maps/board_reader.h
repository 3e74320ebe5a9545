// A cursor over a board's bytes, little-endian as the engine wrote them,
// that never reads past their end.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

class BoardReader {
 public:
  explicit BoardReader(std::string_view bytes) : bytes_(bytes) {}
  bool Has(std::size_t count) const { return bytes_.size() - at_ >= count; }
  std::size_t At() const { return at_; }
  std::size_t Size() const { return bytes_.size(); }
  void Skip(std::size_t count) { at_ += count; }
  // The fields at `offset`, which the caller has checked lie in the bytes.
  std::int32_t Int32(std::size_t offset) const {
    return static_cast<std::int32_t>(Unsigned(offset, 4));
  }
  std::int16_t Int16(std::size_t offset) const {
    return static_cast<std::int16_t>(Unsigned(offset, 2));
  }
  // A field of a record the file's end cuts: 0 where its bytes are missing,
  // as the engine's zeroed table holds it.
  std::int32_t Int32OrZero(std::size_t offset) const {
    return offset + 4 <= bytes_.size() ? Int32(offset) : 0;
  }
  std::int16_t Int16OrZero(std::size_t offset) const {
    return offset + 2 <= bytes_.size() ? Int16(offset) : 0;
  }
  std::int32_t TakeInt32() {
    const std::int32_t value = Int32(at_);
    at_ += 4;
    return value;
  }
  std::int16_t TakeInt16() {
    const std::int16_t value = Int16(at_);
    at_ += 2;
    return value;
  }

 private:
  // One load where the machine is little-endian as the board is (a
  // listing reads millions of fields), byte by byte elsewhere.
  std::uint32_t Unsigned(std::size_t offset, int width) const {
    if constexpr (std::endian::native == std::endian::little) {
      if (width == 4) {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes_.data() + offset, 4);
        return value;
      }
      std::uint16_t value = 0;
      std::memcpy(&value, bytes_.data() + offset, 2);
      return value;
    }
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
      value = (value << 8) | static_cast<unsigned char>(bytes_[offset + i]);
    }
    return value;
  }
  std::string_view bytes_;
  std::size_t at_ = 0;
};
