// The filter module on the stand-in host: images made and read by plane,
// runs of its filters by PiPL id.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "host/alerts.h"
#include "host/filters.h"
#include "host/image_channel.h"
#include "host/images.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "sdk/fourcc.h"
#include "sdk/services/action_service.h"
#include "sdk/services/image_doc_service.h"

namespace lm::pixelfx {

inline constexpr uint32_t kModuleCode = FourCC("filt");

// A press (0), move (1) or release (2) of the pointer at (x, y) in a
// user-drawn item's own coordinates.
inline host::UserAction ItemPointer(int16_t item, int kind, double x, double y) {
  host::UserAction action(host::UserAction::Kind::kItemPointer, item);
  action.value = kind;
  action.point[0] = x;
  action.point[1] = y;
  return action;
}

class PixelfxTest : public ::testing::Test {
 protected:
  PixelfxTest() {
    fixture_.Start({"pixelfx"});
    toolId_ = fixture_.tools().Find(kModuleCode);
  }
  ~PixelfxTest() override {
    for (ImageDoc* image : images_) host().images().DisposeImage(image);
  }
  host::Host& host() { return fixture_.host(); }
  host::Filters& filters() { return host().filters(); }
  int32_t Send(uint32_t code, void* data) { return fixture_.Send(toolId_, code, data); }

  // An image of `mode` whose plane p holds value(p, row, column).
  ImageDoc& NewImage(int16_t mode, int32_t rows, int32_t columns, bool transparent,
                     const std::function<uint8_t(int, int, int)>& value) {
    ImageDoc* image = nullptr;
    EXPECT_EQ(host().services().imageDoc->NewImageDocEx(mode, rows, columns, transparent, &image), 0);
    images_.push_back(image);
    std::vector<uint8_t> row(static_cast<size_t>(columns));
    for (int16_t p = 0; p < image->channelCount; ++p) {
      Channel& channel = *image->channels[p].channel;
      for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) row[size_t(c)] = value(p, r, c);
        if (mode != kModeBitmap) channel.WriteSegment(r, 0, columns, row.data(), 1);
        for (int32_t c = 0; mode == kModeBitmap && c < columns; ++c) channel.Set(r, c, row[size_t(c)]);
      }
    }
    return *image;
  }
  // One byte a pixel; a bitmap's pixels are 0 or 1.
  static std::vector<uint8_t> Plane(const ImageDoc& image, int p) {
    std::vector<uint8_t> out(size_t(image.width) * size_t(image.height));
    const Channel& channel = *image.channels[p].channel;
    for (int32_t r = 0; r < image.height; ++r) {
      uint8_t* row = out.data() + size_t(r) * size_t(image.width);
      if (image.mode != kModeBitmap) channel.ReadSegment(r, 0, image.width, row, 1);
      for (int32_t c = 0; image.mode == kModeBitmap && c < image.width; ++c) row[c] = channel.Get(r, c);
    }
    return out;
  }
  host::FilterRunResult Run(int32_t id, ImageDoc& image, host::FilterRunOptions options = {}) {
    return filters().Run({kModuleCode, id}, image, options);
  }
  // A descriptor of integer items, in order, and a run that plays it back.
  using Descriptor = std::unique_ptr<ActionDescriptor, void (*)(ActionDescriptor*)>;
  Descriptor Items(const std::vector<std::pair<uint32_t, int32_t>>& items) {
    ActionService& actions = *host().services().action;
    ActionWriter* writer = actions.NewWriter();
    for (const auto& [key, value] : items) actions.PutInteger(writer, key, value);
    ActionDescriptor* made = nullptr;
    actions.CloseWriter(0, writer, &made);
    return Descriptor(made, actions.DisposeDescriptor);
  }
  host::FilterRunResult RunWith(int32_t id, ImageDoc& image, const std::vector<std::pair<uint32_t, int32_t>>& items) {
    const Descriptor d = Items(items);
    host::FilterRunOptions options;
    options.descriptor = d.get();
    return Run(id, image, options);
  }
  // The integers of a descriptor, in order (a boolean as 0 or 1).
  std::vector<int32_t> Integers(ActionDescriptor* descriptor) {
    ActionService& actions = *host().services().action;
    ActionReader* reader = actions.OpenReader(descriptor, nullptr);
    std::vector<int32_t> values;
    uint32_t key = 0, type = 0;
    while (actions.GetNextKey(reader, &key, &type)) {
      int32_t value = 0;
      if (type == kTypeBoolean) {
        uint8_t flag = 0;
        actions.ReadBoolean(reader, &flag);
        value = flag;
      } else {
        actions.ReadInteger(reader, &value);
      }
      values.push_back(value);
    }
    actions.CloseReader(0, reader);
    return values;
  }
  // Runs filter `id` on 120 x 120 grey images of `value` with the host's
  // memory held to ever more room above what is live: each run either draws
  // what a run with room draws or ends with -108, the image as it was and
  // nothing held; both kinds happen (the fine steps just below the least
  // room that serves reach the small blocks of the last allocations).
  void ExpectShortMemoryEndsCleanly(int32_t id, const std::function<uint8_t(int, int, int)>& value) {
    ImageDoc& full = NewImage(kModeGray, 120, 120, false, value);
    ASSERT_EQ(Run(id, full).result, 0);
    const std::vector<uint8_t> drawn = Plane(full, 0);
    int failed = 0, succeeded = 0;
    auto runWithin = [&](uint64_t room) {
      ImageDoc& image = NewImage(kModeGray, 120, 120, false, value);
      const std::vector<uint8_t> before = Plane(image, 0);
      const uint64_t live = host().memory().liveBytes();
      host().memory().SetLimit(live + room);
      const host::FilterRunResult run = Run(id, image);
      host().memory().SetLimit(host::Memory::kDefaultLimit);
      EXPECT_EQ(host().memory().liveBytes(), live) << room;
      if (run.result == 0) {
        ++succeeded;
        EXPECT_EQ(Plane(image, 0), drawn) << room;
      } else {
        ++failed;
        EXPECT_EQ(run.result, -108) << room;
        EXPECT_EQ(Plane(image, 0), before) << room;
      }
      return run.result == 0;
    };
    uint64_t enough = 2000;
    while (!runWithin(enough) && enough < 400000) enough += 1500;
    for (uint64_t room = enough - 1500; room < enough; room += 48) runWithin(room);
    EXPECT_GT(failed, 0);
    EXPECT_GT(succeeded, 0);
  }
  static int32_t Count(const host::FilterRunResult& run, int16_t selector) {
    int32_t n = 0;
    for (int16_t s : run.selectors) n += s == selector ? 1 : 0;
    return n;
  }

  testing::ModuleHost fixture_;
  int16_t toolId_ = -1;
  std::vector<ImageDoc*> images_;
};

}  // namespace lm::pixelfx
