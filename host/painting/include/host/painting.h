// Paint editing: the session the host keeps while a paint object's image is
// edited with the paint tools (its selection, floating selection and
// display state in the image record), the undo lists and items of the
// paint suites, the paint entries modules register, and the scripted press
// that drives a paint tool (sdk/services/paint_session.h says what modules
// may rely on).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/filters.h"
#include "host/ui_script.h"
#include "sdk/host_procs.h"
#include "sdk/paint_records.h"
#include "sdk/services/paint_change.h"
#include "sdk/services/paint_session.h"

namespace lm::host {

class Host;

// One pointer sample of a scripted press: image pixels.
struct PointerSample {
  PointerSample(double h = 0, double v = 0, double pressure = 0, std::optional<uint32_t> modifiers = std::nullopt)
      : h(h), v(v), pressure(pressure), modifiers(modifiers) {}
  double h = 0;
  double v = 0;
  double pressure = 0;  // 0: unknown
  // The modifier keys (kModifier...) held from this sample on; none: as they were.
  std::optional<uint32_t> modifiers;
  // The host's clock (milliseconds) when the sample was taken; while the
  // press is handed to the tool the clock reads it. None: the clock runs on.
  std::optional<uint64_t> time;
};

// The brush the host hands paint entries: an 8-bit mask, its hot spot and
// the spacing of dabs in pointer positions.
struct PaintBrush {
  int16_t rows = 0;
  int16_t columns = 0;
  std::vector<uint8_t> mask;
  Point16 hotspot{};
  int32_t spacing = 1;
  // A hard round brush of that diameter.
  static PaintBrush Round(int16_t diameter);
};

// Everything a session's change can take back: the image's planes, the
// selection and the floating selection. Channels held here are the
// snapshot's own.
struct PaintSnapshot {
  std::vector<Channel*> planes;  // empty when the pixels are not kept
  Channel* selection = nullptr;
  Rect16 selectionBounds{};
  struct Float {
    std::vector<Channel*> planes;
    Channel* mask = nullptr;
    Rect16 bounds{};  // where it was lifted from
    Point16 offset{};
    uint8_t level = 255;
    int16_t mode = 1;
  };
  std::optional<Float> floating;
};

class Painting {
 public:
  explicit Painting(Host& host);
  ~Painting();
  Painting(const Painting&) = delete;
  Painting& operator=(const Painting&) = delete;

  // --- sessions
  // Starts editing the paint object's image; the image (the session), null
  // when the object shows none. A session already running ends first.
  ImageDoc* Enter(ObjectRef object);
  // Ends the session: a floating selection is put down, the selection kept
  // with the image for the next session is dropped.
  void Leave();
  ImageDoc* current() const { return current_ ? current_->image : nullptr; }
  ObjectRef currentObject() const { return current_ ? current_->object : 0; }
  bool Live(const ImageDoc* image) const { return current_ && current_->image == image && image != nullptr; }
  size_t sessionCount() const { return current_ ? 1 : 0; }
  ImageRecord* Record(const ImageDoc* image) const;
  // The fill and pen colours: model 1 grey, 2 RGB, 3 CMYK, 4 Lab.
  void SetColors(int16_t fillModel, const uint8_t fill[4], int16_t penModel, const uint8_t pen[4]);
  PaintBrush& brush() { return brush_; }
  // The brush a run of the module's paint entry paints with: the one the
  // current palette tool picked (its brush index, the module's brush of that
  // index), or the host's own while the tool picked none.
  PaintBrush BrushForRun(int16_t moduleToolId);

