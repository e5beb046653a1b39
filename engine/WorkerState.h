#pragma once
// State the steps of one job share on the worker thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tavrix {

// 20 bytes in the layout of a WAVEFORMATEX: format tag, channels, samples per second, average
// bytes per second, block align, bits per sample, extra size, two further bytes (little endian).
using WaveFormatBlock = std::array<std::uint8_t, 20>;

struct WorkerState {
  // The source's raw ID3v2 tag (header, rest of the tag, footer), held for an MP3 result.
  std::optional<std::vector<std::uint8_t>> sourceId3Block;
  // The audio format of the current WMA source; all zero when unknown.
  WaveFormatBlock WmaSourceFormat{};
  // The text an iTunes automation failure left (shown for code 1002000), at most 1023 characters.
  std::string itunesErrorText;
};

// Process-wide shutdown flags shared by the two threads.
struct ShutdownState {
  // Stands for cancelMutex: held (false) while the application runs, released (true) at shutdown.
  std::atomic<bool> cancelReleased{false};
  // While 1 the wait for an iTunes conversion keeps polling; shutdown sets it to 0.
  std::atomic<int> itunesWaitEnabled{1};
  // 1 while the worker waits for an iTunes conversion: a priority change then reaches iTunes too.
  std::atomic<int> itunesConverting{0};
  // One iTunes converts one file: a job of another worker waits its turn, from the preference
  // edit to the end of the conversion.
  std::mutex itunesTurn;
};

}  // namespace tavrix
