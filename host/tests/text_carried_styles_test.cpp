// A flattened text takes along the style sheet entries it names: made
// again in another document its paragraphs and runs keep their styles, an
// entry the document already has by name is used as it is, and a picture
// that cannot be made again leaves the style sheets as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/picture_format.h"
#include "host/text.h"
#include "host_testing/module_host.h"
#include "sdk/sdk.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"

namespace {

using lm::ObjectRef;
using nlohmann::json;

class TextCarriedStylesTest : public ::testing::Test {
 protected:
  TextCarriedStylesTest() {
    modules.Start({"shellprobe"});
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }
  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  lm::host::Documents& docs() { return host().documents(); }
  lm::host::DocumentText& sheets() { return docs().current()->text; }

  int32_t ParagraphStyle(const char* name, int32_t basedOn, int16_t alignment) {
    const int32_t id = procs().NewTypeStyle();
    lm::ParagraphStyleEntry* entry = procs().GetTypeStyle(id);
    std::strncpy(entry->name, name, sizeof entry->name - 1);
    entry->basedOn = basedOn;
    entry->format.alignment = alignment;
    return id;
  }
  int32_t CharacterStyle(const char* name, int16_t size) {
    const int32_t id = procs().NewStyleEntry();
    lm::CharacterStyleEntry* entry = procs().GetStyleEntry(id);
    std::strncpy(entry->name, name, sizeof entry->name - 1);
    entry->style.size = size;
    return id;
  }
  // A placed text whose paragraph takes `paragraph` and whose run takes `character`.
  ObjectRef StyledText(int32_t paragraph, int32_t character) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectText, object), 0);
    lm::host::DrawingObject& o = *docs().FindObject(object);
    lm::TextStyle style = sheets().defaultStyle;
    style.charStyleId = character;
    o.editExtras().text = lm::host::text::Plain("Styled", style);
    lm::ParagraphFormat format{};
    format.styleId = paragraph;
    lm::host::text::ApplyParagraph(o.editExtras().text, 0, 6, lm::kParaStyleId, format);
    EXPECT_EQ(host().services().page->PlaceObjectAt(nullptr, object), 0);
    return object;
  }
  std::vector<std::byte> Picture(ObjectRef object) {
    void* block = nullptr;
    EXPECT_EQ(host().services().object->FlattenObject(&block, object, 0), 0);
    const auto* bytes = static_cast<const std::byte*>(block);
    std::vector<std::byte> out(bytes, bytes + procs().GetBlockSize(block));
    procs().FreeMemBlock(block);
    return out;
  }
  // The picture with its body as `change` leaves it.
  template <typename Change>
  std::vector<std::byte> Changed(const std::vector<std::byte>& picture, Change change) {
    const std::string body(reinterpret_cast<const char*>(picture.data()) + sizeof(lm::host::PictureHeader),
                           picture.size() - sizeof(lm::host::PictureHeader));
    json root = json::parse(body);
    change(root);
    const std::string text = root.dump();
    lm::host::PictureHeader header{};
    std::memcpy(&header, picture.data(), sizeof header);
    header.bodySize = uint32_t(text.size());
    std::vector<std::byte> out(sizeof header + text.size());
    std::memcpy(out.data(), &header, sizeof header);
    std::memcpy(out.data() + sizeof header, text.data(), text.size());
    return out;
  }
  // The picture in a host block, as a module hands one back.
  ObjectRef Unflatten(const std::vector<std::byte>& picture) {
    void* block = procs().AllocMemBlock(uint32_t(picture.size()), 0);
    std::memcpy(block, picture.data(), picture.size());
    const ObjectRef made = procs().UnflattenObject(block, nullptr);
    procs().FreeMemBlock(block);
    return made;
  }
  int32_t ParagraphStyleId(ObjectRef object) {
    const lm::host::DrawingObject& o = *docs().FindObject(object);
    return lm::host::text::FormatOf(o.extras().text, lm::host::text::FormatIndexAt(o.extras().text, 0)).styleId;
  }
  std::string ParagraphStyleName(ObjectRef object) {
    const lm::ParagraphStyleEntry* entry = procs().GetTypeStyle(ParagraphStyleId(object));
    return entry != nullptr ? entry->name : "(none)";
  }
  const lm::CharacterStyleEntry* CharacterStyleOf(ObjectRef object) {
    return procs().GetStyleEntry(lm::host::text::StyleAt(docs().FindObject(object)->extras().text, 0).charStyleId);
  }

  lm::testing::ModuleHost modules;
};

