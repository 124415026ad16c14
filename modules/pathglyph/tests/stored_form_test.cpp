// The stored form of a curve text: the record, its path's points, the
// transformation, the font table and the trailer; reading it back in this
// and the other byte order, and refusing blocks whose counts do not fit.
#include <bit>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "curve_text_make.h"
#include "host/document_file_format.h"
#include "host/documents.h"
#include "host/draw_recording.h"
#include "path_visibility.h"
#include "pathglyph_fixture.h"
#include "sdk/font_records.h"
#include "sdk/matrix.h"
#include "sdk/messages.h"
#include "sdk/services/transform_service.h"
#include "stored_form.h"

namespace lm::pathglyph::testing {
namespace {

uint32_t LongAt(const std::vector<std::byte>& block, size_t at) {
  uint32_t value;
  std::memcpy(&value, block.data() + at, 4);
  return value;
}
void PutLong(std::vector<std::byte>& block, size_t at, uint32_t value) { std::memcpy(block.data() + at, &value, 4); }
int16_t FontOf(const std::byte* record, int32_t element) {
  int16_t font;
  std::memcpy(&font, record + kHeaderSize + element * kStyleSize + 14, 2);
  return font;
}

class StoredFormTest : public PathglyphTest {
 protected:
  StoredFormTest() {
    path_ = Polygon({{F(300), F(40)}, {F(280), F(300)}, {F(300), F(560)}});
    BindTextToPathRequest request{Object(kText), path_, -7};
    EXPECT_EQ(host_.Send(tool_, TM_BIND_TEXT_TO_PATH, &request), 0);
    bound_ = request.result;
  }
  CurveTextRecord* Record(ObjectRef object) { return static_cast<CurveTextRecord*>(procs().GetObjectRecord(object)); }
  CurveTextRecord* Record() { return static_cast<CurveTextRecord*>(procs().GetObjectRecord(bound_)); }
  std::vector<std::byte> Stored() {
    std::vector<std::byte> out;
    EXPECT_EQ(BuildStoredForm(bound_, &out), 0);
    return out;
  }
  // Styles in fonts 1, 2, 3 and 2 on the first four characters; the free
  // elements take font 1.
  void UseThreeFonts() {
    const uint32_t size = procs().GetPluginObjectDataSize(bound_);
    auto* copy = static_cast<CurveTextRecord*>(procs().AllocMemBlock(size, 0));
    std::memcpy(copy, Record(), size);
    StyleTable(copy)[0].style.font = 1;
    const int16_t fonts[] = {2, 3, 2};
    for (int k = 0; k < 3; ++k) {
      CurveTextStyleElement candidate = StyleTable(copy)[0];
      candidate.style.font = fonts[k];
      candidate.style.size = int16_t(11 + k);
      const int32_t index = InternCurveTextStyle(&copy, candidate);
      ASSERT_GT(index, 0);
      CharTable(copy)[k + 1].styleIndex = int16_t(index);
    }
    for (int32_t i = 0; i < copy->charArrayOffset; ++i) {
      if (StyleTable(copy)[i].stCount == 0) StyleTable(copy)[i].style.font = 1;
    }
    ASSERT_EQ(procs().SetObjectData(bound_, copy, procs().GetBlockSize(copy)), 0);
    procs().FreeMemBlock(copy);
  }
  ObjectRef path_ = -1, bound_ = -1;
};

TEST_F(StoredFormTest, APolygonPathAndThreeFontsAreWrittenWithTheirTrailer) {
  ASSERT_NE(bound_, -1);
  UseThreeFonts();
  const std::vector<std::byte> stored = Stored();
  const uint32_t recordSize = procs().GetPluginObjectDataSize(bound_);
  StoredFormLayout layout;
  ASSERT_EQ(ReadStoredFormLayout(stored.data(), uint32_t(stored.size()), &layout), nullptr);
  EXPECT_EQ(layout.kind, StoredFormKind::kFull);
  EXPECT_FALSE(layout.transformed);
  const size_t trailer = stored.size() - 16;
  // Three points of an untransformed polygon: the path part is its point list.
  EXPECT_EQ(LongAt(stored, 0), recordSize);
  EXPECT_EQ(LongAt(stored, 4 + recordSize + 4), 3u);
  EXPECT_EQ(LongAt(stored, trailer), 100564u);
  EXPECT_EQ(LongAt(stored, trailer + 4), 8u + 3 * 8);
  EXPECT_EQ(LongAt(stored, trailer + 8), recordSize + 8 + 3 * 8);
  EXPECT_EQ(LongAt(stored, trailer + 12), 3u);
  EXPECT_EQ(stored.size(), 4 + recordSize + 32 + 3 * 136 + 16);
  const std::byte* record = stored.data() + 4;
  constexpr int16_t kPlaces[] = {0, 1, 2, 1};  // fonts 1, 2, 3, 2
  for (int32_t element = 0; element < 4; ++element) EXPECT_EQ(FontOf(record, element), kPlaces[element]) << element;
  for (int k = 0; k < 3; ++k) {
    FontDescription description;
    std::memcpy(&description, stored.data() + 4 + recordSize + 32 + 136 * k, sizeof description);
    uint8_t name[256] = {};
    procs().GetFontName(int16_t(k + 1), name);
    ASSERT_GT(name[0], 0);
    EXPECT_EQ(description.fontNumber, k + 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(description.name + 1), description.name[0]),
              std::string(reinterpret_cast<char*>(name + 1), name[0]));
  }
}

// A transformed path stores its matrix after its points, with the marker
// that repeats their size; swapped twice the block is the same.
TEST_F(StoredFormTest, ATransformedPathStoresItsMatrixAndMarker) {
  ASSERT_NE(bound_, -1);
  const Matrix doubled{{2, 0, 0, 0, 2, 0, 0.5, 0.25, 1}};
  TransformService& transforms = *host_.host().services().transform;
  transforms.SetObjectTransform(path_, &doubled);
  ASSERT_NE(transforms.HasObjectTransform(path_), 0);
  std::vector<std::byte> stored = Stored();
  StoredFormLayout layout;
  ASSERT_EQ(ReadStoredFormLayout(stored.data(), uint32_t(stored.size()), &layout), nullptr);
  ASSERT_TRUE(layout.transformed);
  EXPECT_EQ(layout.pathSize, 8u + 3 * 8);
  const size_t matrixAt = layout.pathAt + layout.pathSize;
  Matrix kept;
  std::memcpy(&kept, stored.data() + matrixAt, sizeof kept);
  EXPECT_EQ(std::memcmp(&kept, &doubled, sizeof kept), 0);
  EXPECT_EQ(LongAt(stored, matrixAt + 72), 100564u);
  EXPECT_EQ(LongAt(stored, matrixAt + 76), layout.pathSize);
  EXPECT_EQ(LongAt(stored, stored.size() - 12), layout.pathSize + 88);
  const std::vector<std::byte> native = stored;
  ASSERT_TRUE(SwapStoredForm(stored.data(), uint32_t(stored.size()), false));
  std::memcpy(&kept, stored.data() + matrixAt, sizeof kept);
  EXPECT_EQ(kept.m[0], std::bit_cast<double>(__builtin_bswap64(std::bit_cast<uint64_t>(2.0))));
  ASSERT_TRUE(SwapStoredForm(stored.data(), uint32_t(stored.size()), true));
  EXPECT_EQ(stored, native);
}

// Saved and read again, in this byte order and in the other one, the
// record comes back byte for byte with its fonts by number again.
TEST_F(StoredFormTest, WrittenSwappedSwappedBackAndReadGivesTheSameRecord) {
  ASSERT_NE(bound_, -1);
  UseThreeFonts();
  const uint32_t size = procs().GetPluginObjectDataSize(bound_);
  const std::vector<std::byte> before(reinterpret_cast<std::byte*>(Record()),
                                      reinterpret_cast<std::byte*>(Record()) + size);
  std::vector<std::byte> stored = Stored();
  const std::vector<std::byte> native = stored;
  ASSERT_TRUE(SwapStoredForm(stored.data(), uint32_t(stored.size()), false));
  EXPECT_NE(stored, native);
  EXPECT_EQ(LongAt(stored, stored.size() - 16), __builtin_bswap32(100564u));
  ASSERT_TRUE(SwapStoredForm(stored.data(), uint32_t(stored.size()), true));
  EXPECT_EQ(stored, native);

  host::Documents& docs = host_.host().documents();
  nlohmann::json saved = nlohmann::json::parse(host::SaveDocumentText(host_.host(), docs.currentRef()));
  for (const char* order : {"little", "big"}) {
    nlohmann::json document = saved;
    for (nlohmann::json& object : document["pages"][0]["layers"][0]["objects"]) {
      if (object.value("owner", "") != "LmTe" || std::string(order) == "little") continue;
      // The file's own block, with the places of the inks in its table.
      std::vector<std::byte> swapped = *host::docfile::DecodeBase64(object["plugin"].get<std::string>());
      ASSERT_TRUE(SwapStoredForm(swapped.data(), uint32_t(swapped.size()), false));
      object["plugin"] = host::docfile::EncodeBase64(swapped.data(), swapped.size());
      object["byteOrder"] = "big";
    }
    ASSERT_NE(host::LoadDocumentText(host_.host(), document.dump()), kNoRef) << order;
    ObjectRef loaded = -1;
    for (int i = 0; loaded == -1 && i < 4; ++i) {
      if (IsCurveTextObject(Object(i))) loaded = Object(i);
    }
    ASSERT_NE(loaded, -1) << order;
    ASSERT_EQ(procs().GetPluginObjectDataSize(loaded), size) << order;
    std::vector<std::byte> after(size);
    std::memcpy(after.data(), procs().GetObjectRecord(loaded), size);
    // The inks are the new document's own, of the same colour.
    auto* back = reinterpret_cast<CurveTextRecord*>(after.data());
    auto* front = reinterpret_cast<CurveTextRecord*>(const_cast<std::byte*>(before.data()));
    std::vector<std::byte> expected = before;
    for (int32_t i = 0; i < back->charArrayOffset; ++i) {
      uint32_t& ink = StyleTable(back)[i].style.ink;
      const void* colour = procs().GetInkData(InkRef(ink));
      const void* original = procs().GetInkData(InkRef(StyleTable(front)[i].style.ink));
      ASSERT_NE(colour, nullptr) << order << " element " << i;
      ASSERT_NE(original, nullptr) << order << " element " << i;
      EXPECT_EQ(std::memcmp(colour, original, sizeof(ColorRecord)), 0) << order << " element " << i;
      ink = 0;
      StyleTable(reinterpret_cast<CurveTextRecord*>(expected.data()))[i].style.ink = 0;
    }
    EXPECT_EQ(after, expected) << order;
    EXPECT_NE(PathOfCurveText(loaded), -1) << order;
  }
}

// Every count and offset the file gives is checked against the block
// before anything is copied.
TEST_F(StoredFormTest, BlocksWhoseCountsDoNotFitAreRefused) {
  ASSERT_NE(bound_, -1);
  const std::vector<std::byte> golden = Stored();
  const size_t end = golden.size(), recordSize = LongAt(golden, 0), fonts = LongAt(golden, end - 4);
  const size_t firstFont = 4 + kHeaderSize + 14;
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  };
  const Case cases[] = {
      {"trailer path size", end - 12, LongAt(golden, end - 12) + 4},
      {"trailer font table offset", end - 8, LongAt(golden, end - 8) + 136},
      {"trailer font count", end - 4, uint32_t(fonts + 1)},
      {"size word", 0, uint32_t(recordSize + 1024)},
      {"point count", 4 + recordSize + 4, LongAt(golden, 4 + recordSize + 4) + 1},
      {"font place", firstFont, uint32_t(LongAt(golden, firstFont) & 0xFFFF0000u) | uint32_t(fonts)},
      {"character count", 4 + 96, LongAt(golden, 4 + 96) + 0x7000},
  };
  for (const Case& c : cases) {
    std::vector<std::byte> bad = golden;
    PutLong(bad, c.at, c.value);
    StoredFormLayout layout;
    EXPECT_NE(ReadStoredFormLayout(bad.data(), uint32_t(bad.size()), &layout), nullptr) << c.what;
  }
  for (size_t cut : {size_t(1), size_t(16), end - 8, end - 200}) {
    StoredFormLayout layout;
    EXPECT_NE(ReadStoredFormLayout(golden.data(), uint32_t(end - cut), &layout), nullptr) << "cut by " << cut;
  }
}

