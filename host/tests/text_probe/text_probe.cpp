// A test-only module that fills text objects through the host's text
// operations in the order the import modules call them, and a menu command
// whose dialog answer goes into the text being edited.
#include <cmath>
#include <cstring>
#include <string>

#include "sdk/dialog_template.h"
#include "sdk/fixed.h"
#include "shell/module_globals.h"
#include "text_probe_messages.h"

namespace {

using Kind = lm::DialogItemKind;

constexpr lm::DialogItemTemplate kItems[] = {
    {Kind::kButton, 1, {70, 100, 90, 160}, "OK"},
    {Kind::kButton, 2, {70, 20, 90, 80}, "Cancel"},
    {Kind::kEdit, textprobe::kWordItem, {10, 20, 30, 160}, ""},
};
constexpr lm::DialogTemplate kWord = {textprobe::kWordDialog, "Insert Word", 180, 100, lm::ResourceList(kItems)};
constexpr lm::BlobResource kBlobs[] = {lm::DialogBlob(kWord)};
constexpr int32_t kCommandNumber = 1;

const lm::HostProcs& Host() { return *lm::ModuleHostProcs; }
lm::HostGlobals& Globals() { return *lm::ModuleHostGlobals; }
lm::TextRecord** EditText() { return &Globals().hostContext->activeText; }

// --- an import's framed text

// The layout and the update, with the host flags the import sets around them.
void RecalcTextLayout() {
  Globals().textRecalcMode = 3;
  Host().RecalcText(EditText());
  Globals().textRecalcMode = 0;
}

void UpdateText() {
  Globals().inTextUpdate = 1;
  Host().UpdateTextObject();
  Globals().inTextUpdate = 0;
}

void BeginFramedText(const lm::FixedRect& frame, lm::ObjectRef object) {
  Host().MakeObjectOfKind(lm::kObjectText, object);
  Host().SetObjectField(object, 0, 512);
  Host().SetObjectBounds(&frame, object);
  Host().SetEditObject(object);
  Host().BeginTextEditing(EditText());
  RecalcTextLayout();
  UpdateText();
}

void InsertTextRun(int32_t start, const char* chars, int32_t length, const lm::TextStyle& style, uint32_t mode,
                   int32_t runScale, bool markRun) {
  lm::TextRecord* record = *EditText();
  const int32_t saved = record->selMode;
  record->selMode = 0;
  Host().SetTextSelection(start, start + length, EditText());
  Host().SetTextStyle(mode, &style, 0, EditText());
  Host().InsertText(chars, length, EditText());
  Host().SetTextSelection(start, start + length, EditText());
  if (markRun) record->flags |= 0x400;
  lm::ParagraphFormat spacing{};
  spacing.wordSpacing[1] = (lm::DoubleToFixed(runScale * 3.8 + 100.0) - 0x640000) / 100;
  spacing.letterSpacing[1] = (lm::DoubleToFixed(100.0) - 0x640000) / 100;
  Host().SetParagraphFormat(EditText(), lm::kParaWordSpacingDesired | lm::kParaLetterSpacingDesired, &spacing);
  record->selMode = saved;
}

void FramedText(textprobe::FramedTextOrder& order) {
  order.object = Host().NewObject();
  BeginFramedText(order.frame, order.object);
  // BeginTextEdit: the framed text (field 512 is 0) is edited in frame mode.
  Host().SetEditObject(order.object);
  if (Host().GetObjectField(order.object, 512) == 0) Globals().textFrameMode = 1;
  Host().BeginTextEditing(EditText());
  struct Run {
    const char* chars;
    int16_t font;
    uint8_t face;
  } const runs[] = {{"Sans ", 1, 0}, {"Serif\r", 2, lm::kFaceItalic}, {"Sans bold", 1, lm::kFaceBold}};
  int32_t at = 0;
  for (int i = 0; i < 3; ++i) {
    lm::TextStyle style{};
    style.font = runs[i].font;
    style.face = runs[i].face;
    style.size = 14;
    const int32_t length = int32_t(std::strlen(runs[i].chars));
    InsertTextRun(at, runs[i].chars, length, style, lm::kSelectFont | lm::kSelectFace | lm::kSelectSize,
                  order.runScales[i], i == 1);
    at += length;
  }
  // RecalcTextLayout and EndTextEdit, each leaving frame mode.
  Globals().textFrameMode = 0;
  RecalcTextLayout();
  UpdateText();
}

// --- a DXF TEXT entity

void DxfText(textprobe::DxfTextOrder& order) {
  order.object = Host().NewObject();
  Host().MakeObjectOfKind(lm::kObjectText, order.object);
  Host().SetObjectBounds(&order.box, order.object);
  lm::TextStyle style{};
  style.font = order.font;
  style.size = int16_t(order.size >> 16);
  style.sizeFraction = uint16_t(order.size & 0xFFFF);
  style.kerning = order.widthFactor == 1.0 ? 0 : lm::DoubleToFixed(order.widthFactor - 1.0);
  std::memset(style.scaleNum, 0, sizeof style.scaleNum);
  const int32_t ones = 0x10001;
  std::memcpy(style.scaleNum, &ones, 4);
  std::memcpy(style.scaleDen, &ones, 4);
  Globals().inTextUpdate = 1;
  Globals().objectBuildFlag = 1;
  Globals().textEditMode = 1;
  if (Host().SetEditObject(order.object) == -1) {
    order.status = -108;
    return;
  }
  Host().ActivateTextRecord(EditText());
  (*EditText())->autoWidth = 1;
  Host().SetTextSelection(0, 0, EditText());
  lm::ParagraphFormat paragraph{};
  paragraph.alignment = order.alignment;
  Host().SetParagraphStyle(EditText(), 4, &paragraph);
  const std::string text = order.text;
  Host().SetTextSelection(0, int32_t(text.size()), EditText());
  Host().SetTextStyle(0x50000F, &style, 0, EditText());
  std::string pending;
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 3, "%%u") == 0) {
      if (pending.empty()) {
        style.face |= lm::kFaceUnderline;
      } else {
        Host().InsertText(pending.data(), int32_t(pending.size()), EditText());
        Host().RecalcText(EditText());
        pending.clear();
        style.face ^= lm::kFaceUnderline;
      }
      i += 3;
      Host().SetTextStyle(15, &style, 0, EditText());
      continue;
    }
    pending += text[i++];
  }
  Host().InsertText(pending.data(), int32_t(pending.size()), EditText());
  Host().RecalcText(EditText());
  order.status = Host().UpdateTextObject();
  Globals().inTextUpdate = 0;
  Globals().objectBuildFlag = 0;
  Globals().textEditMode = 0;
}

