// The "Insert Picture" command: enabled for text in edit with a picture on
// the clipboard, and the clipboard's picture put into the text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/drawing.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/ui.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/clipboard_picture.h"
#include "sdk/services/clipboard_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/text_records.h"

namespace {

using lm::testing::ModuleHost;

constexpr lm::Fixed PictureF(int32_t points) { return points << 16; }

class InsertPictureCommand : public testing::Test {
 protected:
  InsertPictureCommand() {
    host_.Start({"linkmarks"});
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    text_ = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectText, text_), 0);
    const lm::ObjectPosition top{0, 0, 0};
    EXPECT_EQ(pages().PlaceObjectAt(&top, text_), 0);
    tool_ = host_.tools().Find(lm::FourCC("pceg"));
    const lm::host::HostMenu* links = host_.host().ui().FindHostMenu(1042);
    EXPECT_NE(links, nullptr);
    for (const auto& item : links->items) {
      if (item->text == "Insert Picture") item_ = item;
    }
  }
  const lm::HostProcs& procs() { return host_.host().procs(); }
  lm::PageService& pages() { return *host_.host().services().page; }
  lm::HostContext& context() { return *host_.host().globals().hostContext; }

  // A picture of a 30 x 20 point rectangle, put on the clipboard as the
  // host's copy of a picture puts it.
  void CopyPicture() {
    const lm::ObjectRef box = procs().NewObject();
    ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectRect, box), 0);
    const lm::FixedRect frame{0, 0, PictureF(20), PictureF(30)};
    ASSERT_EQ(procs().SetObjectFrame(box, &frame), 0);
    procs().RecalcObjectBounds(box, 0);
    void* picture = nullptr;
    ASSERT_EQ(host_.host().services().object->FlattenObject(&picture, box, 0), 0);
    lm::ClipboardService& clipboard = *host_.host().services().clipboard;
    lm::Clipboard* scrap = clipboard.GetClipboard();
    const lm::ClipFormat format{0, lm::kPictureClipTag,
                                clipboard.RegisterClipboardFormat(lm::kPictureClipFormatName, 0), lm::kClipItemBlock};
    const lm::ClipItem item{lm::kClipItemBlock, picture, procs().GetBlockSize(picture)};
    ASSERT_EQ(clipboard.BeginClipboardWrite(scrap), 0);
    ASSERT_EQ(clipboard.PutClipboardData(scrap, &format, &item, 0), 0);
    ASSERT_EQ(clipboard.EndClipboardWrite(), 0);
    ASSERT_EQ(clipboard.SetClipboard(scrap), 0);
    scrap->procs->Release(scrap);
  }
  void Edit(const char* chars) {
    ASSERT_EQ(procs().SetEditObject(text_), 0);
    procs().InsertText(chars, int32_t(std::strlen(chars)), &context().activeText);
  }
  bool Enabled() {
    lm::MenuCommandRecord record{procs().NewMenuItem("x", 0, 0), 2500};
    procs().SetMenuItemEnabled(record.item, 1);
    host_.Send(tool_, lm::TM_MENU_ENABLE, &record);
    const bool enabled = record.item->enabled;
    procs().DisposeMenu(record.item);
    return enabled;
  }
  void Run() {
    lm::MenuCommandRecord record{item_, 2500};
    EXPECT_EQ(host_.Send(tool_, lm::TM_MENU_COMMAND, &record), 1);
  }
  uint32_t FlagsAt(int32_t offset) {
    lm::TextStyle style{};
    procs().ActivateText(&context().activeText);
    EXPECT_EQ(procs().GetCharStyle(offset + 1, &style), 0);
    return style.flags & lm::kRunInlinePicture;
  }
  std::string Chars() {
    const lm::TextRecord* record = context().activeText;
    return std::string(record->chars, size_t(record->length));
  }

  ModuleHost host_;
  int16_t tool_ = -1;
  lm::ObjectRef text_ = 0;
  lm::MenuNode* item_ = nullptr;
};

