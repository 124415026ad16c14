// The command line's road: a played script edits a photo's paint object,
// drags a rectangle and, with Shift, an oval with the Marquee, and clears
// the selection with Delete; the rendered page, read by PIL, shows white
// exactly where the two shapes lie.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host/broker.h"
#include "host/document_file.h"
#include "host/image_channel.h"
#include "host/images.h"
#include "host_testing/lumaro_road.h"
#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/paint_suites.h"

namespace lm::brushwork {
namespace {

class MarqueeRoad : public testing::LumaroRoad {
 protected:
  MarqueeRoad() : LumaroRoad({"brushwork.LMT"}) {}

  // A document with one paint object: a 200 x 150 red photo at (100, 100) points.
  void WritePhoto(const std::string& path) {
    testing::ModuleHost modules;
    host::Host& host = modules.host();
    const DocumentRef document = host.procs().NewDocumentOfKind(kDocumentIllustration);
    ImageDoc* image = nullptr;
    ASSERT_EQ(host.services().imageDoc->NewImageDoc(kModeRGB, 150, 200, &image), 0);
    const uint8_t red[3] = {200, 40, 40};
    for (int c = 0; c < 3; ++c) {
      for (int32_t t = 1; t <= image->channels[c].channel->TileCount(); ++t)
        image->channels[c].channel->FillTile(t, red[c]);
    }
    PaintObjectSuite* paint = nullptr;
    ASSERT_EQ(host.broker().Acquire(kPaintObjectSuiteName, 1, reinterpret_cast<void**>(&paint)), 0);
    const FixedRect frame{100 << 16, 100 << 16, 250 << 16, 300 << 16};
    ObjectRef object = kNoObject;
    ASSERT_EQ(paint->NewPaintObjectFromImage(&object, &frame, image), 0);
    host.broker().Release(kPaintObjectSuiteName, 1);
    host::SaveDocumentFile(host, document, path);
  }
};

TEST_F(MarqueeRoad, APlayedMarqueeSelectionIsClearedWhereItsShapesLie) {
  WritePhoto(Path("photo.json"));
  std::ofstream(Path("script.json")) << R"([{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "marq"},
      {"press": [20, 10]}, {"move": [50, 30]}, {"release": [80, 50]},
      {"tool": 16200}, {"press": [100, 60], "modifiers": ["shift"]}, {"release": [180, 140]},
      {"key": "Delete"}])";
  int status = -1;
  std::string said = Lumaro("play " + Path("photo.json") + " " + Path("script.json") + " " + Path("out.json"), &status);
  ASSERT_EQ(status, 0) << said;
  said = Lumaro("render " + Path("out.json") + " " + Path("out.png"), &status);
  ASSERT_EQ(status, 0) << said;
  // The page's pixels at 72 dpi: the photo's (column, row) lies at (100 + column, 100 + row).
  std::ofstream(Path("read.py")) << "import sys\n"
                                    "from PIL import Image\n"
                                    "im = Image.open(sys.argv[1]).convert('RGB')\n"
                                    "for x, y in [(130, 120), (179, 149), (185, 130), (170, 170), (240, 200),\n"
                                    "             (205, 165), (240, 230), (121, 111), (119, 109), (290, 120)]:\n"
                                    "    print('%d %d %d' % im.getpixel((x, y)))\n";
  std::istringstream pixels(
      testing::RunCommand(std::string(LUMARO_PYTHON) + " " + Path("read.py") + " " + Path("out.png"), &status));
  ASSERT_EQ(status, 0);
  const struct {
    const char* where;
    bool cleared;
  } expected[] = {
      {"in the rectangle", true},        {"at the rectangle's last pixel", true}, {"beside it", false},
      {"between the shapes", false},     {"at the oval's centre", true},          {"outside the oval's corner", false},
      {"inside the oval", true},         {"inside the rectangle's corner", true}, {"above the rectangle", false},
      {"right of the rectangle", false},
  };
  for (const auto& e : expected) {
    int r = -1, g = -1, b = -1;
    pixels >> r >> g >> b;
    if (e.cleared) {
      EXPECT_EQ(r + g + b, 3 * 255) << e.where << ": " << r << " " << g << " " << b;
    } else {
      EXPECT_NEAR(r, 200, 2) << e.where;
      EXPECT_NEAR(g, 40, 2) << e.where;
    }
  }
}

}  // namespace
}  // namespace lm::brushwork
