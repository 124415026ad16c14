// The URL Attachment palette as the user works it: the field follows the
// selection, and Assign gives the typed URL to every selected object, one
// undo step each.
#include <gtest/gtest.h>

#include <string>

#include "host/ui.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/url_engine.h"

namespace {

using lm::testing::ModuleHost;

class UrlPalette : public testing::Test {
 protected:
  UrlPalette() {
    host_.Start({"linkmarks"});
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    lm::SuiteBroker* broker = nullptr;
    procs().GetSuiteBroker(&broker);
    void* table = nullptr;
    EXPECT_EQ(broker->AcquireSuite(lm::kUrlEngineSuiteName, 1, &table), 0);
    suite_ = static_cast<lm::PictUrlEngSuite*>(table);
    for (lm::ObjectRef& object : objects_) {
      object = procs().NewObject();
      EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectRect, object), 0);
      const lm::ObjectPosition top{0, 0, 0};
      EXPECT_EQ(host_.host().services().page->PlaceObjectAt(&top, object), 0);
    }
  }
  const lm::HostProcs& procs() { return host_.host().procs(); }
  lm::SelectionService& selection() { return *host_.host().services().selection; }

  lm::DialogWindow* Open() {
    lm::CreatePaletteRecord record{100, nullptr, 0};
    EXPECT_EQ(
        procs().SendToolMessage(procs().FindToolByCode(lm::kUrlEngineToolCode), 0, lm::TM_CREATE_PALETTE, &record), 1);
    EXPECT_EQ(procs().FindPalette(lm::kUrlEngineToolCode, 100), record.window);
    return record.window;
  }
  void Select(std::initializer_list<lm::ObjectRef> objects) {
    selection().DeselectAll();
    for (lm::ObjectRef object : objects) EXPECT_EQ(selection().SelectObject(object, nullptr, 1, 0), 0);
  }
  std::string Field(lm::DialogWindow* palette) {
    char text[300] = {};
    procs().GetDialogItemText(palette, 1000, text, sizeof text);
    return text;
  }
  std::string UrlOf(lm::ObjectRef object) {
    int32_t number = 0;
    suite_->GetObjectUrlIndex(object, &number);
    const char* text = nullptr;
    suite_->GetUrlHandle(number, &text);
    return number != 0 && text != nullptr ? text : "";
  }
  // The user types into the field and presses Assign.
  void TypeAndAssign(lm::DialogWindow* palette, const char* url) {
    procs().SetDialogItemText(palette, 1000, url);
    host_.host().ui().Event(*palette, 167, lm::TM_DIALOG_ITEM_HIT);
  }

  ModuleHost host_;
  lm::PictUrlEngSuite* suite_ = nullptr;
  lm::ObjectRef objects_[3] = {};
};

TEST_F(UrlPalette, AssignGivesTheSelectionTheUrlOneUndoStepEach) {
  lm::DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  EXPECT_FALSE(procs().IsDialogItemEnabled(palette, 167)) << "nothing selected";
  Select({objects_[0], objects_[1]});
  EXPECT_TRUE(procs().IsDialogItemEnabled(palette, 167));
  auto& undo = host_.host().undo();
  const size_t steps = undo.UndoStepCount();
  TypeAndAssign(palette, "http://a.example/");
  EXPECT_EQ(UrlOf(objects_[0]), "http://a.example/");
  EXPECT_EQ(UrlOf(objects_[1]), "http://a.example/");
  EXPECT_EQ(UrlOf(objects_[2]), "");
  EXPECT_EQ(undo.UndoStepCount(), steps + 2);
  int32_t first = 0;
  int32_t second = 0;
  suite_->GetObjectUrlIndex(objects_[0], &first);
  suite_->GetObjectUrlIndex(objects_[1], &second);
  EXPECT_EQ(first, second) << "one entry of the table for both";

  // The field follows the selection: one URL, none, or several that differ.
  Select({objects_[2]});
  EXPECT_EQ(Field(palette), "");
  TypeAndAssign(palette, "http://b.example/");
  Select({objects_[0]});
  EXPECT_EQ(Field(palette), "http://a.example/");
  Select({objects_[0], objects_[2]});
  EXPECT_EQ(Field(palette), "");
  Select({objects_[0], objects_[1]});
  EXPECT_EQ(Field(palette), "http://a.example/");

  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(UrlOf(objects_[2]), "");
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(UrlOf(objects_[1]), "");
  EXPECT_EQ(UrlOf(objects_[0]), "http://a.example/");
  procs().ClosePalette(palette);
  EXPECT_EQ(procs().FindPalette(lm::kUrlEngineToolCode, 100), nullptr);
}

}  // namespace
