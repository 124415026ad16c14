// Type style files: the sample text that carries the document's visible
// styles, saving it with its head and loading it into another document, and
// files that are no style files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fontstyler_fixture.h"
#include "host/alerts.h"
#include "host/files.h"
#include "host/picture_format.h"
#include "host/undo.h"
#include "sdk/services/file_system_service.h"
#include "style_files.h"
#include "style_sample.h"
#include "style_sheet_entries.h"

namespace {

using namespace lm::fontstyler;
using namespace fontstyler_test;

constexpr const char* kStyledText = "/pages/0/layers/0/objects/0";

std::vector<uint8_t> Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
uint32_t Word(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t word = 0;
  std::memcpy(&word, bytes.data() + at, sizeof word);
  return word;
}
void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t word) { std::memcpy(bytes.data() + at, &word, 4); }

class StyleFiles : public EngineTest {
 protected:
  StyleFiles() {
    json document = DocumentOf(json::array({TextObject(72, "Some text", {{0, false}})}));
    // A second paragraph style, and one deleted (hidden) that no sample shows.
    document["text"]["paragraphStyles"].push_back({{"id", 2}, {"name", "Heading"}, {"format", {{"alignment", 1}}}});
    document["text"]["paragraphStyles"].push_back(
        {{"id", 3}, {"name", "Gone"}, {"hidden", true}, {"format", {{"alignment", -1}}}});
    Open(document);
  }
  ~StyleFiles() override { host_.host().undo().Clear(); }
  size_t Alerts() { return host_.host().alerts().shown().size(); }
  lm::host::Documents& docs() { return host_.host().documents(); }
  // A document without style sheets.
  void OpenOther() {
    json other = DocumentOf(json::array({TextObject(72, "Other", {{0, false}})}));
    other["text"].erase("characterStyles");
    other["text"].erase("paragraphStyles");
    Open(other);
  }
  // Names of the visible styles of the current document, character ones first.
  std::vector<std::string> StyleNames() {
    std::vector<std::string> names;
    for (int32_t id = FirstVisibleCharacterStyle(); id != 0; id = NextVisibleCharacterStyle(id))
      names.push_back(std::string("C ") + procs().GetStyleEntry(id)->name);
    for (int32_t id = FirstVisibleParagraphStyle(); id != 0; id = NextVisibleParagraphStyle(id))
      names.push_back(std::string("P ") + procs().GetTypeStyle(id)->name);
    return names;
  }
  size_t LayerObjects() { return docs().FindLayer(docs().current()->currentLayer)->objects.size(); }

  lm::testing::TempFolder folder_;
};

TEST_F(StyleFiles, TheSampleHoldsEveryVisibleStyleOnceInTheSheetsOrder) {
  const lm::ObjectRef sample = BuildStyleSample();
  ASSERT_NE(sample, lm::kNoObject);
  procs().EndTextEdit();
  const lm::host::TextContent& text = docs().FindObject(sample)->extras().text;
  // Two visible paragraph styles, two character styles.
  EXPECT_EQ(text.chars, std::string("a \ra a \ra T\0\0T\0\0", 16));
  const auto paragraphAt = [&](int32_t at) {
    return lm::host::text::FormatOf(text, lm::host::text::FormatIndexAt(text, at)).styleId;
  };
  EXPECT_EQ(paragraphAt(0), 0);
  EXPECT_EQ(paragraphAt(3), FindParagraphStyleByName("Table"));
  EXPECT_EQ(paragraphAt(8), FindParagraphStyleByName("Heading"));
  EXPECT_EQ(lm::host::text::StyleAt(text, 10).charStyleId, 0);
  EXPECT_EQ(lm::host::text::StyleAt(text, 12).charStyleId, FindCharacterStyleByName("Emphasis"));
  EXPECT_EQ(lm::host::text::StyleAt(text, 15).charStyleId, FindCharacterStyleByName("Strong Emphasis"));
  procs().DisposeObject(sample);
}

