// Keyed blocks: preference blocks that persist in the settings folder, saved
// window states beside them, the active document's blocks and the shared slots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/keyed_blocks_store.h"
#include "sdk/procs/keyed_blocks_types.h"

namespace lm::host {

class Host;

// Where a window is, as the window layer knows it.
struct WindowPlacement {
  int32_t left = 0;
  int32_t top = 0;
  int16_t width = 0;
  int16_t height = 0;
  bool open = false;
  bool active = false;
};

// What keyed blocks need of the window layer.
class WindowLayer {
 public:
  virtual ~WindowLayer() = default;
  // The window's placement, or nothing for a window the layer does not know.
  virtual std::optional<WindowPlacement> Placement(WindowRef window) = 0;
  virtual void Activate(WindowRef window) = 0;
};

struct SharedSlotDeclaration {
  uint32_t code = 0;
  int32_t number = 0;
  int32_t flags = 0;
  int32_t dataSize = 0;  // 0: the slot has no data block
  std::vector<uint8_t> initialData;
};

class KeyedBlocks {
 public:
  // The file in the settings folder that holds the preferences.
  static constexpr const char* kSettingsFileName = "preferences.lmp";

  explicit KeyedBlocks(Host& host);
  // Saves the preferences (see Flush); a failure is reported on stderr.
  ~KeyedBlocks();
  KeyedBlocks(const KeyedBlocks&) = delete;
  KeyedBlocks& operator=(const KeyedBlocks&) = delete;

  BlockStore& prefs() { return prefs_; }
  BlockStore& windowStates() { return windowStates_; }
  // The preference streams the owners of preference blocks wrote (keyed as
  // the block: the stream id is the block's id), kept in the preferences
  // file in place of the blocks' bytes, which may hold what means something
  // only while the owner runs.
  const BlockStore& preferenceStreams() const { return prefStreams_; }

  // Hands each running owner the streams the preferences file kept for it
  // (TM_PREFS_READ), once every tool has started.
  void ReadPreferenceStreams();
  // Asks a running tool for the stream of each of its preference blocks and
  // of each stream kept for it (TM_PREFS_SIZE, TM_PREFS_WRITE); what it does
  // not write is no longer kept.
  void AskPreferenceStreams(int16_t toolId);

  // Writes the preferences to the settings folder (nothing without one), to a
  // temporary file first that then replaces the old one. Throws
  // std::runtime_error when the file cannot be written.
  void Flush();
  // Why the settings file could not be loaded at start ("" when it was, or
  // when there was none). An unreadable file is kept beside as "<name>.bad"
  // and the host starts with no preferences.
  const std::string& settingsProblem() const { return settingsProblem_; }
  std::filesystem::path settingsFile() const;

  // The active document's store; a default one until documents exist.
  DocumentBlocks& activeDocument() { return *active_; }
  // Makes `document` the active one; null goes back to the default store. The
  // caller keeps it alive while it is active.
  void SetActiveDocument(DocumentBlocks* document) { active_ = document ? document : &defaultDocument_; }

  SharedSlot DeclareSlot(uint32_t code, int32_t number, int32_t flags, int32_t dataSize, const void* initial);
  SharedSlot FindSlot(uint32_t code, int32_t number) const;
  const SharedSlotDeclaration* Slot(SharedSlot slot) const;

  bool GetWindowState(uint32_t code, int32_t id, WindowState& state) const;
  // The owners of the windows whose state was saved while they were open,
  // each once, in the order of their codes.
  std::vector<uint32_t> OwnersOfWindowsSavedOpen() const;
  void SaveWindowState(WindowRef window, uint32_t code, int32_t id, int32_t userWord, const int32_t (&extra)[4]);
  // The window of a saved state was closed: the state no longer says it is
  // open, whether or not its owner saves it again (the open flag is the
  // host's to keep).
  void MarkWindowClosed(uint32_t code, int32_t id);
  void ActivateWindow(WindowRef window);
  // The windows ActivateWindowState was asked to activate, in order.
  const std::vector<WindowRef>& activatedWindows() const { return activated_; }
  void SetWindowLayer(WindowLayer* layer) { windowLayer_ = layer; }

 private:
  void Load();

  Host& host_;
  BlockStore prefs_;
  BlockStore windowStates_;
  BlockStore prefStreams_;
  std::string settingsProblem_;
  DocumentBlocks defaultDocument_;
  DocumentBlocks* active_ = &defaultDocument_;
  std::map<SharedSlot, SharedSlotDeclaration> slots_;
  std::map<std::pair<uint32_t, int32_t>, SharedSlot> slotKeys_;
  WindowLayer* windowLayer_ = nullptr;
  std::vector<WindowRef> activated_;
};

}  // namespace lm::host
