// The plug-in records of a document that a converter built from an older
// format, brought to their owners' current layouts: each plug-in fill's
// data goes to the fill's owner (TM_CONVERT_FILL_DATA, request 1) and each
// stroke effect's record to the effect's owner (TM_EFFECT_RECORD_UPGRADE,
// request 2, one step a call, until the owner has nothing newer).
#include "host/converted_records.h"

#include <cstring>
#include <optional>
#include <vector>

#include "host/documents.h"
#include "host/host.h"
#include "host/tools.h"
#include "sdk/gradient_records.h"
#include "sdk/stroke_effect_messages.h"

namespace lm::host {
namespace {

// The owner's answer as the record's new bytes; nothing when it made none.
std::optional<std::vector<std::byte>> Convert(Host& host, int16_t owner, uint32_t code, uint32_t request,
                                              int32_t format, const std::vector<std::byte>& data) {
  FillDataConversionRecord record{};
  record.format = uint32_t(format);
  record.request = request;
  record.source = data.data();
  record.sourceSize = uint32_t(data.size());
  host.tools().Send(owner, code, &record);
  if (record.converted == nullptr) return std::nullopt;
  const uint32_t size = host.procs().GetBlockSize(record.converted);
  const auto* bytes = static_cast<const std::byte*>(record.converted);
  std::vector<std::byte> converted(bytes, bytes + size);
  host.procs().FreeMemBlock(record.converted);
  return converted;
}

}  // namespace

ConvertedRecords UpgradeConvertedRecords(Host& host, Document& document, int32_t format) {
  ConvertedRecords counts;
  Documents& documents = host.documents();
  for (const Ink* listed : documents.InksOf(document)) {
    Ink* ink = documents.FindInk(listed->ref);
    const int16_t owner = ink != nullptr && !ink->data.empty() ? host.tools().Find(ink->type) : -1;
    if (owner < 0) continue;
    if (auto converted = Convert(host, owner, TM_CONVERT_FILL_DATA, 1, format, ink->data)) {
      ink->data = std::move(*converted);
      ++counts.fills;
    }
  }
  // An effect's record comes up one layout a call; an owner answers
  // nothing once it is current. The bound keeps a faulty owner from
  // answering for ever.
  constexpr int kMostSteps = 8;
  for (const Stroke* listed : documents.StrokesOf(document)) {
    Stroke* stroke = documents.FindStroke(listed->ref);
    const int16_t owner =
        stroke != nullptr && stroke->kind > 0xFFFF && !stroke->data.empty() ? host.tools().Find(stroke->kind) : -1;
    if (owner < 0) continue;
    bool upgraded = false;
    for (int step = 0; step < kMostSteps; ++step) {
      auto converted = Convert(host, owner, TM_EFFECT_RECORD_UPGRADE, kEffectConversionRequest, format, stroke->data);
      if (!converted || *converted == stroke->data) break;
      stroke->data = std::move(*converted);
      upgraded = true;
    }
    counts.effects += upgraded ? 1 : 0;
  }
  return counts;
}

}  // namespace lm::host
