// The host's text tool ('TEXT') and the operations that tools making or
// restyling text call on it. A press on a text object edits it, its caret at
// the character nearest to the pointer (a drag selects the range dragged
// over); a press elsewhere makes a new text there, one "Undo Create" step,
// in which what is typed wraps at the page's margin. Tools of modules make their texts
// through CreateTextAtPoint and, with an entry chosen, hand the text back to
// the user's typing with FinishToolClick.
#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "host/documents.h"
#include "host/host.h"
#include "host/text.h"
#include "host/ui.h"
#include "platform/cursors.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/services/page_service.h"
#include "sdk/text_tool_messages.h"
#include "ui_internal.h"

namespace lm::host {
namespace {

enum class Entry { kNone, kHorizontal, kVertical };

// What a click of a text-making tool leaves for the end of that click.
struct TextToolState {
  bool verticalCreation = false;
  Entry entry = Entry::kNone;
  ObjectRef clicked = kNoObject;  // the text the last CreateTextAtPoint made or hit
  int32_t caret = 0;              // where its caret was put
};
TextToolState gTextTool;

TextRecord** EditHandle(Host& host) { return &host.globals().hostContext->activeText; }

// The edit of `object` with its caret at the character nearest to `point`.
ObjectRef EditAt(Host& host, ObjectRef object, const FixedPoint& point) {
  HostProcs& procs = host.procs();
  if (procs.SetEditObject(object) != kResultOk || *EditHandle(host) == nullptr) return kNoObject;
  const int32_t at = std::max(procs.TextOffsetAtPoint(EditHandle(host), &point, nullptr), 0);
  procs.SetTextSelection(at, at, EditHandle(host));
  gTextTool.clicked = object;
  gTextTool.caret = at;
  return object;
}

// The frame of a new text at the point: its first line starts there and
// it reaches to the page's right and bottom margins (at least an inch wide
// and a line tall), so that what is typed wraps there. A vertical text's
// first column starts there, the point its top right corner, and the frame
// reaches to the page's bottom and left margins (at least an inch tall and
// a line wide).
FixedRect NewTextFrame(Host& host, const FixedPoint& point, bool vertical) {
  const Fixed line = IntToFixed(std::max<int32_t>(host.text().documentText().defaultStyle.size, 1));
  const FixedRect page = ViewedPage();
  const FixedRect margins = host.documents().current()->setup.margins;
  if (vertical) {
    const Fixed left = std::min<Fixed>(page.left + margins.left, point.h - line - line / 4);
    const Fixed bottom = std::max<Fixed>(page.bottom - margins.bottom, point.v + IntToFixed(72));
    return {point.v, left, bottom, point.h};
  }
  const Fixed right = std::max<Fixed>(page.right - margins.right, point.h + IntToFixed(72));
  const Fixed bottom = std::max<Fixed>(page.bottom - margins.bottom, point.v + line + line / 4);
  return {point.v, point.h, bottom, right};
}

// A new empty text at the point; the document's defaults for new text are
// its typing style.
ObjectRef NewTextAt(Host& host, const FixedPoint& point) {
  HostProcs& procs = host.procs();
  const FixedRect frame = NewTextFrame(host, point, gTextTool.verticalCreation);
  ObjectRef object = kNoObject;
  if (MakeShape(host, kObjectText, frame, &object) != kResultOk || object == kNoObject) return kNoObject;
  if (procs.SetEditObject(object) != kResultOk || *EditHandle(host) == nullptr) return kNoObject;
  TextRecord& record = **EditHandle(host);
  procs.PrepareNewText(&record);
  if (gTextTool.verticalCreation) record.flags |= kTextVertical;
  procs.UpdateTextObject();
  procs.SetTextSelection(0, 0, EditHandle(host));
  gTextTool.clicked = object;
  gTextTool.caret = 0;
  return object;
}

ObjectRef CreateTextAtPoint(WindowPoint window, uint16_t) {
  Host& host = CurrentHost();
  HostProcs& procs = host.procs();
  gTextTool.clicked = kNoObject;
  if (procs.HasActiveDocument() == 0) return kNoObject;
  FixedPoint point{};
  procs.WindowToDocPoint(&window, &point);
  const ObjectRef under = procs.ObjectAtWindowPoint(window);
  if (under != kNoObject && procs.GetObjectKind(under) == kObjectText) {
    return procs.IsObjectProtected(under) != 0 ? kNoObject : EditAt(host, under, point);
  }
  // A locked layer takes no new object.
  PageService& pages = *host.services().page;
  if (pages.GetLayerLocked(pages.GetCurrentLayer()) != 0) return kNoObject;
  return NewTextAt(host, point);
}

void SetVerticalTextCreation(int32_t vertical) { gTextTool.verticalCreation = vertical != 0; }
void UseHorizontalTextEntry(int32_t on) { gTextTool.entry = on != 0 ? Entry::kHorizontal : Entry::kNone; }
void UseVerticalTextEntry(int32_t on) { gTextTool.entry = on != 0 ? Entry::kVertical : Entry::kNone; }

void FinishToolClick(PaletteTool*) {
  Host& host = CurrentHost();
  const Entry entry = std::exchange(gTextTool.entry, Entry::kNone);
  const ObjectRef object = std::exchange(gTextTool.clicked, kNoObject);
  if (entry == Entry::kNone || object == kNoObject || host.procs().GetObjectKind(object) != kObjectText) return;
  if (host.text().SetEditObject(object) != kResultOk) return;
  TextRecord& record = *host.text().editRecord();
  // Vertical entry types down the column: the text takes that direction.
  if (entry == Entry::kVertical && (record.flags & kTextVertical) == 0) {
    record.flags |= kTextVertical;
    host.procs().UpdateTextObject();
  }
  const int32_t caret = std::clamp(gTextTool.caret, 0, record.length);
  host.text().UserEdit(object, caret, -1);
}

// The vertical text pointer: an I-beam lying on its side.
platform::HCURSOR VerticalBeam() {
  static platform::HCURSOR beam = nullptr;
  if (beam != nullptr) return beam;
  constexpr int kSize = 32, kRow = kSize / 8;
  std::array<unsigned char, kSize * kRow> andPlane{}, xorPlane{};
  andPlane.fill(0xFF);
  const auto ink = [&](int x, int y) { andPlane[size_t(y * kRow + x / 8)] &= uint8_t(~(0x80 >> (x % 8))); };
  for (int x = 6; x <= 25; ++x) ink(x, 16);
  for (int y = 12; y <= 20; ++y) ink(5, y), ink(26, y);
  beam = platform::CreateCursor(nullptr, 16, 16, kSize, kSize, andPlane.data(), xorPlane.data());
  return beam;
}

void SetTextToolCursor(const void*, int32_t vertical) {
  platform::SetCursor(vertical != 0 ? VerticalBeam()
                                    : platform::LoadCursorA(nullptr, platform::MAKEINTRESOURCEA(platform::IDC_IBEAM)));
}

int32_t PickUpTextStyle(WindowPoint window, ObjectRef object, int32_t* offset, int32_t* line, int32_t* run,
                        TextStyle* style) {
  Host& host = CurrentHost();
  HostProcs& procs = host.procs();
  if (style == nullptr || procs.GetObjectKind(object) != kObjectText) return kResultRefused;
  // The text in edit holds what was typed last; another text is opened for the look.
  const bool inEdit = host.text().editObject() == object && host.text().editRecord() != nullptr;
  TextRecord* opened = nullptr;
  TextRecord* record = host.text().editRecord();
  if (!inEdit) {
    if (procs.OpenObjectText(object, &opened, 0) != object || opened == nullptr) return kResultRefused;
    record = opened;
  }
  FixedPoint point{};
  procs.WindowToDocPoint(&window, &point);
  int32_t foundLine = 0;
  const int32_t at = std::max(procs.TextOffsetAtPoint(&record, &point, &foundLine), 0);
  // The style of the character after the boundary; at the end, the last one's.
  const int32_t character = std::max(std::min(at, record->length - 1), 0);
  int32_t index = 0, found = -1;
  TextRun piece{};
  TextStyle looked{};
  while (procs.GetTextRun(&record, index, &piece, &looked) == 0) {
    if (piece.first > character) break;
    *style = looked;
    found = index++;
  }
  if (opened != nullptr) procs.ReleaseTextRecord(opened);
  if (found < 0) return kResultRefused;
  if (offset != nullptr) *offset = at;
  if (line != nullptr) *line = foundLine;
  if (run != nullptr) *run = found;
  return kResultOk;
}

uint8_t IsModifierKeyDown() { return CurrentHost().procs().IsControlKeyDown(); }

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || uint8_t(c) >= 0x80; }

int32_t FindWordBoundary(TextRecord* record, int32_t position, int32_t direction) {
  Host& host = CurrentHost();
  if (record == nullptr || !host.text().IsRecord(record) || record->chars == nullptr || position < 0 ||
      position > record->length || record->length > int32_t(host.procs().GetBlockSize(record->chars)))
    return -1;
  const char* chars = record->chars;
  int32_t at = position;
  if (direction < 0) {
    while (at > 0 && IsWordCharacter(chars[at - 1])) --at;
  } else {
    while (at < record->length && IsWordCharacter(chars[at])) ++at;
  }
  return at;
}

// The tool itself: a press edits or makes a text and leaves it in edit for
// typing, the range dragged over selected.
int32_t Pressed(Host& host, const ToolMouseEvent& event) {
  HostProcs& procs = host.procs();
  const ObjectRef object = CreateTextAtPoint(event.window, event.modifiers);
  if (object == kNoObject) {
    procs.MessageBeep(0);
    return 1;
  }
  const int32_t anchor = gTextTool.caret;
  gTextTool.clicked = kNoObject;
  MouseState state{};
  procs.TrackMouseDrag(&state, nullptr, nullptr);
  FixedPoint end = event.point;
  procs.GetMousePosition(&end, 0);
  int32_t active = anchor;
  if (end.h != event.point.h || end.v != event.point.v)
    active = std::max(procs.TextOffsetAtPoint(EditHandle(host), &end, nullptr), 0);
  host.text().UserEdit(object, anchor, active);
  return 1;
}

int32_t TextToolProc(PaletteTool*, uint32_t code, void* data) {
  Host& host = CurrentHost();
  switch (code) {
    case TM_TOOL_SET_CURSOR:
    case 0x0300000E: SetTextToolCursor(data, 0); return 1;
    case TM_TOOL_MOUSE_DOWN:
    case TM_TOOL_DOUBLE_CLICK: return data != nullptr ? Pressed(host, *static_cast<const ToolMouseEvent*>(data)) : 0;
    case TM_TOOL_DESELECT: host.text().EndEdit(); return 1;
    default: return 0;
  }
}

}  // namespace

void RegisterTextTool(Host& host, Ui& ui) {
  gTextTool = TextToolState{};
  PaletteToolData data{};
  data.id = int32_t(ui.toolCount()) + 1;
  data.code = kHostTextTool;
  data.group = 0x44524157;  // 'DRAW'
  data.position = 4;
  data.ownerTool = -1;
  ui.RegisterTool(data, 0, &TextToolProc);
  HostProcs& procs = host.procs();
  procs.CreateTextAtPoint = &CreateTextAtPoint;
  procs.SetVerticalTextCreation = &SetVerticalTextCreation;
  procs.UseHorizontalTextEntry = &UseHorizontalTextEntry;
  procs.UseVerticalTextEntry = &UseVerticalTextEntry;
  procs.FinishToolClick = &FinishToolClick;
  procs.SetTextToolCursor = &SetTextToolCursor;
  procs.PickUpTextStyle = &PickUpTextStyle;
  procs.IsModifierKeyDown = &IsModifierKeyDown;
  procs.FindWordBoundary = &FindWordBoundary;
}

}  // namespace lm::host
