#include "url_assignment.h"

#include <algorithm>
#include <cstring>

#include "curve_text_links.h"
#include "linkmarks_ids.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/slice_records.h"
#include "sdk/tool_string.h"
#include "server_aliases.h"
#include "shell/module_globals.h"
#include "text_links.h"
#include "url_palette.h"
#include "url_suite.h"
#include "url_table.h"
#include "url_text.h"

namespace lm::linkmarks {
namespace {

ActionService& UrlActions() { return *Services().action; }
UndoService& AssignUndo() { return *Services().undo; }

// The items of a recorded assignment.
constexpr uint32_t kKeyStamp = 25116;
constexpr int32_t kStampValue = 8000010;
constexpr uint32_t kKeyLinkColor = 35911;
constexpr uint32_t kKeyUrl = 35912;
constexpr uint32_t kKeyUrlByte = 35913;
constexpr uint32_t kKeyStyleBits = 35914;
constexpr uint32_t kKeyLinkStyleOn = 35915;

bool LayerEditable() {
  PageService& pages = *Services().page;
  return pages.IsLayerEditable(pages.GetCurrentLayer()) != 0;
}

bool IsTextObject(ObjectRef object) { return object != -1 && Host().GetObjectKind(object) == kObjectText; }
bool InTextEdit() { return ModuleHostGlobals->hostContext->editObject != -1; }

LinkLook LookOf(const UrlAssignment& record) {
  LinkLook look;
  look.linkStyleOn = record.linkStyleOn != 0;
  look.colour = record.linkColor;
  look.styleBits = record.styleBits;
  return look;
}

// The URL on text: the edited selection or the style of new text when
// nothing is selected, all of a text object's text.
int32_t LinkText(ObjectRef object, const char* url, const UrlAssignment& record) {
  if (object != -1) return LinkWholeTextObject(object, url, LookOf(record));
  if (!InTextEdit()) return LinkCurrentTextStyle(url, LookOf(record));
  const ObjectRef edited = ModuleHostGlobals->hostContext->editObject;
  const int32_t status = LinkEditedSelection(url, LookOf(record));
  Host().InvalidateObject(edited, 1);
  return status;
}

int32_t UnlinkText(ObjectRef object, bool linkStyleOn) {
  if (object != -1) return UnassignTextObjectUrl(object, linkStyleOn);
  if (InTextEdit()) {
    RemoveLinkFromEditedText(linkStyleOn);
  } else {
    RemoveLinkFromCurrentStyle(linkStyleOn);
  }
  return 0;
}

void ShowFailure(int32_t status, int32_t operation) {
  Host().ShowErrorAlert(int16_t(status), ToolString().FromResource(operation), ToolString(""));
}

// The number of the table entry holding `url`, made when there is none.
int32_t EntryFor(const char* url, int32_t* number) {
  if (EnsureUrlTable() == nullptr) return kResultOutOfMemory;
  *number = FindUrlEntry(CurrentUrlTable(), url);
  return *number != 0 ? 0 : SuiteNewUrlEntry(number, url);
}

}  // namespace

bool NormaliseLinkText(char (&url)[kUrlAssignmentBytes]) {
  url[kUrlAssignmentBytes - 1] = 0;
  if (std::strlen(url) >= kMaxLinkText) return false;
  StripControlChars(url);
  if (IsUnusableLinkText(url) != 0) return false;
  return AddSchemeToWwwText(url) == 0;
}

int32_t AssignUrl(ObjectRef object, const UrlAssignment& record) {
  if (!LayerEditable()) return 0;
  char url[kUrlAssignmentBytes];
  std::memcpy(url, record.url, sizeof url);
  url[kUrlAssignmentBytes - 1] = 0;
  // A relative link becomes absolute when the settings ask for it; missing
  // settings have been shown and nothing is assigned.
  const int32_t absolute = MakeAbsoluteUrl(url, sizeof url);
  if (absolute == kAliasesIncomplete) return 0;
  if (absolute != 0) {
    ShowFailure(absolute, kStrAssignUrlOperation);
    return absolute;
  }
  if (!NormaliseLinkText(url)) return 0;
  int32_t status = AssignUndo().BeginUndoGroup();
  if (status == 0) {
    if (object == -1 || IsTextObject(object)) {
      status = LinkText(object, url, record);
    } else if (IsCurveTextObject(object)) {
      status = LinkCurveText(object, url, LookOf(record));
    } else {
      int32_t number = 0;
      // Without an entry the object keeps the URL it had.
      status = EntryFor(url, &number);
      if (status == 0) status = SuiteSetObjectUrlIndex(object, number);
    }
    if (status == 0) {
      MarkDocumentTouched();
      status = AssignUndo().SetUndoText(ToolString().FromResource(kStrUndoAssignUrl).Text(),
                                        ToolString().FromResource(kStrUndoAssignUrl + 1).Text());
    }
    status = AssignUndo().EndUndoGroup(status);
  }
  if (status != 0) ShowFailure(status, kStrAssignUrlOperation);
  return status;
}

int32_t UnassignUrl(ObjectRef object, bool linkStyleOn) {
  if (!LayerEditable()) return 0;
  int32_t status = AssignUndo().BeginUndoGroup();
  if (status == 0) {
    if (object == -1 || IsTextObject(object)) {
      status = UnlinkText(object, linkStyleOn);
    } else if (IsCurveTextObject(object)) {
      status = UnlinkCurveText(object, linkStyleOn);
    } else {
      // An object without a URL is left as it is; its group still closes.
      SuiteSetObjectUrlIndex(object, 0);
    }
    if (status == 0)
      status = AssignUndo().SetUndoText(ToolString().FromResource(kStrUndoUnassignUrl).Text(),
                                        ToolString().FromResource(kStrUndoUnassignUrl + 1).Text());
    status = AssignUndo().EndUndoGroup(status);
  }
  if (status == 0) MarkDocumentTouched();
  if (status != 0) ShowFailure(status, kStrUnassignUrlOperation);
  return status;
}

int32_t RecordUrlAssignment(const UrlAssignment& record) {
  ActionService& actions = UrlActions();
  ActionWriter* writer = actions.NewWriter();
  if (writer == nullptr) return -1;
  int32_t status = actions.PutInteger(writer, kKeyStamp, kStampValue);
  if (status == 0) status = actions.PutColor(writer, kKeyLinkColor, &record.linkColor);
  if (status == 0) status = actions.PutArray(writer, kKeyUrl, kTypeByte, kKeyUrlByte, kUrlAssignmentBytes, record.url);
  const char bits[2] = {char(record.styleBits), 0};
  if (status == 0) status = actions.PutText(writer, kKeyStyleBits, bits);
  if (status == 0) status = actions.PutBoolean(writer, kKeyLinkStyleOn, record.linkStyleOn != 0 ? 1 : 0);
  ActionDescriptor* descriptor = nullptr;
  status = actions.CloseWriter(status, writer, &descriptor);
  if (status == 0) status = actions.RecordAction(kOwner, kUrlAssignmentAction, descriptor, kStepDialogHidden);
  return status;
}

namespace {

// The recorded URL: the field's text, NUL-terminated within what a field
// holds; anything else is refused before a byte of it is used.
int32_t ReadRecordedUrl(ActionReader* reader, char (&url)[kUrlAssignmentBytes]) {
  ActionService& actions = UrlActions();
  uint32_t type = 0, key = 0, count = 0;
  MemBlock elements = nullptr;
  int32_t status = actions.ReadArray(reader, &type, &key, &count, &elements);
  if (status != 0) return status;
  const uint32_t size = elements != nullptr ? Host().GetBlockSize(elements) : 0;
  const uint32_t bytes = count < size ? count : size;
  const auto* text = static_cast<const char*>(elements);
  const uint32_t limit = bytes < kMaxFieldUrl + 1 ? bytes : kMaxFieldUrl + 1;
  const char* end = text != nullptr ? static_cast<const char*>(std::memchr(text, 0, limit)) : nullptr;
  if (type != kTypeByte || end == nullptr) {
    status = -1;
  } else {
    std::memset(url, 0, sizeof url);
    std::memcpy(url, text, size_t(end - text));
  }
  if (elements != nullptr) Host().FreeMemBlock(elements);
  return status;
}

int32_t ReadUrlDescriptor(ActionDescriptor* descriptor, UrlAssignment& record) {
  ActionService& actions = UrlActions();
  ActionReader* reader = descriptor != nullptr ? actions.OpenReader(descriptor, nullptr) : nullptr;
  if (reader == nullptr) return -1;
  uint32_t key = 0, type = 0;
  int32_t status = -1;
  if (actions.GetNextKey(reader, &key, &type) != 0 && key == kKeyStamp) {
    int32_t stamp = 0;
    status = actions.ReadInteger(reader, &stamp);
  }
  while (status == 0 && actions.GetNextKey(reader, &key, &type) != 0) {
    switch (key) {
      case kKeyLinkColor: status = actions.ReadColor(reader, &record.linkColor); break;
      case kKeyUrl: status = ReadRecordedUrl(reader, record.url); break;
      case kKeyStyleBits: {
        char bits[2] = {};
        status = actions.ReadText(reader, sizeof bits, bits);
        record.styleBits = uint8_t(bits[0]);
        break;
      }
      case kKeyLinkStyleOn: {
        uint8_t on = 0;
        status = actions.ReadBoolean(reader, &on);
        record.linkStyleOn = on;
        break;
      }
      default: status = -1;
    }
  }
  return actions.CloseReader(status, reader);
}

}  // namespace

int32_t ReplayUrlAssignment(ActionDescriptor* descriptor) {
  UrlAssignment record{};
  int32_t status = AssignUndo().BeginUndoGroup();
  if (status != 0) return status;
  status = ReadUrlDescriptor(descriptor, record);
  if (status == 0) {
    SelectionService& selection = *Services().selection;
    const int32_t count = selection.GetSelectionCount();
    if (count == 0) status = AssignUrl(-1, record);
    for (int32_t i = 1; i <= count && status == 0; ++i) status = AssignUrl(selection.GetSelectedObject(i), record);
  }
  return AssignUndo().EndUndoGroup(status);
}

int32_t PlayUrlAction(ActionPlayRecord& record) {
  if (record.actionId == kUrlAssignmentAction) {
    record.result = ReplayUrlAssignment(record.descriptor != nullptr ? *record.descriptor : nullptr);
    if (record.result == 0) RefreshUrlField();
  } else {
    record.result = record.actionId == kUrlQuietAction ? 0 : -1;
  }
  return 1;
}

bool SelectSlicesForUrl() {
  // The slicer's own tools (its creator and selector) belong to it.
  PaletteTool* current = Host().GetCurrentPaletteTool();
  const PaletteToolData* data = current != nullptr ? Host().GetPaletteToolData(current) : nullptr;
  const int16_t slicer = Host().FindToolByCode(kSlicerCode);
  if (data == nullptr || slicer < 0 || data->ownerTool != slicer) return false;
  SliceListReply reply{};
  SliceRequestRecord request{kSliceRequestSelection, nullptr, &reply, 0, 0};
  const bool answered = Host().SendToolMessage(slicer, 0, TM_SLICE_REQUEST, &request) != -1 && request.found != 0 &&
                        request.failed == 0 && reply.count != 0 && reply.block != nullptr;
  bool replaced = false;
  SelectionService& selection = *Services().selection;
  ObjectList* list = nullptr;
  if (answered && selection.GetSelectionList(&list) == 0 && list != nullptr && selection.GetListCount(list) == 0) {
    // The slices are read only within the block the slicer gave.
    const uint32_t room = Host().GetBlockSize(reply.block) / sizeof(ObjectRef);
    const auto* slices = static_cast<const ObjectRef*>(reply.block);
    replaced = true;
    for (uint32_t i = 0; i < std::min(reply.count, room) && replaced; ++i)
      replaced = selection.AddToSelectionList(list, slices[i]) == 0;
    if (replaced) selection.ApplySelectionList(list);
  }
  if (list != nullptr) selection.DisposeObjectList(list);
  if (reply.block != nullptr) Host().FreeMemBlock(reply.block);
  return replaced;
}

void RestoreSelectionAfterSlices(bool replaced) {
  if (!replaced) return;
  SelectionService& selection = *Services().selection;
  if (ObjectList* empty = selection.NewObjectList()) {
    selection.ApplySelectionList(empty);
    selection.DisposeObjectList(empty);
  }
}

}  // namespace lm::linkmarks
