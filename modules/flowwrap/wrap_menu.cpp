#include "wrap_menu.h"

#include <cstring>
#include <string>

#include "flow_markers.h"
#include "flowwrap_ids.h"
#include "sdk/services/document_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "text_geometry.h"
#include "wrap_build.h"
#include "wrap_records.h"

namespace lm::flowwrap {
namespace {

constexpr uint32_t kBlockedObjectFlag = 0x2000;
constexpr uint32_t kBlockingOwners[] = {FourCC("OLE2"), FourCC("Edit"), FourCC("QD3D")};

bool Blocks(ObjectRef object) {
  const ObjectHeader* header = Host().GetObjectHeader(object);
  if (header != nullptr && (header->flags & kBlockedObjectFlag) != 0) return true;
  const uint32_t owner = uint32_t(Host().GetObjectField(object, kFieldOwner));
  for (uint32_t blocking : kBlockingOwners) {
    if (owner == blocking) return true;
  }
  return false;
}

bool HasSelection() { return Host().HasActiveDocument() != 0 && Host().CountSelectedObjects() > 0; }

// The shape of a text-and-shape selection: the second object when the first
// is the text, else the first.
int32_t PartnerKind() {
  const ObjectRef first = Host().GetMemberObject(1, 0), second = Host().GetMemberObject(1, 1);
  return Host().GetObjectKind(Host().GetObjectKind(first) == kTextObjectKind ? second : first);
}

bool Enabled(int32_t command, const SelectionScan& scan) {
  switch (command) {
    case kCmdWrapInside:
      // Also a lone text of an oval, rounded or diamond frame, which wraps
      // inside its own frame.
      return (scan.count == 2 && scan.texts == 1 && PartnerKind() != kObjectRect) ||
             (scan.count == 1 && HasShapedFrame(Host().GetMemberObject(1, 0)));
    case kCmdRepel: return scan.count >= 1;
    case kCmdSlantMargin: return scan.count == 1 && scan.texts >= 1;
    case kCmdRemoveWrap: return scan.wraps > 0;
    case kCmdRepelOptions:
    case kCmdWrapMenu: return HasSelection();
    default: return true;
  }
}

// The label of command 8 names what it will do, keeping the shortcut part
// (after a tab) the item had.
void LabelFlowBarsItem(MenuHandle item) {
  char text[256] = {};
  Host().GetMenuItemText(item, text, 255);
  const char* tab = std::strchr(text, '\t');
  std::string label = ToolString().FromResource(FlowMarkersShown() != 0 ? kStrHideFlowBars : kStrShowFlowBars).Text();
  if (tab != nullptr) label += tab;
  Host().SetMenuItemText(item, label.c_str());
}

}  // namespace

SelectionScan ScanSelection() {
  SelectionScan scan;
  scan.count = Host().CountMemberObjects(1);
  if (scan.count > kScanLimit) {
    scan.count = kScanLimit;
    scan.wraps = scan.texts = 1;
    return scan;
  }
  for (int32_t i = 0; i < scan.count; ++i) {
    const ObjectRef object = Host().GetMemberObject(1, i);
    if (Blocks(object)) scan.blocked = true;
    const int32_t kind = Host().GetObjectKind(object);
    if (kind == kObjectGroup || Host().FindRelatedObject(object, kRepelOwner, kRepelKey) != kNoObject) ++scan.wraps;
    if (kind == kTextObjectKind) {
      ++scan.texts;
      scan.wraps += Host().GetTextWrapKind(object);
    } else if (kind != kObjectGroup) {
      ++scan.others;
    }
  }
  return scan;
}

void EnableWrapMenuItem(int32_t command, MenuHandle item) {
  if (command == kCmdFlowBars) LabelFlowBarsItem(item);
  if (Host().HasActiveDocument() == 0) {
    Host().DisableMenuItem(item);
    return;
  }
  const SelectionScan scan = ScanSelection();
  if (scan.blocked || !Enabled(command, scan)) {
    Host().DisableMenuItem(item);
  } else {
    Host().SetMenuItemEnabled(item, 1);
  }
}

void ShowWrapMenuHelp(int32_t command) {
  StringId text;
  switch (command) {
    case kCmdWrapInside: text = kStrHelpWrapInside; break;
    case kCmdRepel: text = kStrHelpRepel; break;
    case kCmdSlantMargin: text = kStrHelpSlant; break;
    case kCmdRemoveWrap: text = kStrHelpRemoveWrap; break;
    case kCmdFlowBars: text = FlowMarkersShown() != 0 ? kStrHideFlowBars : kStrShowFlowBars; break;
    case kCmdRepelOptions: text = kStrHelpRepelOptions; break;
    case kCmdWrapMenu: text = kStrHelpWrapAround; break;
    default: return;
  }
  Host().SetStatusText(ToolString().FromResource(text).Text(), 1, 1);
}

void ToggleFlowBars() {
  const int8_t shown = FlowMarkersShown() != 0 ? 0 : 1;
  PrefBlock block = Host().FindPrefBlock(kTextUtilitiesCode, kFlowMarkerPrefBlock, 1);
  if (block == 0) block = Host().NewPrefBlock(kTextUtilitiesCode, kFlowMarkerPrefBlock);
  if (block != 0) {
    if (Host().SetPrefBlockSize(block, 1) == 0) {
      Host().DeletePrefBlock(block);
    } else if (void* data = Host().GetPrefBlockData(block)) {
      std::memcpy(data, &shown, 1);
    }
  }
  Services().document->RefreshAllViews();
}

}  // namespace lm::flowwrap
