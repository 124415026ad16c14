// Placing a file the palettes picked: the picked file of the library folder
// or the picked item of a clip-art volume, imported by the Macro tool's click
// or drag as one new object of the page, one undo step; a missing library
// file is reported and nothing is left of a place that failed.
#include <filesystem>
#include <fstream>

#include "clipart/clipart_volume.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/ui.h"
#include "host/undo.h"
#include "host_testing/test_files.h"
#include "macro_paths.h"
#include "macros_fixture.h"
#include "place_items.h"
#include "platform/files.h"
#include "sdk/services/page_service.h"

namespace lm::macros::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kItemVolumes = LUMARO_TEST_DIR "/data/clipart";

FixedPoint PointAt(int32_t h, int32_t v) { return FixedPoint{IntToFixed(v), IntToFixed(h)}; }

class PlaceImportTest : public MacrosTest {
 protected:
  PlaceImportTest() : MacrosTest({"Macros", "rasterport"}) {
    LoadSample();
    layer_ = pages().GetCurrentLayer();
    before_ = pages().GetObjectCount(layer_);
    sampleObjects_ = before_;
    procs().SelectPaletteTool(globals().macroTool);
  }
  ~PlaceImportTest() override {
    CloseVolumeFiles();
    platform::SetDrives({});
  }
  PageService& pages() { return *host_.host().services().page; }
  host::Mouse& mouse() { return host_.host().ui().mouse(); }
  int32_t Added() { return pages().GetObjectCount(layer_) - before_; }
  ObjectRef Top() { return pages().GetObjectByIndex(layer_, pages().GetObjectCount(layer_)); }
  FixedRect BoundsOf(ObjectRef object) {
    FixedRect bounds{};
    procs().GetObjectBounds(object, &bounds);
    return bounds;
  }
  // The bounds of every object of the sample's page, as the host works them
  // out (the file's own may differ).
  FixedRect SampleBounds() {
    for (int32_t i = 1; i <= sampleObjects_; ++i) procs().RecalcObjectBounds(pages().GetObjectByIndex(layer_, i), 1);
    FixedRect all = BoundsOf(pages().GetObjectByIndex(layer_, 1));
    for (int32_t i = 2; i <= sampleObjects_; ++i) {
      const FixedRect b = BoundsOf(pages().GetObjectByIndex(layer_, i));
      all = FixedRect{std::min(all.top, b.top), std::min(all.left, b.left), std::max(all.bottom, b.bottom),
                      std::max(all.right, b.right)};
    }
    return all;
  }
  // The library folder with the sample saved as Shapes.lmv and a file that
  // goes before it is listed.
  void OpenLibrary() {
    host::SaveDocumentFile(host_.host(), host_.host().documents().currentRef(), library_.path() / "Shapes.lmv");
    std::ofstream(library_.path() / "Gone.lmv") << "{}";
    globals().clipArtMode = 1;
    ASSERT_TRUE(OpenLibraryFolder(nullptr, library_.path().string().c_str()));
    fs::remove(library_.path() / "Gone.lmv");
    globals().placeMode = kPlaceLibraryItem;
  }
  void PickLibraryFile(const char* name) {
    char text[64] = {};
    CopyFixedName(text, sizeof text, name);
    const int16_t found = FindLibraryItemByName(text, 0);
    ASSERT_GT(found, 0) << name;
    globals().pickedItem = int16_t(found - 1);
  }
  static void ExpectNear(const FixedRect& got, const FixedRect& want) {
    for (Fixed d : {got.top - want.top, got.left - want.left, got.bottom - want.bottom, got.right - want.right})
      EXPECT_LE(std::abs(d), IntToFixed(1)) << FixedToDouble(d);
  }

  lm::testing::TempFolder library_;
  lm::testing::TempFolder disc_;
  LayerRef layer_ = 0;
  int32_t before_ = 0;
  int32_t sampleObjects_ = 0;
};

TEST_F(PlaceImportTest, ALibraryDocumentIsPlacedAtTheClickOrIntoTheDraggedRectangleAsOneUndoStep) {
  OpenLibrary();
  PickLibraryFile("Shapes");
  const FixedRect page = SampleBounds();
  const size_t steps = host_.host().undo().UndoStepCount();
  mouse().Click(PointAt(300, 200)).Play();
  ASSERT_EQ(Added(), 1);
  const ObjectRef placed = Top();
  // The page's objects come over together.
  ASSERT_EQ(procs().GetObjectKind(placed), kObjectGroup);
  EXPECT_EQ(procs().CountMemberObjects(placed), sampleObjects_);
  ExpectNear(BoundsOf(placed), FixedRect{IntToFixed(200), IntToFixed(300), IntToFixed(200) + page.bottom - page.top,
                                         IntToFixed(300) + page.right - page.left});
  EXPECT_TRUE(host_.host().documents().IsSelected(placed));
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps + 1);
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(Added(), 0);

  mouse().Drag(PointAt(100, 120), PointAt(400, 270), 5).Play();
  ASSERT_EQ(Added(), 1);
  ExpectNear(BoundsOf(Top()), FixedRect{IntToFixed(120), IntToFixed(100), IntToFixed(270), IntToFixed(400)});
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps + 1);
  // Nothing else of the file stays open.
  EXPECT_EQ(host_.host().documents().documentOrder().size(), 1u);
}