// A document whose binding lost its path (the path object is not in the
// file) gets the path back from the stored points: a hidden polygon tied
// to the text, which the next save writes with it.
TEST_F(StoredFormTest, APathMissingFromTheFileIsMadeAgainHiddenFromTheStoredPoints) {
  ASSERT_NE(bound_, -1);
  ASSERT_TRUE(HidePathFor(bound_, kHidePath));
  host::Documents& docs = host_.host().documents();
  nlohmann::json saved = nlohmann::json::parse(host::SaveDocumentText(host_.host(), docs.currentRef()));
  int pathId = -1;
  for (nlohmann::json& attachment : saved["attachments"]) {
    if (attachment["owner"] != "LmTe" || attachment["key"] != 0) continue;
    ASSERT_EQ(attachment["members"].size(), 2u);
    pathId = attachment["members"][1].get<int>();
    attachment["members"].erase(1);
  }
  nlohmann::json& objects = saved["pages"][0]["layers"][0]["objects"];
  const size_t before = objects.size();
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i].value("id", -2) == pathId) objects.erase(i);
  }
  ASSERT_EQ(objects.size(), before - 1) << "the path was in the file";

  ASSERT_NE(host::LoadDocumentText(host_.host(), saved.dump()), kNoRef);
  ObjectRef loaded = -1;
  for (int i = 0; loaded == -1 && i < 4; ++i) {
    if (IsCurveTextObject(Object(i))) loaded = Object(i);
  }
  ASSERT_NE(loaded, -1);
  const ObjectRef path = PathOfCurveText(loaded);
  ASSERT_NE(path, -1) << "the path is tied to the text again";
  EXPECT_EQ(procs().GetObjectKind(path), kObjectPolygon);
  EXPECT_EQ(procs().GetObjectFlags(path) & (kObjectBusy | kObjectHidden), kObjectBusy | kObjectHidden);
  EXPECT_EQ(Record(loaded)->pathVisible, 0);
  MemBlock points = procs().GetObjectPoints(path, 0);
  ASSERT_NE(points, nullptr);
  const auto* header = static_cast<const PointBlockHeader*>(points);
  ASSERT_EQ(header->count, 3);
  const auto* at = reinterpret_cast<const FixedPoint*>(header + 1);
  const FixedPoint expected[] = {{F(300), F(40)}, {F(280), F(300)}, {F(300), F(560)}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(at[k].v, expected[k].v) << k;
    EXPECT_EQ(at[k].h, expected[k].h) << k;
  }
  procs().FreeMemBlock(points);

  const nlohmann::json again = nlohmann::json::parse(host::SaveDocumentText(host_.host(), docs.currentRef()));
  bool tied = false;
  for (const nlohmann::json& attachment : again["attachments"]) {
    if (attachment["owner"] == "LmTe" && attachment["key"] == 0) tied = attachment["members"].size() == 2;
  }
  EXPECT_TRUE(tied) << "the next save keeps the path";
}