TEST_F(InsertPictureCommand, EnabledForTextInEditWithAPictureOnTheClipboard) {
  EXPECT_NE(item_, nullptr);
  EXPECT_FALSE(Enabled()) << "nothing in edit, nothing on the clipboard";
  Edit("Hello world");
  EXPECT_FALSE(Enabled()) << "no picture on the clipboard";
  CopyPicture();
  EXPECT_TRUE(Enabled());
  procs().EndTextEdit();
  EXPECT_FALSE(Enabled()) << "nothing in edit";
}

TEST_F(InsertPictureCommand, TheClipboardPictureReplacesTheSelection) {
  Edit("Hello world");
  // Without a picture nothing is inserted.
  procs().SetTextSelectionRange(&context().activeText, 0, 5, nullptr, 2);
  Run();
  EXPECT_EQ(Chars(), "Hello world");

  CopyPicture();
  procs().SetTextSelectionRange(&context().activeText, 0, 5, nullptr, 2);
  Run();
  EXPECT_EQ(Chars(), "\x02 world");
  lm::TextStyle style{};
  procs().ActivateText(&context().activeText);
  ASSERT_EQ(procs().GetCharStyle(1, &style), 0);
  EXPECT_EQ(style.flags & lm::kRunInlinePicture, uint32_t(lm::kRunInlinePicture));
  ASSERT_EQ(style.extension, 1);
  const lm::DocBlock block = procs().FindDocBlock(lm::FourCC("pceg"), 1);
  ASSERT_NE(block, 0);
  const auto* table = static_cast<const uint8_t*>(procs().GetDocBlockData(block));
  int32_t width = 0;
  int32_t height = 0;
  std::memcpy(&width, table + 56, 4);
  std::memcpy(&height, table + 60, 4);
  EXPECT_EQ(width, PictureF(30));
  EXPECT_EQ(height, PictureF(20));

  // The same picture again shares the record; one undo step takes each back.
  Run();
  EXPECT_EQ(Chars(), "\x02\x02 world");
  int32_t count = 0;
  std::memcpy(&count, static_cast<const uint8_t*>(procs().GetDocBlockData(block)), 4);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(Chars(), "\x02 world");
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(Chars(), "Hello world");
}

TEST_F(InsertPictureCommand, APictureWiderThanAFixedFrameWidensItUntilUndone) {
  CopyPicture();  // 30 points wide
  struct Case {
    int32_t width, widened;
  };
  for (const Case c : {Case{20, 60}, Case{40, 40}}) {
    SCOPED_TRACE(c.width);
    procs().EndTextEdit();
    text_ = procs().NewObject();
    ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectText, text_), 0);
    const lm::FixedRect frame{0, PictureF(10), PictureF(100), PictureF(10 + c.width)};
    ASSERT_EQ(procs().SetObjectFrame(text_, &frame), 0);
    procs().SetObjectField(text_, 0, 512);
    const lm::ObjectPosition top{0, 0, 0};
    ASSERT_EQ(pages().PlaceObjectAt(&top, text_), 0);
    Edit("ab");
    lm::FixedRect before{};
    ASSERT_EQ(procs().GetObjectFrame(text_, &before), 0);
    Run();
    lm::FixedRect after{};
    ASSERT_EQ(procs().GetObjectFrame(text_, &after), 0);
    EXPECT_EQ(after.right - after.left, PictureF(c.widened)) << "the picture's width and 30 points";
    ASSERT_EQ(host_.host().undo().UndoStep(), 0);
    procs().EndTextEdit();
    lm::FixedRect undone{};
    ASSERT_EQ(procs().GetObjectFrame(text_, &undone), 0);
    EXPECT_EQ(undone.right, before.right);
  }
}

