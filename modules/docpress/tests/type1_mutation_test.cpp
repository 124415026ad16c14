// Mutation fuzzing of the Type 1 readers on a fixed set: damaged copies of
// the sample faces in segmented form and of a small test font (segment
// headers, random bytes, and the counts and lengths of the decoded text) go
// through the decoding and the subset builder, which must refuse them or
// finish, without reading outside what they were given (ASan), in time.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "host/type1_cache.h"
#include "type1/type1_describe.h"
#include "type1/type1_embed.h"
#include "type1_fixtures.h"

namespace lm::docpress {
namespace {

void RunType1Readers(const std::vector<uint8_t>& file, const Type1Decoded* decoded) {
  const Type1Decoded d = decoded != nullptr ? *decoded : DecodeType1Bytes(file.data(), file.size());
  Type1KeyIndex index;
  ReadKeyIndex(d.bytes, &index);
  UsedCodeSet few, many;
  for (char c : std::string("Hello, World \xC9")) few.Add(uint8_t(c));
  for (int c = 1; c < 256; ++c) many.Add(uint8_t(c));
  Type1Program program;
  for (const UsedCodeSet* used : {&few, &many}) BuildType1Program(d, *used, nullptr, "ABCDEF+Mutant", &program);
  ReadType1FontKeys(d);
}

std::vector<std::vector<uint8_t>> Seeds() {
  std::vector<std::vector<uint8_t>> seeds{testing::MakeType1Font({}), testing::MakeType1Font({31, true, true})};
  for (const char* face : {"NimbusSans-Regular", "NimbusRoman-Italic", "NimbusMonoPS-Bold"}) {
    std::ifstream in(std::string("/usr/share/fonts/type1/urw-base35/") + face + ".t1", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    if (!text.empty()) seeds.push_back(host::SegmentType1Font(text));
  }
  return seeds;
}

TEST(Type1MutationTest, DamagedFontsAreRefusedOrRead) {
  std::mt19937 random(99);
  const auto start = std::chrono::steady_clock::now();
  for (const std::vector<uint8_t>& seed : Seeds()) {
    ASSERT_GT(seed.size(), 6u);
    const Type1Decoded clean = DecodeType1Bytes(seed.data(), seed.size());
    ASSERT_TRUE(clean.hasIndex);
    for (int mutant = 0; mutant < 60; ++mutant) {
      std::vector<uint8_t> file = seed;
      switch (mutant % 4) {
        case 0:  // a segment length
          file[2 + random() % 4] = uint8_t(random());
          break;
        case 1:  // a few bytes anywhere, or the file cut short
          if (mutant % 8 == 1) {
            file.resize(random() % file.size());
          } else {
            for (int k = 0; k < 4; ++k) file[random() % file.size()] = uint8_t(random());
          }
          break;
        default: {
          // Digits of the decoded text: counts, lengths and codes.
          Type1Decoded d = clean;
          const size_t dataEnd = d.bytes.size() - kType1IndexBlockSize;
          for (int k = 0; k < 3; ++k) {
            size_t at = random() % dataEnd;
            while (at < dataEnd && (d.bytes[at] < '0' || d.bytes[at] > '9')) ++at;
            if (at < dataEnd) d.bytes[at] = uint8_t("0123456789-9"[random() % 12]);
          }
          RunType1Readers(file, &d);
          continue;
        }
      }
      RunType1Readers(file, nullptr);
    }
  }
  // The readers' time follows the file's size.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(120));
}

}  // namespace
}  // namespace lm::docpress
