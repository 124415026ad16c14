// ObjectAttributeService: the palettes' switches of an object, kept in its
// header's flag word, and the attribute level and option tools give it
// (sdk/services/object_attribute_service.h).
#include "document_ops.h"
#include "document_services.h"
#include "sdk/host_services.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/transform_service.h"

namespace lm::host {
namespace {

// The header bit each switch code stands for; 0 for a code that names none.
uint32_t HeaderBitOf(int32_t flag) {
  switch (flag) {
    case kAttributeLocked: return kObjectLocked;
    case kAttributeNotPrinted: return kObjectNoPrint;
    case kAttributeHidden: return kObjectHidden;
    default: return 0;
  }
}

int32_t GetObjectFlag(ObjectRef object, int32_t flag) {
  const uint32_t bit = HeaderBitOf(flag);
  const DrawingObject* found = Docs().Single(object);
  return bit != 0 && found != nullptr && (found->header.flags & bit) != 0 ? 1 : 0;
}

int32_t SetObjectFlag(ObjectRef object, int32_t flag, int32_t value) {
  const uint32_t bit = HeaderBitOf(flag);
  if (bit == 0) return kResultRefused;
  return CurrentHost().services().transform->ChangeObjectFlagBits(object, bit, value != 0 ? bit : 0);
}

int32_t HasAttributeLevel(ObjectRef object) {
  const DrawingObject* found = Docs().Single(object);
  return found != nullptr && found->attributes ? 1 : 0;
}

const DrawingObject::Attributes* AttributesOf(ObjectRef object) {
  const DrawingObject* found = Docs().Single(object);
  return found != nullptr && found->attributes ? &*found->attributes : nullptr;
}

int32_t GetAttributeLevel(ObjectRef object) {
  const DrawingObject::Attributes* attributes = AttributesOf(object);
  return attributes ? attributes->level : 0;
}

int32_t GetAttributeOption(ObjectRef object) {
  const DrawingObject::Attributes* attributes = AttributesOf(object);
  return attributes ? attributes->option : 0;
}

int32_t SetAttribute(ObjectRef object, int32_t DrawingObject::Attributes::*member, int32_t value) {
  return ChangeObjects(
      object,
      [member, value](DrawingObject& o) {
        if (!o.attributes) o.attributes.emplace();
        (*o.attributes).*member = value;
        return kResultOk;
      },
      false);
}

int32_t SetAttributeLevel(ObjectRef object, int32_t level) {
  return SetAttribute(object, &DrawingObject::Attributes::level, level);
}

int32_t SetAttributeOption(ObjectRef object, int32_t option) {
  return SetAttribute(object, &DrawingObject::Attributes::option, option);
}

int32_t TestObject(ObjectRef object) {
  const DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return kResultRefused;
  return (found->header.flags & (kObjectLocked | kObjectHidden)) != 0 ? 1 : 0;
}

}  // namespace

ObjectAttributeService* ObjectAttributeServiceTable() {
  static ObjectAttributeService table = {
      .GetObjectFlag = &GetObjectFlag,
      .SetObjectFlag = &SetObjectFlag,
      .HasAttributeLevel = &HasAttributeLevel,
      .GetAttributeLevel = &GetAttributeLevel,
      .GetAttributeOption = &GetAttributeOption,
      .SetAttributeLevel = &SetAttributeLevel,
      .SetAttributeOption = &SetAttributeOption,
      .TestObject = &TestObject,
  };
  return &table;
}

}  // namespace lm::host
