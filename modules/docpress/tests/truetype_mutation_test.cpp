// Mutation fuzzing of the font readers on a fixed set: damaged copies of the
// test fonts (bytes changed inside their tables and directories, and cut
// short) go through the analysis and the subset builder, which must refuse
// them or finish, without reading outside what they were given (ASan).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "font_fixtures.h"
#include "pdf/pdf_font_record.h"
#include "truetype/truetype_analysis.h"
#include "truetype/truetype_reader.h"
#include "truetype/truetype_subset.h"

namespace lm::docpress {
namespace {

// Runs both readers over one font; a subset that is built must itself be
// readable by the reader.
void RunReaders(const std::vector<uint8_t>& font) {
  TrueTypeReader reader;
  if (!reader.OpenMemory(font.data(), font.size())) return;
  PdfFontRecord record;
  record.kind = kFontTrueType;
  PdfTextState text;
  AnalyzeTrueTypeTables(reader, record, false, text);
  CurrentTrueTypeFont().Clear(nullptr, nullptr);
  if (!BeginTrueTypeSubset(reader)) return;
  PdfFontRecord subset;
  std::snprintf(subset.baseFont, sizeof subset.baseFont, "ABCDEF+Mutant");
  BuildTrueTypeSubset(subset, nullptr);
  CurrentTrueTypeFont().Clear(nullptr, nullptr);
  if (!subset.fontFile.empty()) {
    TrueTypeReader again;
    EXPECT_TRUE(again.OpenMemory(subset.fontFile.data(), subset.fontFile.size()));
  }
}

TEST(TrueTypeMutationTest, DamagedFontsAreRefusedOrRead) {
  std::mt19937 random(86);
  for (const char* name : {"cycles.ttf", "symbol.ttf", "short-loca.ttf"}) {
    const std::vector<uint8_t> seed = testing::ReadFontFile(testing::Fixture(name));
    ASSERT_FALSE(seed.empty()) << name;
    const uint16_t tables = LoadBE16(&seed[4]);
    for (int mutant = 0; mutant < 400; ++mutant) {
      std::vector<uint8_t> font = seed;
      const int kind = mutant % 3;
      if (kind == 0) {
        // A directory field: tag, offset or length of a random entry.
        const size_t entry = 12 + 16 * (random() % tables);
        const size_t field = entry + 4 * (random() % 4);
        StoreBE32(&font[field], uint32_t(random()));
      } else if (kind == 1) {
        // A few bytes inside a random table (headers first, where the counts live).
        const size_t entry = 12 + 16 * (random() % tables);
        const uint32_t offset = LoadBE32(&font[entry + 8]), length = LoadBE32(&font[entry + 12]);
        for (int k = 0; k < 4 && length != 0; ++k) {
          const size_t at = offset + random() % std::min<uint32_t>(length, 64 + random() % length);
          font[at] = uint8_t(random());
        }
      } else {
        font.resize(12 + random() % font.size());
      }
      RunReaders(font);
    }
  }
}

}  // namespace
}  // namespace lm::docpress
