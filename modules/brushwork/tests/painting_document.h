// A host document for the command-line road tests: one RGB paint object of
// the given pixels at (100, 100) points, painting in a colour of its own
// over white, saved where `lumaro play` reads it, and the fixture that plays
// a script over it and renders the page.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "host/broker.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/image_channel.h"
#include "host/images.h"
#include "host_testing/lumaro_road.h"
#include "host_testing/module_host.h"
#include "sdk/fourcc.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/paint_suites.h"

namespace lm::brushwork {

// `pixel`(plane, row, column) gives the image; `colour` is the paint colour
// in 8-bit RGB. Fails the test (and saves nothing) when the host refuses.
inline void SavePaintingDocument(const std::string& path, int rows, int columns,
                                 const std::function<uint8_t(int, int, int)>& pixel, const uint16_t colour[3]) {
  lm::testing::ModuleHost modules;
  host::Host& host = modules.host();
  host.procs().NewDocumentOfKind(kDocumentIllustration);
  ImageDoc* image = nullptr;
  ASSERT_EQ(host.services().imageDoc->NewImageDoc(kModeRGB, rows, columns, &image), 0);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      for (int p = 0; p < 3; ++p) image->channels[p].channel->Set(r, c, pixel(p, r, c));
    }
  }
  PaintObjectSuite* paint = nullptr;
  ASSERT_EQ(host.broker().Acquire(kPaintObjectSuiteName, 1, reinterpret_cast<void**>(&paint)), 0);
  const FixedRect frame{100 << 16, 100 << 16, (100 + rows) << 16, (100 + columns) << 16};
  ObjectRef object = kNoObject;
  ASSERT_EQ(paint->NewPaintObjectFromImage(&object, &frame, image), 0);
  host.broker().Release(kPaintObjectSuiteName, 1);
  host.documents().ClearSelection();
  ColorRecord fill{};
  fill.tint = 65535;
  fill.model = FourCC("rgb ");
  for (int p = 0; p < 3; ++p) fill.components[p] = uint16_t(colour[p] * 257);
  ASSERT_EQ(host.procs().ApplyInkToTarget(&fill, sizeof fill, kInkSolid, "", kInkTargetFill), 0);
  host::SaveDocumentFile(host, host.documents().current()->ref, path);
}

// The road tests' scratch folder and `lumaro` with brushwork loaded.
class PaintingRoad : public lm::testing::LumaroRoad {
 protected:
  PaintingRoad() : LumaroRoad({"brushwork.LMT"}) {}

  // Plays NAME.json over photo.json and renders the page it leaves: the
  // PNG's path. A failing command fails the test with what it said.
  std::string PlayAndRender(const std::string& name) {
    int status = -1;
    std::string said =
        Lumaro("play " + Path("photo.json") + " " + Path(name + ".json") + " " + Path(name + "-out.json"), &status);
    EXPECT_EQ(status, 0) << name << ": " << said;
    said = Lumaro("render " + Path(name + "-out.json") + " " + Path(name + ".png"), &status);
    EXPECT_EQ(status, 0) << name << ": " << said;
    return Path(name + ".png");
  }
};

}  // namespace lm::brushwork