TEST_F(InsertPictureCommand, APictureTakesItsSizeInTheLineAndMovesOnWhenItDoesNotFit) {
  CopyPicture();  // 30 x 20 points
  struct Case {
    const char* what;
    const char* chars;
    int32_t at;
    int32_t frameWidth;
    int32_t line;  // of the picture
  };
  const Case cases[] = {
      {"the rest of the line holds it", "abc", 3, 300, 0},
      {"the rest of the line is too short", "abcdefghij", 10, 75, 1},
      {"wider than an empty line", "", 0, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    procs().EndTextEdit();
    text_ = procs().NewObject();
    ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectText, text_), 0);
    const lm::FixedRect frame{0, 0, PictureF(200), PictureF(c.frameWidth)};
    ASSERT_EQ(procs().SetObjectFrame(text_, &frame), 0);
    procs().SetObjectField(text_, 0, 512);
    const lm::ObjectPosition top{0, 0, 0};
    ASSERT_EQ(pages().PlaceObjectAt(&top, text_), 0);
    Edit(c.chars);
    procs().SetTextSelectionRange(&context().activeText, c.at, c.at, nullptr, 2);
    Run();
    procs().RecalcText(&context().activeText);
    const lm::TextRecord* record = context().activeText;
    ASSERT_GT(record->lineCount, c.line);
    EXPECT_LE(record->lineStarts[c.line], c.at);
    if (c.line + 1 < record->lineCount) {
      EXPECT_GT(record->lineStarts[c.line + 1], c.at);
    }
    lm::TextLineEntry line{};
    std::memcpy(&line, static_cast<const std::byte*>(record->lineHeights) + c.line * sizeof line, sizeof line);
    EXPECT_GE(line.fontHeight, PictureF(20)) << "the picture's line is as tall as the picture";
    EXPECT_GE(line.ascent, PictureF(19)) << "and the picture hangs a point below the baseline";
  }
}

// Characters typed right after a picture take its style; once the text was
// drawn and the clean-up's time has come they lose the picture flag, and the
// pictures, side by side in one run, keep theirs.
TEST_F(InsertPictureCommand, CharactersTypedAfterAPictureLoseItsFlagAfterTheCleanUp) {
  uint64_t now = 0;
  host_.host().messages().SetClock([&now] { return now; });
  CopyPicture();
  Edit("ab");
  Run();
  Run();
  procs().InsertText("xy", 2, &context().activeText);
  ASSERT_EQ(Chars(), "ab\x02\x02xy");
  ASSERT_EQ(FlagsAt(4), uint32_t(lm::kRunInlinePicture)) << "the typed characters took the picture's style";
  procs().EndTextEdit();
  EXPECT_EQ(host_.host().messages().RunPendingTasks(), 0) << "nothing is cleaned before the text is drawn";

  ASSERT_EQ(host_.host().drawing().DrawObject(text_), 0);
  ASSERT_EQ(host_.host().drawing().DrawObject(text_), 0);
  now = 19999;
  EXPECT_EQ(host_.host().messages().RunPendingTasks(), 0);
  now = 20000;
  EXPECT_EQ(host_.host().messages().RunPendingTasks(), 1) << "one task for both drawings";
  EXPECT_EQ(context().editObject, -1) << "the clean-up leaves nothing in edit";

  ASSERT_EQ(procs().SetEditObject(text_), 0);
  EXPECT_EQ(Chars(), "ab\x02\x02xy");
  const uint32_t expected[] = {0, 0, lm::kRunInlinePicture, lm::kRunInlinePicture, 0, 0};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(FlagsAt(i), expected[i]) << "character " << i;
  lm::TextStyle picture{};
  ASSERT_EQ(procs().GetCharStyle(4, &picture), 0);
  EXPECT_EQ(picture.extension, 1);
  // Clean text is drawn without a new task.
  procs().EndTextEdit();
  ASSERT_EQ(host_.host().drawing().DrawObject(text_), 0);
  now = 50000;
  EXPECT_EQ(host_.host().messages().RunPendingTasks(), 0);
}

}  // namespace