// --- the menu command

int32_t WordProc(lm::DialogWindow* window, int32_t item, uint32_t code, void*) {
  if (code == lm::TM_DIALOG_INIT) {
    lm::EditItemSetup word{};
    word.kind = lm::kEditKindText;
    word.itemId = textprobe::kWordItem;
    Host().InitEditItem(window, &word);
    return 1;
  }
  if (code == lm::TM_DIALOG_ITEM_HIT && item == 1) {
    char word[64] = {};
    Host().GetDialogItemText(window, textprobe::kWordItem, word, sizeof word);
    Host().InsertText(word, int32_t(std::strlen(word)), EditText());
  }
  return 0;
}

void AddCommand() {
  lm::CommandItemRecord record{};
  record.appInstance = lm::ModuleHostGlobals->appInstance;
  record.text = "&Insert Word...\tCtrl+I";  // read as "Insert Word..."
  record.owner = textprobe::kCode;
  record.number = kCommandNumber;
  record.one = 1;
  lm::MenuHandle item = Host().NewCommandItem(&record);
  if (item != nullptr && !Host().AddToHostMenu(textprobe::kTextMenu, item)) Host().DisposeMenu(item);
}

int32_t RunWordDialog() {
  lm::DialogRecord record{};
  record.instance = lm::ModuleInstance;
  record.id = textprobe::kWordDialog;
  record.proc = WordProc;
  std::strcpy(record.title, "Insert Word");
  return Host().RunModalDialog(&record);
}

}  // namespace

int32_t ToolDispatch() {
  lm::ToolParams& params = *lm::CurrentToolParams;
  switch (params.messageCode) {
    case lm::TM_INIT: AddCommand(); return 0;
    case textprobe::kFramedText: FramedText(*static_cast<textprobe::FramedTextOrder*>(params.messageData)); return 0;
    case textprobe::kDxfText: DxfText(*static_cast<textprobe::DxfTextOrder*>(params.messageData)); return 0;
    case lm::TM_MENU_ENABLE: {
      // Only while a text is being edited.
      auto& record = *static_cast<lm::MenuCommandRecord*>(params.messageData);
      if (Globals().hostContext->editObject == -1) Host().DisableMenuItem(record.item);
      return 0;
    }
    case lm::TM_MENU_COMMAND: return RunWordDialog();
    default: return 0;
  }
}

LM_MODULE_RESOURCES({
    .name = "textprobe",
    .toolList = lm::ModuleTool(textprobe::kCode),
    .strings = {},
    .blobs = lm::ResourceList(kBlobs),
});
