#include "wrap_undo.h"

#include <cstring>
#include <vector>

#include "flowwrap_ids.h"
#include "sdk/procs/undo_types.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "text_geometry.h"
#include "wrap_records.h"
#include "wrap_state.h"

namespace lm::flowwrap {
namespace {

// The record's data: the text, then the bytes of its wrap's record (none
// when it had no wrap).
struct WrapUndoHeader {
  ObjectRef text;
  uint32_t size;
};

std::vector<uint8_t> CurrentWrap(ObjectRef text, bool dispose) {
  const AttachmentRef wrap = FindTextAttachment(text, kWrapAttachmentKey);
  std::vector<uint8_t> bytes;
  if (wrap == kNoObject) return bytes;
  if (const WrapRecord* record = WrapRecordOf(wrap)) {
    const auto* at = reinterpret_cast<const uint8_t*>(record);
    bytes.assign(at, at + WrapRecordSize(record->memberCount));
  }
  if (dispose) Host().DisposeAttachment(wrap);
  return bytes;
}

bool StoreWrap(UndoRecord* record, ObjectRef text, const std::vector<uint8_t>& bytes) {
  if (Host().SetUndoRecordDataSize(record, uint32_t(sizeof(WrapUndoHeader) + bytes.size())) == 0) return false;
  auto* data = static_cast<uint8_t*>(Host().GetUndoRecordData(record));
  const WrapUndoHeader header{text, uint32_t(bytes.size())};
  std::memcpy(data, &header, sizeof header);
  if (!bytes.empty()) std::memcpy(data + sizeof header, bytes.data(), bytes.size());
  return true;
}

void Reattach(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> copy = bytes;
  WrapRecord* record = CheckedWrapRecord(copy.data(), uint32_t(copy.size()));
  if (record == nullptr) return;
  MemBlock data = Host().AllocMemBlock(uint32_t(copy.size()), 2);
  if (data == nullptr) return;
  std::memcpy(data, copy.data(), copy.size());
  Host().NewAttachment(record->memberCount, WrapMembers(record), kTextUtilitiesCode,
                       record->mode != 0 ? kWrapAroundHeardEvents : kWrapInsideEvents, data, kWrapAttachmentKey);
  Host().FreeMemBlock(data);
}

}  // namespace

void RecordTextWrapUndo(ObjectRef text) {
  if (Wrap().inWrapUndo || Host().GetObjectKind(text) != kTextObjectKind) return;
  Host().SaveUndoStateForObject(kUndoStateObjectChanged, text);
  const UndoProcHandle proc{Guarded<&WrapUndoProc>, nullptr};
  UndoRecord* record = Host().NewUndoRecord(&proc, kTextUtilitiesCode);
  if (record == nullptr) return;
  if (!StoreWrap(record, text, CurrentWrap(text, false)) || Host().PostUndoRecord(record, kTextUtilitiesCode) != 0) {
    Host().DiscardUndoRecord(record, 0, 0);
  }
}

uint8_t WrapUndoProc(UndoRecord* record, void*, uint32_t code, void*) {
  if (code != TM_UNDO && code != TM_REDO) return code >= TM_UNDO && code <= TM_UNDO_CENSUS ? 1 : 0;
  const auto* data = static_cast<const uint8_t*>(Host().GetUndoRecordData(record));
  if (data == nullptr || Host().GetUndoRecordDataSize(record) < sizeof(WrapUndoHeader)) return 1;
  WrapUndoHeader header;
  std::memcpy(&header, data, sizeof header);
  if (Host().GetUndoRecordDataSize(record) < sizeof header + header.size) return 1;
  const std::vector<uint8_t> recorded(data + sizeof header, data + sizeof header + header.size);
  WrapState& wrap = Wrap();
  const bool saved = wrap.inWrapUndo;
  wrap.inWrapUndo = true;
  // The wraps swap: the one recorded comes back, the one there now is kept
  // for the other direction.
  const std::vector<uint8_t> current = CurrentWrap(header.text, true);
  if (!recorded.empty()) Reattach(recorded);
  StoreWrap(record, header.text, current);
  wrap.inWrapUndo = saved;
  return 1;
}

}  // namespace lm::flowwrap
