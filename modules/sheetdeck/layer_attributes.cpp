#include "layer_attributes.h"

#include <cstdio>
#include <cstring>

#include "layout_queries.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

ColorRecord Black() {
  const RGBColor16 rgb{0, 0, 0};
  ColorRecord color{};
  Host().SetColorRGB(&rgb, &color);
  return color;
}

// A master's layer printable on every page-level item that holds it; the
// items' own statuses do not stop the step.
void SetPrintableThroughMaster(PageRef master, LayerRef layer, int32_t printable) {
  const int32_t items = Pages().CountItems(kItemListPalette);
  for (int32_t i = 1; i <= items; ++i) {
    const PageRef item = Pages().GetItem(kItemListPalette, i);
    if (item != master && PageHasLayer(item, layer)) Pages().ChangeLayerPrintable(item, layer, printable);
  }
}

int32_t ApplyPassword(LayerRef layer, const LayerAttributes& attributes) {
  if (attributes.locked == 0 || attributes.hasPassword == 0) return Pages().ChangeLayerPassword(layer, nullptr);
  // Untouched in the dialog, or recorded without its text: the layer keeps
  // the password it has.
  if (attributes.password[0] == '\0') return 0;
  return Pages().ChangeLayerPassword(layer, attributes.password);
}

}  // namespace

NewLayerRecord DefaultNewLayerRecord(const char* name) {
  NewLayerRecord record{};
  std::snprintf(record.name, sizeof record.name, "%s", name);
  record.visible = 1;
  record.printable = 1;
  record.color = Black();
  return record;
}

LayerOptionsRecord ReadLayerOptions(PageRef page, LayerRef layer) {
  PageService& pages = Pages();
  LayerOptionsRecord record{};
  pages.GetLayerName(layer, record.name, sizeof record.name);
  int32_t hasPassword = 0;
  char ignored[kLayerPasswordSize] = {};
  pages.GetLayerPassword(layer, &hasPassword, ignored, sizeof ignored);
  record.hasPassword = hasPassword == 1 ? 1 : 0;
  record.printable = pages.GetLayerPrintable(page, layer);
  record.visible = pages.GetLayerVisible(page, layer);
  record.locked = pages.GetLayerLocked(layer);
  int32_t present = 0;
  ColorRecord color{};
  pages.GetLayerColor(layer, &present, &color);
  record.colorOverride = present != 0 ? 1 : 0;
  record.color = present != 0 ? color : Black();
  record.grayed = pages.GetLayerGrayed(page, layer);
  record.whiteFill = pages.GetLayerWhiteFill(layer);
  record.isGridLayer = pages.IsLayerRestricted(layer);
  record.isProtected = pages.IsLayerProtected(layer);
  return record;
}

void ForgetPassword(char* password, int32_t size) {
  volatile char* bytes = password;
  for (int32_t i = 0; i < size; ++i) bytes[i] = 0;
}

int32_t ApplyLayerAttributes(PageRef page, LayerRef layer, const LayerAttributes& attributes, bool throughMaster) {
  PageService& pages = Pages();
  char name[kLayoutLayerNameSize] = {};
  pages.GetLayerName(layer, name, sizeof name);
  int32_t status = std::strcmp(name, attributes.name) != 0 ? pages.SetLayerInfo(layer, attributes.name) : 0;
  if (status == 0 && pages.GetLayerVisible(page, layer) != attributes.visible)
    status = pages.ChangeLayerVisible(page, layer, attributes.visible);
  if (status == 0 && pages.GetLayerPrintable(page, layer) != attributes.printable) {
    status = pages.ChangeLayerPrintable(page, layer, attributes.printable);
    if (status == 0 && throughMaster && IsMasterPage(page))
      SetPrintableThroughMaster(page, layer, attributes.printable);
  }
  if (status == 0 && pages.GetLayerLocked(layer) != attributes.locked) {
    status = pages.ChangeLayerLocked(layer, attributes.locked);
    if (status == 0) {
      LayerStateNotice notice{0, layer, attributes.locked};
      Host().BroadcastMessage(TM_NOTIFY_PAGE_LOCK_CHANGED, &notice);
    }
  }
  if (status == 0) status = ApplyPassword(layer, attributes);
  const int32_t beforeColor = status;
  if (status == 0) status = pages.ChangeLayerColor(layer, attributes.colorOverride != 0 ? &attributes.color : nullptr);
  if (status == 0 && pages.GetLayerWhiteFill(layer) != attributes.whiteFill)
    status = pages.ChangeLayerWhiteFill(layer, attributes.whiteFill);
  // The views show what changed, also when the colour or White Fill failed.
  if (beforeColor == 0) Services().document->RefreshAllViews();
  if (status == 0 && pages.GetLayerGrayed(page, layer) != attributes.grayed) {
    status = throughMaster ? ChangeLayerGrayedEverywhere(page, layer, attributes.grayed)
                           : pages.ChangeLayerGrayed(page, layer, attributes.grayed);
  }
  return status;
}

int32_t PutLayerAttributes(ActionWriter* writer, const LayerAttributeKeys& keys, const LayerAttributes& attributes,
                           bool withName) {
  ActionService& actions = *Services().action;
  int32_t status = withName ? actions.PutText(writer, keys.name, attributes.name) : 0;
  const auto flag = [&](uint32_t key, int32_t value) {
    if (status == 0) status = actions.PutBoolean(writer, key, value != 0 ? 1 : 0);
  };
  flag(keys.visible, attributes.visible);
  flag(keys.grayed, attributes.grayed);
  flag(keys.locked, attributes.locked);
  // Whether the layer has a password; its text is never written.
  flag(keys.hasPassword, attributes.hasPassword);
  flag(keys.printable, attributes.printable);
  flag(keys.colorOverride, attributes.colorOverride);
  if (status == 0 && attributes.colorOverride != 0) status = actions.PutColor(writer, keys.color, &attributes.color);
  flag(keys.whiteFill, attributes.whiteFill);
  return status;
}

int32_t ReadLayerAttribute(ActionReader* reader, uint32_t key, const LayerAttributeKeys& keys,
                           LayerAttributes* attributes) {
  ActionService& actions = *Services().action;
  if (key == keys.name) return actions.ReadText(reader, kLayoutLayerNameSize - 1, attributes->name) == 0 ? 0 : -1;
  if (key == keys.password) return actions.ReadText(reader, kLayerPasswordSize - 1, attributes->password) == 0 ? 0 : -1;
  if (key == keys.color) return actions.ReadColor(reader, &attributes->color) == 0 ? 0 : -1;
  uint8_t value = 0;
  int32_t* target = key == keys.visible         ? &attributes->visible
                    : key == keys.grayed        ? &attributes->grayed
                    : key == keys.locked        ? &attributes->locked
                    : key == keys.printable     ? &attributes->printable
                    : key == keys.colorOverride ? &attributes->colorOverride
                    : key == keys.whiteFill     ? &attributes->whiteFill
                                                : nullptr;
  if (target == nullptr && key != keys.hasPassword) return -1;
  if (actions.ReadBoolean(reader, &value) != 0) return -1;
  if (target != nullptr) {
    *target = value != 0 ? 1 : 0;
  } else {
    attributes->hasPassword = value != 0 ? 1 : 0;
  }
  return 0;
}

}  // namespace lm::sheetdeck
