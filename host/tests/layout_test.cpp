// The page layout as the layout palette and the slide show read it through
// the page and guide suites: item lists, master pages with shared layers,
// layers on several pages, spreads, transitions and frame durations, the
// undoable changes with their notifications, and layer passwords.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/broker.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"

namespace {

using lm::LayerRef;
using lm::ObjectRef;
using lm::PageRef;

const std::filesystem::path kLayoutTestLayoutSample =
    std::filesystem::path(LUMARO_SOURCE_DIR) / "samples" / "layout.json";

// The layer notices heard, copied as they were broadcast.
std::vector<lm::LayerStateNotice> gHeard;
int32_t Hear(lm::ProcRecord*, int32_t, uint32_t, void* data) {
  gHeard.push_back(*static_cast<const lm::LayerStateNotice*>(data));
  return 1;
}

class LayoutTest : public ::testing::Test {
 protected:
  LayoutTest() {
    modules.Start({});
    gHeard.clear();
    procs().ListenForMessage(lm::TM_NOTIFY_LAYER_STATE_CHANGED, procs().NewListenerWithHandler(&Hear, 0));
    document = lm::host::LoadDocumentFile(host(), kLayoutTestLayoutSample);
    master = pages().GetItem(lm::kItemListMasterFirst, 1);
    for (int32_t i = 1; i <= 3; ++i) page[i] = pages().GetItem(lm::kItemListPages, i);
  }

  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  lm::PageService& pages() { return *host().services().page; }
  lm::GuideService& guides() { return *host().services().guide; }

  // The layer of `page` named `name`.
  LayerRef Layer(PageRef on, const char* name) {
    for (int32_t i = 1; i <= pages().GetLayerCount(on); ++i) {
      const LayerRef layer = pages().GetLayerByIndex(on, i);
      char text[lm::kLayerNameSize];
      pages().GetLayerName(layer, text, sizeof text);
      if (std::strcmp(text, name) == 0) return layer;
    }
    return lm::kNoRef;
  }

  // The layer notices heard since `from` notices had been.
  std::vector<lm::LayerStateNotice> Notices(size_t from) {
    return std::vector<lm::LayerStateNotice>(gHeard.begin() + ptrdiff_t(std::min(from, gHeard.size())), gHeard.end());
  }
  int Broadcasts(uint32_t code, size_t from = 0) {
    int n = 0;
    const auto& sent = host().messages().sent();
    for (size_t i = from; i < sent.size(); ++i) n += sent[i].code == code;
    return n;
  }

