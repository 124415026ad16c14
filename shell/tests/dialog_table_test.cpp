// The dialog event table: the dialog's context and each event's record cast
// once, a missing record or context left unhandled, the First handler ahead
// of the table, every handler behind the guard.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace {

using lm::DialogMouseRecord;
using lm::DialogTable;
using lm::DialogWindow;

struct DialogContext {
  int inits = 0;
  int firstSeen = 0;
  int32_t pressedAt = 0;
  uint32_t lastCode = 0;
};

// The dialog's user data as the host hands it back.
void* gDialogUserData = nullptr;

class DialogTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    procs_.GetDialogUserData = [](DialogWindow*) { return gDialogUserData; };
    saved_ = lm::ModuleHostProcs;
    lm::ModuleHostProcs = &procs_;
    gDialogUserData = &context;
  }
  void TearDown() override { lm::ModuleHostProcs = saved_; }

  int32_t Send(const DialogTable<DialogContext>& table, uint32_t code, int32_t item, void* extra = nullptr) {
    return table.Dispatch(window_, item, code, extra);
  }

  DialogContext context;

 private:
  lm::HostProcs procs_{};
  lm::HostProcs* saved_ = nullptr;
  DialogWindow* window_ = reinterpret_cast<DialogWindow*>(0x10);
};

bool PressItem(DialogContext& context, DialogWindow*, int32_t item, const DialogMouseRecord& press) {
  context.pressedAt = press.point.h;
  return item == 5;
}
bool PointerEvent(DialogContext& context, DialogWindow*, int32_t, uint32_t code) {
  context.lastCode = code;
  return true;
}
int32_t DialogHandlerThrows(DialogContext&, DialogWindow*, int32_t) {
  throw std::runtime_error("a fault inside the handler");
}
int32_t DialogHandlerRunsOutOfMemory(DialogContext&, DialogWindow*, int32_t) { throw std::bad_alloc(); }

TEST_F(DialogTableTest, EachEventReachesItsHandlerWithTheContextAndItsRecord) {
  const DialogTable<DialogContext> table = DialogTable<DialogContext>{}
                                               .On<lm::TM_DIALOG_INIT>([](DialogContext& c, DialogWindow*, int32_t) {
                                                 ++c.inits;
                                                 return 1;
                                               })
                                               .On<lm::TM_DIALOG_MOUSE_DOWN>(&PressItem)
                                               .On<lm::TM_DIALOG_MOUSE_ENTER>(&PointerEvent)
                                               .On<lm::TM_DIALOG_MOUSE_LEAVE>(&PointerEvent);
  EXPECT_EQ(Send(table, lm::TM_DIALOG_INIT, 0), 1);
  EXPECT_EQ(context.inits, 1);
  DialogMouseRecord press{};
  press.point.h = 42;
  EXPECT_EQ(Send(table, lm::TM_DIALOG_MOUSE_DOWN, 5, &press), 1);
  EXPECT_EQ(context.pressedAt, 42);
  EXPECT_EQ(Send(table, lm::TM_DIALOG_MOUSE_DOWN, 6, &press), 0);  // the handler's own "not mine"
  // One handler for two codes learns which came; it reads no record, so it needs none.
  EXPECT_EQ(Send(table, lm::TM_DIALOG_MOUSE_LEAVE, 5), 1);
  EXPECT_EQ(context.lastCode, lm::TM_DIALOG_MOUSE_LEAVE);
  EXPECT_EQ(Send(table, lm::TM_DIALOG_IDLE, 5), 0);  // a code the table does not hold
}

TEST_F(DialogTableTest, AMissingRecordOrContextIsLeftUnhandledBeforeAnyHandlerRuns) {
  const DialogTable<DialogContext> table = DialogTable<DialogContext>{}
                                               .On<lm::TM_DIALOG_MOUSE_DOWN>(&PressItem)
                                               .On<lm::TM_DIALOG_ADJUST_CURSOR>(&PressItem)
                                               .On<lm::TM_DIALOG_KEY_UP>([](DialogContext&, DialogWindow*, int32_t,
                                                                            const lm::DialogKeyRecord&) { return 1; });
  context.pressedAt = -1;
  for (const uint32_t code : {lm::TM_DIALOG_MOUSE_DOWN, lm::TM_DIALOG_ADJUST_CURSOR, lm::TM_DIALOG_KEY_UP})
    EXPECT_EQ(Send(table, code, 5, nullptr), 0) << code;
  EXPECT_EQ(context.pressedAt, -1);
  gDialogUserData = nullptr;
  DialogMouseRecord press{};
  EXPECT_EQ(Send(table, lm::TM_DIALOG_MOUSE_DOWN, 5, &press), 0);
  EXPECT_EQ(context.pressedAt, -1);
}

TEST_F(DialogTableTest, TheFirstHandlerSeesEveryEventAndKeepsWhatItHandles) {
  const DialogTable<DialogContext> table =
      DialogTable<DialogContext>{}
          .First([](DialogContext& c, DialogWindow*, int32_t item, uint32_t) {
            ++c.firstSeen;
            return item == 1;  // OK is everyone's
          })
          .On<lm::TM_DIALOG_ITEM_HIT>([](DialogContext& c, DialogWindow*, int32_t) {
            ++c.inits;
            return true;
          });
  EXPECT_EQ(Send(table, lm::TM_DIALOG_ITEM_HIT, 1), 1);
  EXPECT_EQ(context.inits, 0);
  EXPECT_EQ(Send(table, lm::TM_DIALOG_ITEM_HIT, 7), 1);
  EXPECT_EQ(context.inits, 1);
  EXPECT_EQ(context.firstSeen, 2);
}

TEST_F(DialogTableTest, AnExceptionBecomesTheFailureAnswer) {
  const DialogTable<DialogContext> table = DialogTable<DialogContext>{}
                                               .On<lm::TM_DIALOG_INIT>(&DialogHandlerThrows)
                                               .On<lm::TM_DIALOG_IDLE>(&DialogHandlerRunsOutOfMemory);
  EXPECT_EQ(Send(table, lm::TM_DIALOG_INIT, 0), lm::kResultRefused);
  EXPECT_EQ(Send(table, lm::TM_DIALOG_IDLE, 0), lm::kResultOutOfMemory);
  EXPECT_THROW(DialogTable<DialogContext>{}
                   .On<lm::TM_DIALOG_INIT>(&DialogHandlerThrows)
                   .On<lm::TM_DIALOG_INIT>(&DialogHandlerThrows),
               std::logic_error);
}

}  // namespace
