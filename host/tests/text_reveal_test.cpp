// The host's Text Reveal suite: a text selection shown in the view brings
// the page that holds it forward and keeps where the view was put.
#include <gtest/gtest.h>

#include "host/broker.h"
#include "host/document_file.h"
#include "host/host.h"
#include "host/text_view.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "host_testing/text_documents.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/text_reveal.h"

namespace {

TEST(TextReveal, TheSelectionsPageComesForwardAndTheViewIsKept) {
  lm::testing::ModuleHost modules;
  lm::host::Host& host = modules.host();
  lm::testing::TempFolder folder;
  const auto path = folder.path() / "two.json";
  const auto text = lm::testing::PlainTextObject("on the second page");
  ASSERT_TRUE(lm::testing::WriteFile(
      path, lm::testing::DocumentOfPages(std::string(LUMARO_SOURCE_DIR) + "/samples/styled-text.json",
                                         {{lm::testing::PlainTextObject("first")}, {text}})
                .dump()));
  ASSERT_NE(lm::host::LoadDocumentFile(host, path), 0);
  lm::PageService& pages = *host.services().page;
  const lm::PageRef second = pages.GetPageByIndex(2);
  const lm::ObjectRef object = pages.GetObjectByIndex(pages.GetLayerByIndex(second, 1), 1);
  ASSERT_NE(pages.GetCurrentPage(), second);

  void* table = nullptr;
  ASSERT_EQ(host.broker().Acquire(lm::kTextRevealSuiteName, lm::kTextRevealSuiteVersion, &table), 0);
  auto& suite = *static_cast<lm::TextRevealSuite*>(table);
  lm::HostContext& context = *host.globals().hostContext;
  suite.RevealTextSelection(nullptr, nullptr);  // nothing in edit: nothing happens
  EXPECT_NE(pages.GetCurrentPage(), second);

  ASSERT_EQ(host.procs().SetEditObject(object), 0);
  host.procs().SetTextSelection(3, 9, &context.activeText);
  const lm::Rect16 location{72, 36, 200, 540};
  suite.RevealTextSelection(context.activeText, &location);
  EXPECT_EQ(pages.GetCurrentPage(), second);
  lm::DocumentRef document = 0;
  host.services().document->GetCurrentDocument(&document);
  EXPECT_EQ(lm::host::ViewOriginOf(document), (lm::FixedPoint{72 << 16, 36 << 16}));
  host.broker().Release(lm::kTextRevealSuiteName, lm::kTextRevealSuiteVersion);
}

}  // namespace
