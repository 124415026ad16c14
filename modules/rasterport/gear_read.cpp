#include "gear_read.h"

#include <cstdio>
#include <string>

#include "image_errors.h"
#include "imaging/errors.h"
#include "module_state.h"
#include "rasterport_ids.h"
#include "sdk/fixed.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "working_memory.h"

namespace lm::rasterport {

uint8_t ResolutionDialogCancelled = 0;

namespace {

constexpr double kGearReadPixelsPerMeterAt72 = 2834.0;
constexpr double kMinimumResolution = 20.0;
constexpr double kMaximumResolution = 2400.0;

bool IsBlackAndWhite(const platform::RGBQUAD* palette) {
  auto pair = [](uint8_t a, uint8_t b) { return (a == 0 && b == 255) || (a == 255 && b == 0); };
  return pair(palette[0].rgbBlue, palette[1].rgbBlue) && pair(palette[0].rgbGreen, palette[1].rgbGreen) &&
         pair(palette[0].rgbRed, palette[1].rgbRed);
}

struct ResolutionChoice {
  double chosen;
  double fileX;
  double fileY;
};

void InitResolutionDialog(DialogWindow* window, ResolutionChoice& choice) {
  const HostProcs& host = *ModuleHostProcs;
  EditItemSetup setup{};
  setup.itemId = kResolutionField;
  setup.kind = 2;
  setup.decimals = 2;
  setup.minimum = 0;
  setup.maximum = IntToFixed(30000);
  setup.step = kFixedOne;
  host.InitEditItem(window, &setup);
  host.SetDialogItemRange(window, kResolutionField, 1.0, 2540.0);
  choice.chosen = host.GetScreenResolution();
  host.SetDialogItemValue(window, kResolutionField, choice.chosen);
  char text[512];
  std::snprintf(text, sizeof text, ToolString().FromResource(kStrCurrentResolution).Text(), int(choice.fileX));
  host.SetDialogItemText(window, kResolutionMessageItem, text);
}

int32_t ResolutionItemHit(ResolutionChoice& choice, DialogWindow* window, int32_t item) {
  if (item != kResolutionField) return 0;
  choice.chosen = ModuleHostProcs->GetDialogItemValue(window, kResolutionField);
  return 1;
}

// A dialog without its choice takes no event.
const DialogTable<ResolutionChoice> kResolutionDialogEvents =
    DialogTable<ResolutionChoice>{}
        .On<TM_DIALOG_INIT>([](ResolutionChoice& choice, DialogWindow* window, int32_t) {
          InitResolutionDialog(window, choice);
          return 1;
        })
        .On<TM_DIALOG_ITEM_HIT>(&ResolutionItemHit)
        .On<TM_DIALOG_CHANGED>(&ResolutionItemHit);

int32_t ChooseResolutionProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kResolutionDialogEvents.Dispatch(window, item, code, extra);
}

// 0, or -18 when the user cancelled.
int32_t AskResolution(double x, double y, double* chosen) {
  const HostProcs& host = *ModuleHostProcs;
  ResolutionChoice choice{double(host.GetScreenResolution()), x, y};
  DialogRecord record{};
  record.instance = ModuleInstance;
  record.id = kResolutionDialogId;
  record.proc = Guarded<&ChooseResolutionProc>;
  record.data = &choice;
  std::snprintf(record.title, sizeof record.title, "%s", ToolString().FromResource(kStrChooseResolution).Text());
  if (host.RunModalDialog(&record) == 0) return imaging::kErrCancelled;
  *chosen = choice.chosen;
  return 0;
}

int32_t SettleResolution(GearReadContext& context) {
  ImportImageRecord& record = *context.record;
  const double x = context.header.biXPelsPerMeter / kGearReadPixelsPerMeterAt72 * 72.0;
  const double y = context.header.biYPelsPerMeter / kGearReadPixelsPerMeterAt72 * 72.0;
  record.horizontalResolution = Fixed(x * 65536.0);
  record.verticalResolution = Fixed(y * 65536.0);
  const HostProcs& host = *ModuleHostProcs;
  const Fixed screen = IntToFixed(host.GetScreenResolution());
  if (x == 0 && y == 0) {
    record.horizontalResolution = record.verticalResolution = screen;
  } else if (x < kMinimumResolution || x > kMaximumResolution || x != y) {
    if (host.SkipImportDialogs() != 0 || host.GetUnattendedMode() != 0) {
      record.horizontalResolution = record.verticalResolution = screen;
    } else {
      double chosen = 0;
      if (AskResolution(x, y, &chosen) != 0) {
        ResolutionDialogCancelled = 1;
        RecordLibraryError(__LINE__, imaging::kErrCancelled);
        return imaging::kErrCancelled;
      }
      record.horizontalResolution = record.verticalResolution = Fixed(chosen * 65536.0);
    }
  }
  return 0;
}

}  // namespace

