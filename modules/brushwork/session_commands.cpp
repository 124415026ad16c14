#include "session_commands.h"

#include <cmath>

#include "sdk/fixed.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "sdk/paint_records.h"
#include "sdk/services/document_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/paint_session.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/transform_service.h"
#include "sdk/services/undo_service.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

constexpr uint32_t kFilterModuleCode = FourCC("filt");
constexpr Fixed k72Dpi = 72 << 16;

using SessionChange = int32_t (*PESessionSuite::*)(ImageDoc* image, PaintUndoItem** item);

// One undoable selection change: the session's item joins a new undo list;
// when the change fails the list goes and the selection stays as it was.
void ChangeSelection(SessionChange change) {
  ImageDoc* session = GetPaintEditSession();
  if (session == nullptr) return;
  HeldSuite<PaintUtilsSuite> utils(kPaintUtilsSuiteName, 1);
  if (!utils) return;
  HeldSuite<PESessionSuite> pe(kPESessionSuiteName, 1);
  if (!pe) return;
  PaintUndoList* list = nullptr;
  if (utils->NewUndoList(&list) != 0) return;
  PaintUndoItem* item = nullptr;
  if (((*pe).*change)(session, &item) == 0 && item != nullptr) {
    if (utils->AddUndoItem(list, item) == 0) return;
    utils->DisposeUndoItem(item);
  }
  utils->DisposeUndoList(list);
}

// A resolution of 0 or 72 dots per inch stands for one point per pixel.
bool PointPerPixel(Fixed resolution) { return resolution == 0 || resolution == k72Dpi; }

Fixed SideInPoints(int32_t pixels, Fixed resolution, bool pointPerPixel) {
  if (pointPerPixel) return Fixed(pixels) * 65536;
  return Fixed(std::trunc(pixels / (double(resolution) / 65536.0) * 72.0 * 65536.0));
}

int32_t SendToFilterModule(uint32_t code) {
  const int16_t filters = Host().FindToolByCode(kFilterModuleCode);
  if (filters == -1) return 0;
  return Host().SendToolMessage(filters, 0, code, nullptr);
}

}  // namespace

ImageDoc* GetPaintEditSession() { return Host().IsPaintEditMode(); }

uint16_t PaintKeysHeld() {
  const uint32_t keys = Host().GetModifierKeys();
  return uint16_t(((keys & kModifierShift) ? kPaintKeyShift : 0) | ((keys & kModifierControl) ? kPaintKeyControl : 0) |
                  ((keys & kModifierAlt) ? kPaintKeyAlt : 0));
}

void SelectAllPixels() { ChangeSelection(&PESessionSuite::SelectAll); }
void SelectNoPixels() { ChangeSelection(&PESessionSuite::SelectNone); }
void InvertPixelSelection() { ChangeSelection(&PESessionSuite::InvertSelection); }

void ToggleFloat() {
  ImageDoc* session = GetPaintEditSession();
  HeldSuite<PaintUtilsSuite> utils(kPaintUtilsSuiteName, 1);
  HeldSuite<PESessionSuite> pe(kPESessionSuiteName, 1);
  if (!utils || !pe) return;
  if (pe->IsSelectionFloating(session) == 0) {
    pe->FloatSelection(session, PaintKeysHeld() & kPaintKeyControl);
  } else {
    PaintUndoItem* item = nullptr;  // the host keeps it
    pe->DefloatSelection(session, &item);
  }
}

void ToggleEdges() {
  HeldSuite<PESessionSuite> pe(kPESessionSuiteName, 1);
  if (pe) pe->ToggleSelectionEdges(GetPaintEditSession());
}

void LoadPixelSelection() {
  HeldSuite<PESessionSuite> pe(kPESessionSuiteName, 1);
  if (pe) pe->LoadSelection();
}

void SavePixelSelection() {
  HeldSuite<PESessionSuite> pe(kPESessionSuiteName, 1);
  if (pe) pe->SaveSelection();
}