TEST_F(TextCarriedStylesTest, AnotherDocumentTakesTheStylesATextNamesAndKeepsItsOwnOfTheSameName) {
  const int32_t base = ParagraphStyle("Base", 0, 1);
  const int32_t body = ParagraphStyle("Body", base, -1);
  ParagraphStyle("Unused", 0, 0);
  const int32_t emphasis = CharacterStyle("Emphasis", 30);
  const std::vector<std::byte> picture = Picture(StyledText(body, emphasis));
  // Only the styles the text names, and what they are based on, go along.
  const std::vector<std::byte> same = Changed(picture, [](json& root) {
    ASSERT_TRUE(root.contains("text"));
    EXPECT_EQ(root["text"]["paragraphStyles"].size(), 2u);
    EXPECT_EQ(root["text"]["characterStyles"].size(), 1u);
  });

  procs().NewDocumentOfKind(lm::kDocumentIllustration);
  const int32_t own = ParagraphStyle("Other", 0, 0);
  const int32_t ownBody = ParagraphStyle("Body", own, 0);
  const ObjectRef made = Unflatten(picture);
  ASSERT_NE(made, lm::kNoObject);
  // "Body" is the document's own, unchanged, so "Base" is not needed.
  EXPECT_EQ(ParagraphStyleName(made), "Body");
  EXPECT_EQ(ParagraphStyleId(made), ownBody);
  EXPECT_EQ(procs().GetTypeStyle(ownBody)->basedOn, own);
  EXPECT_EQ(procs().GetTypeStyleCount(), 2);
  ASSERT_NE(CharacterStyleOf(made), nullptr);
  EXPECT_STREQ(CharacterStyleOf(made)->name, "Emphasis");
  EXPECT_EQ(CharacterStyleOf(made)->style.size, 30);
  // Made again, it finds the entries it brought the first time.
  ASSERT_NE(Unflatten(picture), lm::kNoObject);
  EXPECT_EQ(procs().GetStyleEntryCount(), 1);
  EXPECT_EQ(procs().GetTypeStyleCount(), 2);

  // A document with none of them takes both paragraph styles, chained.
  procs().NewDocumentOfKind(lm::kDocumentIllustration);
  CharacterStyle("Taken first", 9);  // so that the carried ids are not the new ones
  const ObjectRef fresh = Unflatten(picture);
  ASSERT_NE(fresh, lm::kNoObject);
  EXPECT_EQ(ParagraphStyleName(fresh), "Body");
  const int32_t freshBody = ParagraphStyleId(fresh);
  const lm::ParagraphStyleEntry* parent = procs().GetTypeStyle(procs().GetTypeStyle(freshBody)->basedOn);
  ASSERT_NE(parent, nullptr);
  EXPECT_STREQ(parent->name, "Base");
  EXPECT_EQ(parent->format.alignment, 1);
  EXPECT_STREQ(CharacterStyleOf(fresh)->name, "Emphasis");
  EXPECT_NE(lm::host::text::StyleAt(docs().FindObject(fresh)->extras().text, 0).charStyleId, emphasis);
}

TEST_F(TextCarriedStylesTest, APictureThatCannotBeMadeAgainLeavesTheStyleSheetsAsTheyWere) {
  const int32_t body = ParagraphStyle("Body", 0, 1);
  const int32_t emphasis = CharacterStyle("Emphasis", 30);
  const std::vector<std::byte> picture = Picture(StyledText(body, emphasis));
  struct Case {
    const char* name;
    void (*change)(json&);
  };
  const Case cases[] = {
      {"a damaged object after good styles", [](json& root) { root["object"]["kind"] = "no kind"; }},
      {"a style based on one the picture lacks",
       [](json& root) { root["text"]["paragraphStyles"][0]["basedOn"] = 99; }},
      {"styles based on each other",
       [](json& root) {
         json& styles = root["text"]["characterStyles"];
         json second = styles[0];
         second["id"] = 77;
         second["name"] = "Second";
         second["basedOn"] = styles[0]["id"];
         styles[0]["basedOn"] = 77;
         styles.push_back(second);
       }},
      {"a version 9 picture with styles", [](json& root) { root["version"] = 9; }},
      {"a text naming a style the picture lacks",
       [](json& root) { root["object"]["content"]["formats"][0]["styleId"] = 55; }},
  };
  procs().NewDocumentOfKind(lm::kDocumentIllustration);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Unflatten(Changed(picture, c.change)), lm::kNoObject);
    EXPECT_EQ(procs().GetTypeStyleCount(), 0);
    EXPECT_EQ(procs().GetStyleEntryCount(), 0);
  }
  EXPECT_NE(Unflatten(picture), lm::kNoObject);
  EXPECT_EQ(procs().GetTypeStyleCount(), 1);
}

}  // namespace
