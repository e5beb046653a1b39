#include "tools/Mp4Length.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace tavrix {
namespace {

constexpr std::size_t kPastTheEnd = static_cast<std::size_t>(-1);

struct Box {
  std::string_view type;
  std::size_t body = 0;  // where its contents start
  std::size_t end = 0;   // one past its last byte
};

// The boxes from `at` to `end`, in order. Nothing when one does not fit: a cut box is read by no one.
// Only at the top level a box may run past the file's end (the media data of a cut file); it is
// returned as ending at kPastTheEnd.
std::optional<std::vector<Box>> Boxes(ResultBytes b, std::size_t at, std::size_t end, bool topLevel) {
  constexpr std::size_t kMaxBoxes = 4096;
  std::vector<Box> boxes;
  while (at < end) {
    if (boxes.size() == kMaxBoxes || end - at < 8) return std::nullopt;
    std::uint64_t size = BigEndianAt(b, at, 4);
    std::size_t header = 8;
    if (size == 1) {
      if (end - at < 16) return std::nullopt;
      size = BigEndianAt(b, at + 8, 8);
      header = 16;
    } else if (size == 0) {
      size = end - at;
    }
    if (size < header) return std::nullopt;
    const std::string_view type(reinterpret_cast<const char*>(b.data() + at + 4), 4);
    if (size > end - at) {
      if (!topLevel) return std::nullopt;
      boxes.push_back({type, at + header, kPastTheEnd});
      break;
    }
    boxes.push_back({type, at + header, at + static_cast<std::size_t>(size)});
    at = boxes.back().end;
  }
  return boxes;
}

// The one box of that type among `boxes`; nothing when there is none or more than one.
std::optional<Box> Only(const std::vector<Box>& boxes, std::string_view type) {
  std::optional<Box> found;
  for (const Box& box : boxes) {
    if (box.type != type) continue;
    if (found) return std::nullopt;
    found = box;
  }
  return found;
}

std::optional<std::vector<Box>> Inside(ResultBytes b, const std::optional<Box>& box) {
  if (!box) return std::nullopt;
  return Boxes(b, box->body, box->end, false);
}

// A full box's body past its version and flags, with `size` bytes there.
bool FullBody(const Box& box, std::size_t size) {
  return box.end - box.body >= 4 + size;
}

struct EditList {
  std::uint64_t mediaTime = 0;  // media time where the first shown edit starts
  std::uint64_t duration = 0;   // that edit's length in the movie's timescale
  bool single = false;          // it is the only edit shown
};

std::optional<EditList> ReadEdits(ResultBytes b, const Box& elst) {
  if (!FullBody(elst, 4)) return std::nullopt;
  const bool v1 = b[elst.body] == 1;
  const std::size_t entrySize = v1 ? 20 : 12;
  const std::uint64_t count = BigEndianAt(b, elst.body + 4, 4);
  if (count > (elst.end - elst.body - 8) / entrySize) return std::nullopt;
  EditList edits;
  int shown = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::size_t at = elst.body + 8 + i * entrySize;
    const std::uint64_t duration = BigEndianAt(b, at, v1 ? 8 : 4);
    const std::uint64_t time = BigEndianAt(b, at + (v1 ? 8 : 4), v1 ? 8 : 4);
    const bool empty = v1 ? time == ~std::uint64_t{0} : time == 0xFFFFFFFFu;
    if (empty || (!v1 && (time & 0x80000000u) != 0) || (v1 && (time >> 63) != 0)) continue;
    if (shown++ == 0) edits.mediaTime = time, edits.duration = duration;
  }
  edits.single = shown == 1;
  return edits;
}

// The timescale from 'mdhd' or 'mvhd'.
std::optional<std::uint32_t> Timescale(ResultBytes b, const Box& box) {
  if (!FullBody(box, 20)) return std::nullopt;
  const std::uint32_t scale =
      static_cast<std::uint32_t>(BigEndianAt(b, box.body + (b[box.body] == 1 ? 20 : 12), 4));
  if (scale == 0) return std::nullopt;
  return scale;
}

