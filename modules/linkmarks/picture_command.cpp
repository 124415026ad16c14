#include "picture_command.h"

#include <cstring>

#include "linkmarks_ids.h"
#include "sdk/draw_port.h"
#include "sdk/sdk.h"
#include "sdk/services/clipboard_picture.h"
#include "sdk/services/clipboard_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "text_runs.h"

namespace lm::linkmarks {
namespace {

constexpr int32_t kLinksMenu = 1042;
constexpr uint32_t kLinksItemValue = 11208;

// The clipboard's picture item in place (the clipboard's block) and its frame.
bool ClipboardPictureItem(ClipItem* item, FixedRect* frame) {
  ClipboardService* clipboard = ModuleHostGlobals->hostServices->clipboard;
  Clipboard* scrap = nullptr;
  if (clipboard == nullptr || clipboard->GetScrap(&scrap) != 0 || scrap == nullptr) return false;
  const ClipFormat format{0, kPictureClipTag, clipboard->RegisterClipboardFormat(kPictureClipFormatName, 0),
                          kClipItemBlock};
  if (format.format == 0 || clipboard->GetClipboardItem(scrap, &format, item) != 0 || item->data == nullptr) {
    return false;
  }
  if (item->size == 0) item->size = Host().GetBlockSize(item->data);
  return Host().GetPictureFrame(item->data, frame) == 0;
}

TextRecord** EditedText() {
  HostContext* context = ModuleHostGlobals->hostContext;
  if (context == nullptr || context->editObject == -1 || context->activeText == nullptr) return nullptr;
  return &context->activeText;
}

}  // namespace

bool TakeClipboardPicture(std::vector<uint8_t>& picture, Fixed* height, Fixed* width) {
  ClipItem item{};
  FixedRect frame{};
  if (!ClipboardPictureItem(&item, &frame)) return false;
  const auto* bytes = static_cast<const uint8_t*>(item.data);
  picture.assign(bytes, bytes + item.size);
  *height = frame.bottom - frame.top;
  *width = frame.right - frame.left;
  return true;
}

void RegisterModuleMenuItem(int32_t menu, uint32_t value, int32_t textString, int32_t command) {
  CommandItemRecord record{};
  record.appInstance = ModuleHostGlobals->appInstance;
  record.text = ToolString().FromResource(textString).Text();
  record.owner = kOwner;
  record.number = uint32_t(command);
  record.one = 1;
  record.command = value;
  MenuHandle item = Host().NewCommandItem(&record);
  if (item != nullptr && Host().AddToHostMenu(menu, item) == 0) Host().DisposeMenu(item);
}

void RegisterLinksMenuItem(int32_t textString, int32_t command) {
  RegisterModuleMenuItem(kLinksMenu, kLinksItemValue, textString, command);
}

void RegisterInsertPictureItem() { RegisterLinksMenuItem(kStrInsertPicture, kInsertPictureCommand); }

void EnableInsertPicture(MenuHandle item) {
  ClipItem picture{};
  FixedRect frame{};
  if (Host().HasActiveDocument() != 0 && EditedText() != nullptr && ClipboardPictureItem(&picture, &frame)) {
    Host().SetMenuItemEnabled(item, 1);
  } else {
    Host().DisableMenuItem(item);
  }
}

void InsertClipboardPicture() {
  if (TextRecord** text = EditedText()) InsertPicture(text, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace lm::linkmarks
