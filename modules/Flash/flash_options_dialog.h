// The "Flash Options" dialog: five choices bound to bytes of the settings
// record, loaded from the document or the preferences when it opens and
// stored back on OK. A recorded export replays a given record instead.
#pragma once

#include <array>
#include <cstdint>

#include "exportkit/control_bindings.h"
#include "flash_settings.h"
#include "sdk/dialog_template.h"
#include "sdk/procs/ui_types.h"

namespace lm::flash {

inline constexpr int16_t kOptionsDialogId = 16385;

enum OptionsItem : int16_t {
  kItemExportMode = 2049,
  kItemPageExport = 2050,
  kItemImageFormat = 2051,
  kItemJpegQuality = 2052,
  kItemExportModeLabel = 16386,
  kItemPageExportLabel = 16389,
  kItemImageFormatLabel = 16393,
  kItemAccurateStrokes = 16397,
  kItemImageGroup = 20488,
  kItemOk = 24577,
  kItemCancel = 24578,
  kItemDefault = 24585,
  kItemSaveAsDefault = 24833,
  kItemJpegQualityLabel = 24835,
  kItemGeneralGroup = 28928,
};

const lm::DialogTemplate& OptionsDialogTemplate();

// The settings a stored copy gives, tried in order: the document's block,
// the preference block; false when neither holds a usable record.
bool LoadStoredSettings(FlashSettings& out, bool preferencesFirst);
void StoreSettings(const FlashSettings& settings, bool alsoAsDefault);

// A bound byte of a replayed record that holds 255 takes the stored value,
// 254 the built-in one. The result is usable only when it passes the
// record checks.
bool ResolveReplayedSettings(const uint8_t* given, FlashSettings& out);

// 1 when more than one page has an exportable layer.
bool HasSeveralExportablePages();
// 1 when an exportable page holds an animated picture or a web object.
bool DocumentHasAnimatedObjects();

class FlashOptionsDialog {
 public:
  explicit FlashOptionsDialog(FlashSettings& buffer);
  // Shows the dialog; 1 on OK (the buffer then holds the choices).
  int32_t Run();

  static int32_t Procedure(lm::DialogWindow* window, int32_t item, uint32_t code, void* extra);

 private:
  void Open(lm::DialogWindow* window);
  int32_t ItemHit(lm::DialogWindow* window, int32_t item);
  void ToControls(lm::DialogWindow* window);
  void FromControls(lm::DialogWindow* window);
  void UpdateControls(lm::DialogWindow* window);
  void OnImageFormat(lm::DialogWindow* window, int32_t value);
  void OnExportMode(lm::DialogWindow* window, int32_t value);
  lm::exportkit::ControlBinding* Binding(int32_t item);

  FlashSettings& buffer_;
  std::array<lm::exportkit::ControlBinding, 11> bindings_;
  size_t bindingCount_ = 0;
};

}  // namespace lm::flash
