#include "macro_define.h"

#include <cstring>
#include <ctime>
#include <tuple>

#include "macro_object_data.h"
#include "macro_object_draw.h"
#include "macro_sets.h"
#include "macros_ids.h"
#include "platform/clock.h"
#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "sdk/services/document_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/services/undo_service.h"
#include "sharing/share_ids.h"
#include "shell/module_globals.h"
#include "unlink_instances.h"

namespace lm::macros {
namespace {

constexpr int32_t kMaxNameLength = kMacroNameSize - 1;
constexpr uint32_t kRefreshedInstanceBits = 0x220;
constexpr Fixed kHalf = 0x8000;

// The last entry handed out: two macros made within one millisecond still
// get entries of their own.
MacroEntry gLastEntry{};

// The host works out bounds without drawing, so the instances among the
// objects are met here as a drawing would meet them: one of the guarded
// macro clears the guard.
void MeetInstancesIn(ObjectRef object) {
  HostProcs& host = Host();
  if (host.GetObjectKind(object) == kObjectGroup) {
    for (int32_t i = 0; i < host.CountMemberObjects(object); ++i) MeetInstancesIn(host.GetMemberObject(object, i));
    return;
  }
  MacroObjectData data{};
  if (gMacroGuard != nullptr && IsMacroObject(object) && ReadInstanceData(object, &data) &&
      SameEntry(*gMacroGuard, data.macro))
    gMacroGuard = nullptr;
}

MacroEntry FromSystemTime(const platform::SYSTEMTIME& time) {
  return MacroEntry{time.wYear, time.wMonth,  time.wDayOfWeek, time.wDay,
                    time.wHour, time.wMinute, time.wSecond,    time.wMilliseconds};
}

// The entry one millisecond later.
MacroEntry NextMillisecond(const MacroEntry& entry) {
  if (entry.milliseconds < 999) {
    MacroEntry next = entry;
    ++next.milliseconds;
    return next;
  }
  std::tm parts{};
  parts.tm_year = entry.year - 1900;
  parts.tm_mon = entry.month - 1;
  parts.tm_mday = entry.day;
  parts.tm_hour = entry.hour;
  parts.tm_min = entry.minute;
  parts.tm_sec = entry.second;
  const std::time_t seconds = timegm(&parts) + 1;
  std::tm later{};
  gmtime_r(&seconds, &later);
  return MacroEntry{
      uint16_t(later.tm_year + 1900), uint16_t(later.tm_mon + 1), uint16_t(later.tm_wday), uint16_t(later.tm_mday),
      uint16_t(later.tm_hour),        uint16_t(later.tm_min),     uint16_t(later.tm_sec),  0};
}

// Entries in the order of their times (the day of the week follows the day).
auto TimeOf(const MacroEntry& entry) {
  return std::tie(entry.year, entry.month, entry.day, entry.hour, entry.minute, entry.second, entry.milliseconds);
}

bool EntryTaken(const MacroEntry& entry) {
  return Host().GetMacroRecord(entry) != nullptr || Host().GetAppMacroRecord(entry) != nullptr;
}

uint32_t HeaderWord(const void* picture, size_t index) {
  uint32_t word = 0;
  std::memcpy(&word, static_cast<const uint8_t*>(picture) + index * sizeof word, sizeof word);
  return word;
}

// A zero-width or zero-height frame becomes one unit wide or high, centred.
void WidenEmptyFrame(FixedRect& frame) {
  if (frame.left == frame.right) {
    frame.left -= kHalf;
    frame.right += kHalf;
  }
  if (frame.top == frame.bottom) {
    frame.top -= kHalf;
    frame.bottom += kHalf;
  }
}

// Replaces the document macro's picture, frame and source bounds, as one
// undo step; false when a step failed (the macro then keeps its contents).
bool ReplaceDocumentMacro(const MacroEntry& entry, const void* picture, uint32_t size, const FixedRect& frame,
                          const FixedRect& bounds) {
  UndoService& undo = *Services().undo;
  if (undo.BeginUndoGroup() != 0) return false;
  void* stored = nullptr;
  bool done = PostReplaceMacroUndo(entry) && StoreMacroPicture(entry, picture, size, &stored);
  if (done) {
    MacroRecord* record = Host().GetMacroRecord(entry);
    done = stored != nullptr && record != nullptr;
    if (done) {
      record->pictureFrame = frame;
      record->sourceBounds = bounds;
      RefreshMacroInstances(entry);
    }
  }
  // A failed step takes back what the group did, the old picture included.
  undo.EndUndoGroup(done ? 0 : -1);
  return done;
}

}  // namespace

MacroEntry NewMacroEntry() {
  platform::SYSTEMTIME now{};
  platform::GetSystemTime(&now);
  MacroEntry entry = FromSystemTime(now);
  // Never before or at the last one handed out, nor one a set holds.
  if (TimeOf(entry) <= TimeOf(gLastEntry)) entry = NextMillisecond(gLastEntry);
  while (EntryTaken(entry)) entry = NextMillisecond(entry);
  gLastEntry = entry;
  return entry;
}

bool AskMacroName(MacroRecord& record, bool ask) {
  if (ask) {
    for (;;) {
      std::memset(record.name, 0, sizeof record.name);
      const int16_t answer = Host().PromptForText(Text(kStrEnterMacroName), Text(kStrOk), Text(kStrCancel), record.name,
                                                  kMaxNameLength, 0);
      record.name[kMaxNameLength] = '\0';
      if (answer == 2) return false;
      if (record.name[0] != '\0') break;
      Host().ShowAlert(Text(kStrNameRequired), Text(kStrOk), ToolString(), ToolString());
    }
  }
  record.entry = NewMacroEntry();
  record.listed = 1;
  record.anchorAtPoint = 1;
  record.unlinkOnCreate = 0;
  return true;
}

void* FlattenForMacro(ObjectRef object) {
  ObjectService& objects = *Services().object;
  TransformService& transforms = *Services().transform;
  DocumentService& document = *Services().document;
  Matrix documentMatrix{};
  const bool transformed = document.HasDocumentTransform() != 0 && document.GetDocumentTransform(&documentMatrix) == 0;
  void* picture = nullptr;
  if (!transformed) {
    objects.FlattenObject(&picture, object, 0);
    return picture;
  }
  // The object is flattened as the document shows it; the transformation
  // it has meanwhile is taken back with the group, so no undo step is left.
  UndoService& undo = *Services().undo;
  const bool grouped = undo.BeginUndoGroup() == 0;
  Matrix saved{};
  const bool own = transforms.GetObjectTransform(object, &saved) != 0;
  if (own) Host().ConcatMatrix(&documentMatrix, &saved);
  transforms.SetObjectTransform(object, &documentMatrix);
  objects.FlattenObject(&picture, object, 0);
  if (grouped) {
    undo.EndUndoGroup(kUndoGroupCancelled);
  } else {
    transforms.SetObjectTransform(object, own ? &saved : nullptr);
  }
  return picture;
}

int32_t PictureHasTransparency(const void* picture) {
  const uint32_t size = HeaderWord(picture, 1) + HeaderWord(picture, 2);
  const PictureScan* scan = Host().ScanPicture(picture, size, 3);
  if (scan == nullptr) return 0;
  int32_t found = 0;
  if (Host().ScanFoundTransparency(scan, &found) != 0) return 0;
  return found;
}

void RefreshMacroInstances(const MacroEntry& entry) {
  ObjectList* list = CollectMacroObjects(entry);
  if (list == nullptr) return;
  SelectionService& lists = *Services().selection;
  // Every instance collected is one of this macro: its new picture's frame.
  FixedRect picture{};
  Host().LockMacroPicture(entry);
  Host().GetPictureFrame(Host().GetMacroPicture(entry), &picture);
  Host().UnlockMacroPicture(entry);
  for (int32_t i = 1; i <= lists.GetListCount(list); ++i) {
    const ObjectRef instance = lists.GetListItem(list, i);
    MacroObjectData data{};
    FixedRect bounds{};
    Services().object->ReadObjectData(instance, &data, sizeof data);
    Host().GetObjectBounds(instance, &bounds);
    if (std::memcmp(&bounds, &data.frame, sizeof bounds) == 0) {
      // An instance of the macro's own size takes the new picture's size.
      const FixedRect frame{bounds.top, bounds.left, bounds.top + (picture.bottom - picture.top),
                            bounds.left + (picture.right - picture.left)};
      Host().SetObjectFrame(instance, &frame);
    }
    Services().transform->SetObjectFlagBits(instance, kRefreshedInstanceBits, 1);
    Host().RecalcObjectBounds(instance, 1);
  }
  lists.DisposeObjectList(list);
}

int32_t DefineMacroFromObjects(ObjectRef object, MacroEntry* out, const MacroEntry* target) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr || out == nullptr) return 0;
  MacroEntry sentinel;
  std::memset(&sentinel, 9, sizeof sentinel);
  MacroEntry replaced{};
  bool replacing = target != nullptr && !IsNoEntry(*target);
  if (replacing) replaced = *target;
  gMacroGuard = replacing ? &replaced : &sentinel;
  int32_t factor = 1;
  if (replacing) {
    const int16_t answer = Host().ShowAlert(Text(kStrReplaceMacro), Text(kStrNo), Text(kStrYes), ToolString());
    if (answer == 1) {
      // "No": the drawing becomes a new macro.
      replacing = false;
      gMacroGuard = &sentinel;
      factor = 2;
    } else {
      // The instance code clears the guard when the objects show the macro.
      Host().RecalcObjectBounds(object, 1);
      MeetInstancesIn(object);
    }
  }
  if (gMacroGuard == nullptr) {
    Host().ShowAlert(Text(kStrReplaceRefersToItself), Text(kStrReplaceOk), ToolString(), ToolString());
    return 0;
  }
  bool done = false;
  bool reported = false;
  void* picture = FlattenForMacro(object);
  if (picture != nullptr) {
    DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
    const auto savedHook = port.PictureHook;
    port.PictureHook = &PlayEveryPicture;
    bool keepTransparency = false;
    if (PictureHasTransparency(picture) != 0 || Host().ObjectHasTransparency(object) != 0) {
      Host().ShowAlert(Text(kStrKeepsTransparency), Text(kStrOk), ToolString(), ToolString());
      keepTransparency = true;
    }
    if (Host().IsAltKeyDown() != 0) keepTransparency = true;
    FixedRect frame{};
    Host().MeasurePicture(picture, &frame, 0);
    WidenEmptyFrame(frame);
    port.PictureHook = savedHook;

    const uint32_t size = Host().GetBlockSize(picture);
    MacroRecord record{};
    if (!AskMacroName(record, !replacing)) {
      reported = true;  // a cancelled prompt says nothing more
    } else {
      record.unlinkOnCreate = keepTransparency ? 1 : 0;
      record.pictureFrame = frame;
      Host().GetObjectBounds(object, &record.sourceBounds);
      if (!replacing) {
        const bool application = globals->currentSet == kApplicationSet;
        done = (application ? Host().AddAppMacro : Host().AddMacro)(&record, picture, size) != 0;
      } else if (ReplaceDocumentMacro(replaced, picture, size, frame, record.sourceBounds)) {
        record.entry = replaced;
        done = true;
      }
      if (done) *out = record.entry;
    }
    Host().FreeMemBlock(picture);
  }
  gMacroGuard = nullptr;
  if (!done && !reported) Host().ShowErrorAlert(kOutOfMemory, Text(kStrCreateMacro), ToolString());
  return done ? factor : 0;
}

}  // namespace lm::macros
