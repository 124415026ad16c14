// Copies of layers through the page service: a copy holds copies of the
// layer's objects in their order and shares nothing; placed, it stays with
// its page; finished unplaced, it is gone.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "host/actions.h"
#include "host/document_file.h"
#include "host/host.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "sdk/sdk.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"

namespace {

using lm::LayerRef;
using lm::ObjectRef;
using lm::PageRef;

class LayerCopiesTest : public ::testing::Test {
 protected:
  LayerCopiesTest() {
    modules.Start({});
    lm::host::LoadDocumentFile(modules.host(), std::filesystem::path(LUMARO_SOURCE_DIR) / "samples" / "layout.json");
    intro = pages().GetItem(lm::kItemListPages, 1);
    body = pages().GetItem(lm::kItemListPages, 2);
  }
  lm::PageService& pages() { return *modules.host().services().page; }
  LayerRef Layer(PageRef on, const char* name) {
    for (int32_t i = 1; i <= pages().GetLayerCount(on); ++i) {
      const LayerRef layer = pages().GetLayerByIndex(on, i);
      char text[lm::kLayerNameSize];
      pages().GetLayerName(layer, text, sizeof text);
      if (std::strcmp(text, name) == 0) return layer;
    }
    return lm::kNoRef;
  }
  std::vector<ObjectRef> Objects(LayerRef layer) {
    std::vector<ObjectRef> out;
    for (int32_t i = 1; i <= pages().GetObjectCount(layer); ++i) out.push_back(pages().GetObjectByIndex(layer, i));
    return out;
  }

  lm::testing::ModuleHost modules;
  PageRef intro = lm::kNoRef, body = lm::kNoRef;
};

TEST_F(LayerCopiesTest, ACopyHoldsItsOwnObjectsAndSharesNothing) {
  const LayerRef background = Layer(intro, "Background");
  ASSERT_EQ(pages().IsLayerShared(background), 1);
  LayerRef copy = lm::kNoRef;
  ASSERT_EQ(pages().CopyLayer(background, &copy), 0);
  EXPECT_NE(copy, background);
  EXPECT_EQ(pages().IsLayerShared(copy), 0);
  EXPECT_EQ(pages().GetLayerInstanceCount(copy), 0) << "on no page yet";
  char name[lm::kLayerNameSize];
  pages().GetLayerName(copy, name, sizeof name);
  EXPECT_STREQ(name, "Background");
  const std::vector<ObjectRef> own = Objects(background), copied = Objects(copy);
  ASSERT_EQ(copied.size(), own.size());
  for (size_t i = 0; i < own.size(); ++i) EXPECT_NE(copied[i], own[i]) << "a copy, not the object itself";

  ASSERT_EQ(pages().AddLayerToPage(body, copy, 1), 0);
  EXPECT_EQ(pages().FinishLayerCopy(copy), 0);
  EXPECT_EQ(pages().GetLayerByIndex(body, 1), copy) << "a placed copy stays";
  EXPECT_EQ(Objects(background), own) << "the layer copied is unchanged";
}

TEST_F(LayerCopiesTest, AFinishedCopyOnNoPageIsFreed) {
  LayerRef copy = lm::kNoRef;
  ASSERT_EQ(pages().CopyLayer(Layer(intro, "Text A"), &copy), 0);
  ASSERT_EQ(pages().FinishLayerCopy(copy), 0);
  char name[lm::kLayerNameSize];
  EXPECT_NE(pages().GetLayerName(copy, name, sizeof name), 0) << "gone";
  EXPECT_NE(pages().FinishLayerCopy(copy), 0);
  LayerRef none = 7;
  EXPECT_NE(pages().CopyLayer(lm::kNoRef, &none), 0);
  EXPECT_EQ(none, lm::kNoRef);
}

}  // namespace

// Grid and guide layers come empty at their place, of their kind, each one
// step the undo takes back; a page that is not one gets none.
TEST_F(LayerCopiesTest, GridAndGuideLayersAreMadeAtTheirPlaceAndUndone) {
  lm::GuideService& guides = *modules.host().services().guide;
  lm::host::Undo& undo = modules.host().undo();
  const int32_t count = pages().GetLayerCount(body);
  LayerRef grid = lm::kNoRef, guide = lm::kNoRef;
  ASSERT_EQ(guides.AddGridLayer(body, 3, &grid), 0);
  EXPECT_EQ(pages().GetLayerByIndex(body, 3), grid);
  EXPECT_EQ(pages().IsLayerRestricted(grid), 1);
  EXPECT_EQ(pages().GetLayerPrintable(body, grid), 1);
  EXPECT_EQ(pages().GetObjectCount(grid), 0);
  ASSERT_EQ(guides.AddGuideLayer(body, 99, &guide), 0);
  EXPECT_EQ(pages().GetLayerByIndex(body, count + 2), guide) << "beyond the top: on top";
  EXPECT_EQ(pages().IsLayerSpecial(guide), 1);
  EXPECT_EQ(pages().GetLayerVisible(body, guide), 1);
  EXPECT_EQ(pages().GetLayerPrintable(body, guide), 0);
  ASSERT_EQ(undo.UndoStep(), 0);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(pages().GetLayerCount(body), count);
  LayerRef none = 1;
  EXPECT_NE(guides.AddGuideLayer(PageRef(987654), 1, &none), 0);
  EXPECT_EQ(none, lm::kNoRef);
}

// A palette's object selection recorded while actions are: the host plays
// the steps back itself, selecting and deselecting the same objects.
TEST_F(LayerCopiesTest, RecordedSelectionStepsSelectAndDeselectAgain) {
  lm::host::Host& host = modules.host();
  lm::HostProcs& procs = host.procs();
  const ObjectRef text = pages().GetObjectByIndex(Layer(intro, "Text A"), 1);
  const ObjectRef notes = pages().GetObjectByIndex(Layer(intro, "Notes A"), 1);
  procs.RecordObjectSelection(text, 0);
  EXPECT_EQ(host.actions().steps().size(), 0u) << "nothing while not recording";
  host.actions().StartRecording();
  procs.RecordObjectSelection(text, 0);
  procs.RecordObjectSelection(notes, 0);
  procs.RecordObjectDeselection(text, 0);
  host.actions().StopRecording();
  ASSERT_EQ(host.actions().steps().size(), 3u);
  ASSERT_EQ(pages().GoToPage(intro), 0);
  EXPECT_EQ(host.actions().Play(false), 0);
  EXPECT_EQ(procs.GetSelectionCount(), 1);
  EXPECT_EQ(host.services().selection->IsObjectSelected(notes), 1);
}