void UnpackBitsToBytes(int32_t rows, int32_t width, const uint8_t* source, int32_t sourceRowBytes, uint8_t* destination,
                       int32_t destinationRowBytes, int32_t startBit) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* in = source + r * sourceRowBytes;
    uint8_t* out = destination + r * destinationRowBytes;
    for (int32_t i = 0; i < width; ++i) {
      const int32_t bit = startBit + i;
      out[i] = (in[bit >> 3] >> (7 - (bit & 7))) & 1;
    }
  }
}

void InvertBytes(int32_t rows, int32_t count, uint8_t* data, int32_t rowBytes) {
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* row = data + r * rowBytes;
    for (int32_t i = 0; i < count; ++i) row[i] = uint8_t(~row[i]);
  }
}

int32_t BeginImportImage(void* opaque, platform::BITMAPINFOHEADER* header, platform::RGBQUAD* palette) {
  auto& context = *static_cast<GearReadContext*>(opaque);
  ImportImageRecord& record = *context.record;
  context.header = *header;
  context.expandBits = context.invertBits = 0;
  ResolutionDialogCancelled = 0;
  // Sizes come from the file: the record holds 16-bit sizes, and the driver
  // refuses anything above kMostImageSide before it makes a document.
  if (header->biWidth <= 0 || header->biHeight <= 0) {
    RecordLibraryError(__LINE__, kStatusBadImage);
    return kStatusBadImage;
  }
  if (header->biWidth > kMostImageSide || header->biHeight > kMostImageSide) {
    SetErrorDetail(std::to_string(header->biWidth) + " x " + std::to_string(header->biHeight) + " pixels; at most " +
                   std::to_string(kMostImageSide) + " a side");
    RecordLibraryError(__LINE__, kStatusTooLarge);
    return kStatusTooLarge;
  }
  record.width = int16_t(header->biWidth);
  record.height = int16_t(header->biHeight);
  record.loPlane = 0;
  record.rowBytes = 0;
  record.planeBytes = 1;
  record.colBytes = 1;
  record.hiPlane = 0;
  switch (header->biBitCount) {
    case 1:
      if (IsBlackAndWhite(palette)) {
        record.planes = 1, record.depth = 1, record.imageMode = kModeBitmap;
        context.invertBits = palette[0].rgbRed == 0 ? 1 : 0;
      } else {
        context.expandBits = 1;
        record.planes = 1, record.depth = 8, record.imageMode = kModeIndexed;
      }
      break;
    case 2:
    case 4:
    case 8: record.planes = 1, record.depth = 8, record.imageMode = kModeIndexed; break;
    case 24:
      record.planes = 3, record.depth = 8, record.imageMode = kModeRGB, record.colBytes = 3, record.hiPlane = 2;
      record.planeMap[0] = 2, record.planeMap[1] = 1, record.planeMap[2] = 0;
      break;
    case 32:
      record.planes = 4, record.depth = 8, record.imageMode = kModeCMYK, record.colBytes = 4, record.hiPlane = 3;
      for (int16_t i = 0; i < 4; ++i) record.planeMap[i] = i;
      break;
    default: RecordLibraryError(__LINE__, kStatusBadImage); return kStatusBadImage;
  }
  const bool laterTile = context.request->tiled != 0 && context.request->document != nullptr;
  if (!laterTile) {
    const bool tiled = context.request->tiled != 0;
    const int64_t columns = tiled ? int64_t(context.request->fullWidth) : header->biWidth;
    const int64_t rows = tiled ? int64_t(context.request->fullHeight) : header->biHeight;
    if (const int32_t status = ClaimDecodedImage(columns, rows, record.depth == 1 ? 0.125 : double(record.planes))) {
      RecordLibraryError(__LINE__, status);
      return status;
    }
  }
  MemBlock block = nullptr;
  if (ModuleHostProcs->NewMemBlock(&block, uint32_t(record.width)) != 0 || block == nullptr) {
    RecordLibraryError(__LINE__, kStatusLibraryFailure);
    return kStatusLibraryFailure;
  }
  context.rowBuffer = static_cast<uint8_t*>(block);
  if (!laterTile) {
    if (const int32_t status = SettleResolution(context)) return status;
  }
  const int32_t entries = header->biBitCount <= 8 ? 1 << header->biBitCount : 0;
  for (int32_t i = 0; i < entries; ++i) {
    record.redTable[i] = palette[i].rgbRed;
    record.greenTable[i] = palette[i].rgbGreen;
    record.blueTable[i] = palette[i].rgbBlue;
  }
  // Only a full 256-entry ramp means grey levels: a smaller palette that
  // happens to read (0,0,0), (1,1,1) ... is a set of near-black colours, and
  // its pixels (0 to 15) are palette indexes, not levels.
  if (entries == 256 && !context.expandBits) {
    bool ramp = true;
    for (int32_t i = 0; i < entries && ramp; ++i) {
      ramp = record.redTable[i] == i && record.greenTable[i] == i && record.blueTable[i] == i;
    }
    if (ramp) record.imageMode = kModeGray;
  }
  record.dirty = 0;
  return 0;
}

