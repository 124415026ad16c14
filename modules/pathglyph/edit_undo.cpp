#include "edit_undo.h"

#include <cstring>
#include <string>
#include <vector>

#include "curve_text_make.h"
#include "curve_text_record.h"
#include "curve_text_undo.h"
#include "edit_session.h"
#include "kept_lists.h"
#include "path_visibility.h"
#include "sdk/sdk.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "tool_state.h"

namespace lm::pathglyph {
namespace {

// Bits an emptied object carries while its undo may bring it back.
constexpr uint32_t kEmptiedFlags = kObjectBusy | kObjectHidden | 0x20;
constexpr uint32_t kEditHeadSize = 80;
constexpr uint32_t kSessionFrontBytes = 48;
constexpr uint32_t kSessionChainOffset = 84;
constexpr uint32_t kSessionChainBytes = 28;
constexpr uint32_t kHeadObjectOffset = 76;

struct SessionData {
  ObjectRef object;
  FixedPoint point;
};
static_assert(sizeof(SessionData) == 12);

struct EmptiedData {
  ObjectRef object;
  ObjectRef path;
};

struct PairData {
  ObjectRef text;
  ObjectRef path;
  int32_t toggle;
};
static_assert(sizeof(PairData) == 12);

struct FlagData {
  int32_t toggle;
  ObjectRef object;
};
static_assert(sizeof(FlagData) == 8);

// The 80-byte head of an edit state: the session's front and its chain
// selection, and the object edited.
void WriteEditHead(std::byte* head) {
  const auto* session = reinterpret_cast<const std::byte*>(EditSession());
  std::memset(head, 0, kEditHeadSize);
  std::memcpy(head, session, kSessionFrontBytes);
  std::memcpy(head + kSessionFrontBytes, session + kSessionChainOffset, kSessionChainBytes);
  const ObjectRef edited = EditedObject();
  std::memcpy(head + kHeadObjectOffset, &edited, 4);
}

void ReadEditHead(const std::byte* head) {
  auto* session = reinterpret_cast<std::byte*>(EditSession());
  std::memcpy(session, head, kSessionFrontBytes);
  std::memcpy(session + kSessionChainOffset, head + kSessionFrontBytes, kSessionChainBytes);
}

CurveTextRecord* SavedRecord(void* bytes, uint32_t size) {
  return size > kEditHeadSize + kHeaderSize
             ? reinterpret_cast<CurveTextRecord*>(static_cast<std::byte*>(bytes) + kEditHeadSize)
             : nullptr;
}

uint8_t EditSessionUndoProc(UndoRecord* record, void*, uint32_t code, void*) {
  if (!IsUndoOrRedo(code)) return 0;
  SessionData data{};
  WithUndoData(record, [&](void* bytes, uint32_t size) {
    if (size >= sizeof data) std::memcpy(&data, bytes, sizeof data);
  });
  if (EditSession() != nullptr) {
    // Nothing is recorded while the history runs: an emptied text stays.
    EndEditSession(true, true);
  } else if (data.object != -1) {
    StartEditing(data.object, data.point.v, data.point.h);
  }
  return 1;
}

uint8_t EditStateUndoProc(UndoRecord* record, void*, uint32_t code, void* message) {
  if (code == TM_UNDO_FREED_UNDONE || code == TM_UNDO_FREED_DONE) {
    WithUndoData(record,
                 [](void* bytes, uint32_t size) { WalkStyleReferences(SavedRecord(bytes, size), kWalkRelease); });
    return 1;
  }
  if (code == TM_UNDO_CENSUS) {
    WithUndoData(record, [&](void* bytes, uint32_t size) {
      CountStyleReferences(SavedRecord(bytes, size), static_cast<const UndoCensusTables*>(message));
    });
    return 1;
  }
  if (!IsUndoOrRedo(code)) return 0;
  CurveTextRecord*& working = WorkingRecord();
  if (EditSession() == nullptr || working == nullptr) return 1;
  std::vector<std::byte> saved;
  WithUndoData(record, [&](void* bytes, uint32_t size) {
    if (SavedRecord(bytes, size) == nullptr) return;
    saved.assign(static_cast<std::byte*>(bytes), static_cast<std::byte*>(bytes) + size);
  });
  ObjectRef object = -1;
  if (!saved.empty()) std::memcpy(&object, saved.data() + kHeadObjectOffset, 4);
  // A state of another member's edit is not this edit's.
  if (saved.empty() || object != EditedObject()) return 1;
  const uint32_t workingSize = Host().GetBlockSize(working);
  std::vector<std::byte> now(kEditHeadSize + workingSize);
  WriteEditHead(now.data());
  std::memcpy(now.data() + kEditHeadSize, working, workingSize);
  const uint32_t savedSize = uint32_t(saved.size()) - kEditHeadSize;
  auto* restored = static_cast<CurveTextRecord*>(Host().AllocMemBlock(savedSize, kMemFlagsZeroedTracked));
  // Without memory for either the edit and the record stay as they were.
  if (restored == nullptr) return 1;
  if (!Host().SetUndoRecordDataSize(record, uint32_t(now.size()))) {
    Host().FreeMemBlock(restored);
    return 1;
  }
  std::memcpy(restored, saved.data() + kEditHeadSize, savedSize);
  FreeWorkingRecord();
  WorkingRecord() = restored;
  if (CurveTextToolState* state = ToolState()) state->workingHeld = 1;
  ReadEditHead(saved.data());
  WithUndoData(record, [&](void* bytes, uint32_t) {
    std::memcpy(bytes, now.data(), now.size());
    WalkStyleReferences(SavedRecord(bytes, uint32_t(now.size())), kWalkTake);
  });
  ReleaseKeptLists();
  KeepAllForEdit(restored);
  WalkStyleReferences(restored, kWalkRelease);
  RelayWorkingCopy(0);
  return 1;
}

uint8_t EmptiedUndoProc(UndoRecord* record, void*, uint32_t code, void* message) {
  EmptiedData data{-1, -1};
  WithUndoData(record, [&](void* bytes, uint32_t size) {
    if (size >= sizeof data) std::memcpy(&data, bytes, sizeof data);
  });
  if (code == TM_UNDO_QUERY) {
    auto* query = static_cast<UndoQuery*>(message);
    if (query != nullptr && query->object == data.object) query->answer = 1;
    return 1;
  }
  if (code == TM_UNDO_FREED_DONE) {
    Host().SetObjectFlags(data.object, kEmptiedFlags, 0);
    Host().DisposeObject(data.object);
    return 1;
  }
  if (code == TM_UNDO_FREED_UNDONE) return 1;
  if (!IsUndoOrRedo(code)) return 0;
  if ((Host().GetObjectFlags(data.object) & kEmptiedFlags) == kEmptiedFlags) {
    Host().SetObjectFlags(data.object, kEmptiedFlags, 0);
    NewBindingAttachment(data.object, data.path);
    StartEditing(data.object, 0, 0);
  } else {
    if (EditedObject() == data.object) EndEditSession(true, true);
    if (const AttachmentRef binding = FindCurveTextAttachment(data.object); binding != -1)
      Host().DisposeAttachment(binding);
    Host().SetObjectFlags(data.object, kEmptiedFlags, 1);
  }
  Host().InvalidateObject(data.object, 1);
  return 1;
}

uint8_t PairUndoProc(UndoRecord* record, void*, uint32_t code, void*) {
  if (!IsUndoOrRedo(code)) return code >= TM_UNDO_FREED_UNDONE && code <= TM_UNDO_CENSUS ? 1 : 0;
  ChangeUndoData<PairData>(record, [](PairData& data) {
    if (data.toggle != 0) {
      if (const AttachmentRef binding = FindCurveTextAttachment(data.path); binding != -1)
        Host().DisposeAttachment(binding);
    } else {
      NewBindingAttachment(data.text, data.path);
    }
    data.toggle = data.toggle != 0 ? 0 : 1;
  });
  return 1;
}

uint8_t PathVisibilityUndoProc(UndoRecord* record, void*, uint32_t code, void*) {
  if (!IsUndoOrRedo(code)) return code >= TM_UNDO_FREED_UNDONE && code <= TM_UNDO_CENSUS ? 1 : 0;
  ObjectRef object = -1;
  WithUndoData(record, [&](void* bytes, uint32_t size) {
    if (size >= 4) std::memcpy(&object, bytes, 4);
  });
  CurveTextRecord* curve = object == EditedObject() && WorkingRecord() != nullptr
                               ? WorkingRecord()
                               : static_cast<CurveTextRecord*>(Host().GetObjectRecord(object));
  if (curve == nullptr) return 1;
  curve->pathVisible = curve->pathVisible != 0 ? 0 : 1;
  HidePathForEdited(object, curve->pathVisible != 0 ? kShowPath : kHidePath);
  return 1;
}

uint8_t BandFlagUndoProc(UndoRecord* record, void*, uint32_t code, void*) {
  if (!IsUndoOrRedo(code)) return code >= TM_UNDO_FREED_UNDONE && code <= TM_UNDO_CENSUS ? 1 : 0;
  ChangeUndoData<FlagData>(record, [](FlagData& data) {
    if (auto* curve = static_cast<CurveTextRecord*>(Host().GetObjectRecord(data.object))) curve->flags ^= kFlagBand;
    if (data.object == EditedObject() && WorkingRecord() != nullptr) WorkingRecord()->flags ^= kFlagBand;
    Host().InvalidateObject(data.object, 1);
    data.toggle = data.toggle != 0 ? 0 : 1;
  });
  return 1;
}

}  // namespace

UndoGroup::UndoGroup(int32_t undoText, int32_t redoText) {
  const std::string undo = ToolString().FromResource(undoText).Text();
  const std::string redo = ToolString().FromResource(redoText).Text();
  UndoService* service = Services().undo;
  open_ = service != nullptr && service->BeginUndoGroup() == 0;
  if (open_) service->SetUndoText(undo.c_str(), redo.c_str());
}

UndoGroup::UndoGroup(const char* undoText, const char* redoText) {
  UndoService* service = Services().undo;
  open_ = service != nullptr && service->BeginUndoGroup() == 0;
  if (open_ && undoText != nullptr && redoText != nullptr) service->SetUndoText(undoText, redoText);
}

UndoGroup::~UndoGroup() {
  if (open_) Services().undo->EndUndoGroup(status_);
}

UnrecordedChanges::UnrecordedChanges() : saved_(ModuleHostGlobals->undoRecordingOff) {
  ModuleHostGlobals->undoRecordingOff = 1;
}

UnrecordedChanges::~UnrecordedChanges() { ModuleHostGlobals->undoRecordingOff = saved_; }

bool PostEditSessionUndo(ObjectRef object, FixedPoint point) {
  const SessionData data{object, point};
  return PostCurveTextUndo(Guarded<&EditSessionUndoProc>, &data, sizeof data, nullptr);
}

bool PostEditStateUndo() {
  CurveTextRecord* working = WorkingRecord();
  if (EditSession() == nullptr || working == nullptr) return false;
  const uint32_t size = Host().GetBlockSize(working);
  std::vector<std::byte> data(kEditHeadSize + size);
  WriteEditHead(data.data());
  std::memcpy(data.data() + kEditHeadSize, working, size);
  UndoRecord* record = nullptr;
  if (!PostCurveTextUndo(Guarded<&EditStateUndoProc>, data.data(), uint32_t(data.size()), &record)) return false;
  // The copy holds the references of its styles only once it is in the history.
  WithUndoData(record,
               [](void* bytes, uint32_t length) { WalkStyleReferences(SavedRecord(bytes, length), kWalkTake); });
  return true;
}

bool PostDeleteEmptyUndo(ObjectRef object) {
  const EmptiedData data{object, PathOfCurveText(object)};
  if (!PostCurveTextUndo(Guarded<&EmptiedUndoProc>, &data, sizeof data, nullptr)) return false;
  UnrecordedChanges unrecorded;
  if (const AttachmentRef binding = FindCurveTextAttachment(object); binding != -1) Host().DisposeAttachment(binding);
  Host().InvalidateObject(object, 1);
  Host().SetObjectFlags(object, kEmptiedFlags, 1);
  return true;
}

bool PostBindPairUndo(ObjectRef text, ObjectRef path) {
  const PairData data{text, path, 1};
  return PostCurveTextUndo(Guarded<&PairUndoProc>, &data, sizeof data, nullptr);
}

bool PostPathVisibilityUndo(ObjectRef object) {
  return PostCurveTextUndo(Guarded<&PathVisibilityUndoProc>, &object, sizeof object, nullptr);
}

bool PostBandFlagUndo(ObjectRef object) {
  const FlagData data{1, object};
  return PostCurveTextUndo(Guarded<&BandFlagUndoProc>, &data, sizeof data, nullptr);
}

}  // namespace lm::pathglyph
