// The expansion state store: growth, its stored form (read back by an
// independent reader), damaged streams, and the commands built on it.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "host/files.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "palette_fixture.h"

namespace lm::sheetdeck::testing {
namespace {

using ::testing::ElementsAre;

const std::filesystem::path kReader =
    std::filesystem::path(LUMARO_SOURCE_DIR) / "modules" / "sheetdeck" / "tests" / "data" / "read_expansion_store.py";

class ExpansionStoreTest : public PaletteTest {
 protected:
  void TearDown() override {
    DisposeExpansionList(&own_);
    PaletteTest::TearDown();
  }

  std::vector<uint8_t> Written(const LayoutExpansionList* list) {
    MemBlock block = nullptr;
    OutputPipe* pipe = nullptr;
    EXPECT_EQ(procs().NewBlockOutputPipe(&pipe, &block), 0);
    EXPECT_EQ(WriteExpansionList(list, pipe), 0);
    EXPECT_EQ(procs().FinishOutputPipe(pipe, 0), 0);
    procs().CloseOutputPipe(pipe);
    std::vector<uint8_t> bytes;
    if (block != nullptr) {
      const auto* data = static_cast<const uint8_t*>(block);
      bytes.assign(data, data + procs().GetBlockSize(block));
      procs().FreeMemBlock(block);
    }
    return bytes;
  }
  int32_t Read(LayoutExpansionList* list, const std::vector<uint8_t>& bytes, const ExpansionLimits& limits = {}) {
    InputPipe* pipe = nullptr;
    EXPECT_EQ(procs().NewInputPipe(&pipe, bytes.data(), uint32_t(bytes.size())), 0);
    const int32_t status = ReadExpansionList(list, pipe, limits);
    procs().CloseInputPipe(pipe);
    return status;
  }
  static std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> bytes;
    for (uint32_t w : words)
      for (int k = 0; k < 4; ++k) bytes.push_back(uint8_t(w >> (8 * k)));
    return bytes;
  }

  LayoutExpansionStore* own_ = nullptr;
};

TEST_F(ExpansionStoreTest, GrowsToTheReferenceItIsAskedFor) {
  ASSERT_EQ(MakeExpansionStore(&own_), 0);
  EXPECT_EQ(Written(own_), Words({kExpansionStamp, 0}));
  EXPECT_EQ(ExpansionListSize(own_), 8u);

  int32_t state = 0;
  ASSERT_EQ(GetPageState(own_, 5, &state), 0);
  EXPECT_EQ(state, kStateCollapsed);
  EXPECT_EQ(ElementCount(own_), 6);
  EXPECT_EQ(ExpansionListSize(own_), 176u) << "six entries of 12 + 8 + 8 bytes, the stamp and the count";
  EXPECT_EQ(Written(own_).size(), 176u);
  ASSERT_EQ(GetLayerState(own_, 5, 2, &state), 0);
  EXPECT_EQ(state, kStateNoChildren) << "a new layer state is undetermined";
}

TEST_F(ExpansionStoreTest, AnIndependentReaderReadsTheStream) {
  ASSERT_EQ(MakeExpansionStore(&own_), 0);
  ASSERT_EQ(SetPageState(own_, 1, kStateExpanded), 0);
  ASSERT_EQ(SetMasterState(own_, 1, kStateExpanded), 0);
  ASSERT_EQ(SetLayerState(own_, 1, 2, kStateCollapsed), 0);
  ASSERT_EQ(SetObjectState(own_, 0, 1, kStateExpanded), 0);
  lm::testing::TempFolder folder;
  ASSERT_TRUE(lm::testing::WriteFile(folder / "store.bin", Written(own_)));
  int status = -1;
  const std::string out = lm::testing::RunCommand(
      std::string(LUMARO_PYTHON) + " '" + kReader.string() + "' '" + (folder / "store.bin").string() + "'", &status,
      false);
  ASSERT_EQ(status, 0) << out;
  const auto pages = nlohmann::json::parse(out);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0]["page"], 2);
  EXPECT_EQ(pages[0]["objects"], nlohmann::json::parse("[3, 1]"));
  EXPECT_EQ(pages[1]["page"], 1);
  EXPECT_EQ(pages[1]["master"], 1);
  EXPECT_EQ(pages[1]["layers"], nlohmann::json::parse("[3, 3, 2]"));
  EXPECT_EQ(pages[1]["objects"], nlohmann::json::array());

  // Read back by the store itself, the states are the same.
  LayoutExpansionStore* again = nullptr;
  ASSERT_EQ(MakeExpansionStore(&again), 0);
  ASSERT_EQ(Read(again, Written(own_)), 0);
  EXPECT_EQ(Written(again), Written(own_));
  DisposeExpansionList(&again);
}

