// Sharing the selection as a document: the name's extension and its
// confinement to the folder, the dialog's fields, the document saved with
// its properties, the overwrite question, and the documents as they were.
#include <filesystem>
#include <fstream>

#include "host/documents.h"
#include "host/ui.h"
#include "macros_fixture.h"
#include "sdk/fixed.h"
#include "sdk/services/document_properties_suite.h"
#include "sharing/share_objects.h"
#include "sharing/share_properties.h"

namespace lm::macros::testing {
namespace {

class ShareObjectsTest : public MacrosTest {
 protected:
  explicit ShareObjectsTest(std::initializer_list<std::string> modules = {"Macros"}) : MacrosTest(modules) {
    LoadSample();
    first_ = documents().currentRef();
    const host::Document* document = documents().current();
    const host::Page* page = documents().FindPage(document->pages[0]);
    const std::vector<ObjectRef>& objects = documents().FindLayer(page->layers[0])->objects;
    for (size_t i = 0; i < objects.size() && i < 2; ++i) documents().Select(objects[i]);
    std::filesystem::create_directories(folder_);
  }
  host::Documents& documents() { return host_.host().documents(); }
  host::Alerts& alerts() { return host_.host().alerts(); }
  host::UserScript& user() { return host_.host().ui().script(); }
  std::string Author() {
    char name[500] = {}, company[500] = {};
    procs().GetUserNameAndCompany(name, sizeof name, company, sizeof company);
    return name;
  }
  std::string Folder() const { return folder_.string() + "/"; }
  // The saved document read back: its top-level objects on the first page.
  size_t ObjectsIn(const std::filesystem::path& path) {
    const size_t before = documents().documentOrder().size();
    const DocumentRef read = host::LoadDocumentFile(host_.host(), path);
    EXPECT_EQ(documents().documentOrder().size(), before + 1);
    const host::Document* document = documents().FindDocument(read);
    const host::Page* page = documents().FindPage(document->pages[0]);
    size_t count = 0;
    for (const LayerRef layer : page->layers) count += documents().FindLayer(layer)->objects.size();
    documents().CloseDocument(read);
    documents().SetCurrent(first_);
    return count;
  }

  // The shared properties a saved document carries, read back from it.
  std::optional<std::vector<SharedProperty>> SavedProperties(const std::filesystem::path& path) {
    const DocumentRef read = host::LoadDocumentFile(host_.host(), path);
    documents().SetCurrent(read);
    std::optional<std::vector<SharedProperty>> properties = LoadSharedProperties();
    documents().CloseDocument(read);
    documents().SetCurrent(first_);
    return properties;
  }

