#pragma once
// The pictures of the notification-area icon, all 16 by 16 pixels, drawn as rows of characters
// (top row first, one character per pixel). Every picture uses one 256-entry colour table, of
// which only the entries below are not black.
//
//   '.'  transparent in an icon; in the number background the near-black ground (index 10)
//   'N'  navy        'W'  white        'R'  bright red        'k'  near black
#include <cstddef>
#include <string_view>

namespace tavrix {

inline constexpr int kTrayPictureSize = 16;

struct PictureColour {
  char key;
  unsigned char index;  // entry of the colour table
  unsigned char red, green, blue;
};

inline constexpr unsigned char kPictureGroundIndex = 10;  // near black, RGB(4, 4, 4)

inline constexpr PictureColour kPictureColours[] = {
    {'.', 0, 0, 0, 0},         {'N', 4, 0, 0, 128}, {'R', 9, 255, 0, 0}, {'k', kPictureGroundIndex, 4, 4, 4},
    {'W', 255, 255, 255, 255},
};

// Icon 140: the logo, an equaliser in white on navy, in the lower seven rows.
inline constexpr std::string_view kIdleIconRows[kTrayPictureSize] = {
    "................",  //
    "................",  //
    "................",  //
    "................",  //
    "................",  //
    "................",  //
    "................",  //
    "................",  //
    "................",  //
    "..NNNNNNNNNNNN..",  //
    ".NNNNNNNWNNNNNN.",  //
    "NNNNWNNNWNNNNNNN",  //
    "NNNNWNWNWNWNNNNN",  //
    "NNWNWNWNWNWNWNNN",  //
    ".NWNWNWNWNWNWNN.",  //
    "..NNNNNNNNNNNN..",  //
};

// Icon 143: the logo with "ok" in bright red above it.
inline constexpr std::string_view kFinishedIconRows[kTrayPictureSize] = {
    "................",  //
    "..........R.....",  //
    "..........R.....",  //
    "...RRR....R..R..",  //
    "..R...R...R.R...",  //
    "..R...R...RR....",  //
    "..R...R...R.R...",  //
    "...RRR....R..R..",  //
    "................",  //
    "..NNNNNNNNNNNN..",  //
    ".NNNNNNNWNNNNNN.",  //
    "NNNNWNNNWNNNNNNN",  //
    "NNNNWNWNWNWNNNNN",  //
    "NNWNWNWNWNWNWNNN",  //
    ".NWNWNWNWNWNWNN.",  //
    "..NNNNNNNNNNNN..",  //
};

// Bitmap 148: the background of the number icon. The ground is near black; the logo is the same.
inline constexpr std::string_view kCountBackgroundRows[kTrayPictureSize] = {
    "kkkkkkkkkkkkkkkk",  //
    "kkkkkkkkkkkkkkkk",  //
    "kkkkkkkkkkkkkkkk",  //
    "kkkkkkkkkkkkkkkk",  //
    "kkkkkkkkkkkkkkkk",  //
    "kkkkkkkkkkkkkkkk",  //
    "kkkkkkkkkkkkkkkk",  //
    "kkkkkkkkkkkkkkkk",  //
    "kkkkkkkkkkkkkkkk",  //
    "kkNNNNNNNNNNNNkk",  //
    "kNNNNNNNWNNNNNNk",  //
    "NNNNWNNNWNNNNNNN",  //
    "NNNNWNWNWNWNNNNN",  //
    "NNWNWNWNWNWNWNNN",  //
    "kNWNWNWNWNWNWNNk",  //
    "kkNNNNNNNNNNNNkk",  //
};

constexpr bool PictureRowsFit(const std::string_view (&rows)[kTrayPictureSize]) {
  for (std::string_view row : rows) {
    if (row.size() != static_cast<std::size_t>(kTrayPictureSize)) return false;
    for (char c : row) {
      bool known = false;
      for (const PictureColour& colour : kPictureColours) known = known || colour.key == c;
      if (!known) return false;
    }
  }
  return true;
}
static_assert(PictureRowsFit(kIdleIconRows));
static_assert(PictureRowsFit(kFinishedIconRows));
static_assert(PictureRowsFit(kCountBackgroundRows));

}  // namespace tavrix
