// The palettes a user leaves open come back at the next start with the same
// settings. When the host quits it keeps, among its own preferences, which
// palettes stood open and where (the workspace), and sends TM_SAVE_PALETTES
// to every module so that each records its palettes' states; the palettes it
// then closes count as open in the window states it keeps. At the next start
// the modules are first asked to restore their palettes (TM_RESTORE_PALETTES
// to the owners of states saved open); a palette of the workspace that is
// still missing is asked of its owner with TM_CREATE_PALETTE, and shown where
// it stood.
#include <cstring>
#include <vector>

#include "host/host.h"
#include "host/keyed_blocks.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/ui_panels.h"
#include "platform/windows.h"
#include "sdk/byte_order.h"
#include "sdk/procs/ui_types.h"

namespace lm::host {
namespace {

// The host's own preference block, apart from every module's code.
constexpr uint32_t kWorkspaceCode = 0x4C4D776B;  // 'LMwk'
constexpr int32_t kWorkspaceId = 1;
constexpr uint16_t kWorkspaceVersion = 1;

// {u16 version, u16 count, count × {u32 owner, i32 palette id, i16 left, i16 top}}.
struct WorkspacePalette {
  uint32_t owner;
  int32_t id;
  int16_t left, top;
};

std::vector<WorkspacePalette> ReadWorkspace(KeyedBlocks& blocks) {
  const KeyedBlock* block = blocks.prefs().Get(blocks.prefs().Find(kWorkspaceCode, kWorkspaceId));
  std::vector<WorkspacePalette> palettes;
  if (block == nullptr) return palettes;
  try {
    ByteReader in(block->bytes);
    if (in.U16() != kWorkspaceVersion) return palettes;
    for (uint16_t n = in.U16(); n > 0; --n) {
      WorkspacePalette palette{};
      palette.owner = in.U32();
      palette.id = in.I32();
      palette.left = in.I16();
      palette.top = in.I16();
      palettes.push_back(palette);
    }
  } catch (const ShortRecordError&) {
    // A cut block brings back what it holds whole.
  }
  return palettes;
}

void WriteWorkspace(KeyedBlocks& blocks, const std::vector<WorkspacePalette>& palettes) {
  ByteWriter out;
  out.U16(kWorkspaceVersion).U16(uint16_t(palettes.size()));
  for (const WorkspacePalette& p : palettes) out.U32(p.owner).I32(p.id).I16(p.left).I16(p.top);
  BlockStore& prefs = blocks.prefs();
  int32_t block = prefs.Find(kWorkspaceCode, kWorkspaceId);
  if (block == 0) block = prefs.Create(kWorkspaceCode, kWorkspaceId);
  if (block == 0 || !prefs.Resize(block, int32_t(out.bytes().size()))) return;
  std::memcpy(prefs.Data(block), out.bytes().data(), out.bytes().size());
}

}  // namespace

std::optional<std::pair<uint32_t, int32_t>> Ui::PaletteIdentity(DialogWindow& palette) {
  if (const std::optional<PaletteInfoRecord> info = AskPaletteInfo(palette)) return std::pair{info->owner, info->id};
  uint32_t owner = palette.paletteOwner;
  if (owner == 0 && palette.ownerTool >= 0) {
    if (const LoadedTool* tool = host_.tools().Get(palette.ownerTool)) owner = tool->record.code;
  }
  if (owner == 0) return std::nullopt;
  return std::pair{owner, int32_t(palette.id)};
}

void Ui::SavePalettes() {
  std::vector<WorkspacePalette> open;
  for (DialogWindow* palette : std::vector<DialogWindow*>(palettes_)) {
    if (Live(palette) == nullptr || palette->closed || !palette->visible || palette->parent != nullptr) continue;
    // A palette its module keeps off the screen (made there for the host to
    // place, or parked) was never open before the user's eyes.
    if (palette->left + palette->width <= 0 || palette->top + palette->height <= 0) continue;
    // Only a running module's palette is asked who it is.
    const LoadedTool* owner = palette->ownerTool >= 0 ? host_.tools().Get(palette->ownerTool) : nullptr;
    if (owner == nullptr || owner->state != ToolState::Running) continue;
    if (const auto identity = PaletteIdentity(*palette))
      open.push_back({identity->first, identity->second, palette->left, palette->top});
  }
  // The palettes made as panels of their own, by their owner and the
  // panel's id, which their owners make again by.
  for (Panel* panel : std::vector<Panel*>(panels_.open())) {
    const LoadedTool* owner = panel->ownerTool >= 0 ? host_.tools().Get(panel->ownerTool) : nullptr;
    platform::RECT at{};
    if (panel->closed || panel->modal || owner == nullptr || owner->state != ToolState::Running) continue;
    if (platform::IsWindowVisible(panel->window) == 0 || platform::GetWindowRect(panel->window, &at) == 0) continue;
    if (at.right <= 0 || at.bottom <= 0) continue;
    open.push_back({owner->record.code, int32_t(panel->description.id), int16_t(at.left), int16_t(at.top)});
  }
  WriteWorkspace(host_.keyedBlocks(), open);
  // What the host closes from here on was open when the user quit.
  quitting_ = true;
  for (const auto& tool : host_.tools().all()) {
    if (tool->state == ToolState::Running) host_.tools().Send(tool->record.toolId, TM_SAVE_PALETTES, nullptr);
  }
}

void Ui::RestorePalettes() {
  for (const uint32_t owner : host_.keyedBlocks().OwnersOfWindowsSavedOpen()) {
    if (const int16_t tool = host_.tools().Find(owner); tool >= 0)
      host_.tools().Send(tool, TM_RESTORE_PALETTES, nullptr);
  }
  for (const WorkspacePalette& wanted : ReadWorkspace(host_.keyedBlocks())) {
    const int16_t tool = host_.tools().Find(wanted.owner);
    if (tool < 0) continue;
    bool there = false;
    for (DialogWindow* palette : std::vector<DialogWindow*>(palettes_)) {
      if (Live(palette) == nullptr || palette->closed || !palette->visible) continue;
      there = there || PaletteIdentity(*palette) == std::pair{wanted.owner, wanted.id};
    }
    const auto ownPanel = [&](const Panel* panel) {
      return panel != nullptr && !panel->closed && panel->ownerTool == tool &&
             panel->description.id == uint32_t(wanted.id);
    };
    if (there || ownPanel(panels_.FindById(uint32_t(wanted.id)))) continue;
    CreatePaletteRecord record{wanted.id, nullptr, 0};
    host_.tools().Send<TM_CREATE_PALETTE>(tool, record);
    if (record.opened != 1) continue;
    if (Panel* panel = panels_.Find(static_cast<platform::HWND>(static_cast<void*>(record.window))); ownPanel(panel)) {
      platform::SetWindowPos(panel->window, nullptr, wanted.left, wanted.top, 0, 0,
                             platform::SWP_NOSIZE | platform::SWP_NOZORDER | platform::SWP_SHOWWINDOW);
      continue;
    }
    DialogWindow* made = Live(record.window);
    if (made == nullptr || made->closed) continue;
    // Made off the screen for the host to place: where the user left it.
    made->left = wanted.left;
    made->top = wanted.top;
    made->visible = true;
    if (made->window != nullptr)
      platform::SetWindowPos(made->window, nullptr, wanted.left, wanted.top, 0, 0,
                             platform::SWP_NOSIZE | platform::SWP_NOZORDER | platform::SWP_SHOWWINDOW);
    RaisePalette(made);
  }
}

}  // namespace lm::host
