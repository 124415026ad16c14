#include "envelope_templates.h"

#include <cstring>

#include "envelope_alerts.h"
#include "envelope_apply.h"
#include "envelope_data.h"
#include "envelope_ids.h"
#include "sdk/byte_order.h"
#include "sdk/envelope_records.h"
#include "sdk/sdk.h"
#include "sdk/services/effect_record_suite.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"
#include "template_store.h"

namespace lm::envelope {
namespace {

constexpr int32_t kStrNoTemplatesInList = 21015;
constexpr int32_t kStrNoEnvelopeCreated = 21017;
constexpr int32_t kStrInvalidTemplateNumber = 21019;
constexpr int32_t kStrCannotAddTemplate = 21020;
constexpr int32_t kStrCannotRetrieveTemplate = 21021;
constexpr int32_t kStrSelectEnvelopedObject = 21022;
constexpr uint32_t kTemplateHeaderBytes = 32;

FixedRect LoadRect(const uint8_t* at) {
  return {Fixed(LoadLE32(at)), Fixed(LoadLE32(at + 4)), Fixed(LoadLE32(at + 8)), Fixed(LoadLE32(at + 12))};
}

void StoreRect(uint8_t* at, const FixedRect& r) {
  StoreLE32(at, uint32_t(r.top));
  StoreLE32(at + 4, uint32_t(r.left));
  StoreLE32(at + 8, uint32_t(r.bottom));
  StoreLE32(at + 12, uint32_t(r.right));
}

}  // namespace

int32_t MeshPointCount(int32_t style, int32_t rows, int32_t columns) {
  if (style >= kEnvelopeStraightLine && style <= kEnvelopeBezier) return 32;
  if (style == kEnvelopeDistort) return 16;
  if (style != kEnvelopeWarp || rows < 1 || columns < 1 || rows > kLargestGrid || columns > kLargestGrid) return 0;
  return 8 * (rows + columns);
}

std::optional<EnvelopeTemplate> ReadTemplate(int32_t number) {
  const PrefBlock block = Host().FindPrefBlock(kEnvelopeOwner, number, kAnyPrefBlockSize);
  if (block == 0) return std::nullopt;
  const auto* bytes = static_cast<const uint8_t*>(Host().GetPrefBlockData(block));
  const int64_t size = Host().GetPrefBlockSize(block);
  if (bytes == nullptr || size < kTemplateHeaderBytes + 8) return std::nullopt;
  EnvelopeTemplate read{
      int32_t(LoadLE32(bytes)), int32_t(LoadLE32(bytes + 4)), int32_t(LoadLE32(bytes + 8)), LoadRect(bytes + 16), {}};
  const int64_t count = int32_t(LoadLE32(bytes + 12));
  const uint8_t* mesh = bytes + kTemplateHeaderBytes;
  if (count <= 0 || kTemplateHeaderBytes + 8 + 8 * count > size || int32_t(LoadLE32(mesh + 4)) != count ||
      MeshPointCount(read.style, read.rows, read.columns) != count) {
    return std::nullopt;
  }
  read.points.resize(size_t(count));
  for (int64_t i = 0; i < count; ++i) {
    read.points[size_t(i)] = {Fixed(LoadLE32(mesh + 8 + 8 * i)), Fixed(LoadLE32(mesh + 12 + 8 * i))};
  }
  return read;
}

int32_t AcquireTemplate() {
  if (Host().CountSelectedObjects() != 1) {
    AlertString(kStrSelectEnvelopedObject);
    return 0;
  }
  const ObjectRef object = Host().GetMemberObject(1, 0);
  if (object == -1 || !IsEnvelopedObject(object)) {
    AlertString(kStrCannotRetrieveTemplate);
    return 0;
  }
  HeldSuite<EffectRecordSuite> effects(kEffectRecordSuiteName, kEffectRecordSuiteVersion);
  if (!effects) return 0;
  const int32_t effect = effects->GetObjectEffect(object);
  const auto view = ReadEnvelopeData(effects->GetEffectRecordData(effect), effects->GetEffectRecordSize(effect));
  // A record whose mesh is not one of its style cannot make a template.
  if (!view || MeshPointCount(view->header.style, view->header.rows, view->header.columns) != view->header.shapeCount) {
    AlertString(kStrNoEnvelopeCreated);
    return 0;
  }
  const EnvelopeDataHeader& h = view->header;
  std::vector<uint8_t> block(kTemplateHeaderBytes + 8 + 8 * size_t(h.shapeCount));
  StoreLE32(block.data(), uint32_t(h.style));
  StoreLE32(block.data() + 4, uint32_t(h.rows));
  StoreLE32(block.data() + 8, uint32_t(h.columns));
  StoreLE32(block.data() + 12, uint32_t(h.shapeCount));
  StoreRect(block.data() + 16, h.frameRect);
  uint8_t* mesh = block.data() + kTemplateHeaderBytes;
  StoreLE32(mesh + 4, uint32_t(h.shapeCount));
  for (int32_t i = 0; i < h.shapeCount; ++i) {
    StoreLE32(mesh + 8 + 8 * i, uint32_t(view->shape[i].v));
    StoreLE32(mesh + 12 + 8 * i, uint32_t(view->shape[i].h));
  }
  const bool saved = SavePrefBlock(kEnvelopeOwner, TemplateCount() + 1, block.data(), int32_t(block.size()));
  if (!saved) AlertString(kStrCannotAddTemplate);
  return saved ? 1 : 0;
}

ObjectRef RetrieveTemplate(int32_t number, ObjectRef object) {
  const int16_t count = TemplateCount();
  if (count < 1) {
    AlertString(kStrNoTemplatesInList);
    return -1;
  }
  if (number < 1 || number > count) {
    AlertString(kStrInvalidTemplateNumber);
    return -1;
  }
  std::optional<EnvelopeTemplate> stored = ReadTemplate(number);
  // A damaged block is never mapped; the caller tells that no envelope was made.
  if (!stored) return -1;
  EnvelopeRequest request{stored->style, stored->rows, stored->columns, {}, std::move(stored->points)};
  return MakeEnvelope(object, request);
}

int32_t DeleteTemplateChecked(int32_t number) {
  const int16_t count = TemplateCount();
  if (count < 1) {
    AlertString(kStrNoTemplatesInList);
    return 0;
  }
  if (number < 1 || number > count) {
    AlertString(kStrInvalidTemplateNumber);
    return 0;
  }
  return DeleteTemplate(kEnvelopeOwner, number) ? 1 : 0;
}

}  // namespace lm::envelope
