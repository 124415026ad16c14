#include "import/document_builder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "import/embedded_macros.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/object_links.h"
#include "import/page_setup.h"
#include "import/record_converter.h"
#include "import/text_links.h"
#include "import/text_styles.h"
#include "objects/object_record.h"
#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "sdk/import_messages.h"
#include "sdk/procs/layout_types.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"
#include "v3/page_map.h"
#include "v3/reader_texts.h"
#include "v3/tags.h"

namespace lm::legacydoc {
namespace {

uint16_t Load16(const uint8_t* p, bool windows) { return windows ? LoadLE16(p) : LoadBE16(p); }

}  // namespace

std::vector<int32_t> GroupMembers(DocumentReader& reader, int32_t number) {
  std::vector<int32_t> members;
  const uint8_t* record = reader.RecordAt(number);
  uint32_t bytes = 0;
  const uint8_t* list = record != nullptr ? reader.DataOf(number, &bytes) : nullptr;
  if (list == nullptr) return members;
  bytes = std::min(bytes, LoadLE32(record + 22));
  const bool windows = reader.IsWindows();
  const int32_t count = bytes >= 2 ? int16_t(Load16(list, windows)) : 0;
  for (int32_t i = 1; i <= count && uint32_t(i) * 2 + 2 <= bytes; ++i)
    members.push_back(int16_t(Load16(list + 2 * i, windows)));
  return members;
}

namespace {

// Counts `first` and, for a group met the first time, its members, with a
// stack of its own so that deep or cyclic lists cannot exhaust the real one.
void CountFrom(DocumentReader& reader, std::vector<uint8_t>& seen, int32_t first) {
  ImportState& s = Import();
  std::vector<int32_t> pending{first};
  while (!pending.empty()) {
    const int32_t number = pending.back();
    pending.pop_back();
    const uint8_t* record = reader.RecordAt(number);
    if (record == nullptr) {
      s.unrecognisedData = true;
      continue;
    }
    ++s.totalObjects;
    if (seen[size_t(number)]++ != 0) {
      s.unrecognisedData = true;
      continue;
    }
    if (record[8] != kStoredGroup) continue;
    const std::vector<int32_t> members = GroupMembers(reader, number);
    pending.insert(pending.end(), members.rbegin(), members.rend());
  }
}

}  // namespace

void SetLayerFrom(DocumentReader& reader, int32_t a, PageRef page, LayerRef layer) {
  PageService& pages = *Services().page;
  const uint8_t* record = reader.LayerAt(a);
  const int32_t visible = record[7] != 0 ? 1 : 0;
  pages.SetLayerVisible(page, layer, visible);
  pages.SetLayerPrintable(page, layer, visible);
  pages.SetLayerLocked(layer, 0);
  pages.SetLayerGrayed(page, layer, record[9] != 0 ? 1 : 0);
  if (int16_t(LoadLE16(record + 10)) != 0) {
    const RGBColor16 rgb{LoadLE16(record + 16), LoadLE16(record + 18), LoadLE16(record + 20)};
    ColorRecord color{};
    Host().SetColorRGB(&rgb, &color);
    pages.SetLayerColor(layer, &color);
  }
  char name[24] = {};
  const size_t length = std::min<size_t>(record[22], 19);
  std::memcpy(name, record + 23, length);
  pages.SetLayerName(layer, name);
}

namespace {

// Host layer `b` of the current page, made when the page has fewer.
LayerRef HostLayer(DocumentReader& reader, int32_t a, int32_t b) {
  PageService& pages = *Services().page;
  const PageRef page = pages.GetCurrentPage();
  const int32_t count = pages.GetLayerCount(page);
  const LayerRef layer = count < b ? pages.InsertLayer("", count + 1) : pages.GetLayerByIndex(page, b);
  if (layer == kNoRef || layer == 0) return kNoRef;
  SetLayerFrom(reader, a, page, layer);
  return layer;
}

// Old layers `first`.. (`count` of them) into layers 1.. of the current page.
bool ConvertLayerRun(DocumentReader& reader, RecordConverter& converter, int32_t first, int32_t count) {
  PageService& pages = *Services().page;
  for (int32_t b = 1; b <= count; ++b) {
    const LayerRef layer = HostLayer(reader, first + b - 1, b);
    if (layer == kNoRef) return false;
    pages.SetCurrentLayer(layer);
    if (converter.ConvertLayerObjects(first + b - 1) != 0) return false;
  }
  return true;
}

// Every old layer into the current page; or, when the file lists its pages
// and the document is a new one, each page's layers into a page of its own
// with the page's name.
bool ConvertLayers(DocumentReader& reader, bool addToCurrent) {
  PageService& pages = *Services().page;
  if (pages.GetLayerCount(pages.GetCurrentPage()) == 0) return true;
  RecordConverter converter(reader);
  const std::vector<StoredPage> stored = addToCurrent ? std::vector<StoredPage>{} : ReadPageMap(reader);
  if (stored.empty()) return ConvertLayerRun(reader, converter, 1, reader.LayerCount());
  const PageRef firstPage = pages.GetCurrentPage();
  int32_t first = 1;
  for (size_t p = 0; p < stored.size(); ++p) {
    PageRef page = firstPage;
    if (p > 0 && (pages.InsertPages(int32_t(p), 1, 1, 1, &page) != 0 || page == kNoRef)) return false;
    pages.SetCurrentPage(page);
    pages.SetPageName(page, stored[p].name.c_str());
    if (!ConvertLayerRun(reader, converter, first, stored[p].layerCount)) return false;
    first += stored[p].layerCount;
  }
  // The document opens at its first page.
  pages.SetCurrentPage(firstPage);
  return true;
}

bool CheckImport() {
  ImportState& s = Import();
  const int16_t tool = Host().FindToolByCode(kImportCheckTool);
  if (tool < 0) return true;
  uint32_t stop = 0;
  Host().SendToolMessage(tool, 0, TM_CHECK_IMPORT, &stop);
  if (stop != 0) {
    s.stoppedByUser = true;
    return false;
  }
  ReportMissingKinds();
  return true;
}

}  // namespace

void ReportMissingKinds() {
  ImportState& s = Import();
  const int16_t tool = Host().FindToolByCode(kImportCheckTool);
  if (tool < 0 || s.missingKinds.empty()) return;
  const MissingKindsReport report{s.missingKinds.data(), int32_t(s.missingKinds.size())};
  Host().SendToolMessage(tool, 0, TM_REPORT_MISSING_KINDS, const_cast<MissingKindsReport*>(&report));
}

void WarnUnrecognised() {
  ImportState& s = Import();
  if (!s.unrecognisedData) return;
  DocumentService& documents = *Services().document;
  DocumentRef current = kNoRef;
  documents.GetCurrentDocument(&current);
  Host().ShowAlert(ToolString().FromResource(kTextUnrecognisedData), ToolString().FromResource(kHostStringOk), "", "");
  documents.SetCurrentDocument(current);
  s.unrecognisedData = false;
}

int32_t MacintoshScale(int16_t ratio) {
  if (ratio < 0) return Fixed(int32_t(-ratio) << 16);
  if (ratio == 0) return 1 << 16;
  return Fixed((int64_t(1) << 16) / ratio);
}

void SetProgressSteps(int32_t total) {
  ImportState& s = Import();
  s.totalObjects = total;
  s.progressScale = 1.0;
  s.progressStep = total / 96;
  if (s.progressStep == 0) {
    s.progressStep = 1;
    s.progressScale = total > 0 ? 96.0 / total : 1.0;
  }
}

void CountObjects(DocumentReader& reader) {
  ImportState& s = Import();
  const int32_t objects = std::max<int16_t>(reader.ObjectCount(), 0);
  std::vector<uint8_t> seen(size_t(objects) + 1, 0);
  for (int32_t layer = 1; layer <= reader.LayerCount(); ++layer) {
    uint32_t bytes = 0;
    const uint8_t* list = reader.LayerList(layer, &bytes);
    const int32_t entries = int16_t(LoadLE16(reader.LayerAt(layer) + 4));
    for (int32_t i = 1; i < entries; ++i) {
      if (list == nullptr || uint32_t(i) * 2 + 2 > bytes) {
        s.unrecognisedData = true;
        break;
      }
      CountFrom(reader, seen, int16_t(LoadLE16(list + 2 * i)));
    }
  }
  const bool windows = reader.IsWindows();
  for (int32_t n = 3; n < objects; ++n) {
    const uint8_t* record = reader.RecordAt(n);
    if (seen[size_t(n)] != 0 || record == nullptr || record[8] != kStoredTagged) continue;
    const uint32_t code = DecodeObjectRecord(record, windows).code;
    if (code == kCodeSlides && s.slideRecord == 0) s.slideRecord = n;
    if (code == kCodeTextStyles && s.styleRecord == 0) s.styleRecord = n;
  }
  const uint16_t top = LoadLE16(reader.Record() + 144);
  if (top != 0xFFFF) {
    const uint8_t* record = reader.RecordAt(top);
    if (record != nullptr && record[8] == kStoredGroup) {
      for (int32_t member : GroupMembers(reader, top))
        if (member > 0 && member < objects && seen[size_t(member)] == 0) CountFrom(reader, seen, member);
      s.topGroupSeen = true;
    }
  }
}

bool BuildDocument(DocumentReader& reader) {
  ImportState& s = Import();
  // The macro objects the file holds gather in a host list for as long as the import runs.
  SelectionService& selection = *Services().selection;
  struct MacroObjects {
    SelectionService& selection;
    ObjectList* list;
    ~MacroObjects() {
      if (list != nullptr) selection.DisposeObjectList(list);
      Import().macroObjects = nullptr;
    }
  } macros{selection, selection.NewObjectList()};
  s.macroObjects = macros.list;
  CountObjects(reader);
  SetProgressSteps(s.totalObjects);
  const bool addToCurrent = (s.requestKind >> 16) == 2;
  if (!addToCurrent) {
    int32_t kind = kDocumentIllustration;
    const uint32_t high = s.requestKind >> 16;
    const bool slides = reader.IsWindows() ? FindTag(reader, kTagPeep, kTagData, 1, nullptr) : s.slideRecord != 0;
    if (slides && reader.LayerCount() > 1 && (high == 1 || high == 3)) {
      kind = RunImportOptions();
      if (kind == 0) {
        s.stoppedByUser = true;
        return false;
      }
    }
    const DocumentRef document = Host().NewDocumentOfKind(kind);
    if (document == kNoRef) {
      s.errorCode = kStatusOutOfMemory;
      return false;
    }
    s.document = document;
    Services().document->SetCurrentDocument(document);
  }
  const bool presentation = !addToCurrent && Services().document->GetLayoutType() != kLayoutSheets;
  bool ok = presentation ? ConvertSlides(reader) : ConvertLayers(reader, addToCurrent);
  if (!ok && s.errorCode == 0 && !s.stoppedByUser) s.errorCode = kStatusOutOfMemory;
  if (ok) ConvertTextStyles(reader);
  if (ok && !ConvertObjectLinks(reader)) {
    ok = false;
    s.errorCode = kStatusRefused;
    s.errorText = kTextConnectorNotJoined;
  }
  if (ok) ok = LoadEmbeddedMacros(reader);
  DropUnmadeFrames();
  if (ok) {
    WarnUnrecognised();
    ok = LinkTextFrames() && CheckImport();
  }
  if (ok && !addToCurrent) ApplyDocumentSetup(reader);
  return ok;
}

}  // namespace lm::legacydoc
