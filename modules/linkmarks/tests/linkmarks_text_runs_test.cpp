// Comments and link styles given to the selected runs of a text being
// edited: the records they make in the extension table, their sharing, undo,
// and saving and reloading the document.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "sdk/records.h"
#include "sdk/services/page_service.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/url_engine.h"
#include "sdk/text_records.h"
#include "text_runs.h"

namespace {

using lm::testing::ModuleHost;
using Bytes = std::vector<uint8_t>;

uint32_t TextRunsGet32(const uint8_t* b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b + at, 4);
  return v;
}

class TextRuns : public testing::Test {
 protected:
  TextRuns() {
    host_.Start({"linkmarks"});
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    lm::SuiteBroker* broker = nullptr;
    procs().GetSuiteBroker(&broker);
    void* table = nullptr;
    EXPECT_EQ(broker->AcquireSuite(lm::kUrlEngineSuiteName, 1, &table), 0);
    suite_ = static_cast<lm::PictUrlEngSuite*>(table);
    object_ = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectText, object_), 0);
    const lm::ObjectPosition top{0, 0, 0};
    EXPECT_EQ(pages().PlaceObjectAt(&top, object_), 0);
    EXPECT_EQ(procs().OpenObjectText(object_, &record_, 0), object_);
    procs().InsertText("Hello world", 11, &record_);
  }
  ~TextRuns() override {
    if (record_ != nullptr) procs().ReleaseTextRecord(record_);
  }
  const lm::HostProcs& procs() { return host_.host().procs(); }
  lm::PageService& pages() { return *host_.host().services().page; }

  void Select(int32_t from, int32_t to) { procs().SetTextSelectionRange(&record_, from, to, nullptr, 2); }
  lm::TextStyle StyleOf(int32_t position) {
    lm::TextStyle style{};
    procs().ActivateText(&record_);
    EXPECT_EQ(procs().GetCharStyle(position + 1, &style), 0);
    return style;
  }
  int32_t Comment(const char* reviewer, const char* comment, int16_t append) {
    return suite_->AddTextComment(&record_, reviewer, comment, "dt", 2, 7, append);
  }
  std::vector<std::string> Comments(int32_t link) {
    std::vector<std::string> out;
    for (int32_t n = 1; n <= suite_->CountLinkComments(link); ++n) {
      const char* reviewer = nullptr;
      const char* comment = nullptr;
      const void* data = nullptr;
      uint32_t size = 0;
      int32_t kind = 0;
      uint32_t ticks = 0;
      EXPECT_EQ(suite_->GetLinkComment(link, n, &reviewer, &comment, &data, &size, &kind, &ticks), 0);
      // A comment's data is raw bytes.
      out.push_back(std::string(reviewer) + ": " + comment + " " + std::string(static_cast<const char*>(data), size) +
                    "/" + std::to_string(kind));
    }
    return out;
  }
  // Record `number` of the table, as stored.
  Bytes Record(int32_t number) {
    const lm::DocBlock block = procs().FindDocBlock(lm::kUrlEngineToolCode, 1);
    if (block == 0) return {};
    const auto* bytes = static_cast<const uint8_t*>(procs().GetDocBlockData(block));
    if (int32_t(TextRunsGet32(bytes, 0)) < number) return {};
    size_t at = 56;
    for (int32_t n = 1; n < number; ++n) at += 72 + TextRunsGet32(bytes, at + 12) + TextRunsGet32(bytes, at + 20);
    return Bytes(bytes + at, bytes + at + 72 + TextRunsGet32(bytes, at + 12) + TextRunsGet32(bytes, at + 20));
  }
  int32_t RecordCount() {
    const lm::DocBlock block = procs().FindDocBlock(lm::kUrlEngineToolCode, 1);
    return block ? int32_t(TextRunsGet32(static_cast<const uint8_t*>(procs().GetDocBlockData(block)), 0)) : 0;
  }

  ModuleHost host_;
  lm::PictUrlEngSuite* suite_ = nullptr;
  lm::ObjectRef object_ = lm::kNoObject;
  lm::TextRecord* record_ = nullptr;
};