  lm::testing::ModuleHost modules;
  lm::DocumentRef document = lm::kNoRef;
  PageRef master = lm::kNoRef;
  PageRef page[4] = {};
};

TEST_F(LayoutTest, TheSampleAnswersTheGoldenTableThroughTheSuite) {
  // The suite a module acquires is the table HostServices holds.
  lm::PageService* suite = nullptr;
  ASSERT_EQ(host().broker().Acquire("QZX LM Page Suite", 1, reinterpret_cast<void**>(&suite)), 0);
  EXPECT_EQ(suite, &pages());
  lm::GuideService* guideSuite = nullptr;
  ASSERT_EQ(host().broker().Acquire("QZX LM Guide Suite", 1, reinterpret_cast<void**>(&guideSuite)), 0);
  EXPECT_EQ(guideSuite, &guides());

  EXPECT_EQ(pages().CountItems(lm::kItemListPages), 3);
  EXPECT_EQ(pages().CountItems(lm::kItemListMasterFirst), 4);
  EXPECT_EQ(pages().CountItems(lm::kItemListFollowers), 3);
  EXPECT_EQ(pages().CountItems(lm::kItemListPalette), 4);
  EXPECT_EQ(pages().CountItems(99), 0);
  EXPECT_EQ(pages().GetPageFlag(master), 1);
  EXPECT_EQ(pages().GetItem(lm::kItemListPalette, 2), page[1]);
  EXPECT_EQ(pages().GetItem(lm::kItemListPages, 4), lm::kNoRef);
  int32_t index = 0;
  EXPECT_EQ(pages().GetItemIndex(lm::kItemListPalette, page[3], &index), 1);
  EXPECT_EQ(index, 4);
  EXPECT_EQ(pages().GetItemIndex(lm::kItemListPages, master, &index), 0);

  struct Row {
    PageRef page;
    int32_t link, layers, shared, own;
  };
  const Row golden[] = {{master, 0, 2, 2, 0}, {page[1], 1, 5, 2, 3}, {page[2], 1, 4, 2, 2}, {page[3], 1, 4, 2, 2}};
  for (const Row& row : golden) {
    SCOPED_TRACE(row.page);
    int32_t link = -1, own = -1;
    ASSERT_EQ(pages().GetLinkedItem(row.page, lm::kLinkMaster, &link), 0);
    EXPECT_EQ(link, row.link);
    EXPECT_EQ(pages().GetLayerCount(row.page), row.layers);
    EXPECT_EQ(pages().GetLayerCounts(row.page, &own), row.shared);
    EXPECT_EQ(own, row.own);
  }
  EXPECT_NE(pages().GetLinkedItem(page[1], 7, &index), 0);

  // The master's layers lie first on every page linked to it, shared; the
  // palette lists them under the master page itself and, elsewhere, only
  // through the master row, which takes the layers at indexes 1..shared.
  const LayerRef background = Layer(master, "Background");
  const LayerRef logo = Layer(master, "Logo");
  for (PageRef p : {page[1], page[2], page[3]}) {
    EXPECT_EQ(pages().GetLayerByIndex(p, 1), background);
    EXPECT_EQ(pages().GetLayerByIndex(p, 2), logo);
    for (int32_t i = 3; i <= pages().GetLayerCount(p); ++i) {
      EXPECT_EQ(pages().IsLayerShared(pages().GetLayerByIndex(p, i)), 0);
    }
  }
  EXPECT_EQ(pages().IsLayerShared(background), 1);
  EXPECT_EQ(pages().GetLayerInstanceCount(background), 4);
  // A layer shared between two pages with Share Layer is one layer, not a shared one.
  const LayerRef notes = Layer(page[2], "Shared notes");
  EXPECT_EQ(notes, Layer(page[3], "Shared notes"));
  EXPECT_EQ(pages().GetLayerInstanceCount(notes), 2);
  EXPECT_EQ(pages().IsLayerShared(notes), 0);
  EXPECT_EQ(pages().GetLayerInstanceCount(Layer(page[1], "Text A")), 1);
  // Visibility belongs to each instance: the logo is hidden on the last page only.
  EXPECT_EQ(pages().GetLayerVisible(page[3], logo), 0);
  EXPECT_EQ(pages().GetLayerVisible(page[2], logo), 1);
  EXPECT_EQ(pages().GetLayerVisible(master, logo), 1);

  // The guide layer's two objects are guide objects; nothing else is.
  const LayerRef guideLayer = Layer(page[1], "Guides");
  EXPECT_EQ(pages().IsLayerSpecial(guideLayer), 1);
  ASSERT_EQ(pages().GetObjectCount(guideLayer), 2);
  for (int32_t i = 1; i <= 2; ++i) {
    int32_t is = -1, section = -1;
    EXPECT_EQ(guides().IsGuideObject(pages().GetObjectByIndex(guideLayer, i), &is), 0);
    EXPECT_EQ(is, 1);
    EXPECT_EQ(guides().IsSectionObject(pages().GetObjectByIndex(guideLayer, i), &section), 0);
    EXPECT_EQ(section, 0);
  }
  int32_t is = -1;
  EXPECT_EQ(guides().IsGuideObject(pages().GetObjectByIndex(Layer(page[1], "Text A"), 1), &is), 0);
  EXPECT_EQ(is, 0);
  EXPECT_NE(guides().IsGuideObject(-1, &is), 0);

  // An object of a layer on several pages is found on each of them.
  const ObjectRef note = pages().GetObjectByIndex(notes, 1);
  lm::ObjectPosition where{};
  EXPECT_EQ(pages().FindObjectLayer(page[3], note, &where), 1);
  EXPECT_EQ(where.layer, notes);
  EXPECT_EQ(pages().FindObjectLayer(page[1], note, &where), 0);
}

TEST_F(LayoutTest, NextPagesAndSpreadsFollowThePaletteOrder) {
  PageRef next = lm::kNoRef;
  EXPECT_EQ(pages().GetNextPage(master, &next, 1), 1);
  EXPECT_EQ(next, page[1]);
  EXPECT_EQ(pages().GetNextPage(page[3], &next, 1), 0);
  EXPECT_EQ(pages().GetNextPage(page[2], &next, -1), 1);
  EXPECT_EQ(next, page[1]);

  // Without facing pages every page stands alone; with them the pages of
  // list 1 pair as (1, 2) and the third stands alone.
  for (PageRef p : {master, page[1], page[2], page[3]}) {
    EXPECT_EQ(pages().IsFirstSpreadPage(p), 1);
    EXPECT_EQ(pages().IsLoneSpreadPage(p), 1);
  }
  host().documents().current()->setup.facingPages = 2;
  PageRef first = 0, second = 0;
  ASSERT_EQ(pages().GetSpreadPages(page[2], &first, &second), 0);
  EXPECT_EQ(first, page[1]);
  EXPECT_EQ(second, page[2]);
  EXPECT_EQ(pages().IsFirstSpreadPage(page[1]), 1);
  EXPECT_EQ(pages().IsOtherSidePage(page[2]), 1);
  EXPECT_EQ(pages().GetPageSide(page[2]), 1);
  EXPECT_EQ(pages().IsLoneSpreadPage(page[2]), 0);
  EXPECT_EQ(pages().IsLoneSpreadPage(page[3]), 1);
  EXPECT_EQ(pages().IsFirstSpreadPage(page[3]), 1);
  EXPECT_NE(pages().GetSpreadPages(page[3], &first, &second), 0);
  EXPECT_EQ(pages().IsLoneSpreadPage(master), 1);
}

TEST_F(LayoutTest, TransitionsAndFrameDurationsDefaultChangeAndUndo) {
  lm::PageTransition transition{};
  ASSERT_EQ(pages().GetPageTransition(page[2], &transition), 0);
  EXPECT_EQ(std::memcmp(&transition, &lm::kDefaultPageTransition, sizeof transition), 0);
  EXPECT_EQ(transition.kind, 1);
  EXPECT_EQ(transition.settings[0], 10);
  EXPECT_EQ(transition.settings[2], 1);
  ASSERT_EQ(pages().GetPageTransition(page[1], &transition), 0);
  EXPECT_EQ(transition.kind, 3);
  EXPECT_EQ(pages().GetFrameDuration(page[1]), 250);
  EXPECT_EQ(pages().GetFrameDuration(page[2]), lm::kDefaultFrameDuration);
  EXPECT_EQ(pages().GetFrameDuration(-1), -1);

  const lm::PageTransition wipe{7, {30, 2, 4}, {0, 0}};
  ASSERT_EQ(pages().ChangePageTransition(page[2], &wipe), 0);
  ASSERT_EQ(pages().ChangeFrameDuration(page[2], 40), 0);
  EXPECT_NE(pages().ChangeFrameDuration(page[2], -5), 0);
  pages().GetPageTransition(page[2], &transition);
  EXPECT_EQ(transition.kind, 7);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(pages().GetFrameDuration(page[2]), lm::kDefaultFrameDuration);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  pages().GetPageTransition(page[2], &transition);
  EXPECT_EQ(transition.kind, 1);
  ASSERT_EQ(host().undo().RedoStep(), 0);
  pages().GetPageTransition(page[2], &transition);
  EXPECT_EQ(transition.kind, 7);
  // A Set makes no step.
  const size_t steps = host().undo().UndoStepCount();
  pages().SetPageTransition(page[3], &wipe);
  pages().SetFrameDuration(page[3], 12);
  EXPECT_EQ(host().undo().UndoStepCount(), steps);
}

TEST_F(LayoutTest, TheOnionSkinRangeIsKeptPerDocument) {
  lm::DocumentService& documents = *host().services().document;
  int32_t mode = 7;
  int16_t before = 7, after = 7;
  ASSERT_EQ(documents.GetOnionSkinRange(&mode, &before, &after), 0);
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 0) << "a document starts without onion skin";
  ASSERT_EQ(documents.SetOnionSkinRange(1, 3, 2), 0);
  EXPECT_NE(documents.SetOnionSkinRange(1, -1, 2), 0);
  ASSERT_EQ(documents.GetOnionSkinRange(&mode, &before, &after), 0);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(before, 3);
  EXPECT_EQ(after, 2);

