// A layer's options as the New Layer and Layer Options dialogs edit them,
// applied to a layer in one undo step, and written to and read from a
// recorded step. A password typed in a dialog lives only in the record for
// one command; the host keeps it as a salted hash, and a recorded step says
// only whether the layer has one.
#pragma once

#include <cstdint>

#include "layout_ids.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"

namespace lm::sheetdeck {

inline constexpr int32_t kLayerPasswordSize = 52;
inline constexpr int32_t kLayerPasswordMinimum = 3;

struct LayerAttributes {
  char name[kLayoutLayerNameSize];
  // Typed in a dialog, never read from the host: empty keeps the layer's
  // present password.
  char password[kLayerPasswordSize];
  int32_t visible;
  int32_t printable;
  int32_t locked;
  uint8_t hasPassword;
  int32_t colorOverride;
  int32_t grayed;
  int32_t whiteFill;
  ColorRecord color;
  uint8_t changed;
};

using NewLayerRecord = LayerAttributes;

struct LayerOptionsRecord : LayerAttributes {
  int32_t isGridLayer;
  int32_t isProtected;
};

// Defaults of a new layer: visible, printable, unlocked, no password, no
// colour override (black), named `name`.
NewLayerRecord DefaultNewLayerRecord(const char* name);
// The layer's options as they are on `page`; the password field empty.
LayerOptionsRecord ReadLayerOptions(PageRef page, LayerRef layer);
// Wipes a password from memory so that no copy outlives the command.
void ForgetPassword(char* password, int32_t size);

// Name, visibility and printability on `page`, lock (told to every tool),
// password (only on a locked layer; an empty one keeps the layer's),
// colour override, White Fill and grayed. With `throughMaster`, a layer of
// the master page takes its printability and grayed state on every page
// that shows it. The host's first failing status.
int32_t ApplyLayerAttributes(PageRef page, LayerRef layer, const LayerAttributes& attributes, bool throughMaster);

// The keys of one recorded form of the attributes.
struct LayerAttributeKeys {
  uint32_t name, visible, grayed, locked, hasPassword, password, printable, colorOverride, color, whiteFill;
};
inline constexpr LayerAttributeKeys kLayerOptionsKeys{29815, 29816, 29817, 29818, 29819,
                                                      29820, 29821, 29822, 29823, 29824};
inline constexpr LayerAttributeKeys kNewLayerKeys{29828, 29829, 29830, 29831, 29832, 29833, 29834, 29835, 29836, 29837};
// Puts every attribute but the password text (the name only when
// `withName`); the colour only with the override.
int32_t PutLayerAttributes(ActionWriter* writer, const LayerAttributeKeys& keys, const LayerAttributes& attributes,
                           bool withName);
// Reads the item `key` into `attributes`: 0, -1 for a key that is none of
// them or cannot be read. A password recorded by an older step is taken.
int32_t ReadLayerAttribute(ActionReader* reader, uint32_t key, const LayerAttributeKeys& keys,
                           LayerAttributes* attributes);

}  // namespace lm::sheetdeck
