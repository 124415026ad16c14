// The SVG options: the dialog driven by the user script (its enable rules
// and the record its answers give), a handed-over record, and Cancel.
#include "svg_options_dialog.h"

#include <gtest/gtest.h>

#include "exportkit/errors.h"
#include "exportkit/message_text.h"
#include "exportkit/options_dialog.h"
#include "host/host.h"
#include "host/ui.h"
#include "sdk/module_resources.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

namespace lm::vectorweb {
namespace {

using lm::exportkit::kItemCancel;
using lm::exportkit::kItemOk;

const lm::BlobResource kBlobs[] = {lm::DialogBlob(SvgOptionsDialogTemplate())};

class SvgOptionsDialogTest : public ::testing::Test {
 protected:
  SvgOptionsDialogTest() {
    lm::ModuleHostProcs = &host.procs();
    lm::ModuleHostGlobals = &host.globals();
    resources.name = "vectorweb";
    resources.blobs = lm::ResourceList(kBlobs);
    lm::ModuleInstance = &resources;
    size_t count = 0;
    const lm::exportkit::MessageRecord* messages = SvgOptionsMessages(&count);
    lm::exportkit::SetModuleMessages(messages, count);
    lm::exportkit::ClearErrors();
    host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }
  ~SvgOptionsDialogTest() override {
    lm::exportkit::ClearErrors();
    lm::ModuleInstance = nullptr;
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  lm::host::UserScript& script() { return host.ui().script(); }
  // Whether the item was enabled as the dialog closed.
  bool EnabledAtClose(int16_t id) {
    for (const lm::host::ItemSnapshot& item : host.ui().shownDialogs().back().closed)
      if (item.id == id) return item.enabled;
    ADD_FAILURE() << "no item " << id;
    return false;
  }

  lm::host::Host host;
  lm::ModuleResources resources;
};

TEST_F(SvgOptionsDialogTest, TheAnswersGiveTheRecordAndTheChoicesEnableWhatTheyUse) {
  lm::PageRef first = 0;
  lm::Services().page->InsertPages(1, 1, 1, 1, &first);
  script()
      .PressItem(kSvgItemSeparatePages)  // on -> off
      .SetValue(kSvgItemImageFormat, 3)
      .SetValue(kSvgItemAntialiasing, 5)
      .PressItem(kItemOk);
  SvgRecord record = DefaultSvgRecord();
  ASSERT_EQ(RunSvgOptionsDialog(record, nullptr, false, false), 1);
  EXPECT_TRUE(script().empty());
  const lm::host::ShownDialog& shown = host.ui().shownDialogs().back();
  EXPECT_EQ(shown.id, kSvgDialogId);
  EXPECT_EQ(shown.title, "SVG Options");
  EXPECT_EQ(record[kSeparatePages], 0);
  EXPECT_EQ(record[kImageFormat], 3);
  EXPECT_EQ(record[kAntialiasing], 5);
  EXPECT_EQ(record[kCreateFolder], 1);
  // GIF has no JPEG quality; two pages may be separate files.
  EXPECT_FALSE(EnabledAtClose(kSvgItemImageQuality));
  EXPECT_FALSE(EnabledAtClose(kSvgItemQualityLabel));
  EXPECT_TRUE(EnabledAtClose(kSvgItemSeparatePages));

  // One page offers no separate files; JPEG its quality.
  script().SetValue(kSvgItemImageFormat, 2).PressItem(kItemOk);
  ASSERT_EQ(RunSvgOptionsDialog(record, nullptr, true, false), 1);
  EXPECT_FALSE(EnabledAtClose(kSvgItemSeparatePages));
  EXPECT_TRUE(EnabledAtClose(kSvgItemImageQuality));
}

TEST_F(SvgOptionsDialogTest, AHandedOverRecordIsValidatedAndCancelChangesNothing) {
  // A record of the current page only never asks for separate files.
  SvgRecord handed = DefaultSvgRecord();
  handed[kImageQuality] = 4;
  SvgRecord record{};
  ASSERT_EQ(RunSvgOptionsDialog(record, handed.data(), true, false), 1);
  EXPECT_EQ(record[kImageQuality], 4);
  EXPECT_EQ(record[kSeparatePages], 0);
  EXPECT_TRUE(host.ui().shownDialogs().empty());
  // A record of another size is refused.
  SvgRecord wrong = DefaultSvgRecord();
  wrong[1] = 21;
  EXPECT_EQ(RunSvgOptionsDialog(record, wrong.data(), false, false), 0);

  script().SetValue(kSvgItemImageFormat, 3).PressItem(kItemCancel);
  const SvgRecord before = record;
  EXPECT_EQ(RunSvgOptionsDialog(record, nullptr, false, false), 0);
  EXPECT_EQ(record, before);
  EXPECT_EQ(lm::exportkit::GetLatestError(), 3u);
}

}  // namespace
}  // namespace lm::vectorweb