  const lm::DocumentRef other = lm::host::LoadDocumentFile(host(), kLayoutTestLayoutSample);
  ASSERT_EQ(documents.GetOnionSkinRange(&mode, &before, &after), 0);
  EXPECT_EQ(before, 0) << "the new current document has its own range";
  ASSERT_EQ(documents.SetCurrentDocument(document), 0);
  ASSERT_EQ(documents.GetOnionSkinRange(&mode, &before, &after), 0);
  EXPECT_EQ(before, 3);
  EXPECT_NE(other, document);
}

TEST_F(LayoutTest, ChangesBroadcastTheirNoticeAndUndoGivesEachBack) {
  const LayerRef logo = Layer(master, "Logo");
  const LayerRef text = Layer(page[2], "Text B");
  const lm::ColorRecord red{0, {}, 65535, {65535, 0, 0, 0}, lm::FourCC("rgb ")};
  struct Case {
    const char* name;
    lm::LayerStateNotice notice;
    std::function<int32_t()> change;
    std::function<int32_t()> read;
  };
  const std::vector<Case> cases{
      {"visible on one page",
       {page[2], logo, 0},
       [&] { return pages().ChangeLayerVisible(page[2], logo, 0); },
       [&] { return pages().GetLayerVisible(page[2], logo); }},
      {"printable",
       {page[2], text, 0},
       [&] { return pages().ChangeLayerPrintable(page[2], text, 0); },
       [&] { return pages().GetLayerPrintable(page[2], text); }},
      {"locked",
       {0, text, 1},
       [&] { return pages().ChangeLayerLocked(text, 1); },
       [&] { return pages().GetLayerLocked(text); }},
      {"grayed",
       {page[2], text, 1},
       [&] { return pages().ChangeLayerGrayed(page[2], text, 1); },
       [&] { return pages().GetLayerGrayed(page[2], text); }},
      {"colour",
       {0, text, 1},
       [&] { return pages().ChangeLayerColor(text, &red); },
       [&] {
         int32_t present = 0;
         pages().GetLayerColor(text, &present, nullptr);
         return present;
       }},
      {"white fill",
       {0, text, 1},
       [&] { return pages().ChangeLayerWhiteFill(text, 1); },
       [&] { return pages().GetLayerWhiteFill(text); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t before = c.read();
    const size_t heardBefore = gHeard.size();
    ASSERT_EQ(c.change(), 0);
    EXPECT_EQ(c.read(), c.notice.value);
    std::vector<lm::LayerStateNotice> notices = Notices(heardBefore);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].page, c.notice.page);
    EXPECT_EQ(notices[0].layer, c.notice.layer);
    EXPECT_EQ(notices[0].value, c.notice.value);

    const size_t undone = host().messages().sent().size();
    const size_t heard = gHeard.size();
    ASSERT_EQ(host().undo().UndoStep(), 0);
    EXPECT_EQ(c.read(), before);
    notices = Notices(heard);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].value, before);
    EXPECT_EQ(Broadcasts(lm::TM_NOTIFY_DOCUMENT_CHANGED, undone), 1);
    ASSERT_EQ(host().undo().RedoStep(), 0);
    EXPECT_EQ(c.read(), c.notice.value);
    ASSERT_EQ(host().undo().UndoStep(), 0);
  }
  // The hidden instance is that page's alone.
  EXPECT_EQ(pages().ChangeLayerVisible(page[2], logo, 0), 0);
  EXPECT_EQ(pages().GetLayerVisible(page[1], logo), 1);
  // A page that does not hold the layer is refused; a change to the same value is no step.
  EXPECT_NE(pages().ChangeLayerVisible(page[1], text, 0), 0);
  const size_t steps = host().undo().UndoStepCount();
  EXPECT_EQ(pages().ChangeLayerVisible(page[2], logo, 0), 0);
  EXPECT_EQ(host().undo().UndoStepCount(), steps);

  // One undo group takes several changes back together, and the layout
  // notice goes out when asked for.
  ASSERT_EQ(host().services().undo->BeginUndoGroup(), 0);
  pages().ChangeLayerLocked(text, 1);
  pages().SetLayerInfo(text, "Renamed");
  host().services().undo->EndUndoGroup(0);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(pages().GetLayerLocked(text), 0);
  EXPECT_EQ(Layer(page[2], "Text B"), text);
  const size_t from = host().messages().sent().size();
  pages().NotifyLayoutChanged();
  EXPECT_EQ(Broadcasts(lm::TM_NOTIFY_LAYOUT_SETTLED, from), 1);
}

