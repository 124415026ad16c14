#include "export_handler.h"

#include <cstdint>

#include "image_errors.h"
#include "sdk/host_services.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

bool Empty(const Rect32& r) { return r.bottom <= r.top || r.right <= r.left; }

}  // namespace

void InitExportImageRecord(ExportImageRecord& record, const ExportRequest& request) {
  record = ExportImageRecord{};
  const ImageDoc* document = request.document;
  if (document == nullptr) return;
  record.imageMode = document->mode;
  record.height = document->height;
  record.width = document->width;
  record.planes = document->channelCount;
  record.horizontalResolution = document->horizontalResolution;
  record.verticalResolution = document->verticalResolution;
  const int16_t colours = ModuleHostProcs->GetModeChannelCount(document->mode);
  record.colourChannels = colours;
  record.extraChannels = int16_t(document->channelCount > colours ? document->channelCount - colours : 0);
}

int32_t FetchExportRows(ExportImageRecord& record, ExportRequest& request) {
  const Rect32& rect = record.rect;
  if (Empty(rect)) return 0;
  const ImageDoc* document = request.document;
  if (document == nullptr || rect.top < 0 || rect.left < 0 || rect.bottom > document->height ||
      rect.right > document->width || record.loPlane < 0 || record.hiPlane < record.loPlane ||
      record.hiPlane >= document->channelCount)
    return kStatusBadImage;
  const bool bits = document->mode == kModeBitmap;
  const int64_t columns = rect.right - rect.left;
  const int32_t planes = record.hiPlane - record.loPlane + 1;
  const int64_t rowBytes = bits ? (columns + 7) / 8 : int64_t(planes) * columns;
  const int64_t needed = rowBytes * (rect.bottom - rect.top);
  if (rowBytes > INT32_MAX || needed > int64_t(UINT32_MAX)) return kStatusNoMemory;
  if (request.rowBuffer == nullptr || request.rowBufferSize < uint64_t(needed)) {
    const int16_t status = request.rowBuffer == nullptr
                               ? ModuleHostProcs->NewMemBlock(&request.rowBuffer, uint32_t(needed))
                               : ModuleHostProcs->ResizeMemBlock(&request.rowBuffer, uint32_t(needed));
    if (status != 0 || request.rowBuffer == nullptr) return kStatusNoMemory;
    request.rowBufferSize = uint32_t(needed);
  }
  auto* data = static_cast<uint8_t*>(request.rowBuffer);
  record.data = data;
  record.rowBytes = int32_t(rowBytes);
  ChannelService& channels = *ModuleHostGlobals->hostServices->channel;
  for (int32_t p = record.loPlane; p <= record.hiPlane; ++p) {
    Channel* channel = document->channels[p].channel;
    // Each row's bits start at the first bit of its bytes: the row bytes
    // counted have no room for the rectangle's left as a bit offset.
    const int32_t failed =
        bits ? channels.GetChannelArea(channel, &rect, data, int32_t(rowBytes), 0)
             : channels.ReadChannelRect(channel, &rect, data + (p - record.loPlane), int32_t(rowBytes), planes);
    if (failed != 0) return kStatusBadImage;
  }
  return 0;
}

int32_t RunExportHandler(ExportHandler handler, ExportImageRecord& record, ExportRequest& request) {
  if (int32_t e = handler(kSelectPrepare, record, request)) return e;
  if (int32_t e = handler(kSelectStart, record, request)) return e;
  if (int32_t e = request.rowSource(record, request)) return e;
  int32_t status = 0;
  while (status == 0 && !Empty(record.rect)) {
    status = handler(kSelectContinue, record, request);
    if (status == 0 && !Empty(record.rect)) status = request.rowSource(record, request);
  }
  // A failed continue is not lost behind a finish that went well.
  const int32_t finished = handler(kSelectFinish, record, request);
  return status != 0 ? status : finished;
}

}  // namespace lm::rasterport
