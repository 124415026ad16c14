#include "blend_build.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "blend_queries.h"
#include "blend_state.h"
#include "blend_steps.h"
#include "blend_undo.h"
#include "choice_seams.h"
#include "colours.h"
#include "module_state.h"
#include "outlines.h"
#include "sdk/services/document_service.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

SelectionService& Selection() { return *Services().selection; }
PageService& Pages() { return *Services().page; }

bool IsGroupKind(ObjectRef object) {
  const int32_t kind = Host().GetObjectKind(object);
  return kind == kObjectGroup || kind == kObjectComposite;
}

// Owns a host object list for one scope.
class HostObjectList {
 public:
  HostObjectList() : list_(Selection().NewObjectList()) {}
  ~HostObjectList() {
    if (list_ != nullptr) Selection().DisposeObjectList(list_);
  }
  HostObjectList(const HostObjectList&) = delete;
  HostObjectList& operator=(const HostObjectList&) = delete;
  ObjectList* get() const { return list_; }
  int32_t count() const { return list_ != nullptr ? Selection().GetListCount(list_) : 0; }
  // From 1.
  ObjectRef item(int32_t index) const { return Selection().GetListItem(list_, index); }

 private:
  ObjectList* list_;
};

// Objects selected on other layers join the current layer, on top of it.
void GatherSelectionToLayer() {
  const LayerRef layer = Pages().GetCurrentLayer();
  int32_t position = Pages().GetObjectCount(layer) + 1;
  std::vector<ObjectRef> moved;
  for (int32_t i = 1; i <= Selection().GetSelectionCount(); ++i) {
    const ObjectRef object = Selection().GetSelectedObject(i);
    ObjectPosition at{};
    if (Pages().FindObjectLayer(0, object, &at) == 0 || at.layer == layer) continue;
    moved.push_back(object);
  }
  for (ObjectRef object : moved) {
    ObjectRef top = object;
    for (ObjectRef up = Host().GetEnclosingGroup(top); up != kNoObject; up = Host().GetEnclosingGroup(top)) top = up;
    ObjectPosition at{};
    if (Pages().FindObjectLayer(0, top, &at) == 0) continue;
    Selection().DeselectObject(object);
    Pages().RemoveObjectAt(&at);
    const ObjectPosition to{layer, std::min(position, Pages().GetObjectCount(layer) + 1), 0};
    Pages().InsertObjectAt(&to, top);
    Selection().SelectObject(object, nullptr, 0, 0);
    ++position;
  }
}

// A lens, a transparency or a live effect draws what a blend of outlines and
// inks cannot give its steps.
bool HasNonBlendableEffects(const std::vector<ObjectRef>& objects) {
  ObjectAttributeService& attributes = *Services().objectAttribute;
  for (ObjectRef object : objects) {
    int32_t kind = 0;
    if (Host().IsLensObject(object) != 0 || attributes.HasObjectAttribute(object, &kind) != 0 ||
        Host().HasLiveEffect(object) != 0) {
      return true;
    }
  }
  return false;
}

MemBlock RecordBlock(const BlendRecord& record) {
  MemBlock block = Host().AllocMemBlock(kBlendRecordSize, 2);
  if (block != nullptr) {
    WriteBlendRecord(record, std::span<std::byte, kBlendRecordSize>(static_cast<std::byte*>(block), kBlendRecordSize));
  }
  return block;
}

// One key object's members for the member pairs: the object itself unless
// it is a group.
struct KeyMembers {
  ObjectRef key = kNoObject;
  std::vector<ObjectRef> members;
  bool group = false;

  // Member j (from 1), the last one again when the group has fewer.
  ObjectRef At(int32_t j, bool* reused) const {
    *reused = j > int32_t(members.size());
    return members[size_t(std::min<int32_t>(j, int32_t(members.size())) - 1)];
  }
};

