#include "export_dialog_state.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "coders/colour_reduction.h"
#include "image_io_suite.h"
#include "sdk/services/image_doc_service.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

bool IsPaneId(uint32_t id) { return id == 500 || id == 600 || id == 700 || id == 800; }

// One axis of the origin clamp: a centred image gets a negative origin, a
// larger one stays within it.
Fixed ClampAxis(Fixed origin, int32_t imageSize, int32_t area, Fixed zoom) {
  const double z = FixedToDouble(zoom);
  const int32_t scaled = int32_t(double(imageSize) * z);
  if (scaled < area) return DoubleToFixed(-double((area - scaled) / 2) / z);
  const int64_t most = int64_t(scaled - area) << 16;
  if (int64_t(origin) * zoom / 65536 > most) return Fixed(most * 65536 / zoom);
  return origin < 0 ? 0 : origin;
}

int32_t ImageAxis(const ImageDoc* image, bool width) {
  int32_t value = 0;
  ImageDocService& images = *Services().imageDoc;
  width ? images.GetImageWidth(image, &value) : images.GetImageHeight(image, &value);
  return value;
}

int16_t ImageCoordinate(double point, double zoom, double origin) {
  const double at = point / zoom;
  const double value = origin < 0 ? std::floor(at + origin) : std::trunc(std::trunc(origin) + at);
  return int16_t(value);
}

void PutWord(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += char(value >> (8 * i) & 0xFF);
}

}  // namespace

ExportDialogState::ExportDialogState() {
  for (size_t i = 0; i < items_.size(); ++i) {
    items_[i] = new (std::nothrow) PreviewItem;
    if (items_[i] == nullptr || items_[i]->CurrentSettings() == nullptr) {
      status_ = kDataNoMemory;
      continue;
    }
    items_[i]->SetId(kPaneIds[i]);
  }
}

ExportDialogState::~ExportDialogState() {
  for (PreviewItem* item : items_) delete item;
  if (source_ != nullptr) Services().imageDoc->DisposeImageDoc(source_);
}

PreviewItem* ExportDialogState::Item(uint32_t paneId) const {
  for (PreviewItem* item : items_)
    if (item != nullptr && item->Id() == paneId) return item;
  return nullptr;
}

void ExportDialogState::SetSelectedPane(uint32_t id) {
  if (IsPaneId(id)) selectedPane_ = id;
}

void ExportDialogState::SetDropperModeValue(uint32_t mode) {
  if (mode != kDropperChannel) dropperMode_ = mode;
}

bool ExportDialogState::IsPaneVisible(uint32_t id) const {
  switch (tileMode_) {
    case kTileSingle: return id == 500;
    case kTileAbove: return id == 500 || id == 700;
    case kTileBeside: return id == 500 || id == 600;
    case kTileFour: return IsPaneId(id);
    default: return false;
  }
}

int32_t ExportDialogState::SetSourceImage(const ImageDoc* image) {
  ImageDoc* copy = nullptr;
  if (int32_t e = Services().imageDoc->DuplicateImageDoc(image, &copy)) return e;
  // The panes may still show the old copy: they let go of it first.
  for (PreviewItem* item : items_) {
    if (item == nullptr) continue;
    item->ApplySettings(nullptr, 0);
    item->SetUpToDate(0);
  }
  if (source_ != nullptr) Services().imageDoc->DisposeImageDoc(source_);
  source_ = copy;
  ShareHistogram(nullptr);
  histogram_.reset();
  return RefreshPanes();
}

void ExportDialogState::ShareHistogram(OctreeNode* histogram) {
  for (PreviewItem* item : items_)
    if (item != nullptr) item->SetHistogram(histogram);
}

int32_t ExportDialogState::BuildPane(PreviewItem* item, uint32_t flags) {
  if (item->IsGif() && source_ != nullptr && histogram_ == nullptr) {
    if (int32_t e = CountSourceColors(*source_, &histogram_)) return e;
    ShareHistogram(histogram_.get());
  }
  return item->ApplySettings(source_, flags);
}