TEST_F(TextRuns, CommentsAppendOrReplaceAndRunsShareTheirRecord) {
  // Two runs of different faces take one comment in one change.
  Select(0, 2);
  lm::TextStyle bold{};
  bold.face = lm::kFaceBold;
  procs().SetTextStyle(lm::kSelectFace, &bold, 0, &record_);
  Select(0, 5);
  ASSERT_EQ(Comment("Ann", "first", 1), 0);
  for (int32_t at : {0, 3}) {
    EXPECT_EQ(StyleOf(at).flags, lm::kRunComment) << at;
    EXPECT_EQ(StyleOf(at).extension, 1) << at;
  }
  EXPECT_EQ(StyleOf(0).face, lm::kFaceBold);
  EXPECT_EQ(StyleOf(6).flags, 0u);
  EXPECT_EQ(StyleOf(6).extension, 0);
  EXPECT_EQ(RecordCount(), 1);
  // A run without an extension gets the empty picture part and the list at 252.
  const Bytes first = Record(1);
  ASSERT_EQ(first.size(), 72u + 180 + 48 + 52 + 4 + 6 + 2);
  EXPECT_EQ(TextRunsGet32(first.data(), 8), 252u);
  EXPECT_EQ(TextRunsGet32(first.data(), 72), 0x100u);
  EXPECT_EQ(Comments(1), (std::vector<std::string>{"Ann: first dt/7"}));

  ASSERT_EQ(Comment("Bob", "second", 1), 0);
  ASSERT_EQ(Comment("Cy", "third", 1), 0);
  const int32_t three = StyleOf(0).extension;
  EXPECT_EQ(Comments(three), (std::vector<std::string>{"Ann: first dt/7", "Bob: second dt/7", "Cy: third dt/7"}));
  ASSERT_EQ(Comment("Dee", "only", 0), 0);
  EXPECT_EQ(Comments(StyleOf(3).extension), (std::vector<std::string>{"Dee: only dt/7"}));
  // The records the runs referred to before are still there, unchanged.
  EXPECT_EQ(Comments(1), (std::vector<std::string>{"Ann: first dt/7"}));
  EXPECT_EQ(Comments(three).size(), 3u);
  EXPECT_EQ(suite_->AddTextComment(&record_, nullptr, "x", nullptr, 0, 0, 1), -1);
  EXPECT_EQ(suite_->AddTextComment(nullptr, "a", "x", nullptr, 0, 0, 1), -1);
}

TEST_F(TextRuns, CommentingIsUndoable) {
  Select(0, 5);
  ASSERT_EQ(Comment("Ann", "first", 1), 0);
  ASSERT_EQ(Comment("Bob", "second", 1), 0);
  auto& undo = host_.host().undo();
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(StyleOf(0).extension, 1);
  EXPECT_EQ(Comments(StyleOf(0).extension).size(), 1u);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(StyleOf(0).flags, 0u);
  EXPECT_EQ(StyleOf(0).extension, 0);
  ASSERT_EQ(undo.RedoStep(), 0);
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(Comments(StyleOf(0).extension).size(), 2u);
}