TEST_F(LayoutTest, LayersGoOnAndOffPagesUndoably) {
  const LayerRef notes = Layer(page[2], "Shared notes");
  const ObjectRef note = pages().GetObjectByIndex(notes, 1);
  ASSERT_EQ(procs().AddToSelection(note), 0);

  // Off one of its two pages: the other keeps it.
  ASSERT_EQ(pages().RemoveLayer(page[3], notes), 0);
  EXPECT_EQ(pages().GetLayerInstanceCount(notes), 1);
  EXPECT_EQ(Layer(page[3], "Shared notes"), lm::kNoRef);
  // Off its last page: gone for modules, kept for undo with its objects.
  ASSERT_EQ(pages().RemoveLayer(page[2], notes), 0);
  char name[lm::kLayerNameSize];
  EXPECT_NE(pages().GetLayerName(notes, name, sizeof name), 0);
  EXPECT_EQ(host().services().selection->GetSelectionCount(), 0);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(pages().GetLayerInstanceCount(notes), 2);
  EXPECT_EQ(Layer(page[3], "Shared notes"), notes);
  EXPECT_EQ(pages().GetObjectByIndex(notes, 1), note);

  // Share another layer onto a page at a place, then move it within the page.
  const LayerRef text = Layer(page[1], "Text A");
  ASSERT_EQ(pages().AddLayerToPage(page[2], text, 3), 0);
  EXPECT_EQ(pages().GetLayerByIndex(page[2], 3), text);
  EXPECT_NE(pages().AddLayerToPage(page[2], text, 1), 0);  // held already
  ASSERT_EQ(pages().MoveLayer(page[2], text, 0, 5), 0);
  EXPECT_EQ(pages().GetLayerByIndex(page[2], 5), text);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(pages().GetLayerCount(page[2]), 4);
  EXPECT_EQ(pages().GetLayerInstanceCount(text), 1);

  // A removal the history lets go of frees the layer and its objects.
  ASSERT_EQ(pages().RemoveLayer(page[3], notes), 0);
  ASSERT_EQ(pages().RemoveLayer(page[2], notes), 0);
  host().undo().Clear();
  EXPECT_EQ(host().documents().FindRemovedLayer(notes), nullptr);
  EXPECT_EQ(host().documents().FindObject(note), nullptr);
}

