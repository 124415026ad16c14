// Types of the page layout as modules see it through PageService and
// GuideService: the page-level item lists, the master link, the slide
// transition record and the notifications of layer and layout changes.
//
// Page-level items are the pages of a document (sheets, pages, slides or
// frames) and its master pages. A master page's layers also sit on the pages
// linked to it, as shared layers at the lowest indices; a layer put on
// several pages is one layer with one instance per page. Visibility, printing
// and graying belong to an instance, everything else to the layer.
#pragma once

#include <cstdint>

#include "sdk/message_record.h"
#include "sdk/procs/documents_types.h"

namespace lm {

// The lists of CountItems / GetItem / GetItemIndex (items counted from 1).
enum PageItemList : int32_t {
  kItemListPages = 1,        // the pages that are not master pages, in page order
  kItemListMasterFirst = 4,  // the master pages first, then the other pages
  kItemListFollowers = 17,   // the pages that follow a master (the pages of list 1)
  kItemListPalette = 20,     // the items as the layout palette lists them (as list 4)
};

// GetLinkedItem / SetLinkedItem: a page's link to its master page
// (nonzero: linked).
inline constexpr int32_t kLinkMaster = 32;

// A slide's transition to the next slide (12 bytes): the transition number
// (0 none) and its three settings, which the slide show reads as speed, step
// delay and direction.
struct PageTransition {
  int32_t kind;
  int16_t settings[3];
  uint8_t fill[2];
};
static_assert(sizeof(PageTransition) == 12);
inline constexpr PageTransition kDefaultPageTransition{1, {10, 0, 1}, {0, 0}};

// A frame's display time in hundredths of a second, when none was set.
inline constexpr int16_t kDefaultFrameDuration = 100;

// Broadcast by every Change operation of a layer (and by its undo and redo)
// with a LayerStateNotice: {0, layer, locked} for a lock, {page, layer,
// value} for a state of one instance; modules send it for a page's lock as
// {page, 0, locked}. Both names are one message.
inline constexpr uint32_t TM_NOTIFY_LAYER_STATE_CHANGED = 0x2C000031;
inline constexpr uint32_t TM_NOTIFY_PAGE_LOCK_CHANGED = TM_NOTIFY_LAYER_STATE_CHANGED;
struct LayerStateNotice {
  PageRef page;  // 0: every instance, or the layer itself
  LayerRef layer;
  int32_t value;
};
static_assert(sizeof(LayerStateNotice) == 12);

// NotifyLayoutChanged broadcasts this with the current document; undo and
// redo of a layout change broadcast TM_NOTIFY_DOCUMENT_CHANGED with the
// document they changed.
inline constexpr uint32_t TM_NOTIFY_LAYOUT_SETTLED = 0x2C00000D;

// Requests to the layout palette's module ('LayD'), which it also sends to
// itself.
// A modal chooser of layout items (LayoutChooseItemRecord).
inline constexpr uint32_t TM_LAYOUT_CHOOSE_ITEM = 0x0B000029;
struct LayoutChooseItemRecord;
template <>
struct MessageRecord<TM_LAYOUT_CHOOSE_ITEM> {
  using type = LayoutChooseItemRecord;
};
// Places and shows the palette (LayoutPlacePaletteRecord); a coordinate of
// kLayoutPlaceKeep or more keeps the palette where it is.
inline constexpr uint32_t TM_LAYOUT_PLACE_PALETTE = 0x0B00002A;
struct LayoutPlacePaletteRecord;
template <>
struct MessageRecord<TM_LAYOUT_PLACE_PALETTE> {
  using type = LayoutPlacePaletteRecord;
};
// The host asks a document whose page size follows the printer to check it
// (after the printer changed); the record names the document, 0 the current.
inline constexpr uint32_t TM_LAYOUT_CHECK_PAGE_SIZE = 0x0B00002C;
struct LayoutCheckPageSizeRecord {
  DocumentRef document;
};
template <>
struct MessageRecord<TM_LAYOUT_CHECK_PAGE_SIZE> {
  using type = LayoutCheckPageSizeRecord;
};
// Answered 1, nothing done.
inline constexpr uint32_t TM_LAYOUT_ACKNOWLEDGE = 0x0B000031;

struct LayoutPlacePaletteRecord {
  int16_t vertical;
  int16_t horizontal;
};
static_assert(sizeof(LayoutPlacePaletteRecord) == 4);
inline constexpr int16_t kLayoutPlaceKeep = 30000;

struct LayoutChooseItemRecord {
  int32_t status;     // out
  uint32_t kindMask;  // in: 1 page-level items, 2 layers, 4 objects
  MemBlock chosen;    // out: the chosen items (16 bytes each), the sender's to free
  int32_t confirmed;  // out: 1 when the user confirmed
};

// The longest layer password, without its terminator.
inline constexpr int32_t kLayerPasswordMax = 19;

}  // namespace lm