int32_t ExportDialogState::RefreshPanes() {
  for (PreviewItem* item : items_) {
    if (item == nullptr || !IsPaneVisible(item->Id()) || item->IsUpToDate() != 0) continue;
    if (int32_t e = BuildPane(item, 0)) return e;
    item->SetUpToDate(1);
  }
  return 0;
}

bool ExportDialogState::ClampViewOrigin(Fixed origin[2], int32_t areaWidth, int32_t areaHeight) const {
  const PreviewItem* item = SelectedItem();
  const ImageDoc* image = item != nullptr ? item->SizedImage() : nullptr;
  if (image == nullptr) return true;
  const Fixed v = ClampAxis(origin[0], ImageAxis(image, false), areaHeight, zoom);
  const Fixed h = ClampAxis(origin[1], ImageAxis(image, true), areaWidth, zoom);
  const bool same = v == origin[0] && h == origin[1];
  origin[0] = v, origin[1] = h;
  return same;
}

void ExportDialogState::SetViewOrigin(Fixed v, Fixed h, int32_t areaWidth, int32_t areaHeight) {
  Fixed origin[2] = {v, h};
  ClampViewOrigin(origin, areaWidth, areaHeight);
  originV = origin[0], originH = origin[1];
}

Point16 ExportDialogState::PaneToImagePoint(Point16 p) const {
  const double z = FixedToDouble(zoom);
  return {ImageCoordinate(p.v, z, FixedToDouble(originV)), ImageCoordinate(p.h, z, FixedToDouble(originH))};
}

void ExportDialogState::ZoomAroundCentre(int32_t command, int32_t areaWidth, int32_t areaHeight) {
  if (command < 1 || command > 11) return;
  const double z = FixedToDouble(zoom), zn = std::ldexp(1.0, command - 6);
  const double h = FixedToDouble(originH) + (areaWidth / 2) / z - (areaWidth / 2) / zn;
  const double v = FixedToDouble(originV) + (areaHeight / 2) / z - (areaHeight / 2) / zn;
  zoom = DoubleToFixed(zn);
  SetViewOrigin(DoubleToFixed(v), DoubleToFixed(h), areaWidth, areaHeight);
}

std::string ExportDialogState::Stored() {
  const HostProcs& host = *ModuleHostProcs;
  uint32_t size = 28;
  for (PreviewItem* item : items_) size += item != nullptr ? item->StreamSize() : 0;
  std::vector<uint8_t> items(size);
  OutputPipe* pipe = nullptr;
  if (host.NewOutputPipe(&pipe, items.data(), size) != 0) return {};
  int32_t error = 0;
  for (PreviewItem* item : items_)
    if (item != nullptr && error == 0) error = item->Write(pipe);
  const uint32_t written = host.GetOutputPipePosition(pipe);
  host.CloseOutputPipe(pipe);
  if (error != 0) return {};
  std::string out;
  PutWord(out, kDialogStateTag);
  PutWord(out, kPreviewListKind);
  PutWord(out, kDialogStateTag);
  PutWord(out, uint32_t(items_.size()));
  out.append(reinterpret_cast<const char*>(items.data()), written);
  PutWord(out, selectedPane_);
  PutWord(out, tileMode_);
  return out;
}

