#pragma once
// Building small ID3v2 tags and ASF headers byte by byte for the tag tests, which also choose code pages.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tags/AsfGuid.h"
#include "tests/tags/CodePages.h"

namespace tavrix::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes B(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline std::string AsString(const Bytes& b) {
  return std::string(b.begin(), b.end());
}

// --- ID3v2 ---

inline Bytes Synchsafe(std::uint32_t n) {
  return {static_cast<std::uint8_t>((n >> 21) & 0x7F), static_cast<std::uint8_t>((n >> 14) & 0x7F),
          static_cast<std::uint8_t>((n >> 7) & 0x7F), static_cast<std::uint8_t>(n & 0x7F)};
}

inline Bytes BigEndian32(std::uint32_t n) {
  return {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
          static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
}

// A frame of a version 3 (plain size) or version 4 (synchsafe size) tag.
inline Bytes Id3Frame(int major, std::string_view id, const Bytes& data) {
  const auto n = static_cast<std::uint32_t>(data.size());
  return Cat({B(id), major == 4 ? Synchsafe(n) : BigEndian32(n), {0, 0}, data});
}

// A text frame: encoding byte, then the text bytes.
inline Bytes Id3Text(int major, std::string_view id, std::uint8_t encoding, const Bytes& text) {
  return Id3Frame(major, id, Cat({{encoding}, text}));
}

// A COMM frame: encoding, "eng", description bytes, text bytes (the caller writes the terminators).
inline Bytes Id3Comment(int major, std::uint8_t encoding, const Bytes& description, const Bytes& text) {
  return Id3Frame(major, "COMM", Cat({{encoding}, B("eng"), description, text}));
}

// A whole tag: header, `body` (extended header, frames, padding), and a footer when the footer
// flag (0x10) is set. The size field counts the body.
inline Bytes Id3Tag(std::uint8_t major, std::uint8_t revision, std::uint8_t flags, const Bytes& body) {
  const Bytes size = Synchsafe(static_cast<std::uint32_t>(body.size()));
  Bytes tag = Cat({B("ID3"), {major, revision, flags}, size, body});
  if (flags & 0x10) tag = Cat({tag, B("3DI"), {major, revision, flags}, size});
  return tag;
}

inline Bytes Utf16Le(std::u16string_view text, bool mark = true) {
  Bytes out;
  if (mark) out = {0xFF, 0xFE};
  for (char16_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return out;
}

inline Bytes Utf16Be(std::u16string_view text) {
  Bytes out = {0xFE, 0xFF};
  for (char16_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c >> 8));
    out.push_back(static_cast<std::uint8_t>(c));
  }
  return out;
}

// --- ASF ---

inline Bytes Le16(std::uint16_t n) {
  return {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8)};
}
inline Bytes Le32(std::uint32_t n) {
  return Cat({Le16(static_cast<std::uint16_t>(n)), Le16(static_cast<std::uint16_t>(n >> 16))});
}
inline Bytes Le64(std::uint64_t n) {
  return Cat({Le32(static_cast<std::uint32_t>(n)), Le32(static_cast<std::uint32_t>(n >> 32))});
}
inline Bytes G(const AsfGuid& guid) {
  return Bytes(guid.begin(), guid.end());
}

// An ASF text: UTF-16LE with its terminator.
inline Bytes AsfText(std::u16string_view text) {
  return Cat({Utf16Le(text, false), {0, 0}});
}

inline Bytes AsfObject(const AsfGuid& guid, const Bytes& body) {
  return Cat({G(guid), Le64(24 + body.size()), body});
}

// The header object around `objects`, announcing `count` objects (all of them by default).
inline Bytes AsfHeader(const std::vector<Bytes>& objects, std::optional<std::int32_t> count = std::nullopt) {
  Bytes body;
  for (const Bytes& o : objects) body = Cat({body, o});
  const auto n = static_cast<std::uint32_t>(count.value_or(static_cast<std::int32_t>(objects.size())));
  return Cat({G(kAsfHeaderObject), Le64(30 + body.size()), Le32(n), {1, 2}, body});
}

inline Bytes AsfContentDescription(const Bytes& title, const Bytes& author, const Bytes& copyright,
                                   const Bytes& description) {
  return AsfObject(kAsfContentDescription, Cat({Le16(static_cast<std::uint16_t>(title.size())),
                                                Le16(static_cast<std::uint16_t>(author.size())),
                                                Le16(static_cast<std::uint16_t>(copyright.size())),
                                                Le16(static_cast<std::uint16_t>(description.size())), Le16(0),
                                                title, author, copyright, description}));
}