TEST_F(TextRuns, LinkStylesKeepTheCommentsAndTheRecordsText) {
  // A run whose record carries a URL text in part B.
  Bytes url(72 + 8);
  const uint32_t fields[] = {0, 0, 0, 0, 72, 8, 72};
  std::memcpy(url.data(), fields, sizeof fields);
  url[28] = 2;
  url[29] = 60;
  std::memcpy(url.data() + 72, "http://", 8);
  const lm::DocBlock block = procs().NewDocBlock(lm::kUrlEngineToolCode, 1);
  ASSERT_NE(procs().SetDocBlockSize(block, int32_t(56 + url.size())), 0);
  auto* table = static_cast<uint8_t*>(procs().GetDocBlockData(block));
  std::memset(table, 0, 56);
  const uint32_t head[] = {1, uint32_t(56 + url.size())};
  std::memcpy(table, head, sizeof head);
  table[12] = 2;
  table[13] = 60;
  std::memcpy(table + 56, url.data(), url.size());
  Select(0, 5);
  lm::TextStyle link{};
  link.flags = lm::kRunLink;
  link.extension = 1;
  procs().SetTextStyle(0x91000000, &link, 0, &record_);

  const lm::ColorRecord red{0, {}, 65535, {65535, 0, 0, 0}, lm::FourCC("rgb ")};
  const lm::InkRef ink = procs().AddInk(1, &red, sizeof red, "Red");
  const lm::StrokeRecord pen{0x20000, 0x20000, 0, 0, 0x40000, lm::kCapButt, lm::kJoinMiter, 0};
  const lm::StrokeRef stroke = procs().AddStroke(&pen);
  ASSERT_EQ(suite_->SetTextLinkStyle(&record_, reinterpret_cast<void*>(intptr_t(ink)), nullptr,
                                     reinterpret_cast<void*>(intptr_t(stroke)), nullptr),
            0);
  EXPECT_EQ(StyleOf(0).flags, lm::kRunLink | lm::kRunLinkStyle);
  ASSERT_EQ(Comment("Ann", "note", 1), 0);
  const int32_t ref = StyleOf(0).extension;
  EXPECT_EQ(StyleOf(0).flags, lm::kRunLink | lm::kRunLinkStyle | lm::kRunComment);

  uint8_t header[200] = {};
  lm::ColorRecord colour{};
  ASSERT_EQ(suite_->GetLinkRecord(ref, header, 200, &colour, nullptr), 0);
  EXPECT_EQ(TextRunsGet32(header, 0x0C), 1u);
  EXPECT_EQ(TextRunsGet32(header, 0x14), 0u);
  EXPECT_EQ(colour.components[0], 65535);
  EXPECT_EQ(colour.model, lm::FourCC("rgb "));
  lm::Fixed width = 0;
  EXPECT_EQ(suite_->GetLinkPenSize(ref, &width, nullptr), 1);
  EXPECT_EQ(width, 0x20000);
  EXPECT_EQ(Comments(ref), (std::vector<std::string>{"Ann: note dt/7"}));
  // The host's own ink stands for the stored one; the port takes the style.
  void* ink1 = reinterpret_cast<void*>(1);
  void* ink2 = reinterpret_cast<void*>(1);
  ASSERT_EQ(suite_->GetLinkInks(ref, &ink1, &ink2), 0);
  EXPECT_EQ(intptr_t(ink1), intptr_t(ink));
  EXPECT_EQ(ink2, nullptr);
  EXPECT_EQ(suite_->GetLinkInks(0, &ink1, &ink2), 0);
  EXPECT_EQ(ink1, nullptr);
  lm::DrawState& state = *host_.host().globals().hostContext->drawState;
  ASSERT_EQ(suite_->ApplyLinkStyle(ref), 0);
  EXPECT_EQ(state.fillInkKind, 1);
  EXPECT_EQ(state.fillColor.components[0], 65535);
  EXPECT_EQ(state.penWidth, 0x20000);
  EXPECT_EQ(state.penColor.components[0], 0) << "the stroke draws in the default colour";
  EXPECT_EQ(suite_->ApplyLinkStyle(1), -1) << "a record without a link style";
  const Bytes record = Record(ref);
  ASSERT_GE(record.size(), 80u);
  EXPECT_EQ(TextRunsGet32(record.data(), 24), TextRunsGet32(record.data(), 12) + 72) << "part B follows part A";
  EXPECT_STREQ(reinterpret_cast<const char*>(record.data() + TextRunsGet32(record.data(), 24)), "http://");

  // A pen record replaces the stroke of the existing link style.
  const lm::StrokeRecord wide{0x50000, 0x50000, 0, 0, 0x40000, lm::kCapButt, lm::kJoinMiter, 0};
  const lm::LinkPenRecord edit{1, 0, 1, &wide, sizeof wide, nullptr, 0};
  ASSERT_EQ(suite_->SetTextLinkStyle(&record_, nullptr, nullptr, nullptr, &edit), 0);
  EXPECT_EQ(suite_->GetLinkPenSize(StyleOf(0).extension, &width, nullptr), 1);
  EXPECT_EQ(width, 0x50000);
  EXPECT_EQ(Comments(StyleOf(0).extension).size(), 1u);
  ASSERT_EQ(suite_->GetLinkRecord(StyleOf(0).extension, header, 200, &colour, nullptr), 0);
  EXPECT_EQ(TextRunsGet32(header, 0x0C), 1u) << "ink 1 kept";

  // Taken out of the record, the comment leaves the link style part whole
  // and the URL text after part A; a text it does not hold changes nothing.
  const Bytes commented = Record(StyleOf(0).extension);
  int32_t left = -1;
  EXPECT_EQ(lm::linkmarks::RecordWithoutComment(commented, "other", &left), commented);
  EXPECT_EQ(left, 1);
  const Bytes without = lm::linkmarks::RecordWithoutComment(commented, "note", &left);
  EXPECT_EQ(left, 0);
  ASSERT_GE(without.size(), 72u);
  EXPECT_EQ(TextRunsGet32(without.data(), 8), 0u) << "no comment list";
  const uint32_t linkStyle = TextRunsGet32(without.data(), 32), partA = TextRunsGet32(without.data(), 12);
  ASSERT_GE(linkStyle, 72u);
  ASSERT_LE(linkStyle + 200, 72 + partA);
  EXPECT_EQ(Bytes(without.begin() + linkStyle, without.begin() + linkStyle + 200),
            Bytes(commented.begin() + TextRunsGet32(commented.data(), 32),
                  commented.begin() + TextRunsGet32(commented.data(), 32) + 200));
  EXPECT_EQ(TextRunsGet32(without.data(), 24), 72 + partA);
  EXPECT_STREQ(reinterpret_cast<const char*>(without.data() + 72 + partA), "http://");
}

