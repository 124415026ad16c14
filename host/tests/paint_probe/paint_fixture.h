// The fixture of the paint tests: a host with the paint probe running and a
// document of one 100 x 100 page, and the helpers that place objects and
// have the probe paint them.
#pragma once

#include <gtest/gtest.h>

#include "host/documents.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "paint_probe_messages.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"

namespace paintprobe {

constexpr lm::Fixed F(int v) { return v << 16; }

class PaintFixture : public ::testing::Test {
 protected:
  PaintFixture() {
    modules.Start({"paintprobe"});
    probe = modules.tools().Find(kCode);
    NewDocument();
  }

  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  lm::host::Documents& docs() { return host().documents(); }

  lm::DocumentRef NewDocument() {
    const lm::DocumentRef document = procs().NewDocumentOfKind(lm::kDocumentIllustration);
    page = host().services().page->GetCurrentPage();
    docs().FindPage(page)->rect = {0, 0, F(100), F(100)};
    return document;
  }

  lm::ObjectRef Placed(int kind, lm::FixedRect frame) {
    const lm::ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kind, object), 0);
    EXPECT_EQ(procs().SetObjectFrame(object, &frame), 0);
    EXPECT_EQ(host().services().page->PlaceObjectAt(nullptr, object), 0);
    return object;
  }

  lm::ObjectRef Line(lm::FixedPoint a, lm::FixedPoint b) {
    const lm::ObjectRef line = Placed(lm::kObjectLine, {});
    const lm::FixedPoint points[2] = {a, b};
    EXPECT_EQ(procs().SetObjectPoints(line, points, 2), 0);
    return line;
  }

  // The probe paints three objects: a rectangle with patterns, a line with
  // a dashed pen and arrowheads, and a rectangle with a laid-out gradient.
  PaintRequest PaintThree() {
    PaintRequest request{};
    request.patterned = Placed(lm::kObjectRect, {F(10), F(10), F(30), F(30)});
    request.stroked = Line({F(50), F(10)}, {F(50), F(90)});
    request.filled = Placed(lm::kObjectRect, {F(60), F(10), F(90), F(50)});
    EXPECT_EQ(modules.Send(probe, kPaint, &request), 0);
    return request;
  }

  PaintLog TakeLog() {
    PaintLog log{};
    modules.Send(probe, kTakeLog, &log);
    return log;
  }

  lm::testing::ModuleHost modules;
  int16_t probe = -1;
  lm::PageRef page = -1;
};

}  // namespace paintprobe