TEST_F(ExpansionStoreTest, DamagedStreamsAreRefusedAndTheOldStatesKept) {
  ASSERT_EQ(MakeExpansionStore(&own_), 0);
  ASSERT_EQ(SetPageState(own_, 2, kStateExpanded), 0);
  const std::vector<uint8_t> before = Written(own_);
  const std::vector<uint8_t> entry = Words({kExpansionStamp, 1, 2, kExpansionStamp, 0, kExpansionStamp, 0});
  auto store = [&](uint32_t count, const std::vector<uint8_t>& elements) {
    std::vector<uint8_t> bytes = Words({kExpansionStamp, count});
    bytes.insert(bytes.end(), elements.begin(), elements.end());
    return bytes;
  };
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    ExpansionLimits limits;
  } cases[] = {
      {"a wrong stamp", Words({0x10261998, 0}), {}},
      {"a count of 2^31", Words({kExpansionStamp, 0x80000000u}), {}},
      {"a count above 2^20", store(kMaxExpansionElements + 1, {}), {}},
      {"more elements than bytes", store(3, entry), {}},
      {"more pages than the document has", store(1, entry), {0, 4, 4}},
      {"a damaged inner list", store(1, Words({kExpansionStamp, 1, 2, 7, 0, kExpansionStamp, 0})), {}},
      {"an inner count above the layers",
       store(1, Words({kExpansionStamp, 1, 2, kExpansionStamp, 0, kExpansionStamp, 1, kExpansionStamp, 1})),
       {4, 0, 4}},
      {"a stream that ends early", store(1, Words({kExpansionStamp, 1})), {}},
  };
  for (const auto& c : cases) {
    EXPECT_NE(Read(own_, c.bytes, c.limits), 0) << c.what;
    EXPECT_EQ(Written(own_), before) << c.what;
  }
  ASSERT_EQ(Read(own_, store(1, entry)), 0) << "a sound stream is taken";
  EXPECT_EQ(ElementCount(own_), 1);
}

TEST_F(ExpansionStoreTest, ReferencesOutsideTheListsAreDropped) {
  ASSERT_EQ(MakeExpansionStore(&own_), 0);
  int32_t state = 7;
  for (int32_t ref : {-1, int32_t(kMaxExpansionElements), 0x7fffffff}) {
    EXPECT_EQ(GetPageState(own_, ref, &state), kResultRefused) << ref;
    EXPECT_EQ(SetLayerState(own_, 1, ref, kStateExpanded), kResultRefused) << ref;
  }
  EXPECT_EQ(ElementCount(own_), 2) << "only page 1 was made, by the layer calls";
  EXPECT_EQ(GetPageState(nullptr, 3, &state), 0) << "a missing store is no failure";
}

TEST_F(ExpansionStoreTest, TheDocumentsStreamGoesThroughTheSettings) {
  ASSERT_EQ(SetPageState(store(), page[2], kStateExpanded), 0);
  host::Files& files = host_.host().files();
  const host::StreamResult written = files.WriteStream(tool_, host::StreamFamily::Settings, kDocumentStateId);
  ASSERT_TRUE(written.ok);
  EXPECT_EQ(written.bytes, Written(store()));

  ASSERT_EQ(SetPageState(store(), page[2], kStateCollapsed), 0);
  ASSERT_TRUE(files.ReadStream(tool_, host::StreamFamily::Settings, kDocumentStateId, written.bytes).ok);
  int32_t state = 0;
  ASSERT_EQ(GetPageState(store(), page[2], &state), 0);
  EXPECT_EQ(state, kStateExpanded);

  std::vector<uint8_t> damaged = written.bytes;
  damaged[4] = 0xFF;  // the count
  damaged[7] = 0x7F;
  EXPECT_FALSE(files.ReadStream(tool_, host::StreamFamily::Settings, kDocumentStateId, damaged).ok);
  ASSERT_EQ(GetPageState(store(), page[2], &state), 0);
  EXPECT_EQ(state, kStateExpanded) << "the store kept its states";
}

TEST_F(ExpansionStoreTest, TogglingAndExpandingChildren) {
  // Three layers with objects on page 1, in the states 1, 2 and 3.
  const LayerRef text = Layer(page[1], "Text A"), notes = Layer(page[1], "Notes A");
  const LayerRef empty = pages().NewLayer("Empty");
  ASSERT_EQ(pages().AddLayerToPage(page[1], empty, 0), 0);
  ASSERT_EQ(SetLayerState(store(), page[1], text, kStateExpanded), 0);
  ASSERT_EQ(SetLayerState(store(), page[1], notes, kStateCollapsed), 0);
  const LayerRef third = pages().NewLayer("Third");
  ASSERT_EQ(pages().AddLayerToPage(page[1], third, 0), 0);
  NewObjectOn(third, kObjectRect);
  ASSERT_EQ(SetLayerState(store(), page[1], third, kStateNoChildren), 0);

  ASSERT_EQ(SetChildrenState(dialog_, {page[1], 0, 0, 0}, 0, true), 0);
  auto layerState = [&](LayerRef layer) {
    int32_t state = 0;
    GetLayerState(store(), page[1], layer, &state);
    return state;
  };
  EXPECT_THAT((std::vector<int32_t>{layerState(text), layerState(notes), layerState(third)}), ElementsAre(2, 1, 3));
  EXPECT_EQ(layerState(empty), kStateNoChildren) << "a layer without objects is left alone";

  // Expand All with a layer selected opens every own layer that has objects.
  int32_t selected = 0;
  ASSERT_EQ(SelectItemAtEnd(dialog_, {page[1], notes, 0, 0}, &selected), 0);
  ExpandAllCommand(dialog_);
  EXPECT_EQ(layerState(text), kStateExpanded);
  EXPECT_EQ(layerState(notes), kStateExpanded);
  EXPECT_EQ(layerState(third), kStateExpanded);
  EXPECT_EQ(layerState(empty), kStateNoChildren);

  ClearSelection(dialog_);
  ExpandAllCommand(dialog_);
  for (int32_t i = 1; i <= 3; ++i) {
    int32_t state = 0;
    GetPageState(store(), page[i], &state);
    EXPECT_EQ(state, kStateExpanded) << i;
  }
}

}  // namespace
}  // namespace lm::sheetdeck::testing
