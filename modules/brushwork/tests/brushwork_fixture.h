// The paint-tools module on the stand-in host, with the 'DROP' probe loaded
// beside it; tests may also call the engine, which then talks to the same
// host.
#pragma once

#include <gtest/gtest.h>

#include "host/alerts.h"
#include "host/broker.h"
#include "host/image_channel.h"
#include "host/images.h"
#include "host/painting.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "paint_module_record.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/paint_suites.h"
#include "shell/module_globals.h"

namespace lm::brushwork {

class BrushworkTest : public ::testing::Test {
 protected:
  BrushworkTest() {
    ModuleHostProcs = &host().procs();
    ModuleHostGlobals = &host().globals();
  }
  ~BrushworkTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  // Loads the probe and the module; the host's stored pointer mode first.
  void Start(int16_t storedPointerMode = 0, bool withFilters = false) {
    host().ui().SetBrushPointerPreference(storedPointerMode);
    if (withFilters) {
      fixture_.Start({"dropprobe", "brushwork", "pixelfx"});
    } else {
      fixture_.Start({"dropprobe", "brushwork"});
    }
    toolId_ = fixture_.tools().Find(kPaintCode);
    dropId_ = fixture_.tools().Find(kDropToolCode);
    ForgetPaintToolId();
  }
  host::Host& host() { return fixture_.host(); }
  int32_t Send(uint32_t code, void* data = nullptr) { return fixture_.Send(toolId_, code, data); }
  PaintModuleRecord& Record() { return *static_cast<PaintModuleRecord*>(host().procs().GetToolDataBlock(toolId_)); }
  PaletteTool* Tool(const char (&code)[5]) { return host().procs().FindPaletteTool(FourCC(code)); }
  PaletteTool* ToolOfCode(uint32_t code) { return host().procs().FindPaletteTool(code); }

  // A paint object at (top, left) points in a new document, with an RGB
  // image of that size, every pixel `value`; its image is then edited.
  ImageDoc* EditImage(int32_t rows, int32_t columns, uint8_t value = 200, Fixed top = 50 << 16, Fixed left = 60 << 16,
                      int16_t mode = kModeRGB) {
    host().procs().NewDocumentOfKind(kDocumentIllustration);
    ImageDoc* image = nullptr;
    EXPECT_EQ(host().services().imageDoc->NewImageDoc(mode, rows, columns, &image), 0);
    if (image == nullptr) return nullptr;
    for (int c = 0; c < host().procs().GetImageRecord(image)->colorChannels && mode != kModeBitmap; ++c) {
      Channel& plane = *image->channels[c].channel;
      for (int32_t t = 1; t <= plane.TileCount(); ++t) plane.FillTile(t, value);
    }
    PaintObjectSuite* paint = nullptr;
    EXPECT_EQ(host().broker().Acquire(kPaintObjectSuiteName, 1, reinterpret_cast<void**>(&paint)), 0);
    const FixedRect frame{top, left, top + rows * 65536, left + columns * 65536};
    EXPECT_EQ(paint->NewPaintObjectFromImage(&object_, &frame, image), 0);
    host().broker().Release(kPaintObjectSuiteName, 1);
    EXPECT_EQ(host().painting().Enter(object_), image);
    return image;
  }
  ImageRecord& ImageState(ImageDoc* image) { return *host().procs().GetImageRecord(image); }
  uint8_t Selected(ImageDoc* image, int32_t row, int32_t column) {
    const Channel* mask = ImageState(image).selectionMask;
    return mask != nullptr ? mask->Get(row, column) : 0;
  }

  testing::ModuleHost fixture_;
  int16_t toolId_ = -1;
  int16_t dropId_ = -1;
  ObjectRef object_ = 0;
};

}  // namespace lm::brushwork
