// The version 6 profile store read back through the profile struct functions, and the bit rate
// fragments checked against the base64 text of the records they stand for.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "aac/ItunesProfileStore.h"
#include "aac/ItunesRateFragment.h"
#include "engine/OutputFormat.h"
#include "platform/Profile.h"
#include "tests/aac/ItunesPrefsFile.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::Uint32At;

class ProfileStoreTest : public ::testing::Test {
 protected:
  std::vector<std::uint8_t> Read(const char* key, std::size_t size) {
    std::vector<std::uint8_t> record(size, 0xEE);
    EXPECT_TRUE(GetPrivateProfileStruct(kItunesPreferencesSection, key, record.data(), size, path_));
    return record;
  }

  test::TempDir dir_;
  std::string path_ = dir_ / "itunes.pref";
  JobRecord job_;
};

TEST_F(ProfileStoreTest, WritesBothRecordsOverAnEmptyStore) {
  job_.bitrateMode = kModeCbr;
  job_.channelMode = kChannelsMono;
  job_.itunesMonoBitrate = 64;
  job_.itunesSampleRate = 44100;
  job_.optionChecked = 1;
  EditItunesProfileStore(job_, path_);

  const std::vector<std::uint8_t> custom = Read(kItunesCustomKey, kItunesCustomRecordSize);
  EXPECT_EQ(Uint32At(custom, 4), 64000u);
  EXPECT_EQ(Uint32At(custom, 8), 128000u);
  EXPECT_EQ(Uint32At(custom, 12), 1u);
  EXPECT_EQ(Uint32At(custom, 16), 44100u);
  EXPECT_EQ(Uint32At(custom, 20), kProfileStoreVoiceOn);
  EXPECT_EQ(Uint32At(custom, 24), 0u);
  EXPECT_EQ(Uint32At(custom, 0), 0u);
  EXPECT_EQ(Uint32At(custom, 96), 0u);

  const std::vector<std::uint8_t> encoder = Read(kItunesEncoderKey, kItunesEncoderRecordSize);
  EXPECT_EQ(std::memcmp(encoder.data() + 4, kItunesCustomName.data(), kItunesCustomName.size()), 0);
  EXPECT_EQ(std::count(encoder.begin(), encoder.end(), 0),
            static_cast<long>(kItunesEncoderRecordSize - 7));  // 7 bytes of the name
}

TEST_F(ProfileStoreTest, KeepsTheBytesItDoesNotWriteAndOtherLines) {
  std::vector<std::uint8_t> custom(kItunesCustomRecordSize, 0x5A);
  std::vector<std::uint8_t> encoder(kItunesEncoderRecordSize, 0xA5);
  ASSERT_TRUE(WritePrivateProfileStruct(kItunesPreferencesSection, kItunesCustomKey, custom.data(),
                                        custom.size(), path_));
  ASSERT_TRUE(WritePrivateProfileStruct(kItunesPreferencesSection, kItunesEncoderKey, encoder.data(),
                                        encoder.size(), path_));
  ASSERT_TRUE(WritePrivateProfileString("Other", "Keep", "me", path_));

  job_.bitrateMode = kModeVbr;
  job_.channelMode = kChannelsStereo;
  job_.itunesVbrBitrate = 192;
  job_.itunesSampleRate = 0;
  EditItunesProfileStore(job_, path_);

  const std::vector<std::uint8_t> written = Read(kItunesCustomKey, kItunesCustomRecordSize);
  EXPECT_EQ(Uint32At(written, 0), 0x5A5A5A5Au);
  EXPECT_EQ(Uint32At(written, 8), 192000u);
  EXPECT_EQ(Uint32At(written, 12), 2u);
  EXPECT_EQ(Uint32At(written, 16), 0u);
  EXPECT_EQ(Uint32At(written, 20), 0u);
  EXPECT_EQ(Uint32At(written, 24), 1u);
  EXPECT_EQ(Uint32At(written, 28), 0x5A5A5A5Au);
  const std::vector<std::uint8_t> selected = Read(kItunesEncoderKey, kItunesEncoderRecordSize);
  EXPECT_EQ(selected[3], 0xA5);
  EXPECT_EQ(std::memcmp(selected.data() + 4, kItunesCustomName.data(), kItunesCustomName.size()), 0);
  EXPECT_EQ(selected[12], 0xA5);
  EXPECT_EQ(GetPrivateProfileString("Other", "Keep", "", 16, path_), "me");
}

TEST_F(ProfileStoreTest, ARecordOfAnotherSizeStartsFromZero) {
  std::vector<std::uint8_t> wrongSize(12, 0x77);
  ASSERT_TRUE(WritePrivateProfileStruct(kItunesPreferencesSection, kItunesCustomKey, wrongSize.data(),
                                        wrongSize.size(), path_));
  job_.bitrateMode = kModeCbr;
  job_.channelMode = kChannelsAuto;
  job_.itunesBitrate = 128;
  EditItunesProfileStore(job_, path_);
  const std::vector<std::uint8_t> written = Read(kItunesCustomKey, kItunesCustomRecordSize);
  EXPECT_EQ(Uint32At(written, 0), 0u);
  EXPECT_EQ(Uint32At(written, 4), 64000u);
}

TEST(ItunesRateFragments, EachIsTheBase64OfItsRecord) {
  for (const ItunesRateEntry& entry : ItunesRateFragments) {
    const std::vector<std::uint8_t> record =
        test::CustomRecord(static_cast<std::uint32_t>(entry.kbps), 0, 0, 0, 0);
    EXPECT_EQ(test::Base64Encode(record).substr(5, 10), entry.fragment) << entry.kbps;
    char out[kItunesRateFragmentLength + 1];
    ItunesRateFragment(entry.kbps, out);
    EXPECT_STREQ(out, entry.fragment);
  }
}

TEST(ItunesRateFragments, ARateOutsideTheTableGivesThe128Entry) {
  for (int kbps : {0, 8, 17, 500, -1}) {
    char out[kItunesRateFragmentLength + 1];
    ItunesRateFragment(kbps, out);
    EXPECT_STREQ(out, "AD6AAAA9AE") << kbps;
  }
}

}  // namespace
}  // namespace tavrix
