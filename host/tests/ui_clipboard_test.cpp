// The clipboard service: formats registered by name, items kept through a
// cut and a paste of the current palette tool, and items whose size the
// block does not hold refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/host.h"
#include "host/ui.h"
#include "sdk/sdk.h"
#include "sdk/services/clipboard_service.h"

namespace {

lm::HostProcs* gProcs = nullptr;
lm::ClipboardService* gClipboard = nullptr;
lm::ClipFormat gFormat{};
std::string gPasted;

// A tool that cuts the text "slices" into the clipboard it is given and
// reads it back on a paste.
int32_t SlicerLikeTool(lm::PaletteTool*, uint32_t code, void* data) {
  switch (code) {
    case lm::TM_TOOL_EDIT_CAN_COPY: {
      gProcs->SetMenuItemEnabled(static_cast<lm::EditCanCopyRecord*>(data)->item, 1);
      return 1;
    }
    case lm::TM_TOOL_EDIT_COPY: {
      auto& record = *static_cast<lm::EditCopyRecord*>(data);
      lm::MemBlock block = nullptr;
      if (gProcs->NewMemBlock(&block, 16) != 0) return 0;
      std::memcpy(block, "slices", 6);
      const lm::ClipItem item{lm::kClipItemBlock, block, 6};
      gClipboard->BeginClipboardWrite(record.clipboard);
      const int32_t put = gClipboard->PutClipboardData(record.clipboard, &gFormat, &item, 0);
      gClipboard->EndClipboardWrite();
      return put == 0 && record.cut != 0 ? 1 : 0;
    }
    case lm::TM_TOOL_EDIT_PASTE: {
      auto& record = *static_cast<lm::EditPasteRecord*>(data);
      lm::ClipItem item{};
      if (gClipboard->GetClipboardItem(record.clipboard, &gFormat, &item) != 0) return 0;
      gPasted.assign(static_cast<const char*>(item.data), item.size);
      return 1;
    }
    default: return 0;
  }
}

class UiClipboardTest : public ::testing::Test {
 protected:
  UiClipboardTest() {
    gProcs = &procs_;
    gClipboard = &clipboard_;
    gPasted.clear();
    gFormat = {0, lm::FourCC("SLCR"), clipboard_.RegisterClipboardFormat("LmImageSlicerClipFormat", 0),
               lm::kClipItemBlock};
  }

  lm::host::Host host_;
  lm::HostProcs& procs_ = host_.procs();
  lm::ClipboardService& clipboard_ = *host_.services().clipboard;
};

TEST_F(UiClipboardTest, FormatsAreNumberedByName) {
  EXPECT_NE(gFormat.format, 0u);
  EXPECT_EQ(clipboard_.RegisterClipboardFormat("LmImageSlicerClipFormat", 0), gFormat.format);
  EXPECT_NE(clipboard_.RegisterClipboardFormat("LmOtherFormat", 0), gFormat.format);
  EXPECT_EQ(clipboard_.RegisterClipboardFormat("", 0), 0u);
}

TEST_F(UiClipboardTest, ACutIsKeptForThePaste) {
  lm::Clipboard* scrap = nullptr;
  EXPECT_NE(clipboard_.GetScrap(&scrap), 0) << "nothing cut yet";
  lm::PaletteTool* tool =
      procs_.RegisterPaletteTool(0, 0, 5, 18, -1, lm::FourCC("SLCR"), lm::FourCC("utl2"), 3, SlicerLikeTool);
  ASSERT_NE(tool, nullptr);
  procs_.SelectPaletteTool(tool);
  EXPECT_TRUE(host_.ui().clipboards().CanCopy());
  EXPECT_FALSE(host_.ui().clipboards().CanPaste());

  EXPECT_EQ(host_.ui().clipboards().Cut(), 1);
  ASSERT_EQ(clipboard_.GetScrap(&scrap), 0);
  EXPECT_EQ(scrap, clipboard_.GetCurrentClipboard());
  EXPECT_EQ(clipboard_.HasClipboardData(scrap, &gFormat), 1);
  lm::ClipItem item{};
  ASSERT_EQ(clipboard_.GetClipboardItem(scrap, &gFormat, &item), 0);
  EXPECT_EQ(item.size, 6u);

  EXPECT_EQ(host_.ui().clipboards().Paste(), 1);
  EXPECT_EQ(gPasted, "slices");
  EXPECT_EQ(host_.ui().clipboards().Paste(), 1) << "a paste leaves the items";
  EXPECT_EQ(clipboard_.IsClipboardFilled(clipboard_.GetCurrentClipboard()), 1);
}

TEST_F(UiClipboardTest, AnItemLargerThanItsBlockIsRefused) {
  lm::Clipboard* clipboard = clipboard_.GetClipboard();
  ASSERT_NE(clipboard, nullptr);
  lm::MemBlock block = nullptr;
  ASSERT_EQ(procs_.NewMemBlock(&block, 12), 0);
  const lm::ClipItem tooLong{lm::kClipItemBlock, block, 13};
  EXPECT_EQ(clipboard_.PutClipboardData(clipboard, &gFormat, &tooLong, 0), -1);
  const lm::ClipItem wrongKind{7, block, 12};
  EXPECT_EQ(clipboard_.PutClipboardData(clipboard, &gFormat, &wrongKind, 0), -1);
  int stack = 0;
  const lm::ClipItem notABlock{lm::kClipItemBlock, &stack, 4};
  EXPECT_EQ(clipboard_.PutClipboardData(clipboard, &gFormat, &notABlock, 0), -1);
  EXPECT_EQ(clipboard_.IsClipboardFilled(clipboard), 0);

  // The refused block is still the caller's; a whole block is taken over.
  const lm::ClipItem whole{lm::kClipItemBlock, block, 0};
  ASSERT_EQ(clipboard_.PutClipboardData(clipboard, &gFormat, &whole, 0), 0);
  lm::ClipItem stored{};
  ASSERT_EQ(clipboard_.GetClipboardItem(clipboard, &gFormat, &stored), 0);
  EXPECT_EQ(stored.size, 12u);
  EXPECT_EQ(clipboard->procs->Release(clipboard), 0);
}

}  // namespace
