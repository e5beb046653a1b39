#pragma once
// The tag exchange files "tagbuf.mpc" and "tagbuf.txt" in the current folder. They are created
// without following a symbolic link left in their place.
#include <array>
#include <cstdint>
#include <string>

namespace tavrix {

// A Musepack stream version 7 header declaring one frame and no audio: the neutral container
// tag.exe stores the source's tags in.
inline constexpr std::array<std::uint8_t, 36> TagBufferStub = {
    0x4D, 0x50, 0x2B, 0x17, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x52,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x80,
    0xC0, 0x02, 0x00, 0x73, 0xFF, 0xFF, 0xFF, 0x0F, 0x00, 0x20, 0x00, 0xFF};

// Creates "tagbuf.mpc" anew holding TagBufferStub; false when it cannot be created or written.
bool CreateTagBufferStub();
// Creates (or empties) the file `name`; false when it cannot.
bool CreateEmptyExchangeFile(const std::string& name);
// Deletes both exchange files and the pictures' side file; a missing one is no failure.
void DeleteExchangeFiles();

}  // namespace tavrix
