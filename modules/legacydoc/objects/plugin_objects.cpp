#include "objects/plugin_objects.h"

#include <algorithm>

#include "import/import_state.h"
#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kCodeGrid = FourCC("grid");
constexpr uint32_t kGridOwner = FourCC("GrdM");
constexpr uint32_t kCodeCircle = FourCC("CCir");
constexpr uint32_t kCodeCube = FourCC("Cube");
constexpr uint32_t kCodeIllustration = FourCC("Ill1");
constexpr uint32_t kIllustrationOwner = FourCC("EGIN");

// Drops the record with the warning: the host keeps no plug-in object
// whose owner is not loaded.
int32_t DropPlugin(bool* skip) {
  Import().unrecognisedData = true;
  *skip = true;
  return 0;
}

// The owner's code on the object, or, with no such owner, the record
// dropped and the owner reported once.
int32_t Own(ObjectRef object, uint32_t owner, bool* skip) {
  if (Host().FindObjectTypeByCode(owner) != 0) return Host().SetObjectField(object, int32_t(owner), kFieldOwner);
  AddMissingKind(owner, 0);
  return DropPlugin(skip);
}

// Two 16-bit values as the owner's 4 bytes of data, in this machine's order.
int32_t TwoValues(ObjectRef object, int16_t first, int16_t second) {
  int16_t values[2] = {first, second};
  return Host().SetObjectData(object, values, sizeof values);
}

}  // namespace

int32_t ConvertPluginObject(DocumentReader& reader, int32_t number, const ObjectRecord& r, ObjectRef object,
                            bool* skip) {
  *skip = false;
  int32_t status = 0;
  switch (r.code) {
    case kCodeGrid:
      status = Own(object, kGridOwner, skip);
      return status != 0 || *skip ? status : TwoValues(object, r.param1, r.param2);
    case kCodeCircle:
      status = Own(object, kCodeCircle, skip);
      return status != 0 || *skip ? status
                                  : TwoValues(object, std::max<int16_t>(r.param1, 0), std::max<int16_t>(r.param2, 0));
    case kCodeCube: {
      uint32_t bytes = 0;
      const uint8_t* data = r.dataSize > 0 ? reader.DataOf(number, &bytes) : nullptr;
      if (data == nullptr || std::min(bytes, r.dataSize) < kCubeDataSize) return DropPlugin(skip);
      status = Own(object, kCodeCube, skip);
      return status != 0 || *skip ? status : Host().SetObjectData(object, data, kCubeDataSize);
    }
    case kCodeIllustration:
      // Nothing here turns the stored illustration into its module's object.
      if (Host().FindObjectTypeByCode(kIllustrationOwner) == 0) AddMissingKind(kIllustrationOwner, 0);
      return DropPlugin(skip);
    default:
      // OLE objects and codes nobody knows: a placeholder of no owner could not be kept.
      return DropPlugin(skip);
  }
}

}  // namespace lm::legacydoc
