// SPDX-License-Identifier: MIT
// Little-endian reads from a block of bytes that can never go past its end: every read
// says whether the bytes were there, so a decoder checks each field before it uses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace pictures {

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const std::uint8_t> bytes) noexcept : bytes_(bytes) {}

    std::size_t size() const noexcept { return bytes_.size(); }
    const std::uint8_t *data() const noexcept { return bytes_.data(); }

    // Whether `count` bytes start at `offset`; written so that no sum can overflow.
    bool has(std::size_t offset, std::size_t count) const noexcept
    {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }

    std::optional<std::uint8_t> u8(std::size_t offset) const noexcept
    {
        if (!has(offset, 1))
            return std::nullopt;
        return bytes_[offset];
    }

    std::optional<std::uint16_t> u16(std::size_t offset) const noexcept
    {
        if (!has(offset, 2))
            return std::nullopt;
        return static_cast<std::uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
    }

    std::optional<std::uint32_t> u32(std::size_t offset) const noexcept
    {
        if (!has(offset, 4))
            return std::nullopt;
        return static_cast<std::uint32_t>(bytes_[offset]) | static_cast<std::uint32_t>(bytes_[offset + 1]) << 8 |
               static_cast<std::uint32_t>(bytes_[offset + 2]) << 16 |
               static_cast<std::uint32_t>(bytes_[offset + 3]) << 24;
    }

    std::optional<std::int32_t> i32(std::size_t offset) const noexcept
    {
        const auto value = u32(offset);
        if (!value)
            return std::nullopt;
        return static_cast<std::int32_t>(*value);
    }

    // The bytes from `offset` on (empty past the end).
    ByteReader from(std::size_t offset) const noexcept
    {
        return offset <= bytes_.size() ? ByteReader(bytes_.subspan(offset)) : ByteReader();
    }

    // Exactly `count` bytes at `offset`, or nothing when the block is shorter.
    std::optional<std::span<const std::uint8_t>> slice(std::size_t offset, std::size_t count) const noexcept
    {
        if (!has(offset, count))
            return std::nullopt;
        return bytes_.subspan(offset, count);
    }

    std::span<const std::uint8_t> bytes() const noexcept { return bytes_; }

private:
    std::span<const std::uint8_t> bytes_;
};

} // namespace pictures