KeyMembers MembersOf(ObjectRef key) {
  KeyMembers out;
  out.key = key;
  out.group = IsGroupKind(key);
  if (!out.group) {
    out.members.push_back(key);
    return out;
  }
  HostObjectList list;
  FlattenGroup(key, list.get());
  for (int32_t i = 1; i <= list.count(); ++i) out.members.push_back(list.item(i));
  if (out.members.empty()) out.members.push_back(key);
  return out;
}

// Groups of the steps made for each member pair, one group per step
// position; a position that holds one object leaves it alone.
void RegroupMemberSteps(const std::vector<std::vector<ObjectRef>>& lists, int32_t stepCount) {
  if (lists.empty() || stepCount <= 0) return;
  Host().BeginObjectChanges();
  for (int32_t k = 1; k <= stepCount; ++k) {
    std::vector<ObjectRef> gathered;
    for (const std::vector<ObjectRef>& list : lists) {
      if (int32_t(list.size()) >= k) gathered.push_back(list[size_t(k - 1)]);
    }
    if (gathered.size() < 2) continue;
    const ObjectRef group = Host().NewObject();
    if (group == kNoObject) continue;
    if (Host().MakeObjectOfKind(kObjectGroup, group) != 0) {
      Host().DisposeObject(group);
      continue;
    }
    ObjectPosition at{};
    const bool placed = Pages().FindObjectLayer(0, gathered.front(), &at) != 0;
    for (ObjectRef step : gathered) Selection().DeselectObject(step);
    for (ObjectRef step : gathered) Host().SetLinkedObject(step, group, kFieldGroup);
    if (placed) {
      Pages().InsertObjectAt(&at, group);
    } else {
      Pages().PlaceObjectAt(nullptr, group);
    }
    Selection().SelectObject(group, nullptr, 0, 0);
  }
  Host().EndObjectChanges();
  UpdateObjectNow(kSelectionContainer, 1);
}

}  // namespace

int32_t FlattenGroup(ObjectRef group, ObjectList* list) {
  int32_t count = 0;
  for (int32_t i = 0; i < Host().CountMemberObjects(group); ++i) {
    const ObjectRef member = Host().GetMemberObject(group, i);
    if (IsGroupKind(member)) {
      count += FlattenGroup(member, list);
    } else if (list != nullptr && Selection().AddToSelectionList(list, member) == 0) {
      ++count;
    }
  }
  return count;
}

int16_t CheckSolidInks(ObjectRef object) {
  if (object == kSelectionContainer || Host().GetObjectKind(object) == kObjectGroup) {
    for (int32_t i = 0; i < Host().CountMemberObjects(object); ++i) {
      const int16_t answer = CheckSolidInks(Host().GetMemberObject(object, i));
      if (answer != 0) return answer;
    }
    return 0;
  }
  auto solid = [](InkRef ink) {
    const uint32_t type = ink != 0 ? Host().GetInkType(ink) : 0;
    return type == 0 || type == kInkSolid;
  };
  if (solid(Host().GetObjectPenInk(object)) && solid(Host().GetObjectFillInk(object))) return 0;
  const int16_t answer = Host().ShowAlert(ToolString("Some objects do not have solid color inks."),
                                          ToolString("Cancel"), ToolString("Ignore"), ToolString(""));
  return answer == 1 ? 1 : answer == 2 ? 2 : 0;
}

