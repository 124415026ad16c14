// LayoutRow: one row of the palette's list as the row refresh last computed
// it, and the object icon description it keeps for an object row.
#pragma once

#include <cstdint>

#include "layout_items.h"
#include "sdk/records.h"

namespace lm::sheetdeck {

// A miniature of an object's kind, or the request for a stock picture. Kept
// and compared as a whole, so every byte is written.
struct ObjectIconDescription {
  uint32_t mode;  // kIconNone, kIconShape or kIconStock
  uint8_t shape[256];
};
static_assert(sizeof(ObjectIconDescription) == 260);
enum ObjectIconMode : uint32_t { kIconNone = 0, kIconShape = 1, kIconStock = 2 };

inline constexpr int32_t kRowNameSize = 124;
inline constexpr int32_t kTreeLineDepths = 64;
// treeLines marks of an ancestor: a sibling follows it, or it is the last one.
enum TreeLineMark : uint32_t { kTreeLineContinues = 1, kTreeLineLast = 2 };
// expandState of a row without children.
inline constexpr int32_t kStateNoChildren = 3;

struct LayoutRow {
  uint32_t stamp;
  char name[kRowNameSize];
  uint32_t instanceCount;
  uint32_t selected;
  uint32_t visible;
  uint32_t printable;
  uint32_t locked;
  uint32_t colorOverride;
  uint32_t expandState;
  uint32_t hasPassword;
  uint32_t current;
  uint32_t masterShown;
  uint32_t masterLinked;
  ColorRecord color;
  int16_t frameDuration;
  uint32_t treeLines[kTreeLineDepths];
  ObjectIconDescription description;
  uint32_t isLastChild;
  uint32_t isFirstChild;
  uint32_t onionSkin;
  uint32_t fillInk;
  uint32_t penInk;
  uint32_t grayed;
  LayoutItem item;
};

}  // namespace lm::sheetdeck