TEST_F(PlaceImportTest, AMissingLibraryFileIsReportedAndPlacesNothing) {
  OpenLibrary();
  PickLibraryFile("Gone");
  const size_t steps = host_.host().undo().UndoStepCount();
  mouse().Click(PointAt(50, 50)).Play();
  EXPECT_EQ(Added(), 0);
  ASSERT_EQ(AlertMessages().size(), 1u);
  EXPECT_EQ(AlertMessages().back(), "Could not place document because path not found. (Error -1)");
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps);
  EXPECT_EQ(host_.host().undo().GroupDepth(), 0u);
  // Nothing picked, or a pick past the listing: nothing happens at all.
  for (int16_t picked : {int16_t(-1), int16_t(5)}) {
    globals().pickedItem = picked;
    mouse().Click(PointAt(50, 50)).Play();
    EXPECT_EQ(Added(), 0);
  }
  EXPECT_EQ(AlertMessages().size(), 1u);
}

TEST_F(PlaceImportTest, OnALockedLayerOrFromAFileThatIsNoDocumentNothingIsLeft) {
  OpenLibrary();
  PickLibraryFile("Shapes");
  const size_t objects = host_.host().documents().objects().size();
  const size_t steps = host_.host().undo().UndoStepCount();
  // The tool's press on a locked layer never starts.
  pages().SetLayerLocked(layer_, 1);
  EXPECT_EQ(PlacePickedLibraryItem(PointAt(50, 50)), kNoObject);
  pages().SetLayerLocked(layer_, 0);
  EXPECT_EQ(Added(), 0);
  EXPECT_EQ(host_.host().documents().objects().size(), objects) << "the refused object is disposed of";
  std::ofstream(library_.path() / "Shapes.lmv", std::ios::trunc) << "not a document";
  mouse().Click(PointAt(50, 50)).Play();
  EXPECT_EQ(Added(), 0);
  EXPECT_EQ(host_.host().documents().objects().size(), objects);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps);
  EXPECT_EQ(host_.host().documents().documentOrder().size(), 1u);
}

class PlaceClipArtTest : public PlaceImportTest {
 protected:
  PlaceClipArtTest() {
    fs::copy(kItemVolumes / "ndx", disc_.path(), fs::copy_options::recursive);
    if (globals().pictureBlock == nullptr) globals().pictureBlock = procs().AllocMemBlock(25600, 2);
    platform::SetDrives({{'C', "/", platform::DRIVE_FIXED}, {'E', disc_.path().string(), platform::DRIVE_CDROM}});
    CopyFixedName(globals().options.indexPath, kIndexPathSize, "E:\\clipart.ndx");
    globals().clipArtMode = 0;
    loaded_ = LoadVolume(0, 1) == 1 && GetLibrarySetList()->count > 1;
    globals().placeMode = kPlaceClipArt;
    globals().pickedItem = 1;
  }
  // Where the picked item's file is looked for on the disc: its name without
  // "CDWORK:" and the volume's label, its colons as folders.
  fs::path ItemFile() {
    const uint32_t offset = static_cast<const uint32_t*>(GetLibrarySetList()->entries)[globals().pickedItem];
    char name[256] = {};
    EXPECT_EQ(ReopenVolume(), 1);
    EXPECT_EQ(ReadRecordName(nullptr, offset, name, sizeof name), 0);
    CloseVolumeFiles();
    std::string rest = name;
    for (int skip = 0; skip < 2; ++skip) rest = rest.substr(rest.find(':') + 1);
    for (char& c : rest) c = c == ':' ? '/' : c;
    return disc_.path() / rest;
  }
  bool loaded_ = false;
};

TEST_F(PlaceClipArtTest, TheItemsDocumentOrItsJpegTwinIsPlacedAtTheClick) {
  ASSERT_TRUE(loaded_);
  const fs::path item = ItemFile();
  fs::create_directories(item.parent_path());
  host::SaveDocumentFile(host_.host(), host_.host().documents().currentRef(), item);
  const FixedRect page = SampleBounds();
  mouse().Click(PointAt(40, 60)).Play();
  ASSERT_EQ(Added(), 1);
  ExpectNear(BoundsOf(Top()), FixedRect{IntToFixed(60), IntToFixed(40), IntToFixed(60) + page.bottom - page.top,
                                        IntToFixed(40) + page.right - page.left});
  EXPECT_EQ(globals().queuePaused, 0);

  // Only a JPEG of the same name: the raster module imports it, one image.
  fs::remove(item);
  fs::path jpeg = item;
  jpeg.replace_extension(".JPG");
  fs::copy_file(LUMARO_SOURCE_DIR "/modules/rasterport/tests/data/import/rgb.jpg", jpeg);
  mouse().Click(PointAt(100, 100)).Play();
  ASSERT_EQ(Added(), 2);
  EXPECT_NE(procs().GetObjectKind(Top()), kObjectGroup) << "a group of one is its member";
  EXPECT_EQ(BoundsOf(Top()).top, IntToFixed(100));
  EXPECT_EQ(BoundsOf(Top()).left, IntToFixed(100));
}

TEST_F(PlaceClipArtTest, AnItemWhoseFileIsNotOnTheDiscOrAStaleVolumePlacesNothing) {
  ASSERT_TRUE(loaded_);
  host_.host().ui().SetUnattended(true);  // the disc prompt counts as Cancel
  mouse().Click(PointAt(40, 60)).Play();
  EXPECT_EQ(Added(), 0);
  EXPECT_EQ(globals().queuePaused, 0);
  const fs::path item = ItemFile();
  fs::create_directories(item.parent_path());
  host::SaveDocumentFile(host_.host(), host_.host().documents().currentRef(), item);
  globals().volumeStale = 1;
  mouse().Click(PointAt(40, 60)).Play();
  EXPECT_EQ(Added(), 0);
  globals().volumeStale = 0;
  mouse().Click(PointAt(40, 60)).Play();
  EXPECT_EQ(Added(), 1);
  EXPECT_EQ(host_.host().undo().GroupDepth(), 0u);
}

}  // namespace
}  // namespace lm::macros::testing