// The points a stored form carries are kept only between the read's begin
// and end: a block read outside a document read restores the record and
// leaves the binding without a path.
TEST_F(StoredFormTest, OnlyAReadBetweenItsNoticesKeepsThePathPoints) {
  ASSERT_NE(bound_, -1);
  const std::vector<std::byte> stored = Stored();
  auto lone = [&] {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kObjectPlugin, object), 0);
    procs().SetObjectField(object, int32_t(FourCC("LmTe")), kFieldOwner);
    const ObjectPosition top{0, 0, 0};
    EXPECT_EQ(host_.host().services().page->PlaceObjectAt(&top, object), 0);
    EXPECT_NE(procs().NewAttachment(1, &object, FourCC("LmTe"), 0x0611078F, nullptr, 0), -1);
    return object;
  };
  auto read = [&](ObjectRef object) {
    ObjectReadRecord record{object, uint32_t(stored.size()), stored.data(), nullptr, nullptr, 0};
    EXPECT_EQ(host_.Send(tool_, TM_OBJECT_READ, &record), 1);
  };
  DocumentRef document = host_.host().documents().currentRef();
  auto& messages = host_.host().messages();

  const ObjectRef outside = lone();
  read(outside);
  messages.Broadcast(TM_OBJECT_READ_BEGIN, &document);
  messages.Broadcast(TM_OBJECT_READ_END, &document);
  EXPECT_EQ(Record(outside)->numOfCharacters, Record()->numOfCharacters) << "the record is restored";
  EXPECT_EQ(PathOfCurveText(outside), -1) << "no points were kept outside a read";

  const ObjectRef inside = lone();
  messages.Broadcast(TM_OBJECT_READ_BEGIN, &document);
  read(inside);
  EXPECT_EQ(PathOfCurveText(inside), -1) << "the path waits for the end of the read";
  messages.Broadcast(TM_OBJECT_READ_END, &document);
  EXPECT_NE(PathOfCurveText(inside), -1);
  EXPECT_EQ(PathOfCurveText(outside), -1);
}

}  // namespace
}  // namespace lm::pathglyph::testing