uint8_t BuildBlend(const BlendSettings& settings, ObjectRef* path) {
  BlendEngineState& state = Engine();
  state.error = kErrorNone;
  if (Selection().SpansLayers() != 0) GatherSelectionToLayer();
  int32_t low = 1;
  int32_t high = 1;
  const int32_t count = Host().CountSelectedObjects();
  if (count < 2) {
    state.error = kErrorTooFewObjects;
    return 0;
  }
  BlendToolData* tool = ToolData();
  bool groupsInvolved = tool != nullptr && tool->selectionClass == 2;
  std::vector<ObjectRef> keys;
  for (int32_t i = 0; i < count; ++i) keys.push_back(Host().GetMemberObject(kSelectionContainer, i));
  if (HasNonBlendableEffects(keys)) {
    Host().ShowAlert(ToolString("Some effects like Auravex or transparency will not be blended"), ToolString("OK"),
                     ToolString(""), ToolString(""));
  }
  const bool live = (settings.flags & kBlendFlagDynamic) != 0;
  const bool bound = (settings.flags & kBlendFlagBindToPath) != 0;
  if (!live) {
    ObjectList* list = nullptr;
    if (Selection().GetSelectionList(&list) == 0 && list != nullptr) {
      PostSelectionUndo(list);
      Selection().DisposeObjectList(list);
    }
  }
  DocumentService& document = *Services().document;
  const int32_t redraw = document.SetRedrawEnabled(1);
  Selection().HideSelection();
  document.SetRedrawEnabled(redraw);
  document.MarkDocumentChanged();
  Host().BeginObjectChanges();
  state.container = kSelectionContainer;
  state.insertionIndex = -1;
  ObjectRef group = kNoObject;
  if (live) {
    group = Host().NewObject();
    if (group == kNoObject || Host().MakeObjectOfKind(kObjectGroup, group) != 0) {
      state.error = kErrorNoMemory;
    } else {
      state.container = group;
    }
  }
  BlendRecord templateRecord;
  templateRecord.colourMode = settings.colourMode;
  templateRecord.wheelDirection = settings.wheelDirection;
  templateRecord.colourEasing = settings.colourEasing;
  templateRecord.positionEasing = settings.positionEasing;
  templateRecord.pathStart = settings.startPercent;
  templateRecord.pathEnd = settings.endPercent;
  templateRecord.flags = settings.flags;
  const ObjectRef chosenPath = bound ? *path : kNoObject;
  ObjectRef duplicate = kNoObject;
  const StepOptions options{int16_t(settings.shapeCount & 0xFFFF),
                            settings.colourMode,
                            settings.positionEasing,
                            settings.colourEasing,
                            settings.startPercent,
                            settings.endPercent,
                            settings.wheelDirection,
                            uint16_t(settings.flags)};
  const int16_t share = int16_t((settings.endPercent - settings.startPercent) / (count - 1));
  int16_t pathEnd = settings.startPercent;
  for (int32_t i = 0; i + 1 < count && state.error == kErrorNone; ++i) {
    if (Host().IsMemoryLow() != 0) {
      state.error = kErrorNoMemory;
      continue;
    }
    // Plug-in objects have no outline of their own here: their pair is skipped.
    if (Host().GetObjectKind(keys[size_t(i)]) == kObjectPlugin ||
        Host().GetObjectKind(keys[size_t(i + 1)]) == kObjectPlugin) {
      continue;
    }
    const KeyMembers a = MembersOf(keys[size_t(i)]);
    const KeyMembers b = MembersOf(keys[size_t(i + 1)]);
    if (a.group || b.group) {
      if (tool != nullptr) {
        tool->command.settings.flags &= ~uint32_t(kBlendFlagDynamic);
        tool->selectionClass = 2;
      }
      groupsInvolved = true;
    }
    const int32_t memberPairs = int32_t(std::max(a.members.size(), b.members.size()));
    std::vector<std::vector<ObjectRef>> memberSteps(static_cast<size_t>(memberPairs));
    for (int32_t j = 1; j <= memberPairs && state.error == kErrorNone; ++j) {
      bool reusedA = false;
      bool reusedB = false;
      ObjectRef memberA = a.At(j, &reusedA);
      ObjectRef memberB = b.At(j, &reusedB);
      // A key object that is also the path blends as a copy of itself.
      for (ObjectRef* member : {&memberA, &memberB}) {
        if (chosenPath == kNoObject || *member != chosenPath || duplicate != kNoObject) continue;
        duplicate = Host().DuplicateObject(chosenPath);
        if (duplicate == kNoObject) {
          state.error = kErrorNoMemory;
          break;
        }
        Pages().PlaceObjectAt(nullptr, duplicate);
        *member = duplicate;
      }
      if (state.error != kErrorNone) break;
      StepList list;
      NewStepList(list);
      CheckCmykKeys(memberA, memberB);
      AppendStep(memberA, list);
      const bool firstPair = i == 0 && j == 1;
      if ((a.group ? !reusedA : (i == 0 && j == 1)) && memberA != chosenPath) AddToBlendContainer(memberA);
      MakeBlendSteps(memberA, memberB, options, chosenPath, list, firstPair ? 1 : 0, &low, &high);
      if (state.error == kErrorNone || state.error == kErrorCancelled) {
        const bool cancelled = state.error == kErrorCancelled;
        AppendStep(memberB, list);
        if ((b.group ? !reusedB : j == 1) && memberB != chosenPath) {
          const int16_t savedError = state.error;
          state.error = kErrorNone;
          AddToBlendContainer(memberB);
          if (state.error == kErrorNone) state.error = savedError;
        }
        BlendRecord record = templateRecord;
        record.keyA = memberA;
        record.keyB = memberB;
        if (bound) {
          record.path = chosenPath;
          record.pathStart = pathEnd;
          pathEnd = int16_t(pathEnd + share);
          record.pathEnd = pathEnd;
          PlaceStepsOnPath(list, chosenPath, record);
          if (chosenPath != memberA && chosenPath != memberB) AppendStep(chosenPath, list);
        }
        if (live) Host().RecalcObjectBounds(group, 1);
        AttachmentRef attachment = kNoObject;
        if (live && !cancelled && state.error == kErrorNone) {
          MemBlock block = RecordBlock(record);
          attachment =
              Host().NewAttachment(list.count, list.items, kBlendOwner, bound ? kBoundPairMask : kPairMask, block, 0);
          if (block != nullptr) Host().FreeMemBlock(block);
          if (attachment == kNoObject) state.error = kErrorNoMemory;
        }
        if (attachment != kNoObject) Host().SuspendAttachment(attachment);
        for (int32_t k = 0; k < list.count; ++k) {
          const ObjectRef step = list.items[k];
          if (step == kNoObject || step == duplicate || step == memberA || step == memberB || step == chosenPath) {
            continue;
          }
          memberSteps[size_t(j - 1)].push_back(step);
          ConvertStepToCmyk(step);
        }
        if (attachment != kNoObject) Host().ResumeAttachment(attachment);
      }
      FreeStepList(list);
    }
    if (groupsInvolved && state.error == kErrorNone && memberPairs > 1) {
      for (ObjectRef key : {a.key, b.key}) {
        const ObjectRef enclosing = Host().GetEnclosingGroup(key);
        if (enclosing != kNoObject && IsGroupKind(enclosing)) Host().RecalcObjectBounds(enclosing, 1);
      }
      RegroupMemberSteps(memberSteps, options.shapeCount - 2);
    }
  }
  if (state.error == kErrorNone && live) {
    if (bound && chosenPath != kNoObject && Host().GetLinkedObject(chosenPath, kFieldGroup) != group) {
      AddToBlendContainer(chosenPath);
    }
    Host().NewAttachment(1, &group, kBlendOwner, kGroupMarkMask, nullptr, 1);
    ObjectPosition at{};
    if (Pages().FindObjectLayer(0, group, &at) == 0) Pages().PlaceObjectAt(nullptr, group);
    Selection().DeselectAll();
    Selection().SelectObject(group, nullptr, 0, 0);
  }
  document.MarkDocumentChanged();
  Host().EndObjectChanges();
  state.container = live && state.error == kErrorNone ? group : kSelectionContainer;
  if (duplicate != kNoObject) *path = duplicate;
  return duplicate != kNoObject ? 1 : 0;
}

