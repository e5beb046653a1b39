#pragma once
// The raw ID3v2 tag at the start of an MP3 file: header, extended header, frames, padding, footer.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavrix {

inline constexpr std::size_t kId3v2HeaderSize = 10;
inline constexpr std::uint8_t kId3v2FlagExtendedHeader = 0x40;
inline constexpr std::uint8_t kId3v2FlagFooter = 0x10;

// Four bytes combined seven bits apart, each byte taken whole.
std::uint32_t SynchsafeNumber(const std::uint8_t* bytes);

// The length of the whole tag (header included) that the first 10 bytes announce, or nothing when
// they are not an accepted header: "ID3", major version 4 or lower, revision 0.
std::optional<std::size_t> Id3v2TagLength(std::span<const std::uint8_t> header);

// The tag at the front of `fileStart`, or nothing when there is none or it runs past the bytes given.
std::optional<std::vector<std::uint8_t>> ParseId3v2Block(std::span<const std::uint8_t> fileStart);

// The tag of the file at `path`, read in one read of its declared length; nothing when the file
// cannot be read, has no accepted tag, or is shorter than the tag claims.
std::optional<std::vector<std::uint8_t>> ReadId3v2Block(const std::string& path);

}  // namespace tavrix
