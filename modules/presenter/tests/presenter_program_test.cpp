// The stand-alone show's program: the template with the show's section,
// read back by pefile.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "show_program.h"

namespace lm::presenter {
namespace {

std::vector<uint8_t> Template(const lm::testing::TempFolder& folder, bool tight = false) {
  const std::string path = (folder.path() / (tight ? "tight.exe" : "template.exe")).string();
  int status = 0;
  lm::testing::RunCommand(std::string(LUMARO_PYTHON " " LUMARO_TEST_DIR "/data/make_template_program.py ") + path +
                              (tight ? " --tight" : ""),
                          &status);
  EXPECT_EQ(status, 0);
  const std::string text = lm::testing::ReadText(path);
  return {text.begin(), text.end()};
}

// What pefile finds in the program built from the folder's template.
nlohmann::json ReadBack(const lm::testing::TempFolder& folder, const std::vector<uint8_t>& program) {
  const auto path = folder.path() / "show.exe";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(program.data()), std::streamsize(program.size()));
  int status = 0;
  const std::string out =
      lm::testing::RunCommand(std::string(LUMARO_PYTHON " " LUMARO_TEST_DIR "/data/read_show_program.py ") +
                                  (folder.path() / "template.exe").string() + " " + path.string(),
                              &status, false);
  EXPECT_EQ(status, 0) << out;
  return nlohmann::json::parse(out);
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string text;
  for (uint8_t b : bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

TEST(ShowProgram, TheSectionHoldsTheShowRecordAndEverySlideAndIsPadded) {
  lm::testing::TempFolder folder;
  const std::vector<uint8_t> original = Template(folder);
  ShowSettings settings;
  settings.flags = kShowPointer | kLoop;
  settings.advanceSeconds = -3;  // stored sign-extended
  settings.pointerChoice = 5;
  const PageTransition slides2{17, {100, 0, 2}, {0, 0}};
  struct Case {
    const char* name;
    std::vector<size_t> lengths;  // of the slides' images
  };
  // 24 + 3 x 20 + 4012 = 4096: a section that ends on a multiple still gets
  // a whole 4096 of padding.
  const Case cases[] = {{"three slides", {300, 5, 1000}}, {"ends on 4096", {4000, 6, 6}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> program = original;
    ASSERT_EQ(AddShowSection(program, settings), ProgramStatus::kDone);
    std::vector<std::vector<uint8_t>> images;
    size_t total = 24;
    for (size_t i = 0; i < c.lengths.size(); ++i) {
      std::vector<uint8_t> image(c.lengths[i]);
      for (size_t b = 0; b < image.size(); ++b) image[b] = uint8_t(b * (i + 3) + 1);
      ASSERT_EQ(AppendShowSlide(program, uint32_t(i + 1), i == 1 ? &slides2 : nullptr, image), ProgramStatus::kDone);
      images.push_back(image);
      total += 20 + image.size();
    }
    ASSERT_EQ(FinishShowSection(program), ProgramStatus::kDone);
    const nlohmann::json read = ReadBack(folder, program);
    EXPECT_EQ(read["sections"], nlohmann::json::parse(R"([".text", ".data", "LmSlides"])"));
    EXPECT_TRUE(read["warnings"].empty()) << read["warnings"];
    EXPECT_TRUE(read["template_kept"].get<bool>());
    const nlohmann::json& show = read["show"];
    EXPECT_EQ(show["raw_position"], original.size());
    EXPECT_EQ(show["characteristics"], 0x40000040u);
    EXPECT_TRUE(show["after_template"].get<bool>());
    const uint32_t alignment = read["section_alignment"];
    EXPECT_EQ(show["virtual_address"].get<uint32_t>() % alignment, 0u);
    EXPECT_EQ(read["image_size"].get<uint32_t>() % alignment, 0u);
    EXPECT_GE(read["image_size"].get<uint32_t>(),
              show["virtual_address"].get<uint32_t>() + show["raw_size"].get<uint32_t>());
    const size_t padding = 4096 - total % 4096;
    EXPECT_EQ(show["raw_size"], total + padding);
    EXPECT_EQ(show["virtual_size"], total + padding);
    EXPECT_EQ(read["padding"], padding);
    EXPECT_TRUE(read["padding_zero"].get<bool>());
    EXPECT_EQ(program.size(), original.size() + total + padding);
    const nlohmann::json& record = read["record"];
    EXPECT_EQ(record["tag"], "de1eba0f");
    EXPECT_EQ(record["count"], c.lengths.size());
    EXPECT_EQ(record["flags"], kShowPointer | kLoop);
    EXPECT_EQ(record["seconds"], -3);
    EXPECT_EQ(record["pointer"], 5);
    ASSERT_EQ(read["slides"].size(), c.lengths.size());
    for (size_t i = 0; i < c.lengths.size(); ++i) {
      const nlohmann::json& slide = read["slides"][i];
      EXPECT_EQ(slide["number"], i + 1);
      EXPECT_EQ(slide["length"], c.lengths[i]);
      EXPECT_EQ(slide["image"], Hex(images[i]));
      EXPECT_EQ(slide["transition"], i == 1 ? "110000006400000002000000" : std::string(24, '0'));
    }
  }
}

TEST(ShowProgram, ATemplateThatIsNoProgramOrHasNoRoomIsRefusedUntouched) {
  lm::testing::TempFolder folder;
  const std::vector<uint8_t> good = Template(folder);
  std::vector<uint8_t> notMz = good;
  notMz[0] = 'X';
  std::vector<uint8_t> badSignature = good;
  badSignature[0x81] = 'X';
  const std::vector<uint8_t> cut(good.begin(), good.begin() + 0x100);
  std::vector<uint8_t> pointerOutside = good;
  pointerOutside[0x3C] = 0xF0;
  pointerOutside[0x3D] = 0xFF;
  std::vector<uint8_t> withSection = good;
  ASSERT_EQ(AddShowSection(withSection, ShowSettings{}), ProgramStatus::kDone);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    ProgramStatus status;
  };
  const Case cases[] = {
      {"not MZ", notMz, ProgramStatus::kNotAProgram},
      {"no PE signature", badSignature, ProgramStatus::kNotAProgram},
      {"cut in the section table", cut, ProgramStatus::kNotAProgram},
      {"header pointer outside the file", pointerOutside, ProgramStatus::kNotAProgram},
      {"no room for a header", Template(folder, true), ProgramStatus::kNoHeaderRoom},
      {"a show section already", withSection, ProgramStatus::kNoSection},
      {"empty", {}, ProgramStatus::kNotAProgram},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = c.bytes;
    EXPECT_EQ(AddShowSection(bytes, ShowSettings{}), c.status);
    EXPECT_EQ(bytes, c.bytes);
  }
  // Slides and the finish need the section.
  std::vector<uint8_t> plain = good;
  const uint8_t image[1] = {1};
  EXPECT_EQ(AppendShowSlide(plain, 1, nullptr, image), ProgramStatus::kNoSection);
  EXPECT_EQ(FinishShowSection(plain), ProgramStatus::kNoSection);
  EXPECT_EQ(plain, good);
}

}  // namespace
}  // namespace lm::presenter
