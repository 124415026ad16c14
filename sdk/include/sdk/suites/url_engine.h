// The URL engine of the text-extensions module (tool code 'pceg'): the
// request by which exporters ask for an object's link, and the engine's
// suite "QZXLMPict Url Eng Suite" (version 1, 30 entries).
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/host_types.h"
#include "sdk/message_record.h"
#include "sdk/procs/documents_types.h"

namespace lm {

inline constexpr uint32_t kUrlEngineToolCode = FourCC("pceg");
inline constexpr uint32_t TM_GET_OBJECT_URL = 0x0B000023;
struct ObjectUrlRequest;
template <>
struct MessageRecord<TM_GET_OBJECT_URL> {
  using type = ObjectUrlRequest;
};

// Request kinds in ObjectUrlRequest::kindOrCount.
inline constexpr int32_t kUrlRequestLink = 0;  // any value but the two below
inline constexpr int32_t kUrlRequestNothing = 1;
inline constexpr int32_t kUrlRequestKeywords = 2;

// Area modes in ObjectUrlRequest::areaMode.
inline constexpr int32_t kUrlAreasNone = 0;
// The areas as closed path blocks of straight segments (PointBlockHeader and
// four points a segment), one after another: what the exporters draw.
inline constexpr int32_t kUrlAreasPaths = 1;
// Any other value: the areas as polygons {word, n, n points}, one after
// another, with the last point equal to the first.
inline constexpr int32_t kUrlAreasPolygons = 2;

// The record of TM_GET_OBJECT_URL. In-memory: the blocks are native host
// memory blocks that become the sender's, which frees them with
// FreeMemBlock. The sender zeroes the record and sets the object and the mode.
struct ObjectUrlRequest {
  ObjectRef object;     // in; for the keyword request, bit 0 = keyword runs only
  MemBlock text;        // out: the link text (NUL-terminated); or the keywords
  MemBlock areas;       // out: the areas in the form `areaMode` asks for
  int16_t error;        // out: 0 = success
  int16_t reserved;     //
  int32_t kindOrCount;  // in: the request kind; out: the number of areas
  MemBlock runData;     // out: per-area data of text links (an empty block for other objects)
  int32_t areaMode;     // in
};

// One comment as CollectComments lists it and ModifyComment and RemoveComment
// take it: kind 0 is an object's own comment, kind 1 a comment on text runs.
// The offsets are into the text block CollectComments gives with the list.
struct CommentRef {
  ObjectRef object;
  int16_t kind;
  int16_t n;  // the comment's number in its list, from 1
  int32_t link;
  int32_t first;
  int32_t end;
  int32_t commentKind;
  uint32_t reviewerOffset;
  uint32_t commentOffset;
  uint32_t dataOffset;
};
static_assert(sizeof(CommentRef) == 36);

// The text flag that says some run of a text object has comments.
inline constexpr uint32_t kTextHasComments = 0x800;
// Object flag of objects whose comments are not copied with them.
inline constexpr uint32_t kObjectNoCommentCopy = 0x20;

// SetTextLinkStyle's optional pen record: edits the stroke of a run's link
// style without a host stroke. `action` 2 sets (dataA: 64 bytes) or clears
// (dataA null) the pen block; 3 replaces the second (which & 1, dataA) and/or
// third (which & 2, dataB) stroke data; any other action sets the stroke kind
// and the first stroke data (dataA; none when sizeA is 0).
struct LinkPenRecord {
  int32_t action;
  int32_t which;
  uint32_t strokeKind;
  const void* dataA;
  uint32_t sizeA;
  const void* dataB;
  uint32_t sizeB;
};

inline constexpr char kUrlEngineSuiteName[] = "QZXLMPict Url Eng Suite";
inline constexpr int32_t kUrlEngineSuiteVersion = 1;
inline constexpr uint32_t kUrlEngineSlotCount = 30;

// Statuses are 0 success, -1 failure, -108 out of memory. Entry numbers of
// the document's URL table start at 1; 0 is no URL.
struct PictUrlEngSuite {
  int32_t (*AddUrlReference)(int32_t number);                       // 0
  int32_t (*ReleaseUrlReference)(int32_t number);                   // 1
  int32_t (*SetUrlText)(int32_t number, const char* text);          // 2
  int32_t (*NewUrlEntry)(int32_t* number, const char* text);        // 3
  int32_t (*GetUrlHandle)(int32_t number, const char** text);       // 4
  int32_t (*GetUrlSize)(int32_t number, uint32_t* size);            // 5
  int32_t (*GetObjectUrlIndex)(ObjectRef object, int32_t* number);  // 6
  int32_t (*SetObjectUrlIndex)(ObjectRef object, int32_t number);   // 7
  // 8 to 29 work on inline pictures, comments and link styles of text runs.
  // 8: the picture's bytes, then their size, height and width (16.16) as
  // word values; -1 without a picture.
  int32_t (*InsertPicture)(void* textRecord, void* a, void* b, void* c, void* d);  // 8
  int32_t (*AddTextComment)(void* textRecord, const char* reviewer, const char* comment, const void* data,
                            uint32_t size, int32_t kind, int16_t append);                                // 9
  int32_t (*SetTextLinkStyle)(void* textRecord, void* ink1, void* ink2, void* stroke, const void* pen);  // 10
  int32_t (*ModifyComment)(const void* ref, const char* reviewer, const char* comment, const void* data, uint32_t size,
                           int32_t kind);     // 11
  int32_t (*RemoveComment)(const void* ref);  // 12
  int32_t (*AddObjectComment)(ObjectRef object, const char* reviewer, const char* comment, const void* data,
                              uint32_t size, int32_t kind, int16_t append);  // 13
  int32_t (*GetLinkComment)(int32_t link, int32_t n, const char** reviewer, const char** comment, const void** data,
                            uint32_t* size, int32_t* kind, uint32_t* ticks);                             // 14
  int32_t (*CountLinkComments)(int32_t link);                                                            // 15
  int32_t (*Reserved)();                                                                                 // 16
  int16_t (*GetLinkPenSize)(int32_t link, Fixed* width, Fixed* height);                                  // 17
  int32_t (*CollectComments)(const char* reviewer, int32_t* count, MemBlock* entries, MemBlock* texts);  // 18
  int32_t (*CountObjectComments)(ObjectRef object);                                                      // 19
  int32_t (*GetObjectComment)(ObjectRef object, int32_t n, const char** reviewer, const char** comment,
                              const void** data, uint32_t* size, int32_t* kind, uint32_t* ticks);     // 20
  int16_t (*FindCommentAt)(ObjectRef* object, const void* point, int32_t* link);                      // 21
  int32_t (*ApplyLinkStyle)(int32_t link);                                                            // 22
  int16_t (*LockLinkRecords)();                                                                       // 23
  void (*UnlockLinkRecords)();                                                                        // 24
  int32_t (*SetCommentMembership)(ObjectRef object, uint32_t textFlags);                              // 25
  void (*RefreshComments)();                                                                          // 26
  int32_t (*CopyObjectComments)(ObjectRef source, ObjectRef target);                                  // 27
  int32_t (*GetLinkInks)(int32_t link, void** ink1, void** ink2);                                     // 28
  int32_t (*GetLinkRecord)(int32_t link, void* record, uint32_t size, void* colour1, void* colour2);  // 29
};
static_assert(sizeof(PictUrlEngSuite) == kUrlEngineSlotCount * sizeof(void*));

}  // namespace lm