namespace lm::pathglyph::testing {
namespace {

// Drawn from its stored form alone, the text is laid out again along the
// stored points: the same glyphs, turned the same way, as the object's own
// drawing; a form that does not read draws nothing and is still answered.
TEST_F(StoredFormTest, TheStoredFormDrawsAsTheObjectDoes) {
  ASSERT_NE(bound_, -1);
  const auto glyphs = [](const host::RecordingPort& port) {
    std::vector<std::pair<std::string, Matrix>> out;
    const std::vector<host::DrawCall> runs = port.Of("DrawTextRun"), turns = port.Of("PushPortMatrix");
    for (size_t i = 0; i < runs.size(); ++i)
      out.emplace_back(runs[i].text, i < turns.size() ? turns[i].matrix : Matrix{});
    return out;
  };
  std::vector<std::pair<std::string, Matrix>> live;
  {
    host::RecordingPort port;
    ObjectDrawRecord draw{};
    draw.object = bound_;
    draw.area = Record()->objRect;
    host_.Send(tool_, TM_OBJECT_DRAW_CONTENT, &draw);
    live = glyphs(port);
  }
  ASSERT_GT(live.size(), 3u);
  std::vector<std::byte> stored = Stored();
  {
    host::RecordingPort port;
    ObjectStreamDrawRecord request{uint32_t(stored.size()), Record()->objRect, stored.data(), nullptr, nullptr};
    EXPECT_EQ(host_.Send(tool_, TM_OBJECT_DRAW_FROM_STREAM, &request), 1);
    const std::vector<std::pair<std::string, Matrix>> drawn = glyphs(port);
    // The record's closing blank, which the object draws, is left out.
    ASSERT_EQ(drawn.size() + 1, live.size());
    EXPECT_EQ(live.back().first, " ");
    for (size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i].first, live[i].first) << i;
      for (int k = 0; k < 9; ++k) EXPECT_NEAR(drawn[i].second.m[k], live[i].second.m[k], 1e-3) << i << " " << k;
    }
  }
  PutLong(stored, stored.size() - 4, 99);  // a font count the block cannot hold
  host::RecordingPort port;
  ObjectStreamDrawRecord damaged{uint32_t(stored.size()), Record()->objRect, stored.data(), nullptr, nullptr};
  EXPECT_EQ(host_.Send(tool_, TM_OBJECT_DRAW_FROM_STREAM, &damaged), 1);
  EXPECT_TRUE(port.Of("DrawTextRun").empty());
}

}  // namespace
}  // namespace lm::pathglyph::testing