TEST_F(LayoutTest, PasswordsAreKeptAsSaltedHashesAndVerified) {
  const LayerRef text = Layer(page[2], "Text B");
  int32_t has = -1;
  char shown[64];
  std::strcpy(shown, "left over");
  ASSERT_EQ(pages().GetLayerPassword(text, &has, shown, sizeof shown), 0);
  EXPECT_EQ(has, 0);
  EXPECT_STREQ(shown, "");
  EXPECT_EQ(pages().VerifyLayerPassword(text, ""), 0);

  ASSERT_EQ(pages().ChangeLayerPassword(text, "tulip"), 0);
  std::strcpy(shown, "left over");
  pages().GetLayerPassword(text, &has, shown, sizeof shown);
  EXPECT_EQ(has, 1);
  EXPECT_STREQ(shown, "");  // never handed out
  EXPECT_EQ(pages().VerifyLayerPassword(text, "tulip"), 1);
  EXPECT_EQ(pages().VerifyLayerPassword(text, "Tulip"), 0);
  EXPECT_EQ(pages().VerifyLayerPassword(text, "tulip "), 0);
  const std::string hash = host().documents().FindLayer(text)->passwordHash;
  EXPECT_EQ(hash.rfind("$y$", 0), 0u);
  EXPECT_EQ(hash.find("tulip"), std::string::npos);
  EXPECT_NE(pages().ChangeLayerPassword(text, "a password that is far too long"), 0);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(pages().VerifyLayerPassword(text, "tulip"), 0);
  ASSERT_EQ(host().undo().RedoStep(), 0);
  EXPECT_EQ(pages().VerifyLayerPassword(text, "tulip"), 1);
  ASSERT_EQ(pages().ChangeLayerPassword(text, nullptr), 0);
  EXPECT_EQ(pages().VerifyLayerPassword(text, "tulip"), 0);

  // A page password covers the page's own layers (on the master, its shared
  // ones); layers set apart differ even with one text.
  ASSERT_EQ(pages().ChangePagePassword(page[2], "rose"), 0);
  has = -1;
  EXPECT_EQ(pages().GetPagePassword(page[2], &has, shown, sizeof shown), 1);
  EXPECT_EQ(has, 1);
  EXPECT_EQ(pages().VerifyPagePassword(page[2], "rose"), 1);
  EXPECT_EQ(pages().VerifyLayerPassword(Layer(page[2], "Shared notes"), "rose"), 1);
  EXPECT_EQ(pages().VerifyLayerPassword(Layer(master, "Logo"), "rose"), 0);
  pages().ChangeLayerPassword(text, "rose");
  EXPECT_EQ(pages().GetPagePassword(page[2], &has, shown, sizeof shown), 0);
  EXPECT_EQ(has, 0);
  EXPECT_EQ(pages().VerifyPagePassword(page[2], "rose"), 0);
  ASSERT_EQ(pages().ChangePagePassword(master, "iris"), 0);
  EXPECT_EQ(pages().VerifyLayerPassword(Layer(master, "Logo"), "iris"), 1);
  ASSERT_EQ(pages().ChangePagePassword(master, ""), 0);
  EXPECT_EQ(pages().GetPagePassword(master, &has, shown, sizeof shown), 1);
  EXPECT_EQ(has, 0);

  // The sample's old clear password was hashed when it was read.
  const LayerRef old = Layer(page[3], "Text C");
  EXPECT_EQ(pages().VerifyLayerPassword(old, "secret"), 1);
  EXPECT_EQ(host().documents().FindLayer(old)->passwordHash.find("secret"), std::string::npos);
}

