// ObjectAttributeService: the palettes' switches of an object, kept in its
// header's flag word, and the attribute level and option tools give it
// (sdk/services/object_attribute_service.h).
#include <algorithm>
#include <optional>
#include <vector>

#include "document_ops.h"
#include "document_services.h"
#include "sdk/fourcc.h"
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
  return found != nullptr && found->extras().attributes ? 1 : 0;
}

const DrawingObject::Attributes* AttributesOf(ObjectRef object) {
  const DrawingObject* found = Docs().Single(object);
  return found != nullptr && found->extras().attributes ? &*found->extras().attributes : nullptr;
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
        std::optional<DrawingObject::Attributes>& attributes = o.editExtras().attributes;
        if (!attributes) attributes.emplace();
        (*attributes).*member = value;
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

// The extra value rides in a tagged block of the object, so that copies,
// undo steps and the document file keep it as they keep the object's data.
constexpr uint32_t kAttributeExtraTag = FourCC("AtEx");

const TaggedBlock* ExtraBlock(const DrawingObject& object) {
  for (const TaggedBlock& block : object.extras().tagged) {
    if (block.tag == kAttributeExtraTag && block.kind == 0 && block.bytes.size() == 4) return &block;
  }
  return nullptr;
}

void PutExtra(DrawingObject& o, std::optional<int32_t> extra) {
  if (DrawingObject::Extras* extras = o.rare.Find()) {
    std::erase_if(extras->tagged, [](const TaggedBlock& b) { return b.tag == kAttributeExtraTag && b.kind == 0; });
  }
  if (!extra) return;
  TaggedBlock block{kAttributeExtraTag, 0, std::vector<std::byte>(4)};
  const uint32_t value = uint32_t(*extra);
  for (int i = 0; i < 4; ++i) block.bytes[size_t(i)] = std::byte(value >> (8 * i));
  o.editExtras().tagged.push_back(std::move(block));
}

std::optional<int32_t> ExtraOf(const DrawingObject& o) {
  const TaggedBlock* block = ExtraBlock(o);
  if (block == nullptr) return std::nullopt;
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= uint32_t(block->bytes[size_t(i)]) << (8 * i);
  return int32_t(value);
}

int32_t HasAttributeExtra(ObjectRef object) {
  const DrawingObject* found = Docs().Single(object);
  return found != nullptr && ExtraOf(*found) ? 1 : 0;
}

int32_t GetAttributeExtra(ObjectRef object) {
  const DrawingObject* found = Docs().Single(object);
  return found != nullptr ? ExtraOf(*found).value_or(0) : 0;
}

int32_t SetAttributeExtra(ObjectRef object, int32_t extra) {
  return ChangeObjects(
      object,
      [extra](DrawingObject& o) {
        PutExtra(o, extra);
        return kResultOk;
      },
      false);
}

int32_t CopyObjectAttributes(ObjectRef from, ObjectRef to) {
  const DrawingObject* source = Docs().Single(from);
  if (source == nullptr || Docs().Single(to) == nullptr) return kResultRefused;
  const std::optional<DrawingObject::Attributes> attributes = source->extras().attributes;
  const std::optional<int32_t> extra = ExtraOf(*source);
  return ChangeObjects(
      to,
      [&](DrawingObject& o) {
        if (attributes || o.rare.edited()) o.editExtras().attributes = attributes;
        PutExtra(o, extra);
        return kResultOk;
      },
      false);
}

int32_t TestObject(ObjectRef object) {
  const DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return kResultRefused;
  return (found->header.flags & (kObjectLocked | kObjectHidden)) != 0 ? 1 : 0;
}

// The transparency object the object carries, when it still exists.
const DrawingObject* TransparencyOf(ObjectRef object) {
  const DrawingObject* found = Docs().Single(object);
  return found != nullptr ? Docs().FindObject(found->transparency) : nullptr;
}

int32_t HasObjectAttribute(ObjectRef object, int32_t* kind) {
  if (TransparencyOf(object) == nullptr) return 0;
  if (kind != nullptr) *kind = kAttributeTransparency;
  return 1;
}

int32_t GetAttributeObject(ObjectRef object, ObjectRef* attribute, int32_t, int32_t, int32_t) {
  const DrawingObject* found = TransparencyOf(object);
  if (attribute != nullptr) *attribute = found != nullptr ? found->ref : kNoObject;
  return found != nullptr ? 1 : 0;
}

int32_t SetAttributeObject(ObjectRef object, ObjectRef attribute, ObjectRef* previous, int32_t, int32_t, int32_t) {
  const DrawingObject* owner = Docs().Single(object);
  const DrawingObject* made = Docs().FindObject(attribute);
  if (previous != nullptr) *previous = owner != nullptr ? owner->transparency : kNoObject;
  if (owner == nullptr || made == nullptr || made->placed() || attribute == object ||
      made->document != owner->document || made->transparency != kNoObject) {
    return kResultRefused;
  }
  return ChangeObjects(
      object,
      [attribute](DrawingObject& o) {
        o.transparency = attribute;
        return kResultOk;
      },
      false);
}

int32_t RemoveObjectAttribute(ObjectRef object, int32_t kind) {
  if (Docs().Single(object) == nullptr) return kResultRefused;
  if (kind != kAttributeTransparency || TransparencyOf(object) == nullptr) return kResultOk;
  return ChangeObjects(
      object,
      [](DrawingObject& o) {
        o.transparency = kNoObject;
        return kResultOk;
      },
      false);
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
      .HasAttributeExtra = &HasAttributeExtra,
      .GetAttributeExtra = &GetAttributeExtra,
      .SetAttributeExtra = &SetAttributeExtra,
      .CopyObjectAttributes = &CopyObjectAttributes,
      .HasObjectAttribute = &HasObjectAttribute,
      .GetAttributeObject = &GetAttributeObject,
      .SetAttributeObject = &SetAttributeObject,
      .RemoveObjectAttribute = &RemoveObjectAttribute,
  };
  return &table;
}

}  // namespace lm::host
