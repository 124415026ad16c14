#include "page_options.h"

#include <cstdio>
#include <string>
#include <vector>

#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "sheetdeck_fixture.h"

namespace lm::sheetdeck::testing {
namespace {

class PageOptionsTest : public SheetdeckTest {
 protected:
  PageOptionsTest() { LoadSample(); }
  // A pages document whose pages pair up into spreads: Intro and Body,
  // then End alone.
  void MakeFacingPages() {
    docs().current()->setup.layoutType = kLayoutPages;
    docs().current()->setup.animation = 0;
    ASSERT_EQ(host_.host().services().document->SetFacingPages(2), 0);
  }
  std::string Name(PageRef of) {
    char name[kPageNameSize] = {};
    pages().GetPageName(of, name, sizeof name);
    return name;
  }
  bool OwnLayersLocked(PageRef of) { return AreAllLayersLocked(of); }
  bool HasPassword(PageRef of) {
    int32_t has = 0;
    return GetPagePassword(of, &has) && has == 1;
  }
};

TEST_F(PageOptionsTest, ASpreadShowsBothNamesFromEitherSideAndRenamesOnlyWhatChanged) {
  MakeFacingPages();
  PageRef first = 0, second = 0;
  ASSERT_EQ(pages().GetSpreadPages(page[2], &first, &second), 0);
  ASSERT_EQ(first, page[1]);
  for (const PageRef side : {page[1], page[2]}) {
    const PageOptionsRecord record = ReadPageOptions(side);
    EXPECT_STREQ(record.name, "Intro") << side;
    EXPECT_STREQ(record.rightName, "Body") << side;
    ASSERT_EQ(ApplyPageOptions(side, record), 0);
    EXPECT_EQ(Name(page[1]), "Intro");
    EXPECT_EQ(Name(page[2]), "Body");
  }
  PageOptionsRecord record = ReadPageOptions(page[2]);
  std::snprintf(record.name, sizeof record.name, "Left");
  std::snprintf(record.rightName, sizeof record.rightName, "Right");
  ASSERT_EQ(ApplyPageOptions(page[2], record), 0);
  EXPECT_EQ(Name(page[1]), "Left");
  EXPECT_EQ(Name(page[2]), "Right");
  // A page without a partner: only its own side's name, and only it renamed.
  PageOptionsRecord lone = ReadPageOptions(page[3]);
  EXPECT_STREQ(lone.name, "End");
  EXPECT_STREQ(lone.rightName, "");
  std::snprintf(lone.rightName, sizeof lone.rightName, "Nobody");
  ASSERT_EQ(ApplyPageOptions(page[3], lone), 0);
  EXPECT_EQ(Name(page[2]), "Right");
  EXPECT_EQ(PageOptionsDialogId(), kSpreadOptionsDialogId);
}

TEST_F(PageOptionsTest, LockAndPasswordFollowTheRecordOnlyWhenThePageHasOnePasswordState) {
  PageOptionsRecord record = ReadPageOptions(page[2]);
  ASSERT_EQ(record.passwordUniform, 1);
  record.locked = 1;
  record.hasPassword = 1;
  std::snprintf(record.password, sizeof record.password, "Abc9");
  ASSERT_EQ(ApplyPageOptions(page[2], record), 0);
  EXPECT_TRUE(OwnLayersLocked(page[2]));
  EXPECT_EQ(pages().VerifyPagePassword(page[2], "Abc9"), 1);
  // An empty field with the box ticked keeps the password.
  record = ReadPageOptions(page[2]);
  EXPECT_EQ(record.hasPassword, 1);
  EXPECT_STREQ(record.password, "");
  ASSERT_EQ(ApplyPageOptions(page[2], record), 0);
  EXPECT_EQ(pages().VerifyPagePassword(page[2], "Abc9"), 1);
  // Unlocking takes the password away and unlocks every own layer.
  record.locked = 0;
  ASSERT_EQ(ApplyPageOptions(page[2], record), 0);
  EXPECT_FALSE(HasPassword(page[2]));
  EXPECT_EQ(CountOwnLayers(page[2]), 2);
  for (int32_t k = 1; k <= 2; ++k) EXPECT_EQ(pages().GetLayerLocked(GetOwnLayerAt(page[2], k)), 0) << k;
  // Differing passwords: neither lock nor password changes.
  ASSERT_EQ(pages().ChangeLayerPassword(GetOwnLayerAt(page[2], 1), "Xyz1"), 0);
  record = ReadPageOptions(page[2]);
  EXPECT_EQ(record.passwordUniform, 0);
  record.locked = 1;
  record.hasPassword = 0;
  ASSERT_EQ(ApplyPageOptions(page[2], record), 0);
  EXPECT_EQ(pages().VerifyLayerPassword(GetOwnLayerAt(page[2], 1), "Xyz1"), 1);
  EXPECT_EQ(pages().GetLayerLocked(GetOwnLayerAt(page[2], 2)), 0);
}

TEST_F(PageOptionsTest, TheRecordedStepHoldsWhetherThereIsAPasswordButNeverItsText) {
  PageOptionsRecord record = ReadPageOptions(page[2]);
  record.locked = 1;
  record.hasPassword = 1;
  std::snprintf(record.password, sizeof record.password, "Qw7e");
  record.frameDuration = 32767;
  SetPageOptionsAction action(record);
  ActionDescriptor* descriptor = nullptr;
  ASSERT_EQ(action.WriteParameters(&descriptor), 0);
  ActionService& actions = *Services().action;
  std::vector<uint32_t> keys;
  ActionReader* reader = actions.OpenReader(descriptor, nullptr);
  uint32_t key = 0, type = 0;
  while (reader != nullptr && actions.GetNextKey(reader, &key, &type) != 0) {
    keys.push_back(key);
    if (type == kTypeText) {
      char text[256] = {};
      actions.ReadText(reader, 255, text);
      EXPECT_EQ(std::string(text).find("Qw7e"), std::string::npos) << key;
    }
  }
  if (reader != nullptr) actions.CloseReader(0, reader);
  EXPECT_EQ(keys, (std::vector<uint32_t>{kKeyStandard, 29807, 29808, 29809, 29810, 29812, 29813, 29814}));
  SetPageOptionsAction read;
  EXPECT_EQ(read.ReadParameters(descriptor), 0);
  EXPECT_EQ(read.options.hasPassword, 1);
  EXPECT_STREQ(read.options.password, "");
  EXPECT_EQ(read.options.frameDuration, 32767);
  EXPECT_EQ(read.options.locked, 1);
  actions.DisposeDescriptor(descriptor);
}

}  // namespace
}  // namespace lm::sheetdeck::testing