int32_t ExportDialogState::Load(const uint8_t* bytes, size_t size) {
  const HostProcs& host = *ModuleHostProcs;
  if (bytes == nullptr || size < 24 || size > 0x7FFFFFFF) return -1;
  InputPipe* pipe = nullptr;
  if (host.NewInputPipe(&pipe, bytes, uint32_t(size)) != 0) return -1;
  uint32_t tag = 0, kind = 0, listTag = 0, count = 0, pane = 0, mode = 0;
  int32_t error = host.ReadPipeLong(pipe, &tag);
  if (error == 0) error = host.ReadPipeLong(pipe, &kind);
  if (error == 0) error = host.ReadPipeLong(pipe, &listTag);
  if (error == 0) error = host.ReadPipeLong(pipe, &count);
  if (error == 0 && (tag != kDialogStateTag || kind != kPreviewListKind || listTag != kDialogStateTag || count > 4))
    error = -1;
  std::vector<PreviewItem*> read;
  for (uint32_t i = 0; i < count && error == 0; ++i) {
    auto* item = new (std::nothrow) PreviewItem;
    if (item == nullptr || item->CurrentSettings() == nullptr) {
      delete item;
      error = kDataNoMemory;
      break;
    }
    read.push_back(item);
    error = item->ReadItem(pipe);
    if (error == 0 && !IsPaneId(item->Id())) error = -1;
  }
  if (error == 0) error = host.ReadPipeLong(pipe, &pane);
  if (error == 0) error = host.ReadPipeLong(pipe, &mode);
  host.CloseInputPipe(pipe);
  if (error == 0 && (mode < kTileSingle || mode > kTileFour || !IsPaneId(pane))) error = -1;
  if (error != 0) {
    for (PreviewItem* item : read) delete item;
    return error;
  }
  // A pane the stored form does not name keeps its fresh item.
  for (PreviewItem* item : read) {
    for (PreviewItem*& own : items_) {
      if (own == nullptr || own->Id() != item->Id()) continue;
      delete own;
      own = item;
      item = nullptr;
      break;
    }
    delete item;
  }
  selectedPane_ = pane;
  tileMode_ = mode;
  return 0;
}

PaneSize ComputePaneSize(int32_t dialogWidth, int32_t dialogHeight, uint32_t tileMode) {
  const int32_t below = dialogHeight - kOptionAreaHeight;
  switch (tileMode) {
    case kTileSingle: return {dialogWidth, below};
    case kTileAbove: return {dialogWidth, below / 2};
    case kTileBeside: return {dialogWidth / 2, below};
    case kTileFour: return {dialogWidth / 2, below / 2};
    default: return {};
  }
}

Rect16 PaneRect(uint32_t index, PaneSize pane) {
  const auto w = int16_t(pane.width), h = int16_t(pane.height);
  const bool right = index == 1 || index == 3, lower = index >= 2;
  const int16_t top = lower ? int16_t(h + 1) : int16_t(0), left = right ? int16_t(w + 1) : int16_t(0);
  return {top, left, int16_t(top + h), int16_t(left + w)};
}

Rect16 PaneAreaRect(uint32_t index, const Rect16& pane) {
  // The frame inside the pane, then the area inside the frame.
  const bool lower = index >= 2;
  const Rect16 frame{int16_t(pane.top + (lower ? 8 : 63)), int16_t(pane.left + 3),
                     int16_t(pane.bottom - (lower ? 58 : 3)), int16_t(pane.right - 3)};
  return {int16_t(frame.top + 3), int16_t(frame.left + 3), int16_t(frame.bottom - 3), int16_t(frame.right - 3)};
}

std::string SizeText(uint32_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f K", bytes / 1024.0);
  return text;
}

std::string ZoomEntryText(int32_t command) {
  if (command < 1 || command > 11) return {};
  // The percentage's first four characters: "3200", "800.", "3.12".
  char text[64];
  std::snprintf(text, sizeof text, "%f", std::ldexp(100.0, command - 6));
  return std::string(text, 4) + " %";
}

int32_t ZoomCommandOf(Fixed zoom) {
  if (zoom <= 0) return 0;
  const double e = std::log2(FixedToDouble(zoom));
  const double command = e + 6.0;
  if (std::abs(command - std::round(command)) > 1e-6 || command < 1 || command > 11) return 0;
  return int32_t(std::lround(command));
}

bool ParseFieldNumber(const char* text, double lowest, double highest, double* out) {
  if (text == nullptr) return false;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text) return false;
  while (*end == ' ') ++end;
  if (*end != '\0' || !std::isfinite(value) || value < lowest || value > highest) return false;
  *out = value;
  return true;
}

}  // namespace lm::rasterport