TEST_F(TextRuns, APictureReplacesTheSelectionAndEqualPicturesShareARecord) {
  const char picture[] = "recorded drawing";
  auto word = [](uint32_t v) { return reinterpret_cast<void*>(uintptr_t(v)); };
  auto insert = [&] {
    return suite_->InsertPicture(&record_, const_cast<char*>(picture), word(sizeof picture), word(0x30000),
                                 word(0x50000));
  };
  Select(0, 5);
  ASSERT_EQ(insert(), 0);
  ASSERT_EQ(record_->length, 7);
  EXPECT_EQ(std::string(record_->chars, 7), std::string("\x02 world"));
  EXPECT_EQ(record_->selStart, 1);
  EXPECT_EQ(StyleOf(0).flags, lm::kRunInlinePicture);
  EXPECT_EQ(StyleOf(0).extension, 1);
  EXPECT_EQ(StyleOf(1).flags, 0u);
  const Bytes stored = Record(1);
  ASSERT_EQ(stored.size(), 72u + 20) << "the picture padded to 4 bytes";
  EXPECT_EQ(TextRunsGet32(stored.data(), 0), 0x50000u);
  EXPECT_EQ(TextRunsGet32(stored.data(), 4), 0x30000u);
  EXPECT_STREQ(reinterpret_cast<const char*>(stored.data() + 72), picture);

  Select(7, 7);
  ASSERT_EQ(insert(), 0);
  EXPECT_EQ(StyleOf(7).extension, 1);
  EXPECT_EQ(RecordCount(), 1);
  EXPECT_EQ(suite_->InsertPicture(&record_, nullptr, nullptr, nullptr, nullptr), -1) << "no clipboard picture";
  auto& undo = host_.host().undo();
  ASSERT_EQ(undo.UndoStep(), 0);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(std::string(record_->chars, size_t(record_->length)), "Hello world");
}

TEST_F(TextRuns, CommentedRunsSurviveSavingAndReloading) {
  Select(6, 11);
  ASSERT_EQ(Comment("Ann", "kept", 1), 0);
  lm::ObjectRef target = object_;
  ASSERT_EQ(procs().StoreTextRecord(&record_, &target), 0);
  const std::string saved = lm::host::SaveDocumentText(host_.host(), host_.host().documents().currentRef());
  procs().ReleaseTextRecord(record_);
  record_ = nullptr;
  procs().CloseDocument(host_.host().documents().currentRef());
  lm::host::LoadDocumentText(host_.host(), saved);

  const lm::LayerRef layer = pages().GetCurrentLayer();
  ASSERT_EQ(pages().GetObjectCount(layer), 1);
  const lm::ObjectRef text = pages().GetObjectByIndex(layer, 1);
  lm::TextObjectInfo info{};
  ASSERT_EQ(procs().GetTextObjectInfo(text, &info), 0);
  ASSERT_EQ(info.runs->runCount, 2);
  const lm::TextStyle& style = info.styles[lm::RunsOf(info.runs)[1].style];
  EXPECT_EQ(style.flags, lm::kRunComment);
  EXPECT_EQ(Comments(style.extension), (std::vector<std::string>{"Ann: kept dt/7"}));
}

}  // namespace
