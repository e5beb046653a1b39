/*
 * Holds the literal item lists that panel tests compare with the contents of the combo boxes. The
 * comparison is by whole vector, so a changed order, a missing entry or a different number of
 * spaces fails it. Position matters too: settings such as MP4TP2 and MP4CH store an index into the
 * list on show, and AACProfile stores the index into the encoder list plus 6. Nothing here may be
 * derived from the panel code, or a mistake there would be repeated in the expectation.
 */
#pragma once
// The option lists as the panels must show them, written out independently of the panel code.
#include <string>
#include <vector>

namespace tavrix::test {

using Items = std::vector<std::string>;

// Also what the mode combo holds before an encoder family fills it with its own types.
inline const Items kModes{"VBR", "CBR", "ABR"};
inline const Items kAutoMono{"Auto", "Mono"};
inline const Items kAutoMonoStereo{"Auto", "Mono", "Stereo"};
inline const Items kPasses{"1-pass", "2-pass"};

// MP3, MP2, OGG, MPC
inline const Items kMp3Algorithms{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
// Runs downwards, so index and text differ: index 0 shows "9" and index 9 shows "0".
inline const Items kMp3Qualities{"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"};
inline const Items kMp3Cbr{"8",  "16",  "24",  "32",  "40",  "48",  "56",  "64",  "80",
                           "96", "112", "128", "144", "160", "192", "224", "256", "320"};
// Equal to the CBR list except for the last entry, 310 in place of 320.
inline const Items kMp3Abr{"8",  "16",  "24",  "32",  "40",  "48",  "56",  "64",  "80",
                           "96", "112", "128", "144", "160", "192", "224", "256", "310"};
// Starts at -1, so the index is the shown number plus 1.
inline const Items kMp2Models{"-1", "0", "1", "2", "3"};
inline const Items kMp2Bitrates{"32",  "48",  "56",  "64",  "80",  "96",  "112",
                                "128", "160", "192", "224", "256", "320", "384"};
// The padding is part of the text: two-digit numbers are followed by three spaces, three-digit
// ones by one.
inline const Items kOggQualities{"32   (26 mono)", "48   (32 mono)", "64   (48 mono)", "80   (60 mono)",
                                 "96   (70 mono)", "112 (80 mono)",  "128 (86 mono)",  "160 (96 mono)",
                                 "192 (110 mono)", "224 (120 mono)", "256 (140 mono)", "320 (160 mono)",
                                 "500 (240 mono)"};
inline const Items kMpcQualities{"0.00",    "1.00",   "telephone", "thumb", "radio", "standard",
                                 "extreme", "insane", "braindead", "9.00",  "10.00"};
inline const Items kMpcVersions{"SV7", "SV8"};

// Lossless
inline const Items kApeLevels{"fast", "normal", "high", "extra high", "insane"};
inline const Items kFlacLevels{"0", "1", "2", "3", "4", "5", "6", "7", "8"};
inline const Items kWavPackModes{"fast", "high", "very high"};
inline const Items kOfrModes{"fast", "normal", "high", "extra", "best", "highnew", "extranew", "bestnew"};
inline const Items kOfrSeeks{"fast", "normal", "slow", "min"};

// AAC and MP4
inline const Items kAacEncoders{"faac [LC]",        "faac [Main]",         "faac [LTP]",
                                "iTunes [LC]",      "NeroAACEnc [Auto]",   "NeroAACEnc [LC]",
                                "NeroAACEnc [HE]",  "NeroAACEnc [HEv2]",   "Winamp AAC+ [LC]",
                                "Winamp AAC+ [HE]", "Winamp AAC+High [HE]"};
// Index 1 is ABR here but CBR in the iTunes list below, although both read the same stored type
// index.
inline const Items kFaacTypes{"VBR", "ABR"};
inline const Items kItunesTypes{"VBR", "CBR"};
inline const Items kFaacFilters{"Auto", "8000", "11025", "14000", "16000", "18000", "22050"};
inline const Items kFaacBitrates{"16", "20",  "24",  "28",  "32",  "40",  "48",  "56",  "64",  "80",
                                 "96", "112", "128", "160", "192", "224", "256", "320", "388", "448"};
inline const Items kItunesSampleRates{"Auto", "44100", "48000"};
inline const Items kItunesMono{"8",  "16", "20", "24", "28",  "32",  "40", "48",
                               "56", "64", "80", "96", "112", "128", "160"};
inline const Items kItunesStereo{"16", "20", "24",  "28",  "32",  "40",  "48",  "56",  "64",
                                 "80", "96", "112", "128", "160", "192", "224", "256", "320"};
// The bracket gives half the bitrate for mono. 20, 24 and 28 say stereo instead, and their halves
// 10, 12 and 14 are missing from kItunesMono. The entry for 288 has no counterpart in the mono or
// stereo list.
inline const Items kItunesAuto{"16  (8 mono)",   "20  (stereo)",   "24  (stereo)",  "28  (stereo)",
                               "32  (16 mono)",  "40  (20 mono)",  "48  (24 mono)", "56  (28 mono)",
                               "64  (32 mono)",  "80  (40 mono)",  "96  (48 mono)", "112 (56 mono)",
                               "128 (64 mono)",  "160 (80 mono)",  "192 (96 mono)", "224 (112 mono)",
                               "256 (128 mono)", "288 (144 mono)", "320 (160 mono)"};
// Expected only for the AAC format; with MP4 the combo stays hidden.
inline const Items kWinampMpeg{"MPEG-2", "MPEG-4"};
inline const Items kWinampOptions{"Normal", "PNS", "Speech", "PNS+Speech"};

// WMA
inline const Items kWmaCodecs{"WMA8", "WMA9STD", "WMA9PRO", "WMSP9", "WMA9LSL"};
// Mono stops at 44100 and offers 11025; stereo starts at 48000 and leaves 11025 out.
inline const Items kWmaMonoRates{"44100", "32000", "22050", "16000", "11025", "8000"};
inline const Items kWmaStereoRates{"48000", "44100", "32000", "22050", "16000", "8000"};
inline const Items kWmaStandardRates{"48000", "44100"};
inline const Items kWmaHighRates{"96000", "88200", "48000", "44100"};
inline const Items kWmaSpeechRates{"22050", "16000", "11025", "8000"};
inline const Items kWmaQualities{"Q98", "Q90", "Q75", "Q50", "Q25", "Q10"};
inline const Items kWmaProBitrates{"440", "384", "256", "192", "128"};

}  // namespace tavrix::test
