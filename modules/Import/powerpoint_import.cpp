#include "powerpoint_import.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "filterkit/gdsf.h"
#include "import_errors.h"
#include "import_ids.h"
#include "import_request.h"
#include "sdk/byte_order.h"
#include "sdk/fourcc.h"
#include "shell/module_globals.h"
#include "suite_table.h"

namespace lm::import {
namespace {

constexpr int16_t kItemSlideMode = 520;
constexpr int16_t kItemSlide = 702;
constexpr uint8_t kFlagMasterLayers = 8;
constexpr uint8_t kFlagMasterFirstLayer = 4;
constexpr int32_t kAppDataItemGroup = 7;

bool IsContentSlide(int16_t kind) {
  constexpr int16_t kContent[] = {0, 1, 21, 26, 31, 32, 33, 41, 42, 45, 46, 47, 95, 96, 97};
  return std::find(std::begin(kContent), std::end(kContent), kind) != std::end(kContent);
}
bool IsBackgroundSlide(int16_t kind) { return kind == 127 || kind == 255; }

PageSuite& SlidePages() {
  PageSuite* pages = Suites().page;
  if (pages == nullptr) throw CToolErrException(-1, kMessageNoMemory);
  return *pages;
}

// A page, layer or object call the host refused ends the import.
void Require(bool done) {
  if (!done) throw CToolErrException(-1, kMessageBadData);
}

}  // namespace

CSlideRecord::CSlideRecord(const uint8_t* bytes, PageRef slidePage) : page(slidePage) {
  std::memcpy(bytes_.data(), bytes, kSize);
}

int16_t CSlideRecord::Word(size_t offset) const { return int16_t(LoadLE16(bytes_.data() + offset)); }

std::string CSlideRecord::name() const {
  const char* text = reinterpret_cast<const char*>(bytes_.data() + 28);
  return std::string(text, strnlen(text, kSize - 28));
}

CPowerPointImp::CPowerPointImp() { SuppressOption5(CToolGate().FindTool(FourCC("TexU")) == -1); }

int32_t CPowerPointImp::DispatchRecord(int32_t group, int32_t code, uint8_t* record, int32_t mapIndex) {
  if (acceptRecords == 0 && group != kAppDataItemGroup && mapIndex != kAppDataMap) return 0;
  return CImport::DispatchRecord(group, code, record, mapIndex);
}

int32_t CPowerPointImp::OnApplicationDataItem(uint8_t* record) {
  const RecordPayload payload(record);
  const int16_t kind = payload.I16(8);
  if (kind == kItemSlideMode) slideMode = 1;
  if (kind == kItemSlide) OnSlideRecord(payload.Bytes(12, CSlideRecord::kSize));
  return 0;
}

void CPowerPointImp::OnSlideRecord(const uint8_t* bytes) {
  acceptRecords = 1;
  const CSlideRecord slide(bytes, 0);
  PageSuite& pages = SlidePages();
  if (IsContentSlide(slide.kind())) {
    if (slide.masterId() == 0 && slide.templateId() <= 0) return;
    EndPage();
    const std::string name = slide.name();
    BeginPage(name.c_str(), true);
    const PageRef page = pages.GetCurrentPage();
    Require(page != 0);
    if (slide.pageValue() != -1) pages.SetPageValue(page, int32_t(slide.pageValue()) * 100);
    currentSlide = std::make_unique<CSlideRecord>(bytes, page);
  } else if (IsBackgroundSlide(slide.kind())) {
    if (slide.masterId() != 0) {
      acceptRecords = 0;
      return;
    }
    if (backgroundPage == 0) {
      const std::string name = ImportMessageText(kStringPowerPointBackground);
      BeginPage(name.c_str(), true);
      backgroundPage = pages.GetCurrentPage();
      Require(backgroundPage != 0);
      pages.SetPageType(backgroundPage, 0);
    }
    currentSlide = std::make_unique<CSlideRecord>(bytes, backgroundPage);
  }
}

int32_t CPowerPointImp::OnClipIndicator(uint8_t* record) {
  if (RecordPayload(record).size() >= 2) StoreLE16(record + filterkit::kGdsfHeaderSize, 0);
  return CImport::OnClipIndicator(record);
}

int32_t CPowerPointImp::OnBeginPicture(uint8_t* record) {
  if (slideMode == 0) return CImport::OnBeginPicture(record);
  CPicture* p = picture();
  // Pictures before any slide record belong to no page.
  if (currentSlide == nullptr || p == nullptr) {
    ++ignoredSlideRecords;
    return 0;
  }
  Require(SlidePages().SetCurrentPage(currentSlide->page) == 0);
  const RecordPayload payload(record);
  const std::string pictureName = payload.size() > 4 ? payload.Text(4) : std::string();
  const int16_t master = currentSlide->masterId(), own = currentSlide->templateId();
  if (master != 0) {
    p->BeginLayer(p->layerCount, pictureName.c_str(), false);
  } else if (own == 0) {
    const std::string slideName = currentSlide->name();
    p->BeginLayer(0, slideName.c_str(), false);
  } else {
    p->BeginLayer(p->layerCount, pictureName.c_str(), false);
    const LayerRef layer = SlidePages().GetCurrentLayer();
    Require(layer != -1);
    templates[own].layers.push_back(layer);
  }
  return 0;
}

int32_t CPowerPointImp::OnBeginPictureBody(uint8_t* record) {
  const int32_t result = CImport::OnBeginPictureBody(record);
  CPicture* p = picture();
  if (p == nullptr) return result;
  const DPoint size = ScaleVector(p->frame.right - p->frame.left, p->frame.bottom - p->frame.top);
  const double w = std::fabs(size.x), h = std::fabs(size.y);
  if (p->unitKind == 1) {
    slideWidth = TruncToFixed(w);
    slideHeight = TruncToFixed(h);
  } else {
    pictureWidth = w;
    pictureHeight = h;
    if (slideMode == 0) {
      const LayerRef layer = SlidePages().GetCurrentLayer();
      if (layer != -1) recordedLayers.push_back(layer);
    }
  }
  return result;
}

int32_t CPowerPointImp::OnEndPicture(uint8_t* record) {
  if (slideMode == 0) return CImport::OnEndPicture(record);
  CPicture* p = picture();
  if (p == nullptr || currentSlide == nullptr) return 0;
  p->EndLayer();
  if (backgroundPage != 0 && currentSlide->page != backgroundPage && p->unitKind == 1) AddMasterLayers(*p);
  return 0;
}

void CPowerPointImp::AddMasterLayers(CPicture& p) {
  const uint8_t flags = currentSlide->flags();
  if (flags == 0) return;
  PageSuite& pages = SlidePages();
  const PageRef page = currentSlide->page;
  int32_t n = pages.GetLayerCount(page);
  Require(n >= 0);
  const auto found = templates.find(currentSlide->masterId());
  if (found == templates.end()) {
    // A master that was never recorded.
    ++ignoredSlideRecords;
    return;
  }
  if ((flags & kFlagMasterLayers) == 0) return;
  // A master naming itself would put its layers on its own page again.
  if (currentSlide->masterId() == currentSlide->templateId()) {
    ++ignoredSlideRecords;
    return;
  }
  const std::vector<LayerRef>& layers = found->second.layers;
  for (size_t i = (flags & kFlagMasterFirstLayer) != 0 ? 0 : 1; i < layers.size(); ++i) {
    if (n > pages.GetLayerCount(page)) {
      ++ignoredSlideRecords;
      return;
    }
    // Above the slide's own layers, in the master's order.
    Require(pages.AddLayerToPage(page, layers[i], n + 1) == 0);
    ++n;
    ++p.layerCount;
  }
}

void CPowerPointImp::EndPage() {
  if (slideMode != 0 && currentSlide != nullptr && currentSlide->page != backgroundPage)
    SlidePages().SetPageType(currentSlide->page, 1);
  CImport::EndPage();
}

int32_t CPowerPointImp::OnEndMetafile(uint8_t* record) {
  PageSuite& pages = SlidePages();
  if (slideMode != 0) {
    EndPage();
    if (!recordedLayers.empty()) {
      RescaleRecordedLayers();
    } else if (backgroundPage != 0) {
      pages.SetPageFlag(backgroundPage, 1);
    }
  }
  if (targetDocument == 0 && Suites().document != nullptr) {
    const FixedRect extent{0, 0, slideHeight, slideWidth};
    Suites().document->SetDocumentExtent(&extent);
  }
  if (ignoredSlideRecords > 0) {
    const std::string text = ImportMessageText(kMessageUninterpreted), ok = ImportMessageText(kButtonOk);
    ShowImportAlert(text.c_str(), ok.c_str(), "", "");
    ignoredSlideRecords = 0;
  }
  return CImport::OnEndMetafile(record);
}

void CPowerPointImp::RescaleRecordedLayers() {
  // Without the picture's size there is no scale to apply.
  if (pictureWidth == 0.0 || pictureHeight == 0.0) return;
  const double sx = (slideWidth / 65536.0) / pictureWidth, sy = (slideHeight / 65536.0) / pictureHeight;
  PageSuite& pages = SlidePages();
  for (const LayerRef layer : recordedLayers) {
    const int32_t count = pages.GetObjectCount(layer);
    for (int32_t i = 1; i <= count; ++i) {
      const ObjectRef object = pages.GetObjectByIndex(layer, i);
      if (object == 0) continue;
      FixedRect r{};
      Host().GetObjectBoundsRect(&r, object);
      const FixedRect scaled{TruncToFixed(r.top / 65536.0 * sy), TruncToFixed(r.left / 65536.0 * sx),
                             TruncToFixed(r.bottom / 65536.0 * sy), TruncToFixed(r.right / 65536.0 * sx)};
      Require(Suites().object->SetObjectBoundsRect(object, &scaled) == 0);
    }
  }
}

void CPowerPointImp::AddText(char* bytes, int32_t count) {
  if (count < 0) count = 0;
  // The text as delivered decides where a paragraph ends.
  const std::string delivered(bytes, size_t(count));
  std::replace_if(
      bytes, bytes + count, [](char c) { return c == '\n' || c == '\0'; }, '\r');
  CPicture* p = TextPicture();
  if (p == nullptr) return;
  CTextDef& text = p->textDef;
  obj::CTextObj& object = text.textObject;
  HostProcs& host = Host();
  TextBundle bundle;
  p->GetTextBundle(bundle);
  object.BeginTextEdit();
  const TextStyle style = p->MakeTextStyle(bundle, text);
  if (InsertPointText(text, style, bytes, count, false)) {
    object.EndTextEdit();
    return;
  }
  bool paragraph = true;
  uint8_t bulleted = 0;
  for (int32_t start = 0; start <= count;) {
    const char* end = static_cast<const char*>(std::memchr(bytes + start, '\r', size_t(count - start)));
    const int32_t length = end != nullptr ? int32_t(end - (bytes + start)) + 1 : count - start;
    const bool trailing = length == 0 && start == count && count > 0;
    // Only a return as delivered (not a line feed) carries the paragraph on.
    const auto nextLine = [&] {
      if (length >= count) return;
      const char ended = length > 0 ? delivered[size_t(start + length - 1)] : '\0';
      paragraph = ended != '\r';
    };
    std::string line(bytes + start, size_t(length));
    if (paragraph) {
      if (!trailing) bulleted = p->InsertBullet(object, bundle, text);
      nextLine();
    } else {
      nextLine();
      if (bulleted != 0) line.insert(line.begin(), '\t');
    }
    object.InsertTextRun(text.insertionPosition, line.data(), int32_t(line.size()), &style, kTextRunMode, text.runScale,
                         false);
    const ParagraphFormat format = p->MakeParagraphRecord(text);
    host.SetParagraphFormat(ActiveText(), kParagraphFieldsMask, &format);
    text.insertionPosition += int32_t(line.size());
    start += length;
    if (end == nullptr) break;
  }
  object.EndTextEdit();
}

}  // namespace lm::import
