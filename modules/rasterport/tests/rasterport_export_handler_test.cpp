// The export handlers' protocol: the selectors a handler answers, the order
// in which the driver calls them with the row source, and the row source
// itself (planes interleaved, bitmaps packed, the buffer grown on demand).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "export_handler.h"
#include "host_testing/module_host.h"
#include "image_errors.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace lm::rasterport;

class ExportHandlerTest : public ::testing::Test {
 protected:
  ExportHandlerTest() {
    fixture_.Start({"rasterport"});
    lm::ModuleHostProcs = &host().procs();
    lm::ModuleHostGlobals = &host().globals();
    lm::ModuleInstance = &lumaro_module_resources;
  }
  ~ExportHandlerTest() override {
    if (request_.rowBuffer != nullptr) host().procs().FreeMemBlock(request_.rowBuffer);
    for (lm::ImageDoc* image : images_) host().services().imageDoc->DisposeImageDoc(image);
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
    lm::ModuleInstance = nullptr;
  }
  lm::host::Host& host() { return fixture_.host(); }

  // Channel p of pixel (x, y) holds 7 p + 3 x + 5 y (mod 256).
  lm::ImageDoc* Image(int16_t mode, int32_t rows, int32_t columns) {
    lm::ImageDoc* image = nullptr;
    EXPECT_EQ(host().services().imageDoc->NewImageDoc(mode, rows, columns, &image), 0);
    images_.push_back(image);
    if (mode == lm::kModeBitmap) return image;
    const lm::Rect32 all{0, 0, rows, columns};
    for (int16_t p = 0; p < image->channelCount; ++p) {
      std::vector<uint8_t> plane(size_t(rows) * size_t(columns));
      for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < columns; ++x) plane[size_t(y) * size_t(columns) + size_t(x)] = Sample(p, x, y);
      EXPECT_EQ(host().services().channel->WriteChannelRect(image->channels[p].channel, &all, plane.data(), columns, 1),
                0);
    }
    return image;
  }
  static uint8_t Sample(int32_t p, int32_t x, int32_t y) { return uint8_t(7 * p + 3 * x + 5 * y); }

  // A request over `image` with the driver's starting buffer.
  ExportRequest& Request(lm::ImageDoc* image) {
    request_.document = image;
    EXPECT_EQ(host().procs().NewMemBlock(&request_.rowBuffer, kRowBufferStart), 0);
    request_.rowBufferSize = kRowBufferStart;
    request_.rowSource = &FetchExportRows;
    return request_;
  }

  lm::testing::ModuleHost fixture_;
  std::vector<lm::ImageDoc*> images_;
  ExportRequest request_;
};

TEST_F(ExportHandlerTest, HandlersAnswerTheFiveSelectorsAndRefuseOthers) {
  for (const ExportHandler handler : {&GenericExportHandler, &IconExportHandler}) {
    for (const int16_t selector : {kSelectAbout, kSelectContinue, kSelectFinish}) {
      ExportImageRecord record;
      EXPECT_EQ(handler(selector, record, request_), 0) << selector;
      EXPECT_EQ(record.availableMemory, 0u);
    }
    ExportImageRecord record;
    EXPECT_EQ(handler(kSelectPrepare, record, request_), 0);
    EXPECT_EQ(record.availableMemory, 81920u);
    for (const int16_t selector : {int16_t(kSelectEnd), int16_t(-1), int16_t(6), int16_t(0x7FFF)}) {
      ExportImageRecord untouched;
      EXPECT_EQ(handler(selector, untouched, request_), -30200) << selector;
      EXPECT_EQ(untouched.availableMemory, 0u);
    }
  }
}

// Rows of several planes come interleaved; a fetch larger than the buffer
// grows it, a smaller one keeps it; one plane alone, and a rectangle not at
// the origin, read just those samples.
TEST_F(ExportHandlerTest, TheRowSourceInterleavesPlanesAndGrowsItsBuffer) {
  lm::ImageDoc* image = Image(lm::kModeRGB, 100, 200);
  ExportRequest& request = Request(image);
  ExportImageRecord record;
  InitExportImageRecord(record, request);
  EXPECT_EQ(record.height, 100);
  EXPECT_EQ(record.width, 200);
  EXPECT_EQ(record.planes, 3);
  EXPECT_EQ(record.colourChannels, 3);
  EXPECT_EQ(record.extraChannels, 0);

  record.rect = lm::Rect32{0, 0, 100, 200};
  record.loPlane = 0;
  record.hiPlane = 2;
  ASSERT_EQ(FetchExportRows(record, request), 0);
  EXPECT_EQ(record.rowBytes, 600);
  EXPECT_EQ(request.rowBufferSize, 60000u) << "60000 bytes do not fit the 16384 it starts with";
  ASSERT_EQ(record.data, request.rowBuffer);
  size_t wrong = 0;
  for (int32_t y = 0; y < 100; ++y)
    for (int32_t x = 0; x < 200; ++x)
      for (int32_t p = 0; p < 3; ++p)
        wrong += record.data[size_t(y) * 600 + size_t(x) * 3 + size_t(p)] != Sample(p, x, y);
  EXPECT_EQ(wrong, 0u);

  record.rect = lm::Rect32{10, 20, 12, 30};
  record.loPlane = record.hiPlane = 1;
  ASSERT_EQ(FetchExportRows(record, request), 0);
  EXPECT_EQ(record.rowBytes, 10);
  EXPECT_EQ(request.rowBufferSize, 60000u);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(record.data[y * 10 + x], Sample(1, 20 + x, 10 + y)) << x << "," << y;
}

