// The shapekit dispatcher: start-up registration of the circle and arc
// tools and the easy-shape tools, and the easy-shape object's messages.
#include <cstdint>
#include <cstring>
#include <span>

#include "circle_tools.h"
#include "easy_shape_data.h"
#include "easy_shape_draw.h"
#include "easy_shape_edit.h"
#include "easy_shape_tool.h"
#include "platform/cursors.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/text_layout_records.h"
#include "sdk/tool_string.h"
#include "shapekit_ids.h"
#include "shell/command_item.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "tech_tool_data.h"
#include "template_registry.h"
#include "template_text.h"

namespace lm::shapekit {
namespace {

constexpr uint32_t kMessageDrawContent = 1;
constexpr uint32_t kMessageSetCursor = 5;
constexpr int32_t kHostMenuXtras = 1021;
constexpr int32_t kStrMenuTitle = 2301;
constexpr int32_t kHostPointer = 5;
constexpr int32_t kHostCursorOfData = 6;
constexpr int32_t kShapeSlot = 1;

TechToolData* ToolData() { return reinterpret_cast<TechToolData*>(CurrentToolParams->toolData); }

platform::HCURSOR HostCursor(int32_t id) {
  return platform::LoadCursorA(nullptr, reinterpret_cast<platform::LPCSTR>(intptr_t(id)));
}

void Quit() {
  if (TechToolData* data = ToolData()) Host().FreeMemBlock(data);
  CurrentToolParams->toolData = 0;
  ForgetEasyShapeTemplates();
}

int32_t Start(int16_t toolId) {
  Quit();
  auto* data = static_cast<TechToolData*>(Host().AllocMemBlock(sizeof(TechToolData), 0));
  int32_t status = data == nullptr ? -108 : 0;
  if (data != nullptr) *data = TechToolData{uint32_t(kCircleThreePoints), 0, HostCursor(kHostCursorOfData)};
  CurrentToolParams->toolData = reinterpret_cast<uintptr_t>(data);
  if (status == 0 && Host().NewSharedSlot(kShapekitOwner, kShapeSlot, 0) == 0) status = -1;
  RegisterCircleTools(toolId);
  if (status == 0) status = RegisterEasyShapeTemplates(toolId);
  MenuHandle item =
      NewModuleCommandItem(ToolString().FromResource(kStrMenuTitle).Text(), kShapekitOwner, kMenuWriteTemplate, 0);
  if (item != nullptr && Host().AddToHostMenu(kHostMenuXtras, item) == 0) Host().DisposeMenu(item);
  if (status != 0) Host().ShowErrorAlert(int16_t(status), ToolString().FromResource(kStrStartProblem), ToolString(""));
  return 0;
}

bool WrapDrawing() {
  const TechToolData* data = ToolData();
  return data != nullptr && data->wrapDrawDepth != 0;
}

void ChangeWrapDepth(int32_t by) {
  if (TechToolData* data = ToolData()) data->wrapDrawDepth += by;
}

bool CommandEnabled() { return Host().HasActiveDocument() != 0 && Host().CountSelectedObjects() != 0; }

// The host may refuse an edit now (it tells the user why).
bool EditEasyShape(ObjectRef object) {
  if (Host().IsOperationBlocked(ToolString().FromResource(kStrEditObject)) != 0) return false;
  return BeginEasyShapeEdit(object) == 0;
}

int32_t MenuCommand(const MenuCommandRecord& record) {
  if (record.command != int32_t(kMenuWriteTemplate) || !CommandEnabled()) return 0;
  const int32_t status = WriteTemplateText();
  if (status != 0 && status != -128)
    Host().ShowErrorAlert(int16_t(status), ToolString().FromResource(kStrGenerateTemplate), ToolString(""));
  return 1;
}

int32_t WriteShape(ObjectWriteRecord& record) {
  if (!IsEasyShape(record.object)) return 0;
  const auto* data = static_cast<const uint8_t*>(Host().GetPluginObjectData(record.object));
  const uint32_t size = Host().GetPluginObjectDataSize(record.object);
  auto* output = static_cast<OutputPipe*>(record.output);
  int32_t status = Host().WritePipeBytes(output, &size, sizeof size);
  if (status == 0 && size != 0) status = Host().WritePipeBytes(output, data, size);
  record.status = int16_t(status);
  return 1;
}

// The stored length counts the leading size word.
int32_t ReadShape(ObjectReadRecord& record) {
  if (record.size == 0) return 0;
  if (record.size < 4) {
    record.status = int16_t(kResultRefused);
    return 0;
  }
  std::vector<uint8_t> bytes(record.size);
  if (record.storedData != nullptr) {
    std::memcpy(bytes.data(), record.storedData, bytes.size());
  } else if (record.input == nullptr ||
             Host().ReadPipeBytes(static_cast<InputPipe*>(record.input), bytes.data(), record.size) != 0) {
    record.status = int16_t(kResultRefused);
    return 0;
  }
  if (Host().SetObjectData(record.object, bytes.data() + 4, record.size - 4) != 0) {
    record.status = int16_t(kResultRefused);
    return 0;
  }
  return 1;
}

void SwapObject(ObjectRef object) {
  if (!IsEasyShape(object)) return;
  auto* data = static_cast<uint8_t*>(Host().LockObject(object));
  if (data != nullptr) SwapEasyShapeData({data, Host().GetPluginObjectDataSize(object)});
  Host().UnlockObject(object);
}

int32_t SwapBlock(ObjectSwapBlockRecord& record) {
  if (record.block == nullptr || record.size < 4) return 1;
  auto* bytes = static_cast<uint8_t*>(record.block);
  std::reverse(bytes, bytes + 4);
  SwapEasyShapeData({bytes + 4, record.size - 4});
  return 1;
}

int32_t NameKind(ObjectKindNameRecord& record) {
  std::memset(record.name, 0, sizeof record.name);
  std::strncpy(record.name, ToolString().FromResource(kStrKindName).Text(), sizeof record.name - 1);
  record.given = 1;
  return 0;
}

const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>([] { return Start(CurrentToolParams->toolId); })
        .On<TM_QUIT>([] {
          EndEasyShapeEdit();
          Quit();
          return 1;
        })
        .On<TM_OBJECT_DRAW>([](const ObjectDrawRecord& record) {
          DrawEasyShapeObject(record.object, record.area, kVerbPen, WrapDrawing());
          return 1;
        })
        .On<kMessageDrawContent, ObjectDrawRecord>([](const ObjectDrawRecord& record) {
          DrawEasyShapeObject(record.object, record.area, kVerbFill, WrapDrawing());
          return 1;
        })
        .On<kMessageSetCursor>([] {
          platform::SetCursor(HostCursor(kHostPointer));
          return 1;
        })
        .On<TM_OBJECT_GET_OUTLINE>(&GetEasyShapeOutline)
        .On<TM_EDIT_OBJECT>([](const EditObjectRecord& record) { return EditEasyShape(record.object) ? 1 : 0; })
        .On<TM_SWAP_OBJECT_DATA>([](ObjectRef object) {
          SwapObject(object);
          return 0;
        })
        .On<TM_MENU_COMMAND>(&MenuCommand)
        .On<TM_MENU_ENABLE>([](const MenuCommandRecord& record) {
          if (CommandEnabled()) {
            Host().SetMenuItemEnabled(record.item, 1);
          } else {
            Host().DisableMenuItem(record.item);
          }
          return 0;
        })
        .On<TM_MENU_HELP>([] {
          Host().SetStatusText(ToolString().FromResource(kStrHelp).Text(), 3, 1);
          return 0;
        })
        .On<TM_TEXT_WRAP_DRAW_BEGIN>([] {
          ChangeWrapDepth(1);
          return 0;
        })
        .On<TM_TEXT_WRAP_DRAW_END>([] {
          ChangeWrapDepth(-1);
          return 0;
        })
        .On<TM_GET_TEXT_AREA, TextAreaRequest>([](TextAreaRequest& request) {
          GetTextAreaRect(request);
          return 0;
        })
        .On<TM_ACTION_PLAY>([](ActionPlayRecord& record) {
          record.result = record.actionId == kActionCreateShape && record.descriptor != nullptr
                              ? ReplayEasyShapeCreation(*record.descriptor)
                              : -1;
          return 0;
        })
        .On<TM_OBJECT_WRITE>(&WriteShape)
        .On<TM_OBJECT_READ>(&ReadShape)
        .On<TM_OBJECT_DRAW_FROM_STREAM>(&DrawEasyShapeStream)
        .On<TM_OBJECT_KIND_NAME>(&NameKind)
        .On<TM_OBJECT_SWAP_BLOCK>(&SwapBlock);

}  // namespace
}  // namespace lm::shapekit

int32_t ToolDispatch() {
  const int32_t result = lm::shapekit::kMessages.Dispatch(*lm::CurrentToolParams);
  if (lm::ToolRecord* record = lm::ModuleHostProcs->GetToolRecord(lm::ModuleToolId)) {
    record->toolData = lm::CurrentToolParams->toolData;
  }
  return result;
}
