#include "envelope_record_io.h"

#include <cstddef>
#include <cstring>

#include "envelope_data.h"
#include "sdk/sdk.h"
#include "sdk/services/effect_record_suite.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::envelope {
namespace {

using EffectSuite = HeldSuite<EffectRecordSuite>;
EffectSuite RecordEffects() { return EffectSuite(kEffectRecordSuiteName, kEffectRecordSuiteVersion); }

}  // namespace

std::optional<EnvelopeRecordCopy> ReadEnvelopeRecord(ObjectRef object) {
  EffectSuite effects = RecordEffects();
  if (!effects || object == -1) return std::nullopt;
  const int32_t effect = effects->GetObjectEffect(object);
  const auto view = ReadEnvelopeData(effects->GetEffectRecordData(effect), effects->GetEffectRecordSize(effect));
  if (!view) return std::nullopt;
  const EnvelopeDataHeader& h = view->header;
  return EnvelopeRecordCopy{h, {view->base, view->base + h.baseCount}, {view->shape, view->shape + h.shapeCount}};
}

void WriteEnvelopeRecord(ObjectRef object, const EnvelopeRecordCopy& record, bool hostUndo) {
  EffectSuite effects = RecordEffects();
  if (!effects) return;
  std::vector<uint8_t> bytes = BuildEnvelopeData(record.header.style, record.base, record.shape, record.header.rows,
                                                 record.header.columns, record.header.frameRect);
  std::memcpy(bytes.data() + offsetof(EnvelopeDataHeader, objectRect), &record.header.objectRect, sizeof(FixedRect));
  int16_t& off = ModuleHostGlobals->undoRecordingOff;
  const int16_t was = off;
  if (!hostUndo) off = 1;
  effects->AttachEffectData(object, kEnvelopeOwner, bytes.data(), uint32_t(bytes.size()));
  off = was;
  Host().InvalidateObject(object, 1);
}

}  // namespace lm::envelope
