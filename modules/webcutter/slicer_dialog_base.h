// The base of the slicer's options dialogs: the slicer's owner code, text
// base and record version, its text rule (a control takes the text of its id
// with the text base or-ed in, the framework's shared controls their own id),
// editable pop-ups, and records written with the "no check" byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "exportkit/ex_dialog.h"
#include "sdk/dialog_template.h"
#include "slicer_ids.h"

namespace lm::webcutter {

inline constexpr uint32_t kSlicerTextBase = 0x40000;

// The entries of the image option pop-ups every slicer dialog shows.
extern const exportkit::MenuEntry kImageFormatEntries[3];
extern const exportkit::MenuEntry kJpegQualityEntries[4];
extern const exportkit::MenuEntry kAntiAliasingEntries[5];

// The message id of a control's (or, for a dialog id, the window's) text.
uint32_t SlicerTextIdOf(uint32_t id);

// Writes the record header of a slicer record of `size` bytes and `kind`;
// the marker is `marker`, the check byte "no check".
void SealSlicerRecord(uint8_t* record, size_t size, uint8_t kind, uint32_t marker);

class SlicerDialog : public exportkit::ExOptionsDialog {
 public:
  SlicerDialog(const uint8_t* defaults, size_t size, const DialogTemplate& layout)
      : ExOptionsDialog(defaults, size), defaults_(defaults), layout_(layout) {}

  uint32_t GetOwnerCode() const override { return kSlicerCode; }
  int16_t GetDialogId() const override { return layout_.id; }
  uint32_t GetMessageBase() const override { return kSlicerTextBase; }
  uint8_t GetRecordVersion() const override { return 1; }
  void SetTexts() override;
  int32_t BuildMenus() override;
  void TransferData(int32_t toControls) override;
  int32_t ValidateRecord(uint8_t* record) override;
  // "Default" shows the user's saved record, else the built-in one (never
  // the document's own).
  void ResetToDefaults() override;

  // Enables the JPEG quality pop-up and its label unless the format is GIF.
  static void OnImageFormat(exportkit::ExDialog& dialog, int32_t format);

 protected:
  const DialogTemplate& layout() const { return layout_; }
  // The menu of an editable pop-up that the framework handed over.
  bool IsEditable(uint32_t controlId) const;

 private:
  const uint8_t* defaults_;
  const DialogTemplate& layout_;
};

}  // namespace lm::webcutter