TEST_F(ExportHandlerTest, TheRowSourcePacksBitmapRows) {
  lm::ImageDoc* image = Image(lm::kModeBitmap, 2, 13);
  const lm::Rect32 dots{0, 0, 1, 13};
  const uint8_t row[2] = {0xA5, 0x38};  // the last 3 bits of the second byte lie outside
  ASSERT_EQ(host().services().channel->WriteBitmapRect(image->channels[0].channel, &dots, row, 2, 0), 0);
  ExportRequest& request = Request(image);
  ExportImageRecord record;
  record.rect = lm::Rect32{0, 0, 2, 13};
  ASSERT_EQ(FetchExportRows(record, request), 0);
  EXPECT_EQ(record.rowBytes, 2);
  EXPECT_EQ(record.data[0], 0xA5);
  EXPECT_EQ(record.data[1] & 0xF8, 0x38);
  EXPECT_EQ(record.data[2], 0);
  EXPECT_EQ(record.data[3] & 0xF8, 0);
}

TEST_F(ExportHandlerTest, TheRowSourceReadsNothingOutsideTheImage) {
  lm::ImageDoc* image = Image(lm::kModeGray, 4, 5);
  ExportRequest& request = Request(image);
  struct Case {
    lm::Rect32 rect;
    int16_t lo, hi;
    int32_t status;
  };
  const Case cases[] = {
      {{0, 0, 0, 5}, 0, 0, 0},        // empty: nothing to read
      {{2, 3, 1, 4}, 0, 0, 0},        // upside down: empty too
      {{0, 0, 5, 5}, 0, 0, -30003},   // one row past the bottom
      {{-1, 0, 2, 5}, 0, 0, -30003},  // above the top
      {{0, 0, 4, 6}, 0, 0, -30003},   // past the right edge
      {{0, 0, 4, 5}, 0, 1, -30003},   // a plane the image lacks
      {{0, 0, 4, 5}, 1, 0, -30003},   // planes the wrong way round
  };
  for (const Case& c : cases) {
    ExportImageRecord record;
    record.rect = c.rect;
    record.loPlane = c.lo;
    record.hiPlane = c.hi;
    EXPECT_EQ(FetchExportRows(record, request), c.status) << c.rect.top << "," << c.rect.bottom;
    EXPECT_EQ(record.data, nullptr);
    EXPECT_EQ(request.rowBufferSize, kRowBufferStart);
  }
}

// The driver's order: prepare, start, a fetch, then continue and fetch while
// the handler leaves rows to read, then finish; a failure stops it as the
// comments say.
std::string gCalls;
int32_t gFailOn = -1;  // the selector that fails with -5 ('f': the fetch)
int32_t gContinues = 0;

int32_t LoggingHandler(int16_t selector, ExportImageRecord& record, ExportRequest&) {
  gCalls += char('0' + selector);
  if (selector == kSelectStart || selector == kSelectContinue)
    record.rect = gContinues-- > 0 ? lm::Rect32{0, 0, 1, 1} : lm::Rect32{};
  return selector == gFailOn ? -5 : 0;
}

int32_t LoggingSource(ExportImageRecord&, ExportRequest&) {
  gCalls += 'f';
  return gFailOn == 'f' ? -5 : 0;
}

TEST_F(ExportHandlerTest, TheDriverCallsTheSelectorsInOrder) {
  struct Case {
    int32_t failOn;
    int32_t continues;
    const char* calls;
    int32_t status;
  };
  const Case cases[] = {
      {-1, 0, "41f3", 0},     // written whole on start
      {-1, 2, "41f2f23", 0},  // rows left after start and after one continue
      {kSelectPrepare, 2, "4", -5},
      {kSelectStart, 2, "41", -5},
      {'f', 2, "41f", -5},
      {kSelectContinue, 2, "41f23", -5},  // the continue's failure, not the finish's 0
      {kSelectFinish, 0, "41f3", -5},
  };
  for (const Case& c : cases) {
    gCalls.clear();
    gFailOn = c.failOn;
    gContinues = c.continues;
    ExportImageRecord record;
    ExportRequest request;
    request.rowSource = &LoggingSource;
    EXPECT_EQ(RunExportHandler(&LoggingHandler, record, request), c.status) << c.calls;
    EXPECT_EQ(gCalls, c.calls);
  }
}

}  // namespace
