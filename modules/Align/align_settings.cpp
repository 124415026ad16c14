#include "align_settings.h"

#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"

namespace lm::align {

void WriteAlignStep(const AlignSettings& settings, uint8_t* bytes) {
  const int16_t fields[] = {settings.verticalKind,      settings.horizontalKind, settings.reference,
                            settings.sortForDistribute, settings.verticalMode,   settings.horizontalMode};
  for (int i = 0; i < 6; ++i) StoreLE16(bytes + 2 * i, uint16_t(fields[i]));
  bytes[12] = settings.outsideStroke;
  bytes[13] = 0;
}

AlignSettings ReadAlignStep(const uint8_t* bytes) {
  AlignSettings settings;
  settings.verticalKind = int16_t(LoadLE16(bytes));
  settings.horizontalKind = int16_t(LoadLE16(bytes + 2));
  settings.reference = int16_t(LoadLE16(bytes + 4));
  settings.sortForDistribute = int16_t(LoadLE16(bytes + 6));
  settings.verticalMode = int16_t(LoadLE16(bytes + 8));
  settings.horizontalMode = int16_t(LoadLE16(bytes + 10));
  settings.outsideStroke = bytes[12] != 0 ? 1 : 0;
  return settings;
}

AlignRequest ToAlignRequest(const AlignSettings& settings) {
  AlignRequest request;
  request.horizontalMode = settings.horizontalMode;
  request.verticalMode = settings.verticalMode;
  request.horizontalKind = settings.horizontalKind;
  request.verticalKind = settings.verticalKind;
  request.reference = settings.reference;
  request.sortForDistribute = settings.sortForDistribute;
  request.outsideStroke = settings.outsideStroke != 0 ? 1 : 0;
  return request;
}

int32_t SendAlignRequest(const AlignSettings& settings) {
  uint8_t record[kAlignRequestSize] = {};
  WriteAlignRequest(ToAlignRequest(settings), record);
  return Host().SendHostMessage(TM_ALIGN_REQUEST, record);
}

std::vector<ObjectRef> SelectedObjects() {
  SelectionService& selection = *Services().selection;
  std::vector<ObjectRef> objects;
  ObjectList* list = nullptr;
  if (selection.GetSelectionList(&list) != 0 || list == nullptr) return objects;
  const int32_t count = selection.GetListCount(list);
  objects.reserve(size_t(count > 0 ? count : 0));
  for (int32_t i = 1; i <= count; ++i) objects.push_back(selection.GetListItem(list, i));
  selection.DisposeObjectList(list);
  return objects;
}

bool IsLocked(ObjectRef object) { return (Host().GetObjectFlags(object) & kObjectLocked) != 0; }

bool IsToolHookActive() {
  const DocumentService* document = Services().document;
  return document != nullptr && document->IsToolHookActive != nullptr && document->IsToolHookActive() != 0;
}

}  // namespace lm::align
