// The pane windows' documents: at most 100 windows, each switching to its
// own document and back.
#include <gtest/gtest.h>

#include <vector>

#include "fontstyler_fixture.h"
#include "sdk/services/document_service.h"
#include "type_tool.h"
#include "window_documents.h"

namespace {

using namespace lm::fontstyler;
using fontstyler_test::EngineTest;

class WindowDocuments : public EngineTest {
 protected:
  WindowDocuments() {
    data_.windowDocumentTable = NewWindowDocumentTable();
    Module().data = &data_;
  }
  ~WindowDocuments() override { Module().data = nullptr; }
  lm::DocumentRef Current() {
    lm::DocumentRef document = -1;
    globals().hostServices->document->GetCurrentDocument(&document);
    return document;
  }
  // Distinct window words; the table only compares them.
  static void* Window(int i) { return reinterpret_cast<void*>(uintptr_t(0x1000 + 16 * i)); }

  TypeToolData data_{};
};

TEST_F(WindowDocuments, AWindowSwitchesToItsOwnDocumentAndBack) {
  ASSERT_NE(data_.windowDocumentTable, nullptr);
  const lm::DocumentRef first = procs().NewDocumentOfKind(lm::kDocumentIllustration);
  const lm::DocumentRef second = procs().NewDocumentOfKind(lm::kDocumentIllustration);
  ASSERT_NE(first, second);
  ASSERT_EQ(Current(), second);
  RegisterWindowDocument(Window(0), first);
  EXPECT_EQ(FindWindowDocument(Window(0)), first);
  EXPECT_EQ(FindWindowDocument(Window(1)), 0);

  const lm::DocumentRef before = SwitchToWindowDocument(Window(0));
  EXPECT_EQ(before, second);
  EXPECT_EQ(Current(), first);
  EXPECT_EQ(SwitchToWindowDocument(Window(0)), 0);  // already its own
  SwitchBackDocument(before);
  EXPECT_EQ(Current(), second);
  EXPECT_EQ(SwitchToWindowDocument(Window(1)), 0);  // not entered: stays on the active document
  EXPECT_EQ(Current(), second);

  UnregisterWindowDocument(Window(0));
  EXPECT_EQ(FindWindowDocument(Window(0)), 0);
}

TEST_F(WindowDocuments, TheHundredAndFirstWindowIsNotEntered) {
  const lm::DocumentRef document = procs().NewDocumentOfKind(lm::kDocumentIllustration);
  for (int i = 0; i < kWindowDocumentPairs + 1; ++i) RegisterWindowDocument(Window(i), document);
  EXPECT_EQ(FindWindowDocument(Window(kWindowDocumentPairs - 1)), document);
  EXPECT_EQ(FindWindowDocument(Window(kWindowDocumentPairs)), 0);
  // A freed pair takes the next window.
  UnregisterWindowDocument(Window(7));
  RegisterWindowDocument(Window(kWindowDocumentPairs), document);
  EXPECT_EQ(FindWindowDocument(Window(kWindowDocumentPairs)), document);

  // Without the table nothing is entered or found.
  data_.windowDocumentTable = nullptr;
  RegisterWindowDocument(Window(200), document);
  EXPECT_EQ(FindWindowDocument(Window(200)), 0);
}

}  // namespace