struct AsfDescriptor {
  std::u16string name;
  std::uint16_t type;
  Bytes value;
};

inline Bytes AsfExtendedContent(const std::vector<AsfDescriptor>& descriptors) {
  Bytes body = Le16(static_cast<std::uint16_t>(descriptors.size()));
  for (const AsfDescriptor& d : descriptors) {
    const Bytes name = AsfText(d.name);
    body = Cat({body, Le16(static_cast<std::uint16_t>(name.size())), name, Le16(d.type),
                Le16(static_cast<std::uint16_t>(d.value.size())), d.value});
  }
  return AsfObject(kAsfExtendedContentDescription, body);
}

// A stream properties object: stream type, 38 more bytes of the fixed part, then the type-specific data.
inline Bytes AsfStreamProperties(const AsfGuid& streamType, const Bytes& typeSpecific) {
  return AsfObject(kAsfStreamProperties, Cat({G(streamType), Bytes(38, 0), typeSpecific}));
}

// A WAVEFORMATEX-like record of 20 bytes for `formatTag` and `channels`.
inline Bytes WaveFormat(std::uint16_t formatTag, std::uint16_t channels) {
  return Cat({Le16(formatTag), Le16(channels), Le32(44100), Le32(16000), Le16(4), Le16(16), Le16(2), {7, 8}});
}

// --- pictures ---

// An APIC frame: encoding, MIME type, picture type, description (terminators as the encoding
// wants them written by the caller), the picture's bytes.
inline Bytes Id3Picture(int major, std::uint8_t encoding, std::string_view mime, std::uint8_t type,
                        const Bytes& description, const Bytes& data, std::uint8_t formatFlags = 0) {
  Bytes frame = Id3Frame(major, "APIC", Cat({{encoding}, B(mime), {0, type}, description, data}));
  frame[9] = formatFlags;
  return frame;
}

// A WM/Picture value: type, data length, MIME type and description (UTF-16LE, zero-ended), data.
inline Bytes AsfPicture(std::uint8_t type, std::u16string_view mime, std::u16string_view description,
                        const Bytes& data) {
  return Cat(
      {{type}, Le32(static_cast<std::uint32_t>(data.size())), AsfText(mime), AsfText(description), data});
}

// A header extension holding one metadata library object with `name` = `value` (a byte array).
inline Bytes AsfMetadataLibrary(std::u16string_view name, const Bytes& value) {
  const Bytes n = AsfText(name);
  const Bytes library = AsfObject(kAsfMetadataLibrary,
                                  Cat({Le16(1), Le16(0), Le16(0), Le16(static_cast<std::uint16_t>(n.size())),
                                       Le16(1), Le32(static_cast<std::uint32_t>(value.size())), n, value}));
  return AsfObject(kAsfHeaderExtension, Cat({Bytes(16, 0x11), Le16(6),
                                             Le32(static_cast<std::uint32_t>(library.size())), library}));
}

// --- WAV ---

// A RIFF chunk, padded to an even length.
inline Bytes RiffChunk(std::string_view id, const Bytes& data) {
  Bytes chunk = Cat({B(id), Le32(static_cast<std::uint32_t>(data.size())), data});
  if (data.size() % 2) chunk.push_back(0);
  return chunk;
}

// A "LIST" "INFO" chunk of (id, zero-ended text) fields.
inline Bytes InfoList(const std::vector<std::pair<std::string, std::string>>& fields) {
  Bytes body = B("INFO");
  for (const auto& [id, text] : fields) body = Cat({body, RiffChunk(id, Cat({B(text), {0}}))});
  return RiffChunk("LIST", body);
}

// A WAV file: a format chunk, `chunks`, and a short data chunk.
inline Bytes WavWith(const std::vector<Bytes>& chunks) {
  Bytes body = Cat(
      {B("WAVE"), RiffChunk("fmt ", Cat({Le16(1), Le16(1), Le32(8000), Le32(16000), Le16(2), Le16(16)}))});
  for (const Bytes& c : chunks) body = Cat({body, c});
  body = Cat({body, RiffChunk("data", Bytes(16, 0))});
  return Cat({B("RIFF"), Le32(static_cast<std::uint32_t>(body.size())), body});
}

}  // namespace tavrix::test
