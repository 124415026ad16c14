// The text operations of the object in edit, the selection, typing and
// layout.
#include <algorithm>
#include <map>

#include "host/broker.h"
#include "host/documents.h"
#include "host/text_view.h"
#include "sdk/services/page_service.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/text_reveal.h"
#include "text_procs_internal.h"

namespace lm::host {
namespace {

using namespace textprocs;

int32_t SetEditObject(ObjectRef object) { return T().SetEditObject(object); }

int32_t BeginTextEditing(TextRecord** handle) {
  return T().BeginEditing(RecordOf(handle)) ? kResultOk : kResultRefused;
}

void EndTextEdit() { T().EndEdit(); }

void EndEditObject(ObjectRef object, int32_t /*mode*/) {
  if (object == T().editObject()) T().EndEdit();
}

void SaveEditContext() { T().SaveContext(); }
void RestoreEditContext() { T().RestoreContext(); }

int16_t UpdateTextObject() { return T().UpdateEditObject(); }

int32_t RecalcText(TextRecord** handle) {
  TextRecord* record = RecordOf(handle);
  if (record == nullptr) return kResultRefused;
  T().FlushTyped(*record);
  T().Recalc(*record);
  T().NotifyReflow(*record);
  return kResultOk;
}

int32_t UpdateTextRecord(const Rect16* area, TextRecord* record, int32_t mode) {
  if (!T().IsRecord(record)) return kResultRefused;
  if (mode == 2) {
    if (!Fits(area)) return kResultRefused;
    record->rect = *area;
  }
  T().FlushTyped(*record);
  T().Recalc(*record);
  return kResultOk;
}

int32_t RecalcTextObject(ObjectRef ref) {
  DrawingObject* object = TextObject(ref);
  if (object == nullptr) return kResultRefused;
  if (object->ref == T().editObject()) return T().UpdateEditObject();
  CurrentHost().documents().RecalcBounds(*object);
  return kResultOk;
}

// The stored data of the text: of the record in edit too, which keeps it.
template <typename Set>
int32_t SetTextData(ObjectRef ref, Set set) {
  DrawingObject* object = TextObject(ref);
  if (object == nullptr) return kResultRefused;
  set(object->editExtras().text.data);
  return kResultOk;
}

int32_t SetTextObjectState(ObjectRef object, int32_t state) {
  return SetTextData(object, [state](TextObjectData& data) { data.state = uint32_t(state); });
}

int32_t SetTextObjectOption(ObjectRef object, int32_t option) {
  return SetTextData(object, [option](TextObjectData& data) { data.option = uint32_t(option); });
}

void PrepareTextRecord(TextRecord* record) {
  if (T().IsRecord(record)) T().FlushTyped(*record);
}

void PrepareTextRecordChange(TextRecord** handle) { PrepareTextRecord(RecordOf(handle)); }

void PrepareNewText(TextRecord* record) {
  if (!T().IsRecord(record)) return;
  const DocumentText& defaults = T().documentText();
  T().Edit(record, [&](TextRecord& r, TextContent& content, TextStyle& typing) -> const TextStyle* {
    if (content.chars.empty()) {
      content = text::Plain("", defaults.defaultStyle);
      text::ApplyParagraph(content, 0, 0, ~uint32_t(kParaRuler), defaults.defaultFormat);
    }
    if (content.ownRuler.empty()) content.ownRuler = defaults.defaultRuler;
    r.selStart = r.selEnd = 0;
    typing = defaults.defaultStyle;
    return &typing;
  });
}

void SetTextSelectionRange(TextRecord** handle, int32_t start, int32_t end, const Rect16* /*rect*/, int32_t /*mode*/) {
  T().Edit(RecordOf(handle), [&](TextRecord& record, TextContent& content, TextStyle&) -> const TextStyle* {
    const int32_t length = int32_t(content.chars.size());
    // -1 as the end is a caret at the start, never a range.
    if (start == -1) start = record.selEnd;
    if (end == -1) end = start;
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    record.selStart = std::min(start, end);
    record.selEnd = std::max(start, end);
    return nullptr;
  });
}

void SetTextSelection(int32_t start, int32_t end, TextRecord** handle) {
  TextRecord* edited = T().editRecord();
  SetTextSelectionRange(handle != nullptr ? handle : &edited, start, end, nullptr, 0);
}

void GetTextSelectionRange(TextRecord** handle, int32_t* first, int32_t* last) {
  TextRecord* record = RecordOf(handle);
  if (record == nullptr) return;
  const int32_t length = std::max(record->length, 0);
  const int32_t a = std::clamp(record->selStart, 0, length);
  if (Fits(first)) *first = a;
  if (Fits(last)) *last = std::clamp(record->selEnd, a, length);
}

int32_t FlushTypedText(TextRecord** handle) {
  TextRecord* record = RecordOf(handle);
  return record != nullptr ? T().FlushTyped(*record) : kResultRefused;
}

std::map<DocumentRef, FixedPoint> gViewOrigins;

// The headless view shows a whole page: revealing the selection brings the
// page of the text in edit forward and keeps where the view was put.
void RevealTextSelection(TextRecord* record, const Rect16* location) {
  Host& host = CurrentHost();
  const ObjectRef object = T().editObject();
  if (record == nullptr || object == kNoObject) return;
  PageService& pages = *host.services().page;
  for (int32_t p = 1; p <= pages.GetPageCount(); ++p) {
    const PageRef page = pages.GetPageByIndex(p);
    ObjectPosition position{};
    if (pages.FindObjectLayer(page, object, &position) == 0) continue;
    if (page != pages.GetCurrentPage()) pages.SetCurrentPage(page);
    break;
  }
  const Document* document = host.documents().current();
  if (document != nullptr && Fits(location))
    gViewOrigins[document->ref] = {IntToFixed(location->top), IntToFixed(location->left)};
}

TextRevealSuite gTextReveal = {RevealTextSelection};

}  // namespace

FixedPoint ViewOriginOf(DocumentRef document) {
  const auto at = gViewOrigins.find(document);
  return at != gViewOrigins.end() ? at->second : FixedPoint{};
}

void textprocs::PublishTextRevealSuite(Host& host) {
  host.broker().PublishHostSuite(kTextRevealSuiteName, kTextRevealSuiteVersion, &gTextReveal,
                                 sizeof gTextReveal / sizeof(SuiteProc));
}

void textprocs::InstallEditProcs(HostProcs& procs) {
  procs.SetEditObject = &SetEditObject;
  procs.BeginTextEditing = &BeginTextEditing;
  procs.EndTextEdit = &EndTextEdit;
  procs.EndEditObject = &EndEditObject;
  procs.SaveEditContext = &SaveEditContext;
  procs.RestoreEditContext = &RestoreEditContext;
  procs.UpdateTextObject = &UpdateTextObject;
  procs.UpdateTextRecord = &UpdateTextRecord;
  procs.RecalcText = &RecalcText;
  procs.RecalcTextObject = &RecalcTextObject;
  procs.SetTextObjectState = &SetTextObjectState;
  procs.SetTextObjectOption = &SetTextObjectOption;
  procs.PrepareTextRecord = &PrepareTextRecord;
  procs.PrepareTextRecordChange = &PrepareTextRecordChange;
  procs.PrepareNewText = &PrepareNewText;
  procs.SetTextSelectionRange = &SetTextSelectionRange;
  procs.SetTextSelection = &SetTextSelection;
  procs.GetTextSelectionRange = &GetTextSelectionRange;
  procs.FlushTypedText = &FlushTypedText;
}

}  // namespace lm::host