  // --- the scripted user: a press along `samples` with `keys`, sent as
  // TM_PAINT_MOUSE_DOWN to the current palette tool; answers its answer.
  int32_t Press(const std::vector<PointerSample>& samples, uint16_t keys);
  // The palette tool that paints in the session: the one before is told it
  // is left (TM_PAINT_TOOL_DEACTIVATED), the new one that it paints in the
  // image's mode (TM_PAINT_TOOL_ACTIVATED); null leaves the last one.
  void ActivateTool(PaletteTool* tool);
  // The samples of the press under way after the first; each is taken once.
  std::optional<PointerSample> NextSample();
  // The press's first sample, and the others from there.
  std::optional<PointerSample> FirstSample();
  // Nonzero while samples of the press under way remain (the button is held).
  bool ButtonHeld() const { return nextSample_ < pending_.size(); }
  // A tool that keeps tracking after the press's release looks at the
  // pointer: the first look only sees the release; each later one lets the
  // user take the played script's next step (a move moves the pointer, a
  // press is posted as a left-button message with its release taken along,
  // a key as a key-down message, each with its modifier keys held). When the
  // user has nothing more to do, every key is let go and Escape is posted.
  // What the tool did not take is taken back when the press ends.
  void PollAfterRelease();
  // The press has ended: the keys held before it are held again, and the
  // messages posted for it that no one took are taken back.
  void EndPressInput();
  bool tracking() const { return tracking_; }
  void SetTracking(bool on) { tracking_ = on; }
  // The played script (Ui::SetPaintPlayer): "edit" on a paint object enters
  // its session (on anything else, leaves it); with a session and a tool
  // chosen, a press, its moves and its release, in window pixels of the
  // image's view, become one Press with the keys held at the press. nullopt
  // for what it does not take; else "" or the first error the tool
  // reported.
  std::optional<std::string> Play(const UserAction& action);
  // Where the pointer is (the last sample taken or played), image pixels;
  // tests may put it anywhere. Its window pixel through the view, none
  // before the first sample of the session.
  void SetPointer(double h, double v) { pointer_ = PointerSample(h, v); }
  std::optional<Point16> PointerWindowPoint() const;
  // View > Brush Pointer > NAME ("Standard", "Precise" or "Brush Size"): the
  // paint tools' module takes the pointer, the host keeps it as its
  // preference, and the chosen tool shows it where the pointer is.
  std::string ChooseBrushPointer(const std::string& name);
  // Image > Mode > NAME (paint_image_mode.cpp): the edited image becomes one
  // of that mode and the paint tool in use hears of it
  // (TM_PAINT_IMAGE_MODE_CHANGED). "" or why it was not done.
  static bool IsImageModeItem(const std::string& item);
  std::string ChooseImageMode(const std::string& item);
  // Keys recorded by AddToolShortcut; null when none.
  PaletteTool* ToolForKey(char key) const;
  void AddShortcut(PaletteTool* tool, char key) { shortcuts_[key] = tool; }
  // Errors reported to the user, one line each ("could not <action>: <status>").
  const std::vector<std::string>& reports() const { return reports_; }
  void Report(std::string line) { reports_.push_back(std::move(line)); }
  // Refreshes asked for (RefreshView, InvalidateImageRect), for tests.
  int32_t refreshes() const { return refreshes_; }
  void NoteRefresh() { ++refreshes_; }

  // --- the selection and the floating selection (paint_selection.cpp)
  int32_t InstallSelection(Channel* mask, PaintUndoItem* item);
  int32_t Float(bool copy, PaintUndoItem** item);
  int32_t Defloat(PaintUndoItem** item);
  int32_t MoveFloat(int32_t dv, int32_t dh);
  // With the remote move tool ('movr') chosen, a press its tool left
  // unhandled drags the selected pixels, floated first, by the drag.
  void MoveSelectionByDrag(const std::vector<PointerSample>& samples);
  int32_t FillSelection(PaintUndoItem** item);
  // A copy of the session's state (pixels only when asked) and back.
  PaintSnapshot Take(bool pixels) const;
  // Puts the snapshot back; without `pixels` the image's planes stay.
  void Restore(const PaintSnapshot& snapshot, bool pixels = true);
  // The image's planes and these trade their tiles.
  void TradePlanes(std::vector<Channel*>& planes);
  void Free(PaintSnapshot& snapshot);
  // The bounds of a mask's nonzero pixels; empty when there are none.
  static Rect16 MaskBounds(const Channel& mask);
  // A host-owned copy of a channel; null when memory runs out.
  Channel* Copy(const Channel& channel) const;
  // Puts a host step into the history that restores `before` and `after`;
  // `kept` goes with the step. The history's status.
  int32_t PostStep(PaintSnapshot before, PaintSnapshot after, std::unique_ptr<uint8_t[]> kept = nullptr);