struct Tables {
  Box stts, stsc, stsz, chunks;
  bool wideOffsets = false;
};

// The sum of the durations `stts` gives `samples` samples, when it lists exactly that many.
std::optional<std::uint64_t> SampleTime(ResultBytes b, const Box& stts, std::uint64_t samples) {
  if (!FullBody(stts, 4)) return std::nullopt;
  const std::uint64_t entries = BigEndianAt(b, stts.body + 4, 4);
  if (entries > (stts.end - stts.body - 8) / 8) return std::nullopt;
  std::uint64_t counted = 0;
  std::uint64_t time = 0;
  for (std::uint64_t i = 0; i < entries; ++i) {
    const std::uint64_t count = BigEndianAt(b, stts.body + 8 + 8 * i, 4);
    const std::uint64_t delta = BigEndianAt(b, stts.body + 12 + 8 * i, 4);
    counted += count;
    // Both are 32-bit fields, so their product fits; only the sum can overflow.
    if (counted > samples || __builtin_add_overflow(time, count * delta, &time)) return std::nullopt;
  }
  if (counted != samples) return std::nullopt;
  return time;
}

// Whether every sample the tables list lies in one of the media data boxes and within the file; nothing
// when the tables disagree with each other.
std::optional<bool> SamplesPresent(ResultBytes b, const Tables& t, const std::vector<Box>& media,
                                   std::uint64_t& samples) {
  if (!FullBody(t.stsz, 8) || !FullBody(t.stsc, 4) || !FullBody(t.chunks, 4)) return std::nullopt;
  const std::uint64_t fixedSize = BigEndianAt(b, t.stsz.body + 4, 4);
  samples = BigEndianAt(b, t.stsz.body + 8, 4);
  if (fixedSize == 0 && samples > (t.stsz.end - t.stsz.body - 12) / 4) return std::nullopt;
  const std::uint64_t runs = BigEndianAt(b, t.stsc.body + 4, 4);
  if (runs == 0 || runs > (t.stsc.end - t.stsc.body - 8) / 12) return std::nullopt;
  const std::size_t offsetSize = t.wideOffsets ? 8 : 4;
  const std::uint64_t chunks = BigEndianAt(b, t.chunks.body + 4, 4);
  if (chunks > (t.chunks.end - t.chunks.body - 8) / offsetSize) return std::nullopt;
  if (BigEndianAt(b, t.stsc.body + 8, 4) != 1) return std::nullopt;
  bool present = true;
  std::uint64_t sample = 0;
  std::uint64_t run = 0;
  for (std::uint64_t chunk = 1; chunk <= chunks; ++chunk) {
    while (run + 1 < runs && BigEndianAt(b, t.stsc.body + 8 + 12 * (run + 1), 4) <= chunk) {
      if (BigEndianAt(b, t.stsc.body + 8 + 12 * (run + 1), 4) <=
          BigEndianAt(b, t.stsc.body + 8 + 12 * run, 4))
        return std::nullopt;
      ++run;
    }
    const std::uint64_t count = BigEndianAt(b, t.stsc.body + 12 + 12 * run, 4);
    if (count > samples - sample) return std::nullopt;
    std::uint64_t bytes = count * fixedSize;  // both below 2^32
    if (fixedSize == 0)
      for (std::uint64_t i = 0; i < count; ++i)
        bytes += BigEndianAt(b, t.stsz.body + 12 + 4 * (sample + i), 4);
    sample += count;
    const std::uint64_t offset = BigEndianAt(b, t.chunks.body + 8 + (chunk - 1) * offsetSize, offsetSize);
    bool inMedia = false;
    for (const Box& box : media)
      inMedia = inMedia || (offset >= box.body && offset <= box.end && bytes <= box.end - offset);
    if (!inMedia) return std::nullopt;  // a chunk outside every media data box: not for us to judge
    present = present && Holds(b, offset, bytes);
  }
  if (sample != samples) return std::nullopt;
  return present;
}

}  // namespace

