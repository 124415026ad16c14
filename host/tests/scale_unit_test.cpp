// Drawing scales as units to measure in: a registered scale joins the
// document's scales without disturbing them, an equal one is found again,
// and the chosen one is first, also after the document was saved and read.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/host.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"

namespace {

std::vector<std::string> Names(lm::host::Host& host) {
  std::vector<std::string> names;
  for (const lm::DrawingScale& scale : host.documents().current()->scales) names.emplace_back(scale.name);
  return names;
}

TEST(ScaleUnits, RegisteredScalesJoinTheOthersAndTheChosenOneIsFirst) {
  lm::host::Host host;
  lm::DocumentService& document = *host.services().document;
  const lm::DrawingScale feet{"ft", lm::IntToFixed(2), lm::IntToFixed(1), 0, 0};
  const lm::DrawingScale inches{"in", lm::IntToFixed(2), lm::IntToFixed(12), 0, 0};
  int32_t index = 0;
  EXPECT_EQ(document.RegisterScaleUnit(lm::IntToFixed(72), &feet, &index), -1) << "no document";
  EXPECT_EQ(document.SelectScaleUnit(1), -1);

  host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
  const lm::DrawingScale own{"1:100", lm::IntToFixed(100), lm::IntToFixed(1), 0, 0};
  host.procs().AddDrawingScale(&own);
  host.procs().EndDrawingScales();
  ASSERT_EQ(document.RegisterScaleUnit(lm::IntToFixed(72), &feet, &index), 0);
  EXPECT_EQ(index, 2);
  ASSERT_EQ(document.RegisterScaleUnit(lm::IntToFixed(72), &inches, &index), 0);
  EXPECT_EQ(index, 3);
  ASSERT_EQ(document.RegisterScaleUnit(lm::IntToFixed(72), &feet, &index), 0);
  EXPECT_EQ(index, 2) << "an equal scale is found again, not added";
  EXPECT_EQ(Names(host), (std::vector<std::string>{"1:100", "ft", "in"}));

  ASSERT_EQ(document.SelectScaleUnit(3), 0);
  EXPECT_EQ(Names(host), (std::vector<std::string>{"in", "1:100", "ft"}));
  ASSERT_EQ(document.SelectScaleUnit(1), 0);
  EXPECT_EQ(Names(host), (std::vector<std::string>{"in", "1:100", "ft"}));

  // Refused, and nothing changes.
  const lm::DrawingScale flat{"ft", 0, lm::IntToFixed(1), 0, 0};
  lm::DrawingScale unterminated{};
  std::fill(std::begin(unterminated.name), std::end(unterminated.name), 'x');
  unterminated.scaleA = unterminated.scaleB = lm::IntToFixed(1);
  index = -7;
  EXPECT_EQ(document.RegisterScaleUnit(lm::IntToFixed(72), &flat, &index), -1);
  EXPECT_EQ(document.RegisterScaleUnit(lm::IntToFixed(72), &unterminated, &index), -1);
  EXPECT_EQ(document.RegisterScaleUnit(0, &feet, &index), -1);
  EXPECT_EQ(document.RegisterScaleUnit(lm::IntToFixed(72), nullptr, &index), -1);
  EXPECT_EQ(document.RegisterScaleUnit(lm::IntToFixed(72), &feet, nullptr), -1);
  EXPECT_EQ(index, -7);
  EXPECT_EQ(document.SelectScaleUnit(0), -1);
  EXPECT_EQ(document.SelectScaleUnit(4), -1);
  EXPECT_EQ(Names(host), (std::vector<std::string>{"in", "1:100", "ft"}));

  // The document file keeps the order, so the chosen scale stays first.
  const std::string saved = lm::host::SaveDocumentText(host, host.documents().currentRef());
  lm::host::LoadDocumentText(host, saved);
  EXPECT_EQ(Names(host), (std::vector<std::string>{"in", "1:100", "ft"}));
  EXPECT_EQ(host.documents().current()->scales[0].scaleB, lm::IntToFixed(12));
}

}  // namespace