int32_t ImportImageRow(void* opaque, uint8_t* row, int32_t rowNumber, int32_t) {
  auto& context = *static_cast<GearReadContext*>(opaque);
  ImportImageRecord& record = *context.record;
  ImportRequest& request = *context.request;
  if (ProgressSuite* progress = request.progressSuite) {
    if (request.imageCount == 0 || request.firstImage == 0) {
      progress->SetProgress(context.rowsDelivered, record.height);
    } else {
      const double tiles = request.tiled ? request.tileCount : 1;
      progress->SetProgress(double(record.height) * (request.currentImage - 1) + context.rowsDelivered,
                            double(record.height) * request.imageCount * tiles);
    }
    if (CancelPollingEnabled && progress->IsCancelled() != 0) {
      RecordLibraryError(__LINE__, imaging::kErrCancelled);
      return imaging::kErrCancelled;
    }
  }
  context.rowsDelivered += 1;
  record.rect[0] = int16_t(rowNumber);
  record.rect[1] = 0;
  record.rect[2] = int16_t(rowNumber + 1);
  record.rect[3] = record.width;
  const int32_t width = record.width;
  switch (context.header.biBitCount) {
    case 1:
      if (context.expandBits) {
        UnpackBitsToBytes(1, width, row, 0, context.rowBuffer, 0, 0);
        record.data = context.rowBuffer;
      } else {
        if (context.invertBits) InvertBytes(1, (width + 7) / 8, row, 0);
        record.data = row;
      }
      break;
    case 2:
      for (int32_t i = 0; i < width; ++i) context.rowBuffer[i] = (row[i >> 2] >> (6 - 2 * (i & 3))) & 3;
      record.data = context.rowBuffer;
      break;
    case 4:
      for (int32_t i = 0; i < width; ++i) context.rowBuffer[i] = (row[i >> 1] >> (i & 1 ? 0 : 4)) & 15;
      record.data = context.rowBuffer;
      break;
    case 32:
      InvertBytes(1, width * record.colBytes, row, 0);
      record.data = row;
      break;
    default: record.data = row; break;
  }
  if (const int16_t error = request.rowSink(&record, &request)) {
    RecordLibraryError(__LINE__, error);
    return error;
  }
  return 0;
}

}  // namespace lm::rasterport