std::optional<WavLength> Mp4Length(ResultBytes b) {
  const std::optional<std::vector<Box>> top = Boxes(b, 0, b.size(), true);
  if (!top || top->empty() || top->front().type != "ftyp") return std::nullopt;
  const std::optional<Box> moov = Only(*top, "moov");
  if (!moov || moov->end > b.size()) return std::nullopt;  // a movie box cut short says nothing
  std::vector<Box> media;
  for (const Box& box : *top)
    if (box.type == "mdat") media.push_back(box);
  const std::optional<std::vector<Box>> movie = Inside(b, moov);
  if (!movie || Only(*movie, "mvex")) return std::nullopt;  // fragments: their samples are elsewhere
  const std::optional<Box> mvhd = Only(*movie, "mvhd");
  const std::optional<std::uint32_t> movieScale = mvhd ? Timescale(b, *mvhd) : std::nullopt;
  if (!movieScale) return std::nullopt;

  std::optional<std::vector<Box>> sound;  // the sound track's boxes
  for (const Box& trak : *movie) {
    if (trak.type != "trak") continue;
    const std::optional<std::vector<Box>> track = Boxes(b, trak.body, trak.end, false);
    const std::optional<std::vector<Box>> mdia = track ? Inside(b, Only(*track, "mdia")) : std::nullopt;
    const std::optional<Box> hdlr = mdia ? Only(*mdia, "hdlr") : std::nullopt;
    if (!hdlr || !FullBody(*hdlr, 8)) return std::nullopt;
    if (std::memcmp(b.data() + hdlr->body + 8, "soun", 4) != 0) continue;
    if (sound) return std::nullopt;  // which one was checked is not ours to guess
    sound = track;
  }
  if (!sound) return std::nullopt;
  const std::optional<std::vector<Box>> mdia = Inside(b, Only(*sound, "mdia"));
  if (!mdia) return std::nullopt;
  const std::optional<Box> mdhd = Only(*mdia, "mdhd");
  const std::optional<std::uint32_t> scale = mdhd ? Timescale(b, *mdhd) : std::nullopt;
  const std::optional<std::vector<Box>> minf = Inside(b, Only(*mdia, "minf"));
  const std::optional<std::vector<Box>> stbl = minf ? Inside(b, Only(*minf, "stbl")) : std::nullopt;
  if (!scale || !stbl) return std::nullopt;
  const std::optional<Box> stts = Only(*stbl, "stts"), stsc = Only(*stbl, "stsc"), stsz = Only(*stbl, "stsz");
  const std::optional<Box> stco = Only(*stbl, "stco"), co64 = Only(*stbl, "co64");
  if (!stts || !stsc || !stsz || (stco.has_value() == co64.has_value())) return std::nullopt;
  const Tables tables{*stts, *stsc, *stsz, stco ? *stco : *co64, co64.has_value()};

  std::uint64_t samples = 0;
  const std::optional<bool> present = SamplesPresent(b, tables, media, samples);
  if (!present) return std::nullopt;
  if (!*present) return WavLength{0, *scale};  // the tables promise what the file does not hold
  const std::optional<std::uint64_t> time = SampleTime(b, *stts, samples);
  if (!time) return std::nullopt;

  // An edit list may skip the encoder's priming and trim its padding: only ever shorter.
  std::uint64_t length = *time;
  const std::optional<std::vector<Box>> edts = Inside(b, Only(*sound, "edts"));
  const std::optional<Box> elst = edts ? Only(*edts, "elst") : std::nullopt;
  if (elst) {
    const std::optional<EditList> edits = ReadEdits(b, *elst);
    if (!edits) return std::nullopt;
    length = edits->mediaTime < length ? length - edits->mediaTime : 0;
    if (edits->single) {
      const unsigned __int128 shown = static_cast<unsigned __int128>(edits->duration) * *scale / *movieScale;
      if (shown < length) length = static_cast<std::uint64_t>(shown);
    }
  }
  return WavLength{length, *scale};
}

}  // namespace tavrix
