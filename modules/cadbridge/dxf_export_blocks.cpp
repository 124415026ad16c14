#include "dxf_export_blocks.h"

#include <cstdio>
#include <new>
#include <string>

#include "dxf_export.h"
#include "dxf_export_entities.h"
#include "dxf_export_groups.h"
#include "dxf_export_state.h"
#include "dxf_export_tables.h"
#include "dxf_services.h"
#include "dxf_state.h"
#include "sdk/services/object_attribute_service.h"

namespace lm::cadbridge {
namespace {

int16_t WriteBlockHeader(const char* name) {
  const std::string& layer = ExportState().layerName;
  int16_t s = WriteTextGroup(0, "BLOCK");
  if (s == kStatusOk) s = WriteTextGroup(8, layer);
  if (s == kStatusOk) s = WriteTextGroup(2, name);
  if (s == kStatusOk) s = WriteShortGroup(70, 0);
  if (s == kStatusOk) s = WriteOriginGroups();
  return s;
}

// A group whose own attributes are set has its circles drawn by the host.
bool GroupKeepsCircles(ObjectRef group) {
  const ObjectAttributeService* attributes = Services().objectAttribute;
  return attributes == nullptr || attributes->HasAttributeLevel(group) == 0;
}

int16_t WriteGroupMembers(ObjectRef group) {
  const int32_t count = Host().CountMemberObjects(group);
  const bool keepCircles = GroupKeepsCircles(group);
  int16_t s = kStatusOk;
  for (int32_t i = 0; i < count && s == kStatusOk; ++i) {
    const ObjectRef member = Host().GetMemberObject(group, i);
    if (Host().GetObjectKind(member) == kObjectGroup) {
      s = WriteGroupInsert(member);
      continue;
    }
    int16_t& circles = State().options.circlesAsCircles;
    const int16_t kept = circles;
    if (!keepCircles) circles = 0;
    int32_t unused = 0;
    s = WriteGroupBlock(member, &unused);
    circles = kept;
  }
  return s;
}

}  // namespace

int32_t FindGroupBlock(ObjectRef group) {
  const auto& table = ExportState().groupBlocks;
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].group == group) return int32_t(i);
  return -1;
}

int16_t WriteGroupBlock(ObjectRef object, int32_t* number) {
  if (Host().GetObjectKind(object) != kObjectGroup) return WriteObjectEntities(object);
  const int32_t count = Host().CountMemberObjects(object);
  for (int32_t i = 0; i < count; ++i) {
    const ObjectRef member = Host().GetMemberObject(object, i);
    int32_t inner = 0;
    if (Host().GetObjectKind(member) == kObjectGroup)
      if (const int16_t s = WriteGroupBlock(member, &inner); s != kStatusOk) return s;
  }
  auto& table = ExportState().groupBlocks;
  GroupBlockRecord record;
  record.group = object;
  std::snprintf(record.name, sizeof record.name, "Group%zu", table.size() + 1);
  try {
    table.push_back(record);
  } catch (const std::bad_alloc&) {
    return KeepExportError(kStatusOutOfMemory);
  }
  *number = int32_t(table.size()) - 1;
  int16_t s = WriteBlockHeader(record.name);
  if (s == kStatusOk) s = WriteGroupMembers(object);
  if (s == kStatusOk) s = WriteTextGroup(0, "ENDBLK");
  if (s == kStatusOk) s = WriteTextGroup(8, ExportState().layerName);
  return KeepExportError(s);
}

int16_t WriteGroupInsert(ObjectRef group) {
  const std::string& layer = ExportState().layerName;
  int16_t s = WriteTextGroup(0, "INSERT");
  if (s == kStatusOk) s = WriteTextGroup(8, layer);
  if (s != kStatusOk) return KeepExportError(s);
  const int32_t found = FindGroupBlock(group);
  if (found < 0) return FailExport(kStatusNoGroupBlock, "A group on layer " + layer + " has no block in the DXF file.");
  s = WriteTextGroup(2, ExportState().groupBlocks[size_t(found)].name);
  if (s == kStatusOk) s = WriteOriginGroups();
  return KeepExportError(s);
}

int16_t WriteBlocksSection() {
  if (!InstallPortHooks()) return FailExport(kStatusNotCaptured, "The drawing could not be captured for DXF export.");
  ViewProcs* view = ModuleHostGlobals->hostContext->viewProcs;
  if (view != nullptr) view->BeginViewDrawing();
  int16_t s = WriteSectionStart(3);
  if (s == kStatusOk) {
    const bool selection = State().currentExportRecord->kind == kFileExportSelection;
    const PageRef page = Pages().GetCurrentPage();
    const int32_t layers = Pages().GetLayerCount(page);
    for (int32_t i = 1; i <= layers; ++i) {
      const LayerRef layer = Pages().GetLayerByIndex(page, i);
      if (!LayerTakesPart(layer)) continue;
      SelectExportLayer(layer, i);
      int32_t number = 0;
      if (selection) {
        if (Host().GetObjectKind(kSelectionObject) == kObjectGroup) WriteGroupBlock(kSelectionObject, &number);
        continue;
      }
      const int32_t count = Pages().GetObjectCount(layer);
      for (int32_t j = 1; j <= count; ++j) {
        const ObjectRef object = Pages().GetObjectByIndex(layer, j);
        if (Host().GetObjectKind(object) == kObjectGroup && WriteGroupBlock(object, &number) != kStatusOk) break;
      }
    }
    // Failures inside the blocks stay the run's error; the section is closed.
    s = WriteSectionEnd();
  }
  if (view != nullptr) view->EndViewDrawing();
  RemovePortHooks();
  return KeepExportError(s);
}

}  // namespace lm::cadbridge
