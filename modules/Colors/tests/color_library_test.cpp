// The colour libraries as the module carries them: their checks, their
// entries as colour records, and the searches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "color_library.h"
#include "color_lookup.h"
#include "host_testing/test_files.h"
#include "platform/resources.h"
#include "sdk/fourcc.h"
#include "sdk/module_resources.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace lm::colors;

std::span<const uint8_t> Resource(uint32_t id) {
  const platform::HRSRC found = platform::FindResourceA(&lumaro_module_resources, id, kLibraryResourceType);
  if (found == nullptr) return {};
  return {static_cast<const uint8_t*>(found->data), found->size};
}

ColorLibrary Library(uint32_t id) {
  std::string problem;
  std::optional<ColorLibrary> library = ColorLibrary::Open(Resource(id), EntryKindOf(id), &problem);
  EXPECT_TRUE(library.has_value()) << id << ": " << problem;
  return *library;
}

TEST(ColorLibraries, EveryLibraryOpensWithItsLayout) {
  struct Row {
    uint32_t id;
    uint32_t count;
    uint16_t columns;
    const char* first;
    const char* last;
  };
  const Row rows[] = {
      {131, 1050, 6, "0001pc*", "1050pc "},
      {1020, 2104, 8, "1-A", "48-H1"},
      {4096, 952, 7, "Process Yellow CVC", "Black 7 CVC"},
      {4097, 952, 7, "Process Yellow CVU", "Black 7 CVU"},
      {4098, 952, 7, "Process Yellow CVP", "Black 7 CVP"},
      {4099, 3006, 9, "1-1 CVS", "334-9 CVS"},
      {4102, 1701, 7, "11-0617 CVT", "14-5002 CVT"},
  };
  for (const Row& row : rows) {
    const ColorLibrary library = Library(row.id);
    EXPECT_EQ(library.id(), row.id);
    EXPECT_EQ(library.count(), row.count) << row.id;
    EXPECT_EQ(library.columns(), row.columns) << row.id;
    EXPECT_EQ(uint32_t(library.rows()) * row.columns, row.count) << row.id;
    EXPECT_EQ(library.Name(1), row.first);
    EXPECT_EQ(library.Name(row.count), row.last);
    EXPECT_EQ(library.Name(0), "");
    EXPECT_EQ(library.Name(row.count + 1), "");
  }
}

TEST(ColorLibraries, NamesAreFoundFromTheirStartIgnoringCase) {
  const ColorLibrary toyo = Library(kToyoLibrary);
  const ColorLibrary coated = Library(kPantoneCoated);
  struct Row {
    const ColorLibrary* library;
    const char* typed;
    const char* prefix;
    uint32_t entry;
  };
  const Row rows[] = {
      {&toyo, "pc*", "TOYO ", 0},
      {&toyo, "0001", "TOYO ", 1},
      {&toyo, "1050PC", "TOYO ", 1050},
      {&toyo, "toyo 0002", "TOYO ", 2},
      {&toyo, "1050pc *", "TOYO ", 0},  // longer than every name
      {&coated, "PANTONE Process Yellow CVC", "", 1},
      {&coated, "process yellow cvc", "", 1},
      {&coated, "pantone Process Yellow CVC", "", 0},  // the PANTONE prefix is taken off only as written
      {&coated, "Orange 021 CVC", "", 3},
      {&coated, "Black 7", "", 952},
  };
  for (const Row& row : rows) EXPECT_EQ(row.library->FindByName(row.typed, row.prefix), row.entry) << row.typed;
  // The second "Orange 021 CVC" is a distinct entry further on.
  EXPECT_EQ(coated.Name(400), "Orange 021 CVC");
}

TEST(ColorLibraries, FirstOfRowStartsEachRow) {
  const ColorLibrary coated = Library(kPantoneCoated);  // seven columns
  const std::pair<uint32_t, uint32_t> rows[] = {{1, 1}, {7, 1}, {8, 8}, {14, 8}, {15, 15}, {952, 946}};
  for (const auto& [entry, first] : rows) EXPECT_EQ(coated.FirstOfRow(entry), first) << entry;
}