TEST_F(LayoutTest, AToolsLayerGoesOnTheMasterAndIsDisposedFromEveryPage) {
  // A tool's own layer goes on the master page, shared, as one undo step.
  const LayerRef slices = pages().NewLayer("Slices");
  const int32_t count = pages().GetLayerCount(master);
  ASSERT_EQ(pages().AddMasterLayer(slices, 0), 0);
  EXPECT_EQ(pages().GetLayerByIndex(master, count + 1), slices);
  EXPECT_EQ(pages().IsLayerShared(slices), 1);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(pages().GetLayerInstanceCount(slices), 0);
  EXPECT_EQ(pages().GetLayerCount(master), count);
  // On no page it is freed at once.
  ASSERT_EQ(pages().DisposeLayer(slices), 0);
  EXPECT_EQ(host().documents().FindLayer(slices), nullptr);

  // A layer on two pages leaves both, and its objects go with it.
  const LayerRef notes = Layer(page[2], "Shared notes");
  const ObjectRef note = pages().GetObjectByIndex(notes, 1);
  ASSERT_EQ(pages().GetLayerInstanceCount(notes), 2);
  ASSERT_EQ(pages().DisposeLayer(notes), 0);
  EXPECT_EQ(Layer(page[2], "Shared notes"), lm::kNoRef);
  EXPECT_EQ(Layer(page[3], "Shared notes"), lm::kNoRef);
  EXPECT_EQ(host().documents().FindLayer(notes), nullptr);
  EXPECT_EQ(host().documents().FindRemovedLayer(notes), nullptr);
  EXPECT_EQ(host().documents().FindObject(note), nullptr);
  EXPECT_NE(pages().DisposeLayer(notes), 0);
}