  DocumentRef first_ = 0;
  std::filesystem::path folder_ = dataHome() / "lumaro" / "Shared";
};

TEST(SharedDocumentPathTest, TheTypedNameGetsOneExtensionAndStaysInTheFolder) {
  struct Case {
    const char* folder;
    std::string name;
    std::string path;
  };
  for (const Case& c : {
           Case{"/s/", "Plan", "/s/Plan.lmv"},
           Case{"/s/", "Plan.lmv", "/s/Plan.lmv"},
           Case{"/s/", "Plan.LMV", "/s/Plan.LMV"},
           Case{"/s/", "a.lmv.txt", "/s/a.lmv.txt.lmv"},
           Case{"/s/x.lmv/", "Plan", "/s/x.lmv/Plan.lmv"},
           Case{"/s/", "", ""},
           Case{"/s/", "..", ""},
           Case{"/s/", "../Plan", ""},
           Case{"/s/", "sub/Plan", ""},
           Case{"/s/", "a\\b", ""},
           Case{"/s/", std::string(2000, 'a'), ""},
       }) {
    EXPECT_EQ(SharedDocumentPath(c.folder, c.name), c.path) << c.folder << " " << c.name.substr(0, 20);
  }
}

TEST_F(ShareObjectsTest, SaveWritesTheSelectionAsADocumentWithItsPropertiesAndTheFirstStaysCurrent) {
  const size_t documentsBefore = documents().documentOrder().size();
  user()
      .TypeText(kShareFileName, "Plan")
      .TypeText(kShareTitle, "A plan")
      .TypeText(kShareAuthor, "Anna")
      .TypeText(kShareKeywords, "roof, wall")
      .PressItem(1);
  EXPECT_EQ(ShareObjects(kSelectionObject, Folder()), 0);
  ASSERT_FALSE(host_.host().ui().shownDialogs().empty());
  const host::ShownDialog& shown = host_.host().ui().shownDialogs().back();
  EXPECT_EQ(shown.id, kShareObjectsDialog);
  EXPECT_EQ(shown.title, "Share Objects");
  // The author starts as the user's name.
  EXPECT_EQ(shown.OpenedItem(kShareAuthor)->text, Author());
  EXPECT_EQ(documents().currentRef(), first_);
  EXPECT_EQ(documents().documentOrder().size(), documentsBefore);
  const std::filesystem::path saved = folder_ / "Plan.lmv";
  ASSERT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(ObjectsIn(saved), 1u);  // the two objects, as one group
  // The typed properties come back with the saved document.
  const std::optional<std::vector<SharedProperty>> properties = SavedProperties(saved);
  ASSERT_TRUE(properties.has_value());
  EXPECT_EQ(*properties, (std::vector<SharedProperty>{{0, 2, "A plan"}, {0, 4, "Anna"}, {0, 5, "roof, wall"}}));
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

TEST_F(ShareObjectsTest, APropertyThatCannotBeSetSkipsTheRestOfItsSetAndTheSaveStillHappens) {
  host::RefuseDocumentProperty(&kSummaryInformation, 4);  // the author
  user()
      .TypeText(kShareFileName, "Refused")
      .TypeText(kShareTitle, "A plan")
      .TypeText(kShareAuthor, "Anna")
      .TypeText(kShareKeywords, "roof")
      .TypeText(kShareCategory, "house")
      .TypeText(kShareCompany, "Works")
      .PressItem(1);
  const int32_t status = ShareObjects(kSelectionObject, Folder());
  host::RefuseDocumentProperty(nullptr, 0);
  EXPECT_EQ(status, 0);
  const std::filesystem::path saved = folder_ / "Refused.lmv";
  ASSERT_TRUE(std::filesystem::exists(saved));
  const std::optional<std::vector<SharedProperty>> properties = SavedProperties(saved);
  ASSERT_TRUE(properties.has_value());
  // The title before the refused author is kept, the keywords after it are
  // not; the other set is set whole.
  EXPECT_EQ(*properties, (std::vector<SharedProperty>{{0, 2, "A plan"}, {1, 2, "house"}, {1, 15, "Works"}}));
}

TEST(SharedPropertiesTest, TheRecordReadsBackAndDamagedOrOtherRecordsAreRefused) {
  const std::vector<SharedProperty> properties{{0, 2, "A plan"}, {1, 15, ""}, {1, 14, std::string(300, 'm')}};
  const std::vector<uint8_t> bytes = EncodeSharedProperties(properties);
  EXPECT_EQ(DecodeSharedProperties(bytes), properties);
  EXPECT_EQ(DecodeSharedProperties(EncodeSharedProperties({})), std::vector<SharedProperty>{});
  struct Case {
    const char* what;
    size_t at;  // the byte changed, or the size cut to when `value` < 0
    int value;
  };
  for (const Case& c : {
           Case{"another mark", 0, 'X'},
           Case{"a newer version", 4, 2},
           Case{"a count past the bytes", 6, 4},
           Case{"a length past the bytes", 8 + 8, 200},
           Case{"an unknown set", 8, 2},
           Case{"cut inside a text", 25, -1},
           Case{"cut inside a head", 12, -1},
       }) {
    std::vector<uint8_t> damaged = bytes;
    if (c.value < 0) {
      damaged.resize(c.at);
    } else {
      damaged[c.at] = uint8_t(c.value);
    }
    EXPECT_FALSE(DecodeSharedProperties(damaged).has_value()) << c.what;
  }
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(DecodeSharedProperties(longer).has_value()) << "bytes left over";
}

TEST_F(ShareObjectsTest, CancelOrNoToAnExistingFileSavesNothing) {
  user().TypeText(kShareFileName, "Plan").PressItem(2);
  EXPECT_EQ(ShareObjects(kSelectionObject, Folder()), 0);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "Plan.lmv"));
  std::ofstream(folder_ / "Plan.lmv") << "kept";
  user().TypeText(kShareFileName, "Plan").PressItem(1);
  alerts().Answer({2});
  EXPECT_EQ(ShareObjects(kSelectionObject, Folder()), 0);
  EXPECT_EQ(alerts().shown().back().message, "This file exists.  Overwrite existing?");
  std::ifstream kept(folder_ / "Plan.lmv");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
  EXPECT_EQ(documents().currentRef(), first_);
}

TEST_F(ShareObjectsTest, ANameThatLeavesTheFolderIsRefusedAndTheDialogStays) {
  user().TypeText(kShareFileName, "../Plan").PressItem(1).TypeText(kShareFileName, "Plan").PressItem(1);
  EXPECT_EQ(ShareObjects(kSelectionObject, Folder()), 0);
  EXPECT_EQ(AlertMessages().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(folder_.parent_path() / "Plan.lmv"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "Plan.lmv"));
}

TEST_F(ShareObjectsTest, ASaveThatFailsIsReportedAndLeavesNoPartOfAFile) {
  // A folder where the file would go: confirmed, it cannot be replaced.
  std::filesystem::create_directory(folder_ / "Plan.lmv");
  user().TypeText(kShareFileName, "Plan").PressItem(1);
  alerts().Answer({1});
  EXPECT_NE(ShareObjects(kSelectionObject, Folder()), 0);
  ASSERT_EQ(AlertMessages().size(), 2u);
  EXPECT_NE(AlertMessages()[1].find("save the shared objects"), std::string::npos) << AlertMessages()[1];
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "Plan.lmv"));
  EXPECT_EQ(documents().currentRef(), first_);
}

