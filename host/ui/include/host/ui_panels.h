// Panels and grid panes: host windows whose content a module's window
// procedure describes, builds and draws. Palette panels stay open while the
// user goes on and can be docked into the host's dock area; a panel dialog
// runs until it is closed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/windows.h"
#include "sdk/geometry.h"
#include "sdk/procs/ui_types.h"

namespace lm::host {

class Host;

struct GridPane {
  platform::HWND window = nullptr;
  PanelProc proc = nullptr;
  int16_t ownerTool = -1;
  int32_t id = 0;
  GridDescription layout{};
  int32_t selected = 0;  // the highlighted cell, 0 none
  int32_t topRow = 0;    // the first row shown, from 0
};

struct Panel {
  platform::HWND window = nullptr;   // the host's panel window
  platform::HWND content = nullptr;  // the child whose procedure is the module's
  PanelProc proc = nullptr;
  int16_t ownerTool = -1;
  PanelDescription description{};
  std::string title;
  bool modal = false;
  bool closed = false;
  int32_t result = 0;
  bool docked = false;
  platform::POINT floating{};  // where it stands when not docked
};

// A panel as the user saw it once it was built.
struct ShownPanel {
  uint32_t id = 0;
  std::string title;
  int16_t width = 0;
  int16_t height = 0;
  bool modal = false;
};

class Panels {
 public:
  explicit Panels(Host& host);
  ~Panels();
  Panels(const Panels&) = delete;
  Panels& operator=(const Panels&) = delete;

  // Describes and builds a panel; null when the procedure did not describe it.
  // A full-screen panel's pictures are saved as its frames, not on opening.
  Panel* Open(PanelProc proc, int16_t left, int16_t top, bool modal, bool fullScreen = false);
  // Runs a modal panel against the user script; answers the closing result.
  int32_t RunModal(PanelProc proc);
  // Runs a modal panel of the screen's size whose windows take the user's
  // keys, clicks and clock steps (ui_full_screen.cpp); -1 when it could not
  // be made.
  int32_t RunFullScreen(PanelProc proc);
  // Under --snapshot-steps, the running full-screen window's picture when it
  // changed since its last one.
  void SaveFullScreenStep();
  // Runs a pop-up panel (a modal one that CreatePopupWindow made) against
  // the user script until it closes; with nothing scripted the user clicks
  // outside it (0). The panel is gone afterwards; *position is where its top
  // left stood. Answers the closing result.
  int32_t RunPopup(Panel* panel, Point16* position);
  void Close(Panel* panel, int32_t result);
  // The live panel that is or holds `window`.
  Panel* Find(platform::HWND window) const;
  Panel* FindById(uint32_t id) const;
  const std::vector<Panel*>& open() const { return order_; }
  // A picture of each open panel as the script left it ("-end"), with
  // what it drew meanwhile.
  void SaveEndPictures();
  const std::vector<ShownPanel>& shown() const { return shown_; }

  // Grids.
  GridPane* MakeGrid(platform::HWND parent, PanelProc proc, int32_t id, const platform::RECT& rect);
  GridPane* Grid(platform::HWND window) const;
  // The newest live grid with this control id (that `also` accepts, when given).
  GridPane* FindGrid(int32_t id, bool (*also)(const GridPane&) = nullptr) const;
  // Asks the grid's procedure for its layout again and repaints it.
  void Describe(GridPane& grid);
  // The cell's rectangle in the grid's client coordinates; empty for no cell.
  platform::RECT CellRect(const GridPane& grid, int32_t cell) const;
  int32_t CellAt(const GridPane& grid, int32_t x, int32_t y) const;
  // Calls the grid's procedure as the tool that made it.
  platform::LRESULT CallGrid(GridPane& grid, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam);
  platform::LRESULT CallPanel(Panel& panel, platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                              platform::LPARAM lParam);
  // The user clicks (twice when `open`) a grid's cell, scrolled into view first.
  bool ClickCell(int32_t gridId, int32_t cell, bool open);
  // Scrolls the grid so that the cell shows; false for no such cell.
  bool ShowCell(GridPane& grid, int32_t cell);
  // The user works the scroll bar of a grid that shows (a scroll bar
  // request); false when there is none.
  bool ScrollGrid(int32_t gridId, uint32_t request);
  // The user drags the document's selection onto a grid that is a drop
  // target and lets it go on the cell (0: the empty place after the last
  // cell). False when the grid is not there, takes no drops, or nothing is
  // selected; *taken says whether the grid took the objects.
  bool DropOnGrid(int32_t gridId, int32_t cell, bool* taken);
  // The objects of the drop under way (GM_DROP), null outside one.
  ObjectList* dropping() const { return dropping_; }

  // Docking: docked panels stand one under the other in the dock area, in
  // the order they were docked; undocked, a panel goes back where it stood.
  bool Dock(Panel* panel);
  bool Undock(Panel* panel);
  std::vector<Panel*> docked() const;
  platform::HWND dockArea() const { return dock_; }

  // The live Panels that made this window (a panel, a window in one, or a
  // grid); the windows' own procedures find their state through it, also
  // while the host is being taken down.
  static Panels* Owning(platform::HWND window);

  // The user chooses tab `tab` (from 1) of the first tab pane in the window.
  static bool ChooseTab(platform::HWND window, int32_t tab);

  // Forgets a grid whose window went away.
  void GridDestroyed(platform::HWND window);

 private:
  // The top left of the cell at `index` (from 0; cellCount is the empty
  // place after the last cell) in the grid's client coordinates.
  platform::POINT CellOrigin(const GridPane& grid, int32_t index) const;
  void Forget(Panel* panel);
  // Plays the user's script while the modal panel is open; with nothing left
  // to play the user closes it with `unscriptedResult`. False when the panel
  // went away meanwhile.
  bool PlayUntilClosed(Panel* panel, int32_t unscriptedResult);
  void LayOutDock();
  // `suffix` names a picture taken later than the panel's opening ("-end").
  void SavePicture(const Panel& panel, const char* suffix = "");
  // Saves the window's picture when it differs from `last` (which it becomes).
  void SaveFrame(const Panel& panel, std::vector<uint8_t>& last);

  Host& host_;
  std::vector<std::unique_ptr<Panel>> panels_;
  std::vector<Panel*> order_;  // open panels, oldest first
  std::vector<Panel*> dockOrder_;
  std::vector<std::unique_ptr<GridPane>> grids_;
  std::vector<ShownPanel> shown_;
  platform::HWND dock_ = nullptr;
  ObjectList* dropping_ = nullptr;
  Panel* fullScreen_ = nullptr;          // the full-screen window running
  std::vector<uint8_t> fullScreenLast_;  // its last picture
  bool openingFullScreen_ = false;       // it is being made: the newest panel
};

}  // namespace lm::host