void RunColorRange() { SendToFilterModule(TM_COLOR_RANGE_RUN); }
void RunFeather() { SendToFilterModule(TM_FEATHER_RUN); }

void FillPixelSelection() {
  ImageDoc* session = GetPaintEditSession();
  PaintPlugIn* fill = Host().FindFillPlugIn(kFillPlugInId);
  if (fill == nullptr) return;
  HeldSuite<PaintUtilsSuite> utils(kPaintUtilsSuiteName, 1);
  HeldSuite<PESessionSuite> pe(kPESessionSuiteName, 1);
  if (utils && pe) pe->FillSelection(session, fill, 0, 1, 0);
}

void FreeformSelection() {
  ImageDoc* session = GetPaintEditSession();
  HeldSuite<PaintUtilsSuite> utils(kPaintUtilsSuiteName, 1);
  HeldSuite<PESessionSuite> pe(kPESessionSuiteName, 1);
  if (!utils || !pe) return;
  bool floated = false;
  int32_t status = 0;
  if (pe->IsSelectionFloating(session) == 0) {
    status = pe->FloatSelection(session, PaintKeysHeld() & kPaintKeyControl);
    floated = true;
  }
  if (status != 0) return;
  pe->StartFreeformTransform();
  if (floated) pe->NoteFloatForTransform(session);
}

void ToggleFatBits() {
  ImageDoc* session = GetPaintEditSession();
  if (session == nullptr) return;
  HeldSuite<PESessionSuite> pe(kPESessionSuiteName, 1);
  if (!pe) return;
  if (ImageRecord* record = Host().GetImageRecord(session); record != nullptr)
    record->fatBits = record->fatBits == 0 ? 1 : 0;
  pe->RefreshView(session);
}

// The host's own commands, reached through the session suite.
template <typename Call>
void WithSessionSuite(Call call) {
  HeldSuite<PESessionSuite> pe(kPESessionSuiteName, 1);
  if (pe) call(*pe);
}

void ShowTransparencyPreview() {
  WithSessionSuite([](PESessionSuite& pe) { pe.ToggleTransparencyPreview(GetPaintEditSession()); });
}
void RepeatCommand() {
  WithSessionSuite([](PESessionSuite& pe) { pe.RepeatLastPaintCommand(); });
}
void CutSelection() {
  WithSessionSuite([](PESessionSuite& pe) { pe.CutPixels(); });
}
void CopySelection() {
  WithSessionSuite([](PESessionSuite& pe) {
    const PixelCopyOptions options{{0, 0, 0}, 0, k72Dpi};
    pe.CopyPixels(&options);
  });
}
void PasteSelection() {
  WithSessionSuite([](PESessionSuite& pe) { pe.PastePixels(); });
}
void PasteIntoSelectionCommand() {
  WithSessionSuite([](PESessionSuite& pe) {
    Host().BeginUndoStep();
    pe.PasteIntoSelection();
    Host().EndUndoStep();
  });
}

