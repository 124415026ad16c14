// The selection commands on an image being edited with the paint tools,
// called directly as the module would call them.
#pragma once

#include <functional>
#include <vector>

#include "host/broker.h"
#include "host/painting.h"
#include "pixelfx_fixture.h"
#include "sdk/services/paint_suites.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {

class PaintEditTest : public PixelfxTest {
 protected:
  PaintEditTest() {
    ModuleHostProcs = &host().procs();
    ModuleHostGlobals = &host().globals();
  }
  ~PaintEditTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  // An edited image of `mode` whose plane p holds value(p, row, column).
  ImageDoc* Edit(int16_t mode, int32_t rows, int32_t columns, const std::function<uint8_t(int, int, int)>& value) {
    host().procs().NewDocumentOfKind(kDocumentIllustration);
    ImageDoc& image = NewImage(mode, rows, columns, false, value);
    images_.pop_back();  // the paint object owns it
    PaintObjectSuite* paint = nullptr;
    EXPECT_EQ(host().broker().Acquire(kPaintObjectSuiteName, 1, reinterpret_cast<void**>(&paint)), 0);
    const FixedRect frame{0, 0, rows * 65536, columns * 65536};
    ObjectRef object = 0;
    EXPECT_EQ(paint->NewPaintObjectFromImage(&object, &frame, &image), 0);
    host().broker().Release(kPaintObjectSuiteName, 1);
    EXPECT_EQ(host().painting().Enter(object), &image);
    return &image;
  }
  ImageRecord& Record(ImageDoc* image) { return *host().procs().GetImageRecord(image); }
  uint8_t Selected(ImageDoc* image, int32_t row, int32_t column) {
    const Channel* mask = Record(image).selectionMask;
    return mask != nullptr ? mask->Get(row, column) : 0;
  }
  // The selection's pixels row by row; zeros without a selection.
  std::vector<uint8_t> Mask(ImageDoc* image) {
    std::vector<uint8_t> mask(size_t(image->width) * size_t(image->height));
    const Channel* selected = Record(image).selectionMask;
    for (int32_t r = 0; selected != nullptr && r < image->height; ++r)
      selected->ReadSegment(r, 0, image->width, &mask[size_t(r) * size_t(image->width)], 1);
    return mask;
  }
};

}  // namespace lm::pixelfx