TEST(ColorLibraries, EntriesBecomeColorRecords) {
  const ColorLibrary toyo = Library(kToyoLibrary);
  lm::ColorRecord color{};
  ASSERT_TRUE(toyo.MakeColor(1, color, false, 65535));
  EXPECT_EQ(color.libraryData[0], 131);
  EXPECT_EQ(color.flags, 0u);
  EXPECT_EQ(color.tint, 65535);
  const uint16_t expected[] = {21627, 58982, 1966, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(color.components[i], expected[i]);
  EXPECT_EQ(toyo.FindByColor(color), 1u);

  const ColorLibrary uncoated = Library(kPantoneUncoated);
  ASSERT_TRUE(uncoated.MakeColor(5, color, true, 32768));
  EXPECT_EQ(color.model, lm::FourCC("pton"));
  EXPECT_EQ(color.flags, 0x1000u);
  EXPECT_EQ(color.tint, 32768);
  EXPECT_EQ(GetColorLibraryId(color), kPantoneUncoated);
  uint8_t bytes[24];
  std::memcpy(bytes, &color, sizeof bytes);
  EXPECT_EQ(bytes[7], 0);  // the zero byte after the three colour bytes
  EXPECT_EQ(bytes[8], 0);
  EXPECT_EQ(bytes[9], 0);
  EXPECT_EQ(uncoated.FindByColor(color), 5u);

  EXPECT_FALSE(uncoated.MakeColor(0, color, true, 65535));
  EXPECT_FALSE(uncoated.MakeColor(953, color, true, 65535));
  lm::ColorRecord rgb{0, {}, 65535, {1, 2, 3, 4096}, lm::FourCC("rgb ")};
  EXPECT_EQ(GetColorLibraryId(rgb), kNoLibrary);
  EXPECT_EQ(uncoated.FindByColor(rgb), 0u);
}

TEST(ColorLibraries, DisplayNamesTakeTheirPrefix) {
  EXPECT_EQ(Library(kToyoLibrary).DisplayName(3, "TOYO"), "TOYO 0003pc ");
  EXPECT_EQ(Library(kPantoneCoated).DisplayName(1, "PANTONE %s"), "PANTONE Process Yellow CVC");
  EXPECT_EQ(Library(kPantoneCoated).DisplayName(1, nullptr), "Process Yellow CVC");
}

TEST(ColorLibraries, OlderPantoneNamesBecomeSearchKeys) {
  const std::pair<const char*, const char*> rows[] = {
      {"Rhodamine Red CHC", "Rhodamine Red CVC"},
      {"Process Black CHP", "Process Black CVP"},
      {"Process Yellow CHU", "Process Yellow CVU"},
      {"Black 7 CVC", "Black 7 CVC"},
      {"S12-3 CHs", "12-3 CVS"},
      {"12-3 Ps", "12-3 CVS"},
      {"Warm Red CHH", ""},  // no rule: no key, nothing kept from before
      {"Warm Red CVX", ""},
      {"no letter s", ""},
      {"", ""},
  };
  for (const auto& [name, key] : rows) EXPECT_EQ(NormalizePantoneName(name), key) << name;
}

TEST(ColorLibraries, TheLastLetterChoosesTheLibrary) {
  const std::pair<const char*, uint32_t> rows[] = {
      {"PANTONE Process Yellow CHC", 4096},
      {"PANTONE Rhodamine Red CHU", 4097},
      {"PANTONE Black CVP", 4098},
      {"PANTONE 1-1 Ps", 4099},
      {"PANTONE S1-1 CH", 4099},
      {"PANTONE Black CVX", 0},
      {"PANTONE ", 0},
      {"PANTONEC", 0},
      {"", 0},
  };
  for (const auto& [name, id] : rows) EXPECT_EQ(LibraryIdForName(name), id) << name;
}

// Libraries cut short or patched past their size by the generator are
// refused, each with what ran past; the whole ones open.
TEST(ColorLibraries, DamagedLibrariesAreRefused) {
  lm::testing::TempFolder folder;
  const std::string command = std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR +
                              "/data/make_resources.py --damaged " + folder.path().string() + " --bin " +
                              folder.path().string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto read = [&](const std::string& name) { return lm::testing::ReadBytes(folder / name); };
  const std::pair<const char*, EntryKind> damaged[] = {
      {"header_cut", EntryKind::kCmyk},        {"entries_cut", EntryKind::kCmyk},
      {"offsets_cut", EntryKind::kPantone},    {"pool_cut", EntryKind::kPantone},
      {"count_too_big", EntryKind::kCmyk},     {"rows_negative", EntryKind::kCmyk},
      {"rows_disagree", EntryKind::kCmyk},     {"offset_past_pool", EntryKind::kPantone},
      {"name_past_pool", EntryKind::kPantone}, {"wrong_format", EntryKind::kCmyk},
  };
  for (const auto& [name, kind] : damaged) {
    const std::vector<uint8_t> bytes = read(std::string(name) + ".bin");
    ASSERT_FALSE(bytes.empty()) << name;
    std::string problem;
    EXPECT_FALSE(ColorLibrary::Open(bytes, kind, &problem).has_value()) << name;
    EXPECT_FALSE(problem.empty()) << name;
  }
  for (uint32_t id : {131u, 1020u, 4096u, 4099u, 4102u}) {
    const std::vector<uint8_t> bytes = read("LIB" + std::to_string(id) + ".bin");
    EXPECT_TRUE(ColorLibrary::Open(bytes, EntryKindOf(id)).has_value()) << id;
    // The bytes the module carries are the generator's.
    const std::span<const uint8_t> carried = Resource(id);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), carried.begin(), carried.end())) << id;
  }
}

}  // namespace
