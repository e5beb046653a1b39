/*
 * Compares two panel settings field by field and returns the differences as text, for use in
 * failure messages. Two tables pair each field's name with a pointer to the member, one for
 * numbers and one for texts, and a loop over each appends the fields that differ. Equal settings
 * give an empty string. A type index of 0 against 1 gives "MP4TP2: 0 vs 1; ".
 */
#pragma once
// Names the panel settings that differ between two states, for readable failures.
#include <string>

#include "panel/PanelSettings.h"

namespace tavrix::test {

inline std::string SettingsDiff(const PanelSettings& a, const PanelSettings& b) {
  using S = PanelSettings;
  // The pointer to member lets one loop read the same field from both objects.
  struct IntKey {
    const char* name;
    int S::*member;
  };
  struct TextKey {
    const char* name;
    std::string S::*member;
  };
  // A new numeric setting needs a row here to be reported by name; a text setting goes into
  // kTexts.
  static const IntKey kInts[] = {
      {"WMACH", &S::WMACH},
      {"WMAPR", &S::WMAPR},
      {"WMA2P", &S::WMA2P},
      {"WMAOFV", &S::WMAOFV},
      {"FAACCBR", &S::FAACCBR},
      {"FAACSR", &S::FAACSR},
      {"AAC_VBR", &S::AAC_VBR},
      {"PNS", &S::PNS},
      {"TNS", &S::TNS},
      {"AAC_CBR", &S::AAC_CBR},
      {"nqAAC", &S::nqAAC},
      {"iTunesSR", &S::iTunesSR},
      {"iTunesOFV", &S::iTunesOFV},
      {"iTunesVBR", &S::iTunesVBR},
      {"iTunesCBR", &S::iTunesCBR},
      {"iTunesMono", &S::iTunesMono},
      {"NDQ", &S::NDQ},
      {"ND2P", &S::ND2P},
      {"WALC", &S::WALC},
      {"WAHE", &S::WAHE},
      {"WAHEH", &S::WAHEH},
      {"WAMPG", &S::WAMPG},
      {"WAOPT", &S::WAOPT},
      {"MP4CH", &S::MP4CH},
      {"MP4TP2", &S::MP4TP2},
      {"NDB1", &S::NDB1},
      {"NDB2", &S::NDB2},
      {"NDB3", &S::NDB3},
      {"NDB4", &S::NDB4},
      {"AACProfile", &S::AACProfile},
      {"MP3_CBR", &S::MP3_CBR},
      {"MP3_VBR", &S::MP3_VBR},
      {"LameQ", &S::LameQ},
      {"MP3CH", &S::MP3CH},
      {"MP3TP2", &S::MP3TP2},
      {"TLCBR", &S::TLCBR},
      {"TLPSY", &S::TLPSY},
      {"MP2CH", &S::MP2CH},
      {"MP2TP2", &S::MP2TP2},
      {"OGG", &S::OGG},
      {"MPC", &S::MPC},
      {"MPCSV", &S::MPCSV},
      {"APE", &S::APE},
      {"WV", &S::WV},
      {"FLAC", &S::FLAC},
      {"OFR", &S::OFR},
      {"OFRSEEK", &S::OFRSEEK},
      {"Priority", &S::Priority},
  };
  static const TextKey kTexts[] = {
      {"WMABR", &S::WMABR},       {"WMA8SR", &S::WMA8SR},   {"WMASTDSR", &S::WMASTDSR},
      {"WMAPROSR", &S::WMAPROSR}, {"WMASPSR", &S::WMASPSR}, {"WMALSLSR", &S::WMALSLSR},
      {"WMATP", &S::WMATP},
  };
  std::string diff;
  for (const IntKey& k : kInts)
    if (a.*k.member != b.*k.member)
      diff += std::string(k.name) + ": " + std::to_string(a.*k.member) + " vs " +
              std::to_string(b.*k.member) + "; ";
  for (const TextKey& k : kTexts)
    if (a.*k.member != b.*k.member)
      diff += std::string(k.name) + ": " + a.*k.member + " vs " + b.*k.member + "; ";
  // Guards against a field that the equality operator compares but the tables lack. An empty
  // result therefore means that the operator, too, finds the two equal.
  if (diff.empty() && !(a == b)) diff = "a setting outside the list differs";
  return diff;
}

}  // namespace tavrix::test
