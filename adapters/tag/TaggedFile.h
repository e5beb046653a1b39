#pragma once
// Reading and writing the seven fields and the embedded pictures of an audio file with TagLib, in
// the tag the file's format carries natively (chosen by the extension).
#include <optional>
#include <string>

#include "adapters/tag/TagFields.h"
#include "adapters/tag/TagPictures.h"

namespace tavrix::adapters {

// The seven fields of `path`; nothing when it cannot be opened or its format is not known. With
// `pictures`, its embedded pictures too, as the file orders them (none for a format without).
std::optional<TagValues> ReadTagValues(const std::string& path, TagPictures* pictures = nullptr);

enum class WriteOutcome { Written, NotTagged, SaveFailed };

// Stores every present value of `values` in `path` (an empty one removes the field; fields the
// values leave absent, and every other field, are kept). With `id3v1` the values go into an
// ID3v1 tag at the end of the file whatever its format. TagLib saves into memory; the result is
// written to a copy beside `path` that is renamed over it only when every byte was written, so a
// failure leaves `path` as it was. NotTagged: the format is not known or the file cannot be read.
// With `pictures` (and not `id3v1`), they replace the file's embedded pictures where its format
// holds any.
WriteOutcome WriteTagValues(const std::string& path, const TagValues& values, bool id3v1,
                            const TagPictures* pictures = nullptr);

}  // namespace tavrix::adapters
