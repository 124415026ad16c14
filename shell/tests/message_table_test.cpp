// The handler table: one cast per code, a missing record refused at the door,
// every handler behind the guard.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>

#include "sdk/procs/attachments_types.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/files_types.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/records.h"
#include "sdk/tool_param_records.h"
#include "shell/dialog_events.h"
#include "shell/message_table.h"

namespace {

using lm::FileRecord;
using lm::MenuCommandRecord;
using lm::MessageTable;
using lm::ToolParams;

int handlerCalls = 0;

int32_t Export(FileRecord& record) {
  ++handlerCalls;
  record.status = 0;
  return 7;
}
void Import(const FileRecord&) { ++handlerCalls; }
bool Enable(MenuCommandRecord& record) { return record.command == 3; }
int32_t Quit() { return 11; }
int32_t Throws(FileRecord&) { throw std::runtime_error("a fault inside the handler"); }
int32_t RunsOutOfMemory() { throw std::bad_alloc(); }

int32_t Send(const MessageTable& table, uint32_t code, void* data) {
  ToolParams params{};
  params.messageCode = code;
  params.messageData = data;
  return table.Dispatch(params);
}

TEST(MessageTableTest, EachCodeReachesItsHandlerWithItsRecord) {
  const MessageTable table = MessageTable{}
                                 .On<lm::TM_FILE_EXPORT>(&Export)
                                 .On<lm::TM_FILE_IMPORT>(&Import)
                                 .On<lm::TM_MENU_ENABLE>(&Enable)
                                 .On<lm::TM_QUIT>(&Quit)
                                 .On<lm::TM_INIT>([] { return 5; });
  handlerCalls = 0;
  FileRecord file{};
  file.status = -1;
  EXPECT_EQ(Send(table, lm::TM_FILE_EXPORT, &file), 7);
  EXPECT_EQ(file.status, 0);
  EXPECT_EQ(Send(table, lm::TM_FILE_IMPORT, &file), 0);  // a handler that answers nothing answers 0
  EXPECT_EQ(handlerCalls, 2);
  MenuCommandRecord menu{};
  menu.command = 3;
  EXPECT_EQ(Send(table, lm::TM_MENU_ENABLE, &menu), 1);
  menu.command = 4;
  EXPECT_EQ(Send(table, lm::TM_MENU_ENABLE, &menu), 0);
  EXPECT_EQ(Send(table, lm::TM_QUIT, nullptr), 11);  // a handler without a record needs none
  EXPECT_EQ(Send(table, lm::TM_INIT, nullptr), 5);
  EXPECT_EQ(Send(table, lm::TM_MENU_HELP, &menu), 0);  // a code the table does not hold
}

TEST(MessageTableTest, SharedHandlersAndTheFallbackSeeTheCode) {
  const MessageTable table =
      MessageTable{}
          .On<lm::TM_SETTINGS_SIZE>([](uint32_t code, lm::SettingsStreamRecord& r) { r.handled = int32_t(code & 0xF); })
          .On<lm::TM_PREFS_SIZE>([](uint32_t code, lm::SettingsStreamRecord& r) { r.handled = int32_t(code & 0xF); })
          .On<lm::TM_SWAP_OBJECT_DATA>([](lm::ObjectRef object) { return object; })
          .On<lm::TM_TOOL_SELECTED>([](ToolParams& p) { return int32_t(p.messageData2); })
          .Otherwise([](ToolParams& p) { return p.messageCode == 0x2C00000B ? 1 : 0; });
  lm::SettingsStreamRecord stream{};
  Send(table, lm::TM_SETTINGS_SIZE, &stream);
  EXPECT_EQ(stream.handled, 1);
  Send(table, lm::TM_PREFS_SIZE, &stream);
  EXPECT_EQ(stream.handled, 4);
  EXPECT_EQ(Send(table, lm::TM_SWAP_OBJECT_DATA, reinterpret_cast<void*>(uintptr_t(42))), 42);
  ToolParams params{};
  params.messageCode = lm::TM_TOOL_SELECTED;
  params.messageData2 = 9;
  EXPECT_EQ(table.Dispatch(params), 9);
  EXPECT_EQ(Send(table, 0x2C00000B, nullptr), 1);
  EXPECT_EQ(Send(table, 0x2C00000D, nullptr), 0);
}

TEST(MessageTableTest, AMissingRecordIsRefusedBeforeTheHandler) {
  const MessageTable table =
      MessageTable{}.On<lm::TM_FILE_EXPORT>(&Export).On<lm::TM_MENU_ENABLE>(&Enable).On<lm::TM_FILE_IMPORT>(&Import);
  handlerCalls = 0;
  EXPECT_EQ(Send(table, lm::TM_FILE_EXPORT, nullptr), lm::kResultRefused);
  EXPECT_EQ(Send(table, lm::TM_MENU_ENABLE, nullptr), lm::kResultRefused);
  EXPECT_EQ(Send(table, lm::TM_FILE_IMPORT, nullptr), lm::kResultRefused);
  EXPECT_EQ(handlerCalls, 0);
}

TEST(MessageTableTest, ExceptionsBecomeFailureAnswers) {
  const MessageTable table =
      MessageTable{}
          .On<lm::TM_FILE_EXPORT>(&Throws)
          .On<lm::TM_QUIT>(&RunsOutOfMemory)
          .Otherwise([](ToolParams&) -> int32_t { throw std::logic_error("a fault in the fallback"); });
  FileRecord file{};
  EXPECT_EQ(Send(table, lm::TM_FILE_EXPORT, &file), lm::kResultRefused);
  EXPECT_EQ(Send(table, lm::TM_QUIT, nullptr), lm::kResultOutOfMemory);
  EXPECT_EQ(Send(table, lm::TM_INIT, nullptr), lm::kResultRefused);
}

TEST(MessageTableTest, ACodeTakesOneHandler) {
  MessageTable table;
  table.On<lm::TM_QUIT>(&Quit);
  EXPECT_THROW(table.On<lm::TM_QUIT>([] { return 0; }), std::logic_error);
  // Two names of one code are one code.
  table.On<lm::TM_NOTIFY_IDLE>(&Quit);
  EXPECT_THROW(table.On<lm::TM_TICK>(&Quit), std::logic_error);
}

// A module's own record, as a receiver names it for a code whose record
// depends on the receiver.
struct OwnRecord {
  int32_t words[6];
};

int32_t SumOfWords(const OwnRecord& record) {
  ++handlerCalls;
  int32_t sum = 0;
  for (int32_t word : record.words) sum += word;
  return sum;
}

// A record as a heap block of exactly the size the message gives (none for
// 0), its OwnRecord words 1: a handler that read a short one would read past
// its block (caught under AddressSanitizer).
std::unique_ptr<uint8_t[]> OwnRecordBytes(size_t size) {
  if (size == 0) return nullptr;
  auto bytes = std::make_unique<uint8_t[]>(size);
  for (size_t i = 0; i + 4 <= size && i < sizeof(OwnRecord); i += 4) bytes[i] = 1;
  return bytes;
}

TEST(MessageTableTest, ARecordMissingOrShorterThanItsCodeIsRefusedAtTheDoor) {
  const MessageTable table = MessageTable{}
                                 .On<lm::TM_SWAP_TOOL_DATA, OwnRecord>(&SumOfWords)
                                 .On<lm::TM_UNDO, OwnRecord>(&SumOfWords)
                                 .On<lm::TM_FILE_EXPORT>(&Export);
  struct Case {
    uint32_t code;
    size_t bytes;  // 0: no record
    uintptr_t data2;
    int32_t answer;
  };
  const Case cases[] = {
      {lm::TM_SWAP_TOOL_DATA, sizeof(OwnRecord), sizeof(OwnRecord), 6},  // whole: handled
      {lm::TM_SWAP_TOOL_DATA, sizeof(OwnRecord) + 8, sizeof(OwnRecord) + 8, 6},
      {lm::TM_SWAP_TOOL_DATA, 4, 4, lm::MessageDoor<lm::TM_SWAP_TOOL_DATA>::refused},
      {lm::TM_SWAP_TOOL_DATA, 0, 0, lm::MessageDoor<lm::TM_SWAP_TOOL_DATA>::refused},
      {lm::TM_SWAP_TOOL_DATA, 0, sizeof(OwnRecord), lm::MessageDoor<lm::TM_SWAP_TOOL_DATA>::refused},
      {lm::TM_UNDO, sizeof(OwnRecord), 0, 6},  // its second word is no size
      {lm::TM_UNDO, 0, 0, lm::kResultRefused},
      {lm::TM_FILE_EXPORT, 0, 0, lm::kResultRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << ", " << c.bytes << " bytes, data2 " << c.data2);
    const std::unique_ptr<uint8_t[]> bytes = OwnRecordBytes(c.bytes);
    handlerCalls = 0;
    EXPECT_EQ(table.Dispatch(c.code, bytes.get(), c.data2), c.answer);
    EXPECT_EQ(handlerCalls, c.answer == 6 ? 1 : 0);
  }
}

// A handler that takes its record by pointer takes it as optional: it runs
// whether the record came or not, and hears null for a missing one, or for
// one shorter than the size the message gives.
TEST(MessageTableTest, AnOptionalRecordReachesItsHandlerAsNullWhenMissingOrShort) {
  using Events = lm::ContextMessageTable<int&>;
  const auto words = [](int& calls, const OwnRecord* record) {
    ++calls;
    return record != nullptr ? SumOfWords(*record) : -1;
  };
  const Events table =
      Events{}.On<lm::TM_SWAP_TOOL_DATA, const OwnRecord>(words).On<lm::TM_TOOL_SELECTED, const OwnRecord>(words);
  struct Case {
    uint32_t code;
    size_t bytes;  // 0: no record
    uintptr_t data2;
    int32_t answer;  // -1: the handler heard no record
  };
  const Case cases[] = {
      {lm::TM_SWAP_TOOL_DATA, sizeof(OwnRecord), sizeof(OwnRecord), 6},
      {lm::TM_SWAP_TOOL_DATA, 4, 4, -1},  // shorter than its type: not handed over
      {lm::TM_SWAP_TOOL_DATA, 0, sizeof(OwnRecord), -1},
      {lm::TM_TOOL_SELECTED, sizeof(OwnRecord), 0, 6},  // its second word is no size
      {lm::TM_TOOL_SELECTED, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << ", " << c.bytes << " bytes, data2 " << c.data2);
    const std::unique_ptr<uint8_t[]> bytes = OwnRecordBytes(c.bytes);
    int calls = 0;
    EXPECT_EQ(table.Dispatch(c.code, bytes.get(), c.data2, calls), c.answer);
    EXPECT_EQ(calls, 1);
  }
}

// An event procedure's table hands its context to each handler; an event
// without its record is not handled (0), as tool events answer.
TEST(MessageTableTest, AContextReachesEveryHandlerAndARefusedEventIsNotHandled) {
  using Events = lm::ContextMessageTable<int&>;
  const Events table = Events{}
                           .On<lm::TM_TOOL_SELECTED>([](int& seen) { return ++seen; })
                           .On<lm::TM_TOOL_MOUSE_DOWN, OwnRecord>(
                               [](int& seen, const OwnRecord& record) { return seen += record.words[0]; })
                           .On<lm::TM_TOOL_STATUS>([] { return 3; })
                           .Otherwise([](int& seen, ToolParams& params) { return int32_t(params.messageCode) + seen; });
  int seen = 0;
  EXPECT_EQ(table.Dispatch(lm::TM_TOOL_SELECTED, nullptr, 0, seen), 1);
  OwnRecord record{{5, 0, 0, 0, 0, 0}};
  EXPECT_EQ(table.Dispatch(lm::TM_TOOL_MOUSE_DOWN, &record, 0, seen), 6);
  EXPECT_EQ(table.Dispatch(lm::TM_TOOL_MOUSE_DOWN, nullptr, 0, seen), 0);
  EXPECT_EQ(seen, 6);
  EXPECT_EQ(table.Dispatch(lm::TM_TOOL_STATUS, nullptr, 0, seen), 3);
  EXPECT_EQ(table.Dispatch(100, nullptr, 0, seen), 106);
}

// The four shapes of door modules build, each sent a record whole, missing,
// and (where the code's second word gives its size) shorter than its type:
// the module's dispatcher, a dialog procedure's events, a palette's events
// with its state, and a tool's events with the tool. A refused record
// answers its code's refusal and reaches no handler; records are heap blocks
// of exactly the bytes sent, so a handler that read a short one would read
// past its block under AddressSanitizer.
struct PaletteState {
  int32_t rows = 0;
};
int32_t Reached() { return ++handlerCalls, 1; }

TEST(MessageTableTest, EveryShapeOfDoorRefusesAMissingOrShortRecordBeforeItsHandler) {
  using lm::DialogWindow;
  const MessageTable module = MessageTable{}
                                  .On<lm::TM_TOOL_PARAMETERS>([](lm::ToolParamRecord&) { return Reached(); })
                                  .On<lm::TM_SWAP_TOOL_DATA, OwnRecord>([](OwnRecord&) { return Reached(); })
                                  .On<lm::TM_FILE_EXPORT>([](FileRecord&) { return Reached(); });
  const lm::DialogEvents dialog =
      lm::DialogEvents{}
          .On<lm::TM_DIALOG_DRAW_ITEM>(
              [](DialogWindow*, int32_t, const lm::DialogDrawItemRecord&) { return Reached(); })
          .On<lm::TM_DIALOG_KEY_DOWN>([](DialogWindow*, int32_t, const lm::DialogKeyRecord&) { return Reached(); });
  using PaletteEvents = lm::ContextMessageTable<PaletteState&, DialogWindow*, int32_t>;
  const PaletteEvents palette =
      PaletteEvents{}
          .On<lm::TM_DIALOG_LIST_SELECT>([](PaletteState& state, DialogWindow*, int32_t, const lm::ListRowRecord& row) {
            return state.rows = row.row;
          })
          .On<lm::TM_DIALOG_LIST_DRAG_OVER>(
              [](PaletteState&, DialogWindow*, int32_t, const lm::ListRowRecord&) { return Reached(); })
          .On<lm::TM_DIALOG_LIST_DROP>(
              [](PaletteState&, DialogWindow*, int32_t, const lm::ListRowRecord&) { return Reached(); })
          .On<lm::TM_DIALOG_DRAW_LIST_ROW>(
              [](PaletteState&, DialogWindow*, int32_t, const lm::ListRowDrawRecord&) { return Reached(); })
          .On<lm::TM_NOTIFY_DOCUMENT_CHANGED>(
              [](PaletteState&, DialogWindow*, int32_t, const lm::DocumentRef&) { return Reached(); });
  using ToolEvents = lm::ContextMessageTable<lm::PaletteTool*>;
  const ToolEvents tool =
      ToolEvents{}
          .On<lm::TM_TOOL_MOUSE_DOWN, lm::ToolMouseEvent>(
              [](lm::PaletteTool*, const lm::ToolMouseEvent&) { return Reached(); })
          .On<lm::TM_TOOL_GET_NAME>([](lm::PaletteTool*, lm::ToolNameRecord&) { return Reached(); });

  enum Shape { kModule, kDialog, kPalette, kTool };
  struct Case {
    Shape shape;
    uint32_t code;
    size_t bytes;  // 0: no record
    uintptr_t data2;
    int32_t answer;  // 1: the handler ran
  };
  constexpr size_t kParams = sizeof(lm::ToolParamRecord), kRow = sizeof(lm::ListRowRecord);
  const Case cases[] = {
      {kModule, lm::TM_TOOL_PARAMETERS, kParams, kParams, 1},
      {kModule, lm::TM_TOOL_PARAMETERS, kParams - 4, kParams - 4, lm::kResultOutOfMemory},
      {kModule, lm::TM_TOOL_PARAMETERS, kParams, kParams - 4, lm::kResultOutOfMemory},  // the size given rules
      {kModule, lm::TM_TOOL_PARAMETERS, 0, kParams, lm::kResultOutOfMemory},
      {kModule, lm::TM_SWAP_TOOL_DATA, 8, 8, 0},
      {kModule, lm::TM_FILE_EXPORT, 0, 0, lm::kResultRefused},
      {kDialog, lm::TM_DIALOG_DRAW_ITEM, sizeof(lm::DialogDrawItemRecord), 0, 1},
      {kDialog, lm::TM_DIALOG_DRAW_ITEM, 0, 0, 0},
      {kDialog, lm::TM_DIALOG_KEY_DOWN, 0, 0, 0},
      {kPalette, lm::TM_DIALOG_LIST_DRAG_OVER, kRow, 0, 1},
      {kPalette, lm::TM_DIALOG_LIST_DRAG_OVER, 0, 0, 0},
      {kPalette, lm::TM_DIALOG_LIST_DROP, 0, 0, 0},
      {kPalette, lm::TM_DIALOG_DRAW_LIST_ROW, 0, 0, 0},
      {kPalette, lm::TM_NOTIFY_DOCUMENT_CHANGED, sizeof(lm::DocumentRef), 0, 1},
      {kPalette, lm::TM_NOTIFY_DOCUMENT_CHANGED, 0, 0, 0},
      {kTool, lm::TM_TOOL_MOUSE_DOWN, sizeof(lm::ToolMouseEvent), 0, 1},
      {kTool, lm::TM_TOOL_MOUSE_DOWN, 0, 0, 0},
      {kTool, lm::TM_TOOL_GET_NAME, 0, 0, lm::kResultRefused},
  };
  PaletteState state;
  auto* window = reinterpret_cast<DialogWindow*>(0x10);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shape " << c.shape << ", code " << std::hex << c.code << std::dec << ", "
                                    << c.bytes << " bytes, data2 " << c.data2);
    std::unique_ptr<uint8_t[]> bytes;
    if (c.bytes > 0) bytes = std::make_unique<uint8_t[]>(c.bytes);
    handlerCalls = 0;
    int32_t answer = 0;
    if (c.shape == kModule) answer = module.Dispatch(c.code, bytes.get(), c.data2);
    if (c.shape == kDialog) answer = dialog.Dispatch(c.code, bytes.get(), c.data2, window, 3);
    if (c.shape == kPalette) answer = palette.Dispatch(c.code, bytes.get(), c.data2, state, window, 3);
    if (c.shape == kTool) answer = tool.Dispatch(c.code, bytes.get(), c.data2, nullptr);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(handlerCalls, c.answer == 1 ? 1 : 0);
  }
  // The palette's state is the one given: a row chosen reaches it, a missing row does not.
  lm::ListRowRecord row{};
  row.row = 4;
  EXPECT_EQ(palette.Dispatch(lm::TM_DIALOG_LIST_SELECT, &row, 0, state, window, 3), 4);
  EXPECT_EQ(palette.Dispatch(lm::TM_DIALOG_LIST_SELECT, nullptr, 0, state, window, 3), 0);
  EXPECT_EQ(state.rows, 4);
}

}  // namespace
