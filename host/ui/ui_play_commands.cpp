// The host's own commands in a played script: Undo, and the action
// recording's Start and Stop Recording and replay. They act as the host's
// menu commands do, so that modules see the messages they would see then.
#include <algorithm>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>

#include "host/action_manager.h"
#include "host/actions.h"
#include "host/alerts.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/members_moved.h"
#include "host/object_transforms.h"
#include "host/printer_page.h"
#include "host/strings.h"
#include "host/text.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "host/ui_play_recording.h"
#include "host/undo.h"
#include "platform/status_words.h"
#include "platform/strings.h"
#include "sdk/draw_port.h"
#include "sdk/object_transformed.h"
#include "sdk/property_records.h"
#include "sdk/services/page_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/stroke_effect_messages.h"
#include "sdk/transform_object.h"
#include "ui_play_compose.h"
#include "ui_play_documents.h"

namespace lm::host {
namespace {

std::string CodeName(uint32_t code) {
  std::string text = "'";
  for (int shift = 24; shift >= 0; shift -= 8) text += char((code >> shift) & 0xFF);
  return text + "'";
}

// The host's Undo (or Redo) `count` times; what could not be done is said.
std::string StepHistory(Host& host, uint32_t count, bool redo) {
  // What is typed belongs to the document before its change is undone.
  host.text().EndEdit();
  Undo& undo = host.undo();
  const char* verb = redo ? "redo" : "undo";
  for (uint32_t done = 0; done < count; ++done) {
    if (!(redo ? undo.CanRedo() : undo.CanUndo()))
      return "only " + std::to_string(done) + " steps could be " + verb + "ne";
    if (const int32_t status = redo ? undo.RedoStep() : undo.UndoStep(); status != 0)
      return "the " + std::string(verb) + " of step " + std::to_string(done + 1) + " failed (" +
             std::to_string(status) + ")";
  }
  return "";
}

// The text of a sequence set file; false for any other file.
bool ReadSetFileIfAny(const std::string& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream read;
  read << in.rdbuf();
  text = read.str();
  return IsSetFileText(text);
}

// Plays `steps` in order, with the host's replay rules; a step that its
// module refuses stops them, and what was done before it stays done.
// `steps` is the run's StepList or the steps of a file.
template <typename Steps>
std::string Replay(Host& host, Steps& steps, const std::string& what) {
  const size_t alerts = host.alerts().shown().size();
  size_t stopped = 0;
  const int32_t result = host.actions().PlaySteps(steps, true, &stopped);
  if (result == 0) return "";
  const RecordedStep& step = steps[stopped];
  std::string said = AlertsSince(host, alerts);
  if (said.empty()) said = "answered " + std::to_string(result);
  return "step " + std::to_string(stopped) + " of " + what + " (owner " + CodeName(step.ownerCode) + ", action " +
         std::to_string(step.actionId) + ") was refused: " + said;
}

std::string ReplayFile(Host& host, const std::string& file) {
  std::vector<RecordedStep> steps;
  if (std::string text; ReadSetFileIfAny(file, text)) {
    std::string problem;
    steps = SetFileSteps(host, text, problem);
    if (!problem.empty()) return file + ": " + problem;
    return Replay(host, steps, file);
  }
  bool incomplete = false;
  try {
    steps = LoadRecordingFile(host, file, &incomplete);
  } catch (const RecordingFileError& e) {
    return file + ": " + e.what();
  }
  // The user hears that what is played is not all that was done.
  if (incomplete) {
    constexpr uint32_t kIncompleteRecordingText = 8422, kOkText = 10004;
    char text[256] = {}, ok[32] = {};
    platform::LoadStringA(&kHostResources, kIncompleteRecordingText, text, sizeof text);
    platform::LoadStringA(&kHostResources, kOkText, ok, sizeof ok);
    host.alerts().Show(text, {ok, "", ""});
  }
  return Replay(host, steps, file);
}

// The custom property of that label set on every selected object, as the
// user's edit in the Object Properties palette sets it.
std::string SetSelectionProperty(Host& host, const std::string& label, const std::string& value) {
  const size_t alerts = host.alerts().shown().size();
  SelectionPropertyRecord record{label.c_str(), value.c_str(), 0, 0};
  host.tools().SendToAll(TM_SET_SELECTION_PROPERTY, &record);
  if (record.handled == 0) return "no module keeps custom properties";
  if (record.status == 0) return "";
  // Refused without a word: the first selected object defines no property of that label.
  const std::string why = record.status == kResultRefused
                              ? "the selected object has no property labelled \"" + label + "\" (error -1)"
                              : platform::StatusPhrase(record.status);
  return NotDoneBecause(host, alerts, "the property \"" + label + "\" was not set: " + why);
}

// A stroke effect of a module's kind follows a scaled object: its owner makes
// a copy of the record for the two scales (TM_EFFECT_RECORD_DUPLICATE) and
// the object takes the copy. An owner that cannot copy leaves the stroke as
// it was. The objects come as a copy: the strokes they take change the
// document.
int32_t ScaleStrokeEffects(Host& host, std::vector<ObjectRef> objects, Fixed sh, Fixed sv) {
  HostProcs& procs = host.procs();
  for (const ObjectRef ref : objects) {
    const DrawingObject* object = host.documents().FindObject(ref);
    const Stroke* stroke = object != nullptr ? host.documents().FindStroke(object->header.stroke) : nullptr;
    const int16_t owner = stroke != nullptr && stroke->kind > 0xFFFF ? host.tools().Find(stroke->kind) : int16_t(-1);
    if (owner < 0 || stroke->data.empty()) continue;
    const uint32_t kind = stroke->kind;
    MemBlock source = procs.AllocMemBlock(uint32_t(stroke->data.size()), 0);
    if (source == nullptr) return kResultOutOfMemory;
    std::memcpy(source, stroke->data.data(), stroke->data.size());
    EffectRecordDuplicate copy{source, nullptr, sh, sv, 0, 0};
    host.tools().Send(owner, TM_EFFECT_RECORD_DUPLICATE, &copy);
    procs.FreeMemBlock(source);
    if (copy.status != 0 || copy.copy == nullptr) continue;
    const int32_t status = procs.SetObjectStrokeData(ref, kind, copy.copy, procs.GetBlockSize(copy.copy));
    procs.FreeMemBlock(copy.copy);
    if (status != kResultOk) return status;
  }
  return kResultOk;
}

// The selection rotated, scaled or mirrored about the centre of its bounds,
// one undo step, as the host's transform commands make it.
std::string TransformSelection(Host& host, const PlayStep& step) {
  Document* document = host.documents().current();
  if (document == nullptr || document->selection.empty()) return "nothing is selected to transform";
  FixedRect bounds{};
  if (host.procs().GetObjectBounds(kSelectionObject, &bounds) != 0) return "the selection has no bounds";
  const FixedPoint centre{bounds.top + (bounds.bottom - bounds.top) / 2,
                          bounds.left + (bounds.right - bounds.left) / 2};
  const double a = step.action.point[0], b = step.action.point[1];
  Undo& undo = host.undo();
  undo.BeginGroup();
  undo.SetTexts("Undo Transform", "Redo Transform");
  int32_t status = 0;
  if (step.count == uint32_t(kTransformMatrix)) {
    undo.SetTexts("Undo Move", "Redo Move");
    status = host.procs().OffsetObject(kSelectionObject, DoubleToFixed(a), DoubleToFixed(b));
  } else if (step.count == uint32_t(kTransformRotate)) {
    status = host.procs().RotateObject(kSelectionObject, DoubleToFixed(a), &centre);
  } else if (a < 0 || b < 0) {
    status = FlipObject(kSelectionObject, a < 0, centre);
  } else {
    status = host.procs().ScaleObject(kSelectionObject, DoubleToFixed(a), DoubleToFixed(b), &centre);
    if (status == 0) status = ScaleStrokeEffects(host, document->selection, DoubleToFixed(a), DoubleToFixed(b));
  }
  // The owners of the selected plug-in objects are offered the matrix the
  // object now carries, to take into their own geometry (an owner that does
  // clears it), and hear that they were transformed, so that what they keep
  // in step can follow.
  if (status == 0 && step.count != uint32_t(kTransformMatrix)) {
    const std::vector<ObjectRef> selected = document->selection;
    TransformService& transforms = *host.services().transform;
    for (ObjectRef ref : selected) {
      const DrawingObject* object = host.documents().FindObject(ref);
      if (object == nullptr || object->kind() != kObjectPlugin) continue;
      TransformObjectRecord offer{ref, 0, {}};
      if (transforms.GetObjectTransform(ref, &offer.matrix) != 0)
        host.documents().SendToOwner(*object, TM_TRANSFORM_OBJECT, &offer);
      if ((object = host.documents().FindObject(ref)) == nullptr) continue;
      ObjectRef told = ref;
      host.documents().SendToOwner(*object, TM_OBJECT_TRANSFORMED, &told);
    }
  }
  if (status == 0 && step.count == uint32_t(kTransformMatrix)) TellMembersMoved(host, kMembersMovedByCommand);
  undo.EndGroup(status);
  return status == 0 ? "" : "the transformation was refused (" + std::to_string(status) + ")";
}

// The view zoomed and scrolled: the drawing state's view matrix takes
// document points to the view's, about the page's top left. The running
// hooks draw their marks again for the new view.
std::string SetView(Host& host, const PlayStep& step) {
  return host.ui().ShowView(step.action.value, step.action.point[0], step.action.point[1]);
}

// The view turns to another page of the document: it becomes the current
// page, and what the tools draw and hit is on it.
std::string TurnToPage(Host& host, const PlayStep& step) {
  PageService& pages = *host.services().page;
  if (host.documents().current() == nullptr) return "no document to turn the page of";
  const PageRef page = pages.GetPageByIndex(int32_t(step.count));
  if (page == kNoRef) return "the document has no page " + std::to_string(step.count);
  return pages.SetCurrentPage(page) == 0 ? "" : "page " + std::to_string(step.count) + " could not be shown";
}

}  // namespace

std::string PlayHostCommand(Host& host, const PlayStep& step) {
  using Command = PlayStep::HostCommand;
  // A press still waiting for its release is let go first, as before any
  // action that is not the pointer's.
  if (!host.ui().mouse().empty()) host.ui().mouse().Play();
  Actions& actions = host.actions();
  switch (step.command) {
    case Command::kUndo: return StepHistory(host, step.count, false);
    case Command::kRedo: return StepHistory(host, step.count, true);
    case Command::kRecordStart: actions.StartRecording(); return "";
    case Command::kRecordStop: actions.StopRecording(); return "";
    case Command::kReplayRecorded: {
      const StepList recorded = actions.steps();
      return Replay(host, recorded, "the recording");
    }
    case Command::kReplayFile: return ReplayFile(host, step.file);
    case Command::kQuit:
      // A listener that cancels keeps the host running: the script goes on.
      AnnounceClosing(host);
      return "";
    case Command::kSetProperty: return SetSelectionProperty(host, step.action.text, step.file);
    case Command::kBitmapEditor: return PlayBitmapEditor(host, step);
    case Command::kResizePalette: return ResizePaletteNamed(host, int32_t(step.count), step.action.point);
    case Command::kPlacePalette: return PlacePaletteNamed(host, int32_t(step.count), step.action.point);
    case Command::kShowLayoutPalette: return ShowLayoutPaletteAt(host, step.action.point);
    case Command::kTransformSelection: return TransformSelection(host, step);
    case Command::kDragRows: return DragListRows(host, step.listDrag);
    case Command::kOpenDocument: return PlayOpenDocument(host, step.file);
    case Command::kCloseDocument: return PlayCloseDocument(host);
    case Command::kSetView: return SetView(host, step);
    case Command::kCompose: return PlayComposition(host, step);
    case Command::kTurnToPage: return TurnToPage(host, step);
    case Command::kSetPrinter:
      ChangePrinterPaper(host, int32_t(step.action.point[0]), int32_t(step.action.point[1]));
      return "";
    default: return "not a command of the host";
  }
}

std::string AlertsSince(Host& host, size_t first, size_t end) {
  std::string text;
  const std::vector<ShownAlert>& shown = host.alerts().shown();
  for (size_t i = first; i < std::min(end, shown.size()); ++i) {
    std::string message = shown[i].message;
    for (size_t at = message.find("\n\n"); at != std::string::npos; at = message.find("\n\n", at))
      message.replace(at, 2, ": ");
    for (char& c : message)
      if (c == '\n') c = ' ';
    if (!text.empty()) text += "; ";
    text += message;
  }
  return text;
}

std::string RefusalsSince(Host& host, size_t first) {
  const std::vector<ShownAlert>& shown = host.alerts().shown();
  for (size_t i = first; i < shown.size(); ++i) {
    if (shown[i].endsAction) return AlertsSince(host, i);
  }
  return "";
}

std::string NotDoneBecause(Host& host, size_t first, const std::string& fallback) {
  std::string said = AlertsSince(host, first);
  return said.empty() ? fallback : said;
}

}  // namespace lm::host