  // --- the host's paint commands (paint_commands.cpp)
  // The pixel clipboard: the selected pixels (all without a selection),
  // cleared to the pen colour after a cut; a played Delete clears them
  // alone. Pasted as a floating selection at
  // the image's top left, or inside the selection masked by it.
  // Clearing without copying leaves the clipboard as it was.
  int32_t CopyPixels(bool cut, bool intoClipboard = true);
  int32_t PastePixels(bool intoSelection);
  bool HasClipboardPixels() const { return clipboard_ != nullptr; }
  // The last fill, which RepeatLastPaintCommand carries out again.
  void NoteFill(PaintPlugIn* plugIn);
  int32_t RepeatFill();
  const std::string& againName() const { return againName_; }
  // The states that decide which commands the tools offer (tests set them).
  PaintEditingFlags& editingFlags() { return editingFlags_; }
  // Free-form transforms started (the transform itself is the user's).
  int32_t freeformTransforms() const { return freeformTransforms_; }
  void NoteFreeformTransform() { ++freeformTransforms_; }
  // Floats a module made for a free-form transform (NoteFloatForTransform).
  int32_t floatsForTransform() const { return floatsForTransform_; }
  void NoteFloatForTransform() { ++floatsForTransform_; }

  // --- undo items and lists (paint_undo.cpp)
  struct Item {
    PaintUndoProc proc = nullptr;
    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 0;
    uint32_t owner = 0;
    int16_t toolId = -1;  // the module whose procedure it calls
    // Host items: the session's state before and after the change.
    PaintSnapshot before, after;
    bool filled = false;
    bool inList = false;
  };
  struct List {
    std::vector<Item*> items;
    bool posted = false;
  };
  int32_t NewItem(PaintUndoProc proc, uint32_t size, PaintUndoItem** out);
  Item* FindItem(const void* data) const;
  List* FindList(const void* list) const;
  // A host item made by the session itself, with before and after kept.
  PaintUndoItem* NewHostItem();
  void FillItem(PaintUndoItem* item, PaintSnapshot before, PaintSnapshot after);
  int32_t NewList(PaintUndoList** out);
  int32_t AddToList(PaintUndoList* list, PaintUndoItem* item);
  void Dispose(void* itemOrList);
  // Calls the item's procedure as its module.
  void CallItem(Item& item, uint32_t code);
  size_t liveItems() const { return items_.size(); }
  size_t liveLists() const { return lists_.size(); }

  // --- paint entries (paint_run.cpp)
  struct PlugIn {
    FilterKey key;
    int16_t toolId = -1;
  };
  PaintPlugIn* Register(int16_t toolId, int32_t piplId);
  const PlugIn* FindPlugIn(const PaintPlugIn* plugIn) const;
  PaintPlugIn* FindById(int32_t piplId) const;
  int16_t Run(ImageDoc* image, PaintPlugIn* plugIn, void* data);
  // The selectors of the last run in order, and its coverage deliveries.
  const std::vector<int16_t>& lastSelectors() const { return lastSelectors_; }
  std::vector<int16_t>& lastSelectors() { return lastSelectors_; }

  // The channels palette as modules told it (ChanPalSuite): a line per
  // call, "refresh", "added N", "removed N", "shown N".
  const std::vector<std::string>& channelPaletteEvents() const { return paletteEvents_; }
  void NotePalette(std::string event) { paletteEvents_.push_back(std::move(event)); }

  // --- changes a tool makes itself (paint_change.cpp): the image's state
  // at BeginChange, and the change records the host made.
  struct Change {
    PaintSnapshot before;
  };
  int16_t BeginChange(PaintChange** out);
  void AbortChange(PaintChange* change);
  int16_t CommitChange(PaintChange* change, void* record);
  int16_t NewChangeRecord(uint32_t size, void** out);
  void DisposeChangeRecord(void* record);
  bool ChangeOpen() const { return change_ != nullptr; }
  size_t liveChangeRecords() const { return changeRecords_.size(); }
  PaintChangeProcs& changeProcs() { return changeProcs_; }
  // What tools told with ReportPaintStatus, in order.
  const std::vector<int32_t>& paintStatuses() const { return paintStatuses_; }
  void NotePaintStatus(int32_t status) { paintStatuses_.push_back(status); }

  Host& host() { return host_; }
  PESessionSuite& sessionSuite() { return session_; }
  PaintUtilsSuite& utilsSuite() { return utils_; }