TEST_F(ShareObjectsTest, SeventyTwoDotsTruncateTheBoundsOtherResolutionsRoundThem) {
  struct Case {
    double top, left, bottom, right;
    int32_t resolution;
    Rect32 pixels;
  };
  for (const Case& c : {
           Case{10.75, 0.5, 20.25, 30.9, 72, {10, 0, 20, 30}},
           Case{-0.5, -1.25, 0.5, 1.0, 72, {-1, -2, 0, 1}},
           Case{10.75, 0.5, 20.25, 30.9, 96, {14, 1, 27, 41}},
           Case{0.3, 0.0, 0.6, 0.0, 96, {0, 0, 1, 0}},
           Case{72.0, 36.0, 144.0, 72.0, 300, {300, 150, 600, 300}},
       }) {
    const FixedRect bounds{DoubleToFixed(c.top), DoubleToFixed(c.left), DoubleToFixed(c.bottom),
                           DoubleToFixed(c.right)};
    const Rect32 got = SharedPixelArea(bounds, c.resolution);
    EXPECT_EQ((std::vector<int32_t>{got.top, got.left, got.bottom, got.right}),
              (std::vector<int32_t>{c.pixels.top, c.pixels.left, c.pixels.bottom, c.pixels.right}))
        << c.resolution << " " << c.top;
  }
}

class SharePictureTest : public ShareObjectsTest {
 protected:
  SharePictureTest() : ShareObjectsTest({"Macros", "rasterport"}) {}
};

TEST_F(SharePictureTest, AltWritesTheSelectionAsAJpegUnderTheTypedName) {
  host_.host().ui().SetModifiers(kModifierAlt);
  alerts().AnswerText({"Plan"});
  EXPECT_EQ(ShareObjects(kSelectionObject, Folder()), 0);
  host_.host().ui().SetModifiers(0);
  // No dialog: the name came from the prompt.
  EXPECT_TRUE(host_.host().ui().shownDialogs().empty());
  std::ifstream jpeg(folder_ / "Plan.jpg", std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(jpeg), {});
  ASSERT_GT(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

TEST_F(SharePictureTest, AJpegThatCannotBeWrittenIsReportedAndNothingIsLeft) {
  struct Case {
    const char* what;
    std::string path;
    int32_t status;
    size_t alerts;
  };
  std::filesystem::create_directory(folder_ / "taken.jpg");
  for (const Case& c : {Case{"a folder in the way", (folder_ / "taken.jpg").string(), -1, 1},
                        Case{"no such folder", (folder_ / "gone" / "a.jpg").string(), -1, 2}}) {
    EXPECT_EQ(ExportSelectionAsJpeg(kSelectionObject, c.path), c.status) << c.what;
    EXPECT_EQ(AlertMessages().size(), c.alerts) << c.what;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "taken.jpg"));
  // Nothing selected: nothing to draw.
  documents().ClearSelection();
  EXPECT_EQ(ExportSelectionAsJpeg(kSelectionObject, (folder_ / "none.jpg").string()), -1);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "none.jpg"));
}

}  // namespace
}  // namespace lm::macros::testing
