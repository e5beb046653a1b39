#pragma once
// The base64 characters that carry a bit rate in the first line of iTunes' custom AAC record.
#include <array>

namespace tavrix {

struct ItunesRateEntry {
  int kbps;
  const char* fragment;  // characters 5 to 14 of the record's base64 text
};

// Each fragment is characters 5 to 14 of the base64 text of a record whose bytes 4 to 7 hold the
// bit rate times 500 and bytes 8 to 11 the bit rate times 1000 (little endian), all else zero.
inline constexpr std::array<ItunesRateEntry, 19> ItunesRateFragments{{
    {16, "EAfAACAPgA"},  {20, "BAnAAAgTgA"},  {24, "OAuAADAXQA"},  {28, "LA2AABgbQA"},  {32, "IA+AAAAfQA"},
    {40, "CBOAABAnAA"},  {48, "MBdAACAuwA"},  {56, "GBtAADA2gA"},  {64, "AB9AAAA+gA"},  {80, "ECcAACAOAE"},
    {96, "IC7AAAAdwE"},  {112, "MDaAACAtQE"}, {128, "AD6AAAA9AE"}, {160, "IA4AQAAcQI"}, {192, "AB3AQAA7gI"},
    {224, "IC1AQAAawM"}, {256, "AD0AQAA6AM"}, {288, "IAyAgAAZQQ"}, {320, "ABxAgAA4gQ"},
}};

inline constexpr int kItunesFallbackKbps = 128;
inline constexpr int kItunesRateFragmentLength = 10;

// Copies the fragment of `kbps` (the 128 entry for a rate the table lacks) and a terminator.
void ItunesRateFragment(int kbps, char (&out)[kItunesRateFragmentLength + 1]);

}  // namespace tavrix