TEST_F(LayoutTest, ADeletedPageComesBackWholeAndEarlierStepsStay) {
  lm::host::Undo& undo = host().undo();
  undo.Clear();
  // An earlier step, then page 2 ("Body") with its own layer and the layer
  // it shares with page 3 deleted as one step.
  const LayerRef text = Layer(page[2], "Text B");
  const LayerRef notes = Layer(page[2], "Shared notes");
  const ObjectRef object = pages().GetObjectByIndex(text, 1);
  ASSERT_NE(object, lm::kNoRef);
  ASSERT_EQ(pages().SetLayerInfo(text, "Renamed"), 0);
  const int32_t layers = pages().GetLayerCount(page[2]);
  ASSERT_EQ(pages().DeletePages(pages().GetPageIndex(page[2]), 1), 0);
  EXPECT_EQ(undo.UndoStepCount(), 2u);
  EXPECT_EQ(pages().GetPageCount(), 3);
  EXPECT_EQ(host().documents().FindLayer(text), nullptr);
  EXPECT_EQ(pages().GetLayerInstanceCount(notes), 1);

  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(pages().GetPageByIndex(3), page[2]);
  EXPECT_EQ(pages().GetLayerCount(page[2]), layers);
  EXPECT_EQ(pages().GetObjectByIndex(Layer(page[2], "Renamed"), 1), object);
  EXPECT_EQ(pages().GetLayerInstanceCount(notes), 2);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(Layer(page[2], "Text B"), text);

  ASSERT_EQ(undo.RedoStep(), 0);
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(pages().GetPageCount(), 3);
  // Leaving the history with the deletion in effect frees the layer that
  // no other page held, and its objects.
  undo.Clear();
  EXPECT_EQ(host().documents().FindRemovedLayer(text), nullptr);
  EXPECT_EQ(host().documents().FindObject(object), nullptr);
  EXPECT_EQ(pages().GetObjectCount(notes), 1);
}

TEST_F(LayoutTest, EveryPageAndGuideSlotIsFilled) {
  // Each slot is a function pointer; none is left for "not offered".
  const auto* slots = reinterpret_cast<void* const*>(&pages());
  for (size_t i = 0; i < sizeof(lm::PageService) / sizeof(void*); ++i) EXPECT_NE(slots[i], nullptr) << i;
  const auto* guideSlots = reinterpret_cast<void* const*>(&guides());
  for (size_t i = 0; i < sizeof(lm::GuideService) / sizeof(void*); ++i) EXPECT_NE(guideSlots[i], nullptr) << i;
}

}  // namespace
