// The document's macros written into the file: the set as the macro group
// (one member a macro, in the set's order) that the document record names,
// and each macro object as a kind-52 'Macr' record naming its macro's
// position in that group.
#include <cstring>
#include <vector>

#include "export/export_walk.h"
#include "objects/object_record.h"
#include "sdk/byte_order.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/procs/macros_types.h"
#include "shell/module_globals.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kMacroObjectOwner = FourCC("MACO");  // the owner of macro objects
// Where a macro object's data keeps the entry of the macro it shows.
constexpr uint32_t kShownMacroAt = 72;

// The position (from 1) of `entry` in the document's set; 0 when the set
// lacks it.
int32_t MacroPosition(const MacroEntry& entry) {
  for (int32_t i = 1; i <= Host().CountMacros(); ++i) {
    MacroEntry listed{};
    if (Host().GetMacroEntry(i, &listed) == 0 && std::memcmp(&listed, &entry, sizeof entry) == 0) return i;
  }
  return 0;
}

}  // namespace

bool ExportWalk::IsMacroObject(ObjectRef object) {
  return uint32_t(Host().GetObjectField(object, kFieldOwner)) == kMacroObjectOwner;
}

bool ExportWalk::ExportMacroObject(ObjectRef object) {
  const auto* data = static_cast<const uint8_t*>(Host().GetPluginObjectData(object));
  if (data == nullptr || Host().GetPluginObjectDataSize(object) < kShownMacroAt + sizeof(MacroEntry)) return false;
  MacroEntry shown{};
  std::memcpy(&shown, data + kShownMacroAt, sizeof shown);
  const int32_t position = MacroPosition(shown);
  // A macro the set lacks has no position: the object is written as it draws.
  if (position == 0) return false;
  FixedRect frame{};
  Host().GetObjectFrame(object, &frame);
  int16_t rect[4];
  WholeRect(frame, rect);
  ObjectRecord r = NewExportRecord(rect, kStoredPlugin, layerNumber_);
  r.code = kCodeMacro;
  r.param2 = int16_t(position - 1);
  ExportPenAndColors(object, r);
  return AppendObjectRecord(r, nullptr, 0);
}

bool ExportWalk::ExportMacros() {
  const int32_t count = Host().CountMacros();
  if (count <= 0) return true;
  std::vector<ObjectRef> made;
  for (int32_t i = 1; i <= count; ++i) {
    MacroEntry entry{};
    const void* picture = Host().GetMacroEntry(i, &entry) == 0 ? Host().GetMacroPicture(entry) : nullptr;
    const ObjectRef object = picture != nullptr ? Host().UnflattenObject(picture, nullptr) : kNoObject;
    if (object == kNoObject) continue;
    made.push_back(object);
    // The group keeps no names: every macro comes back as "Macro".
    char name[kMacroNameSize] = {};
    Host().GetMacroName(entry, name);
    if (std::strcmp(name, "Macro") != 0) ++macroNamesLeft_;
  }
  const int32_t before = recordCount_;
  const bool written = ExportMembers(made, kNoObject);
  for (const ObjectRef object : made) Host().DisposeObject(object);
  // The group is the last record written; no layer lists it.
  layerList_.clear();
  if (written && recordCount_ > before) macroGroup_ = int16_t(recordCount_ - 1);
  return written;
}

}  // namespace lm::legacydoc
