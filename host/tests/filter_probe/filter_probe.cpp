// A test-only filter module: two entries that walk the host's filter
// interface the two ways a filter may (filter_probe_messages.h).
#include <algorithm>
#include <cstring>
#include <vector>

#include "filter_probe_messages.h"
#include "sdk/dialog_template.h"
#include "sdk/filter_records.h"
#include "sdk/pipl.h"
#include "sdk/services/action_service.h"
#include "sdk/services/pixel_ops_service.h"
#include "shell/module_globals.h"

namespace {

using namespace filterprobe;
using Kind = lm::DialogItemKind;

const lm::HostProcs& Host() { return *lm::ModuleHostProcs; }
const lm::HostServices& Services() { return *lm::ModuleHostGlobals->hostServices; }

// The classic entry's list counts one property short, as most lists do.
const std::vector<uint8_t> kClassicPipl =
    lm::PiplWriter(true)
        .Kind(lm::kPiplKindFilter)
        .Name("Probe Blur")
        .Word(lm::kPiplVendorStandard, lm::kPiplIcon, 17030)
        .Word(lm::kPiplVendorStandard, lm::kPiplFilterFlags, 0)
        .Terminology(lm::FourCC("fqlt"), lm::FourCC(" pbl"), kClassicId)
        .Category("Probe")
        .Version()
        .Help("Blur the image through the probe")
        .Modes(0x5FC0)
        .Raw(lm::kPiplVendorStandard, lm::kPiplFilterInfo, std::vector<uint8_t>(28, 1).data(), 28)
        .Take();
const std::vector<uint8_t> kPassPipl = lm::PiplWriter()
                                           .Kind(lm::kPiplKindFilter)
                                           .Name("Probe Brighten...")
                                           .Terminology(lm::FourCC("fdct"), lm::FourCC("pbrt"), kPassId)
                                           .MenuGroup(kPassMenuGroup)
                                           .Version()
                                           .Help("Brighten the image by an amount")
                                           .Modes(lm::PiplModeBit(lm::kModeGray) | lm::PiplModeBit(lm::kModeRGB))
                                           .Take();

constexpr lm::DialogItemTemplate kItems[] = {
    {Kind::kButton, 1, {80, 100, 100, 160}, "OK"},
    {Kind::kButton, 2, {80, 20, 100, 80}, "Cancel"},
    {Kind::kText, 100, {10, 10, 30, 70}, "Amount:"},
    {Kind::kEdit, kAmountItem, {10, 80, 30, 160}, ""},
    {Kind::kCheckBox, kPreviewItem, {40, 20, 60, 160}, "Preview"},
};
constexpr lm::DialogTemplate kDialogTemplate = {kDialog, "", 180, 110, lm::ResourceList(kItems)};
const lm::BlobResource kBlobs[] = {
    lm::DialogBlob(kDialogTemplate),
    {lm::kPiplResourceType, uint32_t(kClassicId), kClassicPipl.data(), kClassicPipl.size()},
    {lm::kPiplResourceType, uint32_t(kPassId), kPassPipl.data(), kPassPipl.size()},
};

Log gLog;

bool Empty(const lm::Rect16& r) { return r.top >= r.bottom || r.left >= r.right; }
int32_t Area(const lm::Rect16& r) { return Empty(r) ? 0 : (r.bottom - r.top) * (r.right - r.left); }

// --- the classic entry: one 48 x 48 rectangle of one plane a Continue.

struct ClassicState {
  int32_t done = 0;
  int32_t total = 0;
} gClassic;

// The record's rectangles for the output rectangle `out` of plane `plane`.
void AskFor(lm::FilterRecord& r, const lm::Rect16& out, int16_t plane) {
  r.outRect = out;
  r.outLoPlane = r.outHiPlane = plane;
  r.inLoPlane = r.inHiPlane = plane;
  r.inRect = Empty(out) ? lm::Rect16{}
                        : lm::Rect16{int16_t(out.top - 1), int16_t(out.left - 1), int16_t(out.bottom + 1),
                                     int16_t(out.right + 1)};
  r.inputPadding = lm::kFilterPadReplicate;
}

lm::Rect16 FirstRect(const lm::Rect16& area) {
  return {area.top, area.left, std::min<int16_t>(int16_t(area.top + kClassicRect), area.bottom),
          std::min<int16_t>(int16_t(area.left + kClassicRect), area.right)};
}

// The rectangle after `r` across the filter area, then down; empty at the end.
lm::Rect16 NextRect(const lm::Rect16& area, lm::Rect16 r) {
  if (r.right < area.right)
    return {r.top, r.right, r.bottom, std::min<int16_t>(int16_t(r.right + kClassicRect), area.right)};
  if (r.bottom >= area.bottom) return {};
  return FirstRect({r.bottom, area.left, area.bottom, area.right});
}

int16_t ClassicContinue(lm::FilterRecord& r) {
  ++gLog.continues;
  const lm::Rect16 out = r.outRect;
  const int32_t rows = out.bottom - out.top, columns = out.right - out.left;
  // The input's first pixel is one row and one column before the output's.
  const auto* in = static_cast<const uint8_t*>(r.inData) + r.inRowBytes + 1;
  Services().pixelOps->Blur(rows, columns, in, static_cast<uint8_t*>(r.outData), r.inRowBytes, r.outRowBytes);
  gClassic.done += rows * columns;
  r.progressProc(gClassic.done, gClassic.total);
  if (r.abortProc()) {
    ++gLog.cancels;
    AskFor(r, {}, 0);
    return lm::kResultCancelled;
  }
  if (r.outLoPlane + 1 < r.planes) {
    AskFor(r, out, int16_t(r.outLoPlane + 1));
  } else {
    AskFor(r, NextRect(r.filterRect, out), 0);
  }
  return 0;
}

void ClassicEntry(int16_t selector, lm::FilterRecord* record, intptr_t*, int16_t* result) {
  switch (selector) {
    case lm::kFilterSelectorAbout:
    case lm::kFilterSelectorParameters:
    case lm::kFilterSelectorPrepare: *result = 0; return;
    case lm::kFilterSelectorStart:
      gClassic = {0, Area(record->filterRect) * record->planes};
      AskFor(*record, FirstRect(record->filterRect), 0);
      *result = 0;
      return;
    case lm::kFilterSelectorContinue: *result = ClassicContinue(*record); return;
    case lm::kFilterSelectorFinish:
      ++gLog.finishes;
      *result = 0;
      return;
    case lm::kFilterSelectorQueryParameters: *reinterpret_cast<uint32_t*>(record) = 0; return;
    default: return;
  }
}

// --- the pass entry: settings, a dialog with a live preview, bands.

void PassEntry(int16_t selector, lm::FilterRecord* record, intptr_t* data, int16_t* result);

Settings* SettingsOf(lm::FilterRecord& r) { return static_cast<Settings*>(r.parameters); }

int16_t ReadDescriptor(lm::FilterRecord& r) {
  lm::FilterDescriptorParameters* d = r.descriptorParameters;
  if (d == nullptr || d->descriptor == nullptr) return 0;
  lm::FilterDescriptorToken* token = d->readProcs->Open(d->descriptor, nullptr);
  if (token == nullptr) return 0;
  uint32_t key = 0, type = 0;
  int32_t flags = 0, amount = 0;
  bool read = false;
  int16_t status = 0;
  while (status == 0 && d->readProcs->GetKey(token, &key, &type, &flags)) {
    if (key != kAmountKey) continue;
    status = d->readProcs->GetInteger(token, &amount);
    read = status == 0;
  }
  const int16_t closed = d->readProcs->Close(token);
  if (status == 0) status = closed;
  if (status == 0 && read) SettingsOf(r)->amount = amount;
  return status;
}

int16_t WriteDescriptor(lm::FilterRecord& r) {
  lm::FilterDescriptorParameters* d = r.descriptorParameters;
  if (d == nullptr) return 0;
  lm::FilterDescriptorToken* token = d->writeProcs->Open();
  if (token == nullptr) return 0;
  int16_t status = d->writeProcs->PutInteger(token, kAmountKey, SettingsOf(r)->amount);
  if (d->descriptor != nullptr) {
    r.handleProcs->Dispose(d->descriptor);
    d->descriptor = nullptr;
  }
  const int16_t closed = d->writeProcs->Close(token, &d->descriptor);
  return status != 0 ? status : closed;
}

int32_t PassDialog(lm::DialogWindow* window, int32_t item, uint32_t code, void*) {
  auto& r = *static_cast<lm::FilterRecord*>(Host().GetDialogUserData(window));
  Settings& s = *SettingsOf(r);
  lm::FilterHostExtension& x = *r.hostProc;
  switch (code) {
    case lm::TM_DIALOG_INIT: {
      lm::EditItemSetup setup{};
      setup.minimum = -100 << 16;
      setup.maximum = 100 << 16;
      setup.step = 1 << 16;
      setup.kind = lm::kEditKindNumber;
      setup.itemId = kAmountItem;
      Host().InitEditItem(window, &setup);
      Host().InitCheckBoxItem(window, kPreviewItem);
      Host().SetDialogItemValue(window, kAmountItem, s.amount);
      Host().SetDialogItemValue(window, kPreviewItem, s.previewOn);
      if (s.previewOn) x.RefreshPreview(1);
      return 1;
    }
    case lm::TM_DIALOG_CHANGED:
      if (item != kAmountItem) return 0;
      x.RestartPreview();
      s.amount = int32_t(Host().GetDialogItemValue(window, kAmountItem));
      return 1;
    case lm::TM_DIALOG_ITEM_HIT:
      if (item == 1 && Host().CommitDialogEdits(window, 1)) Host().CloseDialog(window, 0);
      if (item == 2) Host().CloseDialog(window, lm::kResultCancelled);
      if (item == kPreviewItem) {
        s.previewOn = int32_t(Host().GetDialogItemValue(window, kPreviewItem));
        x.RefreshPreview(s.previewOn);
      }
      return item == 1 || item == 2 || item == kPreviewItem ? 1 : 0;
    case lm::TM_DIALOG_IDLE: {
      ++gLog.idles;
      const double deadline = Host().GetTimeSeconds() + 0.25;
      int16_t status = 0;
      do {
        status = x.PreviewIdle();
      } while (status == 0 && Host().GetTimeSeconds() < deadline);
      if (status != 0) Host().CloseDialog(window, status);
      return 1;
    }
    default: return 0;
  }
}

int16_t PassParameters(lm::FilterRecord& r) {
  if (r.parameters == nullptr) {
    if (const int16_t status = Host().NewMemBlock(&r.parameters, sizeof(Settings)); status != 0) return status;
    *SettingsOf(r) = {kDefaultAmount, 1, 0, 0, 0, 0, 0};
  }
  SettingsOf(r)->showDialog = 1;
  return 0;
}

int16_t PassStart(lm::FilterRecord& r) {
  if (const int16_t status = ReadDescriptor(r); status != 0) return status;
  Settings& s = *SettingsOf(r);
  if (const int16_t status = r.hostProc->RunFilter(&PassEntry); status != 0) return status;
  s.progressDone = s.progressTotal = 0;
  const int32_t total = Area(r.filterRect) * r.planes;
  if (s.showDialog) {
    s.showDialog = 0;
    lm::DialogRecord dialog{};
    dialog.instance = lm::ModuleInstance;
    dialog.id = kDialog;
    dialog.proc = PassDialog;
    dialog.data = &r;
    std::strcpy(dialog.title, "Probe Brighten");
    const int16_t status = Host().RunModalDialog(&dialog);
    gLog.dialogResult = status;
    if (status != 0) return status;
    s.progressTotal = total - s.progressDone;
    s.progressDone = 0;
  } else {
    s.progressTotal = total;
  }
  return WriteDescriptor(r);
}

void Band(const lm::Rect16* band, lm::FilterRecord* r, void*, void*) {
  const int32_t amount = SettingsOf(*r)->amount;
  for (int32_t row = band->top; row < band->bottom; ++row) {
    const auto* in = static_cast<const uint8_t*>(r->inData) + (row - r->inRect.top) * r->inRowBytes;
    auto* out = static_cast<uint8_t*>(r->outData) + (row - r->outRect.top) * r->outRowBytes;
    for (int32_t c = band->left; c < band->right; ++c) {
      out[c - r->outRect.left] = uint8_t(std::clamp(in[c - r->inRect.left] + amount, 0, 255));
    }
  }
}

int16_t PassContinue(lm::FilterRecord& r) {
  lm::FilterHostExtension& x = *r.hostProc;
  r.outRect = x.workRect;
  // Input grown by |grow| pixels: padded when grow is positive, cut to the
  // image when it is negative. The band reads only the output's pixels.
  const int32_t grow = SettingsOf(r)->grow < 0 ? -SettingsOf(r)->grow : SettingsOf(r)->grow;
  r.inRect = {int16_t(r.outRect.top - grow), int16_t(r.outRect.left - grow), int16_t(r.outRect.bottom + grow),
              int16_t(r.outRect.right + grow)};
  r.inputPadding = SettingsOf(r)->grow > 0 ? lm::kFilterPadReplicate : lm::kFilterPadNone;
  r.inLoPlane = r.outLoPlane;
  r.inHiPlane = r.outHiPlane;
  if (const int16_t status = r.advanceState(); status != 0) return status;
  // Rows cut into bandCount bands (or the count selector 28 asked for); the
  // last ones may be empty.
  const int16_t count = SettingsOf(r)->bands > 0 ? int16_t(SettingsOf(r)->bands) : x.bandCount;
  lm::Rect16 bands[2 * lm::kFilterMaxBands];
  if (count > 2 * lm::kFilterMaxBands) return lm::kFilterBadParameters;
  const int32_t height = r.outRect.bottom - r.outRect.top;
  const int32_t step = (height + count - 1) / count;
  for (int16_t i = 0; i < count; ++i) {
    const int16_t top = int16_t(std::min<int32_t>(r.outRect.top + i * step, r.outRect.bottom));
    bands[i] = {top, r.outRect.left, int16_t(std::min<int32_t>(top + step, r.outRect.bottom)), r.outRect.right};
  }
  x.RunBands(count, bands, &Band, nullptr);
  int16_t result = 0;
  Settings& s = *SettingsOf(r);
  s.progressDone += Area(r.outRect);
  if (s.progressTotal != 0) {
    r.progressProc(s.progressDone, s.progressTotal);
    if (r.abortProc()) result = lm::kResultCancelled;
  }
  r.outLoPlane = r.outHiPlane = int16_t(r.outLoPlane + 1);
  if (r.outLoPlane >= r.planes) {
    r.outRect = {};
    r.outLoPlane = r.outHiPlane = 0;
  }
  r.inRect = r.outRect;
  r.inLoPlane = r.outLoPlane;
  r.inHiPlane = r.outHiPlane;
  return result;
}

int16_t Convert(const lm::FilterConvertRequest& request) {
  lm::ActionService& actions = *Services().action;
  *request.output = nullptr;
  lm::ActionReader* reader = actions.OpenReader(request.input, nullptr);
  if (reader == nullptr) return -1;
  lm::ActionWriter* writer = actions.NewWriter();
  int32_t status = 0;
  uint32_t key = 0, type = 0;
  while (status == 0 && actions.GetNextKey(reader, &key, &type)) {
    int32_t value = 0;
    status = key == kAmountKey && type == lm::kTypeInteger ? actions.ReadInteger(reader, &value) : -1;
    if (status == 0) status = actions.PutInteger(writer, kConvertedKey, value);
  }
  status = actions.CloseWriter(status, writer, request.output);
  status = actions.CloseReader(status, reader);
  if (status != 0 && *request.output != nullptr) {
    actions.DisposeDescriptor(*request.output);
    *request.output = nullptr;
  }
  return int16_t(status);
}

void PassEntry(int16_t selector, lm::FilterRecord* record, intptr_t* data, int16_t* result) {
  switch (selector) {
    case lm::kFilterSelectorAbout: *result = 0; return;
    case lm::kFilterSelectorParameters: *result = PassParameters(*record); return;
    case lm::kFilterSelectorPrepare:
      if (record->parameters == nullptr) {
        *result = PassParameters(*record);
        if (*result == 0) SettingsOf(*record)->showDialog = 0;
        return;
      }
      *result = 0;
      return;
    case lm::kFilterSelectorStart: *result = PassStart(*record); return;
    case lm::kFilterSelectorContinue: *result = 0; return;
    case lm::kFilterSelectorFinish:
      ++gLog.finishes;
      *result = 0;
      return;
    case lm::kFilterSelectorPassStart:
      record->outLoPlane = record->outHiPlane = 0;
      *result = 0;
      return;
    case lm::kFilterSelectorPassContinue: *result = PassContinue(*record); return;
    case lm::kFilterSelectorSetParameterBlock: {
      lm::MemBlock block = *reinterpret_cast<lm::MemBlock*>(data);
      *result = 0;
      const uint32_t size = block == nullptr ? 0 : Host().GetBlockSize(block);
      if ((size != 4 && size != 8 && size != 12) || record->parameters == nullptr) return;
      std::memcpy(&SettingsOf(*record)->amount, block, 4);
      if (size >= 8) std::memcpy(&SettingsOf(*record)->bands, static_cast<const uint8_t*>(block) + 4, 4);
      if (size >= 12) std::memcpy(&SettingsOf(*record)->grow, static_cast<const uint8_t*>(block) + 8, 4);
      return;
    }
    case lm::kFilterSelectorConvertDescriptor:
      *result = Convert(*reinterpret_cast<const lm::FilterConvertRequest*>(record));
      return;
    default: return;
  }
}

}  // namespace

int32_t ToolDispatch() {
  lm::ToolParams& params = *lm::CurrentToolParams;
  switch (params.messageCode) {
    case lm::TM_INIT:
      Host().RegisterPluginEntry(params.toolId, int16_t(kClassicId), kClassicId, 1, 0);
      Host().RegisterPluginEntry(params.toolId, int16_t(kPassId), kPassId, 1, kPassCompanion);
      Host().RegisterPluginEntry(params.toolId, int16_t(kUnlistedId), kUnlistedId, 1, 0);
      return 0;
    case lm::TM_GET_PIPL_ENTRY: {
      auto& request = *static_cast<lm::PiplEntryRequest*>(params.messageData);
      if (request.id == uint32_t(kClassicId)) request.entry = &ClassicEntry;
      if (request.id == uint32_t(kPassId)) request.entry = &PassEntry;
      return 0;
    }
    case kTakeLog:
      *static_cast<Log*>(params.messageData) = gLog;
      gLog = {};
      return 0;
    default: return 0;
  }
}

LM_MODULE_RESOURCES({
    .name = "filterprobe",
    .toolList = lm::ModuleTool(kCode),
    .strings = {},
    .blobs = lm::ResourceList(kBlobs),
});