TEST_F(StyleFiles, SavedStylesLoadIntoAnotherDocumentAsOneStepLeavingNoObject) {
  Edit(kStyledText, 0, 4);
  const lm::ObjectRef edited = globals().hostContext->editObject;
  const size_t objects = LayerObjects();
  const std::vector<std::string> saved = StyleNames();
  const std::filesystem::path path = folder_ / "house.STY";
  host_.host().files().AnswerFileDialog(path.string());
  ASSERT_EQ(SaveStyleFile(nullptr), 1);
  // The sample came and went: the text in edit is the same, the layer too.
  EXPECT_EQ(globals().hostContext->editObject, edited);
  EXPECT_EQ(LayerObjects(), objects);
  const std::vector<uint8_t> file = Bytes(path);
  ASSERT_GE(file.size(), kStyleFileHeadSize + sizeof(lm::host::PictureHeader));
  EXPECT_EQ(Word(file, 0), file.size() - kStyleFileHeadSize);
  EXPECT_EQ(Word(file, 4), 1u);
  EXPECT_EQ(Word(file, 8), 1u);
  uint32_t creator = 0, type = 0;
  lm::FileSpec spec = 0;
  ASSERT_EQ(lm::Services().fileSystem->NewFileSpecFromPath(path.c_str(), &spec), 0);
  EXPECT_EQ(lm::Services().fileSystem->GetFileCreatorAndType(spec, &creator, &type), 0);
  lm::Services().fileSystem->DisposeFileSpec(spec);
  EXPECT_EQ(creator, kStyleFileCreator);
  EXPECT_EQ(type, kStyleFileType);

  // The same file saved again over a longer one is cut to its own bytes.
  Write(path, std::vector<uint8_t>(file.size() * 3, 0xAB));
  host_.host().files().AnswerFileDialog(path.string());
  ASSERT_EQ(SaveStyleFile(nullptr), 1);
  EXPECT_EQ(Bytes(path), file);

  OpenOther();
  ASSERT_TRUE(StyleNames().empty());
  const size_t otherObjects = LayerObjects();
  host_.host().files().AnswerFileDialog(path.string());
  EXPECT_EQ(LoadStyleFile(nullptr), 1);
  EXPECT_EQ(StyleNames(), saved);
  EXPECT_EQ(LayerObjects(), otherObjects);
  EXPECT_EQ(Alerts(), 0u);
  // "Strong Emphasis" is still based on "Emphasis".
  EXPECT_EQ(procs().GetStyleEntry(FindCharacterStyleByName("Strong Emphasis"))->basedOn,
            FindCharacterStyleByName("Emphasis"));
  // Loading it again finds the styles there by name.
  host_.host().files().AnswerFileDialog(path.string());
  EXPECT_EQ(LoadStyleFile(nullptr), 1);
  EXPECT_EQ(StyleNames(), saved);

  // Written in the other byte order: the head's words and the picture's
  // header turned; read, it brings the same styles.
  std::vector<uint8_t> swapped = file;
  for (size_t at = 0; at < kStyleFileHeadSize + sizeof(lm::host::PictureHeader); at += 4) {
    PutWord(swapped, at, __builtin_bswap32(Word(swapped, at)));
  }
  PutWord(swapped, 8, 0);
  const std::filesystem::path turned = folder_ / "turned.STY";
  Write(turned, swapped);
  OpenOther();
  host_.host().files().AnswerFileDialog(turned.string());
  EXPECT_EQ(LoadStyleFile(nullptr), 1);
  EXPECT_EQ(StyleNames(), saved);
  EXPECT_EQ(Alerts(), 0u);
}

TEST_F(StyleFiles, AFileThatIsNoStyleFileIsRefusedWithOneAlertAndImportsNothing) {
  const std::filesystem::path good = folder_ / "good.STY";
  host_.host().files().AnswerFileDialog(good.string());
  ASSERT_EQ(SaveStyleFile(nullptr), 1);
  const std::vector<uint8_t> file = Bytes(good);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"shorter than a head", std::vector<uint8_t>(file.begin(), file.begin() + 11)});
  cases.push_back({"cut short", std::vector<uint8_t>(file.begin(), file.end() - 5)});
  std::vector<uint8_t> longer = file;
  longer.resize(file.size() + 9, 0);
  cases.push_back({"longer than its length", longer});
  std::vector<uint8_t> huge = file;
  PutWord(huge, 0, 0xFFFFFFF0u);
  cases.push_back({"a huge length", huge});
  std::vector<uint8_t> turnedLength = file;
  PutWord(turnedLength, 0, __builtin_bswap32(Word(file, 0)));
  cases.push_back({"a length in the other byte order", turnedLength});
  std::vector<uint8_t> garbage = file;
  for (size_t at = kStyleFileHeadSize; at < garbage.size(); ++at) garbage[at] = uint8_t(at * 7);
  cases.push_back({"a payload that is no flattened object", garbage});
  std::vector<uint8_t> notText = file;
  notText[kStyleFileHeadSize + sizeof(lm::host::PictureHeader)] = '[';
  cases.push_back({"a picture whose body is not an object", notText});

  OpenOther();
  const size_t objects = LayerObjects();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path path = folder_ / "bad.STY";
    Write(path, c.bytes);
    const size_t before = Alerts();
    host_.host().files().AnswerFileDialog(path.string());
    EXPECT_EQ(LoadStyleFile(nullptr), 1);
    ASSERT_EQ(Alerts(), before + 1);
    // It names the file (the module's own words are seen on the command line's road).
    EXPECT_EQ(host_.host().alerts().shown().back().message.rfind("\"bad.STY\"", 0), 0u);
    EXPECT_TRUE(StyleNames().empty());
    EXPECT_EQ(LayerObjects(), objects);
  }
  // A cancelled dialog ends quietly.
  EXPECT_EQ(LoadStyleFile(nullptr), 1);
  EXPECT_EQ(SaveStyleFile(nullptr), 1);
}

}  // namespace
