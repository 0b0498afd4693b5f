#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace wt {

// A bounded little-endian reader over bytes it does not own. Every read checks
// the bytes left first; a read that does not fit fails, leaves its output
// untouched and moves the position to the end, as a short read of a stream
// would. The position may be set past the end (a seek is never refused); the
// next read then fails.
class ByteCursor {
 public:
  ByteCursor() = default;
  ByteCursor(const uint8_t* data, std::size_t size) : data_(data), size_(data != nullptr ? size : 0) {}

  const uint8_t* Data() const { return data_; }
  std::size_t Size() const { return size_; }
  // Absolute position in bytes from the start; may lie past the end.
  uint64_t Position() const { return position_; }
  void Seek(uint64_t position) { position_ = position; }
  // Bytes that can still be read from the current position (0 past the end).
  std::size_t Remaining() const {
    return position_ < size_ ? size_ - static_cast<std::size_t>(position_) : 0;
  }
  bool Has(uint64_t byteCount) const { return byteCount <= Remaining(); }

  // A cursor over exactly the next byteCount bytes, the position moving past
  // them; nothing when fewer are left.
  std::optional<ByteCursor> Take(uint64_t byteCount) {
    if (!Has(byteCount)) return Fail<ByteCursor>();
    ByteCursor part(data_ + position_, static_cast<std::size_t>(byteCount));
    position_ += byteCount;
    return part;
  }
  bool Skip(uint64_t byteCount) { return Take(byteCount).has_value(); }

  std::optional<uint8_t> ReadU8() { return ReadUnsigned<uint8_t>(); }
  std::optional<uint16_t> ReadU16() { return ReadUnsigned<uint16_t>(); }
  std::optional<uint32_t> ReadU32() { return ReadUnsigned<uint32_t>(); }
  std::optional<uint64_t> ReadU64() { return ReadUnsigned<uint64_t>(); }
  std::optional<int32_t> ReadI32() {
    auto raw = ReadU32();
    if (!raw) return std::nullopt;
    return static_cast<int32_t>(*raw);
  }
  // An IEEE 754 binary64 value at any alignment.
  std::optional<double> ReadF64() {
    auto raw = ReadU64();
    if (!raw) return std::nullopt;
    return std::bit_cast<double>(*raw);
  }
  // Copies exactly byteCount bytes into dst, which must hold that many.
  bool ReadBytes(void* dst, std::size_t byteCount) {
    if (!Has(byteCount)) {
      Fail<bool>();
      return false;
    }
    auto* out = static_cast<uint8_t*>(dst);
    for (std::size_t i = 0; i < byteCount; ++i) out[i] = data_[position_ + i];
    position_ += byteCount;
    return true;
  }
  // The byte at offset from the current position without moving; nothing past the end.
  std::optional<uint8_t> PeekAt(std::size_t offset) const {
    if (!Has(static_cast<uint64_t>(offset) + 1)) return std::nullopt;
    return data_[position_ + offset];
  }

 private:
  template <typename T>
  std::optional<T> Fail() {
    position_ = position_ > size_ ? position_ : size_;
    return std::nullopt;
  }

  template <typename T>
  std::optional<T> ReadUnsigned() {
    if (!Has(sizeof(T))) return Fail<T>();
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      value = static_cast<T>(value | static_cast<T>(static_cast<T>(data_[position_ + i]) << (8 * i)));
    }
    position_ += sizeof(T);
    return value;
  }

  const uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  uint64_t position_ = 0;
};

}  // namespace wt
