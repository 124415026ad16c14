// The handlers of the default importer that follow the stream's structure
// (pictures, segments, figures, protection regions), keep stream values,
// hand identifiers back, or change nothing.
#include <cstring>

#include "default_importer.h"
#include "import_errors.h"
#include "import_ids.h"
#include "sdk/byte_order.h"

namespace lm::import {
namespace {

constexpr uint32_t kHeaderSize = 16;
constexpr uint32_t kStreamPointSize = 24;
constexpr int32_t kGuideLayerId = -2;
constexpr int32_t kBeginGuideLayer = -1000;
constexpr int32_t kEndGuideLayer = -1001;

}  // namespace

RecordPayload::RecordPayload(const uint8_t* record) : data_(record + kHeaderSize) {
  const int32_t length = int32_t(LoadLE32(record + 4));
  size_ = length > 0 ? uint32_t(length) : 0;
}

void RecordPayload::Need(uint32_t offset, uint32_t width) const {
  if (offset > size_ || width > size_ - offset) throw CToolErrException(-1, kMessageBadData);
}

int32_t RecordPayload::I32(uint32_t offset) const {
  Need(offset, 4);
  return int32_t(LoadLE32(data_ + offset));
}

int16_t RecordPayload::I16(uint32_t offset) const {
  Need(offset, 2);
  return int16_t(LoadLE16(data_ + offset));
}

double RecordPayload::F64(uint32_t offset) const {
  Need(offset, 8);
  const uint64_t bits = LoadLE64(data_ + offset);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

uint8_t RecordPayload::U8(uint32_t offset) const {
  Need(offset, 1);
  return data_[offset];
}

CColorDef RecordPayload::Colour(uint32_t offset) const {
  CColorDef colour;
  colour.SetFromKit(Bytes(offset, kKitColorSize));
  return colour;
}

const uint8_t* RecordPayload::Bytes(uint32_t offset, int64_t count) const {
  if (count < 0 || count > int64_t(UINT32_MAX)) throw CToolErrException(-1, kMessageBadData);
  Need(offset, uint32_t(count));
  return data_ + offset;
}

std::string RecordPayload::Text(uint32_t offset) const {
  Need(offset, 0);
  const auto* start = reinterpret_cast<const char*>(data_ + offset);
  return std::string(start, strnlen(start, size_ - offset));
}

int32_t CImport::OnBeginMetafile(uint8_t*) { return 0; }
int32_t CImport::OnEndMetafile(uint8_t*) { return 0; }

int32_t CImport::OnBeginPicture(uint8_t* record) {
  const RecordPayload payload(record);
  const std::string name = payload.size() > 4 ? payload.Text(4) : std::string();
  BeginPage(name.c_str(), true);
  return 0;
}

int32_t CImport::OnEndPicture(uint8_t*) {
  EndPage();
  return 0;
}

int32_t CImport::OnBeginSegment(uint8_t* record) {
  const RecordPayload payload(record);
  const int32_t id = payload.I32(0);
  const DRect r =
      MapRect(payload.F64(8), payload.F64(16), payload.F64(8 + kStreamPointSize), payload.F64(16 + kStreamPointSize));
  const double bounds[4] = {r.left, r.top, r.right, r.bottom};
  const std::string name = payload.size() > 56 ? payload.Text(56) : std::string();
  BeginSegment(id, name.c_str(), bounds);
  return 0;
}

int32_t CImport::OnEndSegment(uint8_t*) {
  EndSegment();
  return 0;
}

int32_t CImport::OnBeginFigure(uint8_t*) {
  BeginFigure();
  return 0;
}

int32_t CImport::OnEndFigure(uint8_t*) {
  EndFigure();
  return 0;
}

int32_t CImport::OnBeginProtectionRegion(uint8_t* record) {
  BeginProtectionRegion(RecordPayload(record).I32(0));
  return 0;
}

int32_t CImport::OnEndProtectionRegion(uint8_t*) {
  EndProtectionRegion();
  return 0;
}

int32_t CImport::OnMaximumColorIndex(uint8_t* record) {
  maxColorIndex() = RecordPayload(record).I32(0);
  return 0;
}

int32_t CImport::OnColorValueExtent(uint8_t*) { return 0; }
int32_t CImport::OnRepresentation(uint8_t*) { return 0; }

int32_t CImport::OnKitPictureValue(uint8_t* record) {
  kitPictureValue() = RecordPayload(record).I16(0);
  return 0;
}

int32_t CImport::OnNewRegion(uint8_t*) {
  NewRegion();
  return 0;
}

int32_t CImport::OnIgnoredTextRecord(uint8_t*) { return 0; }
int32_t CImport::OnCopySegment(uint8_t*) { return 0; }

int32_t CImport::OnEscape(uint8_t* record) { return RecordPayload(record).I32(0); }
int32_t CImport::OnGeneralizedDrawingPrimitive(uint8_t* record) { return RecordPayload(record).I32(0); }

int32_t CImport::OnApplicationData(uint8_t* record) {
  const int32_t id = RecordPayload(record).I32(0);
  if (CPicture* p = picture()) {
    if (id == kBeginGuideLayer) {
      p->BeginLayer(kGuideLayerId, nullptr, true);
      p->guideLayerFlag = 1;
    } else if (id == kEndGuideLayer) {
      p->EndLayer();
      p->guideLayerFlag = 0;
    }
  }
  return id;
}

int32_t CImport::OnApplicationDataItem(uint8_t*) { return 0; }

int32_t CImport::OnTextUnderline(uint8_t* record) {
  const RecordPayload payload(record);
  CPicture* p = picture();
  return p != nullptr ? p->textState.OnTextUnderline(payload.data(), payload.size()) : 0;
}

int32_t CImport::OnTextBaseline(uint8_t* record) {
  const RecordPayload payload(record);
  CPicture* p = picture();
  return p != nullptr ? p->textState.OnTextBaseline(payload.data(), payload.size()) : 0;
}

int32_t CImport::OnTextFillAndOutline(uint8_t* record) {
  const RecordPayload payload(record);
  CPicture* p = picture();
  return p != nullptr ? p->textState.OnTextFillAndOutline(payload.data(), payload.size()) : 0;
}

int32_t CImport::OnReservedRecord(uint8_t*) { return 0; }
int32_t CImport::OnIgnoredRecord(uint8_t*) { return 0; }
int32_t CImport::OnNullRecord(uint8_t*) { return 0; }

}  // namespace lm::import
