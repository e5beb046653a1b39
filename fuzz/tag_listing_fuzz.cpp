// The taggers' listing writer against the program's reader: whatever seven values are stored,
// the reader gets back exactly the values the listing says it carries, in its code pages.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "adapters/tag/TagListing.h"
#include "fuzz/FuzzCodePage.h"
#include "platform/CodePage.h"
#include "tags/ReadTagText.h"

namespace {

using tavrix::adapters::ListingCode;
using tavrix::adapters::TagField;

bool Clean(TagField field, std::u16string_view w, ListingCode code) {
  if (w.empty()) return true;
  if (w.front() == u' ' || w.front() == u'\t' || w.back() == u' ' || w.back() == u'\t') return false;
  for (char16_t c : w) {
    if (c == u'\0' || c == u'\r' || c == u'\n') return false;
    if (c >= 0xD800 && c <= 0xDFFF && field == tavrix::adapters::kFieldComment &&
        code == ListingCode::AnsiWithUtf8Comment)
      return false;
  }
  for (const auto& row : tavrix::adapters::kTagFieldRows) {
    if (row.field <= field) continue;
    if (w.find(std::u16string(row.listingKey.begin(), row.listingKey.end())) != std::u16string_view::npos)
      return false;
  }
  return true;
}

// What the reader must give for a listed value.
std::string ReaderValue(TagField field, const std::u16string& listed, ListingCode code) {
  std::string value;
  if (code == ListingCode::Oem) {
    value = tavrix::OemToAnsi(tavrix::FromWide(listed, tavrix::OemCodePage()));
  } else {
    value = tavrix::FromWide(listed, tavrix::AnsiCodePage());
  }
  if (field == tavrix::adapters::kFieldTrack) value.resize(std::min(value.size(), value.find(' ')));
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  tavrix::fuzz::ChooseCodePages(data[0]);
  const ListingCode code = data[1] & 1 ? ListingCode::AnsiWithUtf8Comment : ListingCode::Oem;
  // The rest: up to seven values, each its length byte and its bytes.
  tavrix::adapters::TagValues values;
  std::size_t at = 2;
  for (int f = 0; f < tavrix::adapters::kFieldCount && at < size; ++f) {
    const std::size_t declared = data[at++];
    const std::size_t length = std::min(declared, size - at);
    values[f] = std::string(reinterpret_cast<const char*>(data + at), length);
    at += length;
  }

  const std::string listing = tavrix::adapters::ListingText(values, code);
  tavrix::TagSet set;
  tavrix::ParseTagText(listing, set, code == ListingCode::Oem);
  for (const auto& row : tavrix::adapters::kTagFieldRows) {
    const std::u16string wide = tavrix::ToWide(values[row.field].value_or(""), tavrix::kCodePageUtf8);
    const std::u16string listed = tavrix::adapters::ListedValue(row.field, wide, code);
    if (tavrix::adapters::ListedValue(row.field, listed, code) != listed) std::abort();
    if (Clean(row.field, wide, code) && listed != wide) std::abort();
    const auto& read = set[static_cast<tavrix::TagSlot>(row.field)];
    if (!read || *read != ReaderValue(row.field, listed, code)) std::abort();
  }
  return 0;
}