 private:
  // A played right click on the chosen tool (Play).
  std::string ContextClick(const UserAction& action);
  // The pointer over the image without the button: the tool sets its cursor,
  // its module shows the brush outline there.
  void Hover(const UserAction& action, const PointerSample& sample);
  // The module of a paint tool hears what becomes of its brush pointer.
  void TellPointer(PaletteTool* tool, uint32_t code, void* record);
  // The cursor event of the pointer at `sample` (image pixels) with
  // `modifiers` held.
  PaintCursorEvent CursorEventAt(const PointerSample& sample, uint32_t modifiers) const;
  // The keys held over the image are now `modifiers`: the chosen tool hears
  // each modifier key that went down or up since the last move over it.
  void TellKeyChanges(uint32_t modifiers, const PaintCursorEvent& cursor);
  // Caps Lock went on or off while an image is edited (paint_pointer.cpp):
  // on, the brush outline is put away and the tools show their standard
  // pointer; off, the outline is back where the pointer is.
  void CapsLockToggled();
  // The pointer is the chosen tool's again (a popup menu closed, another
  // pointer chosen): it sets its cursor anew for the keys held.
  void RefreshToolCursor();
  // Why the chosen tool cannot paint the edited image: the paint entry it
  // names does not take the image's mode. Empty when it can.
  std::string ModeRefusal(PaletteTool* tool) const;
  struct Session {
    ImageDoc* image = nullptr;
    ObjectRef object = 0;
  };
  Host& host_;
  std::optional<Session> current_;
  PaintBrush brush_ = PaintBrush::Round(9);
  std::optional<PaintSnapshot::Float> float_;  // the live floating selection
  std::vector<PointerSample> pending_;
  std::optional<PointerSample> pointer_;
  std::optional<std::vector<PointerSample>> scriptPress_;  // the played press until its release
  uint16_t scriptKeys_ = 0;
  uint32_t scriptBaseModifiers_ = 0;  // the keys held before the played press
  double scriptPressure_ = 0;
  PaletteTool* activeTool_ = nullptr;
  size_t nextSample_ = 0;
  bool releaseSeen_ = false;     // a look after the release saw it
  bool endPosted_ = false;       // Escape was posted: the user has nothing more to do
  uint32_t pressModifiers_ = 0;  // the keys held before the press
  uint32_t hoverModifiers_ = 0;  // the keys held at the last move over the image
  bool tracking_ = false;
  std::map<char, PaletteTool*> shortcuts_;
  std::vector<std::string> reports_;
  int32_t refreshes_ = 0;
  std::map<const void*, std::unique_ptr<Item>> items_;
  std::map<const void*, std::unique_ptr<List>> lists_;
  std::vector<std::unique_ptr<PlugIn>> plugIns_;
  std::vector<int16_t> lastSelectors_;
  std::vector<std::string> paletteEvents_;
  ImageDoc* clipboard_ = nullptr;  // the host's, disposed with the host
  std::string againName_;
  PaintPlugIn* againPlugIn_ = nullptr;
  int32_t freeformTransforms_ = 0;
  int32_t floatsForTransform_ = 0;
  PaintEditingFlags editingFlags_{};
  std::unique_ptr<Change> change_;
  std::map<const void*, std::unique_ptr<uint8_t[]>> changeRecords_;
  PaintChangeProcs changeProcs_{};
  std::vector<int32_t> paintStatuses_;
  PESessionSuite session_{};
  PaintUtilsSuite utils_{};
  ChanPalSuite channelPalette_{};
};

// The paint tools' modifier word of the host's modifier keys (kModifier...).
uint16_t PaintKeysOf(uint32_t modifiers);

// A point through one of the image record's view matrices (row vectors,
// horizontal first).
void ApplyViewMatrix(const double m[3][3], double h, double v, double* outH, double* outV);

// The positions a pointer passes on its way from the last of `samples` to
// `next`, one pixel apart, added to `samples` (`next` itself is not).
void AddTravelledSamples(std::vector<PointerSample>& samples, const PointerSample& next);

// The suites' tables (paint_session_suite.cpp, paint_utils_suite.cpp).
void FillSessionSuite(PESessionSuite& suite);
void FillUtilsSuite(PaintUtilsSuite& suite);
void FillChanPalSuite(ChanPalSuite& suite);
// "LM Brush Suite" (paint_brushes.cpp): publishing it, and the brushes
// that live (disposed with the host).
void PublishBrushSuite(Host& host);
// What the paint run hands paint entries for a brush of the suite: its
// coverage with the hot spot in the middle and its spacing in pointer
// positions. None for a brush the suite does not know.
std::optional<PaintBrush> PaintBrushOf(Brush* brush);
void DisposeBrushes();
size_t LiveBrushCount();
// The HostProcs of paint editing (paint_procs.cpp).
void InstallPaintEditProcs(HostProcs& procs);
// The host's paint commands of the session suite (paint_commands.cpp).
void FillSessionCommands(PESessionSuite& suite);
// The change procedures and ReportPaintStatus (paint_change.cpp).
void FillChangeProcs(PaintChangeProcs& procs);
void FillSessionStatus(PESessionSuite& suite);

}  // namespace lm::host