void NewImageFromSelection() {
  HeldSuite<PaintUtilsSuite> utils(kPaintUtilsSuiteName, 1);
  if (!utils) return;
  HeldSuite<PESessionSuite> pe(kPESessionSuiteName, 1);
  if (!pe) return;
  HeldSuite<PaintObjectSuite> objects(kPaintObjectSuiteName, 1);
  UndoService& undo = *Services().undo;
  if (undo.BeginUndoGroup() != 0) return;
  int32_t error = 0;
  PaintUndoList* list = nullptr;
  ImageDoc* copy = nullptr;
  ObjectRef made = 0;
  ImageDoc* session = GetPaintEditSession();
  if (session != nullptr) {
    ImageRecord& record = *Host().GetImageRecord(session);
    record.flags |= 1;
    error = pe->CopySelectionToImageDoc(session, &copy);
    const bool floating = pe->IsSelectionFloating(session) != 0;
    // Where the new object goes: the edited object's frame and the floating
    // selection's offset within it.
    const ObjectRef edited = pe->GetEditedObject(session);
    FixedRect editedFrame{};
    if (edited != 0) Host().GetObjectFrame(edited, &editedFrame);
    // The copy carries the attribute level, blend mode (the attribute
    // extra) and option of the object it was copied from; a floating
    // selection gives its own level and mode.
    const ObjectAttributeService& attributes = *Services().objectAttribute;
    const bool attributed = error == 0 && edited != 0 && attributes.HasAttributeLevel(edited) != 0;
    int32_t level = attributed ? attributes.GetAttributeLevel(edited) : 0;
    int32_t mode = attributed ? attributes.GetAttributeExtra(edited) : 0;
    const int32_t option = attributed ? attributes.GetAttributeOption(edited) : 0;
    if (attributed && floating) {
      level = record.floatLevel;
      mode = record.floatMode;
    }
    const Point16 offset = record.floatOffset;
    if (error == 0 && floating) {
      if (utils->NewUndoList(&list) == 0) {
        PaintUndoItem* item = nullptr;
        if (pe->SettleFloatingSelection(session, &item) == 0 && item != nullptr) {
          utils->AddUndoItem(list, item);
        } else {
          utils->DisposeUndoList(list);
          list = nullptr;
        }
      }
    }
    if (error == 0) error = pe->PrepareNewPaintObject();
    if (error == 0 && !objects) error = -1;
    // A shaped selection leaves its coverage pending on the copy: it becomes
    // the new object's transparency mask.
    ImageDoc* mask = nullptr;
    if (error == 0 && pe->GetPendingMaskFlag(copy) != 0 && pe->MakePendingMask(copy, &mask) == 0)
      pe->ClearPendingMaskFlag(copy);
    if (error == 0) {
      const bool perPixel = PointPerPixel(copy->horizontalResolution) && PointPerPixel(copy->verticalResolution);
      const FixedRect size{0, 0, SideInPoints(copy->height, copy->verticalResolution, perPixel),
                           SideInPoints(copy->width, copy->horizontalResolution, perPixel)};
      error = objects->NewPaintObjectFromImage(&made, &size, copy);
      if (error == 0 && mask != nullptr) {
        HeldSuite<ObjectTransparencySuite> transparency(kObjectTransparencySuiteName, 1);
        if (transparency && transparency->SetTransparencyMask(made, mask, 1) == 0) mask = nullptr;
      }
      if (error == 0 && attributed) {
        attributes.SetAttributeExtra(made, mode);
        attributes.SetAttributeLevel(made, level);
        attributes.SetAttributeOption(made, option);
      }
    }
    if (error == 0) {
      // The object's frame starts where the selection lay in the edited one.
      double scale = double(session->horizontalResolution) / 65536.0 / 72.0;
      if (!(scale > 0.0)) scale = 1.0;
      const Fixed top = Fixed(std::trunc(offset.v / scale)) * 65536 + editedFrame.top;
      const Fixed left = Fixed(std::trunc(offset.h / scale)) * 65536 + editedFrame.left;
      FixedRect frame{};
      Host().GetObjectFrame(made, &frame);
      const FixedRect placed{top, left, top + (frame.bottom - frame.top), left + (frame.right - frame.left)};
      Services().transform->SetObjectTransform(made, nullptr);
      Host().SetObjectFrame(made, &placed);
      Host().GetObjectFrame(made, &frame);
      // Its placed area, with the handles the selection draws round it.
      Host().InvalidateObject(made, 1);
      Services().document->RefreshObject(made);
    }
    if (mask != nullptr) Services().imageDoc->DisposeImageDoc(mask);
    if (error != 0 && copy != nullptr && made == 0) Services().imageDoc->DisposeImageDoc(copy);
    if (error == 0) {
      Host().BeginObjectChanges();
      Host().AddToSelection(made);
    }
  }
  undo.EndUndoGroup(error);
  if (error != 0 && list != nullptr) utils->DisposeUndoList(list);
}

}  // namespace lm::brushwork
