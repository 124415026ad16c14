// Hiding every palette for a clear view of the document, and bringing them
// back: the floating palettes' windows are hidden and shown again, and the
// type module, whose ruler panes dock into the document window, is asked to
// hide the panes it shows and to bring back exactly those.
#include <algorithm>
#include <cstdint>
#include <string>

#include "host/documents.h"
#include "host/host.h"
#include "host/tools.h"
#include "host/ui.h"
#include "platform/windows.h"
#include "sdk/fourcc.h"
#include "sdk/text_records.h"

namespace lm::host {
namespace {

constexpr uint32_t kTypeModule = FourCC("type");

void TellRulerPanes(Host& host, bool show) {
  const int16_t owner = host.tools().Find(kTypeModule);
  if (owner >= 0) host.tools().Send(owner, TM_SHOW_RULER_PANES, reinterpret_cast<void*>(intptr_t(show ? 1 : 0)));
}

}  // namespace

std::string Ui::HidePalettes(bool hide) {
  const char* label = hide ? "Hide Palettes" : "Show Palettes";
  if (host_.documents().current() == nullptr)
    return std::string("the menu \"View\" has no enabled item \"") + label + "\": no document is open";
  if (hide == palettesHidden_)
    return std::string("the menu \"View\" has no enabled item \"") + label + "\": the palettes are " +
           (hide ? "hidden" : "shown") + " already";
  palettesHidden_ = hide;
  if (hide) {
    // The panes first: the type module takes its own palette away with them.
    TellRulerPanes(host_, false);
    hiddenPalettes_.clear();
    for (DialogWindow* palette : palettes_) {
      if (Live(palette) == nullptr || palette->window == nullptr || !platform::IsWindowVisible(palette->window))
        continue;
      platform::ShowWindow(palette->window, platform::SW_HIDE);
      hiddenPalettes_.push_back(palette);
    }
  } else {
    for (DialogWindow* palette : hiddenPalettes_) {
      if (Live(palette) != nullptr && palette->window != nullptr)
        platform::ShowWindow(palette->window, platform::SW_SHOW);
    }
    hiddenPalettes_.clear();
    TellRulerPanes(host_, true);
  }
  LayOutDocumentWindow();
  return "";
}

}  // namespace lm::host
