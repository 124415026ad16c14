#include "text_object.h"

#include <cstring>

#include "sdk/text_records.h"
#include "sdk/text_tool_messages.h"
#include "shell/module_globals.h"
#include "suite_table.h"

namespace lm::import::obj {

namespace {

HostGlobals& Globals() { return *ModuleHostGlobals; }
TextRecord** ActiveText() { return &Globals().hostContext->activeText; }

void RecalcActiveText() {
  Globals().textRecalcMode = 3;
  Host().RecalcText(ActiveText());
  Globals().textRecalcMode = 0;
}

void UpdateActiveText() {
  Globals().inTextUpdate = 1;
  Host().UpdateTextObject();
  Globals().inTextUpdate = 0;
}

}  // namespace

Fixed RunScaleWord(double runScale) { return (Host().DoubleToFixed(runScale * 3.8 + 100.0) - 0x640000) / 100; }

void CTextObj::CreateObject() {
  MakeObject(kObjectText);
  Host().SetObjectField(object, 1, kTextKindField);
  const FixedRect unit{0, 0, 1, 1};
  SetBounds(&unit);
}

bool CTextObj::IsFramed() const { return Host().GetObjectField(object, kTextKindField) == 0; }

void CTextObj::BeginFramedText(const FixedRect* frameRect) {
  HostProcs& host = Host();
  MakeObject(kObjectText);
  host.SetObjectField(object, 0, kTextKindField);
  SetBounds(frameRect);
  host.SetEditObject(object);
  host.BeginTextEditing(ActiveText());
  ViewProcs* view = Globals().hostContext->viewProcs;
  if (view != nullptr && view->BeginViewDrawing != nullptr) view->BeginViewDrawing();
  // The text-flow module, when loaded, links the new frame; its answer is
  // not needed.
  CToolGate().SendWithData(FourCC("TexU"), 7, TM_NEW_TEXT_FRAME, reinterpret_cast<void*>(intptr_t(object)));
  RecalcActiveText();
  UpdateActiveText();
  if (view != nullptr && view->EndViewDrawing != nullptr) view->EndViewDrawing();
}

void CTextObj::BeginTextEdit() {
  Host().SetEditObject(object);
  if (IsFramed()) Globals().textFrameMode = 1;
  Host().BeginTextEditing(ActiveText());
}

void CTextObj::InsertTextRun(int32_t start, const char* chars, int32_t length, const void* style, uint32_t styleMode,
                             int32_t runScale, bool markRun) {
  HostProcs& host = Host();
  TextRecord* record = *ActiveText();
  if (record == nullptr) return;
  const int32_t end = start + length;
  const int32_t savedMode = record->selMode;
  record->selMode = 0;
  host.SetTextSelection(start, end, ActiveText());
  host.SetTextStyle(styleMode, static_cast<const TextStyle*>(style), 0, ActiveText());
  host.InsertText(chars, length, ActiveText());
  host.SetTextSelection(start, end, ActiveText());
  record = *ActiveText();
  if (record == nullptr) return;
  if (markRun) record->flags |= kMarkedRunFlag;
  ParagraphFormat paragraph{};
  paragraph.wordSpacing[1] = RunScaleWord(runScale);                          // byte 72
  paragraph.letterSpacing[1] = (host.DoubleToFixed(100.0) - 0x640000) / 100;  // byte 84: 0
  host.SetParagraphFormat(ActiveText(), kRunParagraphMask, &paragraph);
  record->selMode = savedMode;
}

void CTextObj::RecalcTextLayout() {
  if (IsFramed()) Globals().textFrameMode = 0;
  RecalcActiveText();
}

void CTextObj::EndTextEdit() {
  if (IsFramed()) Globals().textFrameMode = 0;
  UpdateActiveText();
}

}  // namespace lm::import::obj
