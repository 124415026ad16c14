// Sharing the selection as a document: the name's extension and its
// confinement to the folder, the dialog's fields, the document saved with
// its properties, the overwrite question, and the documents as they were.
#include <filesystem>
#include <fstream>

#include "host/ui.h"
#include "macros_fixture.h"
#include "sharing/share_objects.h"

namespace lm::macros::testing {
namespace {

class ShareObjectsTest : public MacrosTest {
 protected:
  ShareObjectsTest() {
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
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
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

}  // namespace
}  // namespace lm::macros::testing