int16_t BuildBlendFromSelection(BlendSettings& settings, BlendGroupInfo& info, uint16_t toolId) {
  const int32_t count = Host().CountSelectedObjects();
  if (count == 0) return 0;
  BlendEngineState& state = Engine();
  DocumentService& document = *Services().document;
  if (BlendToolData* tool = ToolData()) {
    tool->documentTransformState = document.GetDocumentTransform(&tool->documentTransform);
  }
  const int32_t redraw = document.SetRedrawEnabled(0);
  state.keepCmykPen = 1;
  state.keepCmykFill = 1;
  int16_t result = 0;
  if (count == 1) {
    const ObjectRef only = Host().GetMemberObject(kSelectionContainer, 0);
    if (IsBlendGroup(only) != 0) {
      // A bound group keeps its own path; an unbound one asked to follow a
      // path is bound to the one the user clicks, and the re-blend places
      // its steps there.
      if ((settings.flags & kBlendFlagUnbind) != 0 && (settings.flags & kBlendFlagBindToPath) == 0) {
        UnbindFromPath(GetBlendPath(only));
      } else if ((settings.flags & kBlendFlagBindToPath) != 0 && GetBlendPath(only) == kNoObject) {
        const ObjectRef path = ChoosePath(int16_t(toolId), settings.flags);
        if (path == kNoObject) {
          state.error = kErrorCancelled;
        } else if (BindGroupToPath(only, path, settings, info) != kChoiceDone) {
          state.error = kErrorNotBlendable;
        }
        if (state.error != kErrorNone) {
          document.SetRedrawEnabled(redraw);
          return 0;
        }
      }
      settings.flags &= ~uint32_t(kBlendFlagUnbind | kBlendFlagRebind);
      UpdateObjectNow(only, 1);
      ReblendGroup(only, settings, info);
      UpdateObjectNow(only, 1);
    }
  } else {
    ObjectRef path = kNoObject;
    bool cancelled = false;
    if ((settings.flags & kBlendFlagBindToPath) != 0) {
      path = ChoosePath(int16_t(toolId), settings.flags);
      cancelled = path == kNoObject;
    }
    if (!cancelled) cancelled = CheckSolidInks(kSelectionContainer) == 1;
    if (cancelled) {
      state.error = kErrorCancelled;
    } else if (const int32_t opened = Services().undo->BeginUndoGroup(); opened != 0) {
      result = int16_t(opened);
    } else {
      // The build is one group of its own (within the caller's, if any), so
      // that its changes cannot push the record that owns the snapshot out of
      // a short history before the snapshot is filled in.
      BlendCreationUndo* snapshot = nullptr;
      if (SnapshotSelection(&snapshot) != 0) {
        const bool live = (settings.flags & kBlendFlagDynamic) != 0;
        int16_t posted = 0;
        if (live) posted = PostBlendUndo(snapshot);
        if (posted != 0) {
          Host().FreeMemBlock(snapshot);
          result = posted;
        } else {
          const int32_t pathOrder = path != kNoObject ? GetObjectDrawingOrder(path) : -1;
          const uint8_t duplicated = BuildBlend(settings, &path);
          UpdateObjectNow(state.container, 1);
          if (live) {
            // The record owns the snapshot now.
            snapshot->group = uint32_t(state.container != kSelectionContainer ? state.container : kNoObject);
            snapshot->groupPosition = -1;
            snapshot->pathDuplicated = duplicated;
            snapshot->undone = 0;
            SetSnapshotPath(snapshot, path, pathOrder);
          } else {
            Host().FreeMemBlock(snapshot);
          }
        }
      }
      Services().undo->EndUndoGroup(0);
    }
  }
  document.SetRedrawEnabled(redraw);
  state.container = kSelectionContainer;
  return result;
}

}  // namespace lm::morphsteps
