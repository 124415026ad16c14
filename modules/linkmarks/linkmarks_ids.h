// Codes, ids and records the text-extensions module shares between its parts.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/procs/documents_types.h"

namespace lm::linkmarks {

inline constexpr uint32_t kOwner = FourCC("pceg");

// Document blocks and settings streams of the module, by id.
inline constexpr int32_t kExtensionStream = 1;
inline constexpr int32_t kUrlTableStream = 3200;
inline constexpr int32_t kServerAliasStream = 3210;

// The carrier's 8-byte record: tag, then the URL table's entry number.
inline constexpr uint32_t kCarrierTag = 0x03251999;
struct ObjectUrlRecord {
  uint32_t tag;
  int32_t number;
};
static_assert(sizeof(ObjectUrlRecord) == 8);

// The 32-byte tool data block; words the start-up sets.
struct UrlToolData {
  int32_t zero;
  int32_t urlTableSlot;  // shared slot ('pceg', 3200)
  int32_t paletteWindow;
  int32_t commentsWindow;
  int32_t serverAliasSlot;  // shared slot ('pceg', 3210)
  int32_t options;
  int32_t reserved[2];
};
static_assert(sizeof(UrlToolData) == 32);

// Commands.
inline constexpr int32_t kUrlTagCommand = 1500;
inline constexpr int32_t kUrlTagCommand2 = 1501;

// Strings.
inline constexpr int32_t kStrUrlPaletteTitle = 2001;
inline constexpr int32_t kStrUrlTag = 2002;
inline constexpr int32_t kStrUrlToolHelp = 2004;
inline constexpr int32_t kStrHttpWww = 2003;
inline constexpr int32_t kStrHttp = 2005;
inline constexpr int32_t kStrFtp = 2006;
inline constexpr int32_t kStrInitUrlTool = 2007;
inline constexpr int32_t kStrAssignUrlOperation = 2011;
// What the field shows for a selection whose URLs differ (the host's text)
// and before the count of a text's URLs.
inline constexpr int32_t kStrUrlsDiffer = 2013;
inline constexpr int32_t kStrUrlsInText = 2014;
inline constexpr int32_t kStrMailto = 2015;
inline constexpr int32_t kStrUnassignUrlOperation = 2017;
inline constexpr int32_t kStrPopupOperation = 2016;
inline constexpr int32_t kStrPageFilter = 2018;
inline constexpr int32_t kStrUnassignEntry = 2020;
inline constexpr int32_t kStrDirectoriesEntry = 2022;
inline constexpr int32_t kStrPathAboveRoot = 2027;
inline constexpr int32_t kStrNoDestination = 2028;
inline constexpr int32_t kStrNoEquivalentRoot = 2029;
inline constexpr int32_t kStrDestinationAboveRoot = 2030;
inline constexpr int32_t kStrNoRootUrl = 2031;
inline constexpr int32_t kStrCompleteBrowse = 2032;
inline constexpr int32_t kStrAliasDialogTitle = 2033;
inline constexpr int32_t kStrUpdateUrlTitle = 2035;
inline constexpr int32_t kStrUpdateUrlOperation = 2037;
inline constexpr int32_t kStrSearchResultsTitle = 2044;
inline constexpr int32_t kStrUrlSearchTitle = 2045;
inline constexpr int32_t kStrPlay = 2038;
inline constexpr int32_t kStrSoundOff = 2039;
inline constexpr int32_t kStrSoundOn = 2040;
inline constexpr int32_t kStrUndoInsertPicture = 2041;
inline constexpr int32_t kStrUndoSetComment = 2052;
inline constexpr int32_t kStrUndoRemoveComment = 2054;
inline constexpr int32_t kStrUndoSetTextAttribute = 2056;
inline constexpr int32_t kStrUndoModifyComment = 2058;
inline constexpr int32_t kStrUndoAssignUrl = 2060;
inline constexpr int32_t kStrUndoUnassignUrl = 2062;

// Host menus of the URL Tag items and their host value.
inline constexpr int32_t kUrlTagMenu1 = 1117;
inline constexpr int32_t kUrlTagMenu2 = 1250;
inline constexpr uint32_t kUrlTagItemValue = 11305;

inline constexpr uint32_t kCurveTextOwner = FourCC("LmTe");
// The image slicer, whose slices take URLs through its selection.
inline constexpr uint32_t kSlicerCode = FourCC("IMSL");

// A text object's field: 1 when its frame follows its text, 0 when fixed.
inline constexpr uint32_t kFieldFollowsText = 512;

}  // namespace lm::linkmarks
