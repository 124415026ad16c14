// ActionService: action recording and playback, and the ordered descriptors
// in which actions keep their parameters.
//
// A descriptor is an ordered list of (key, type, value) items. A module builds
// one with a writer (NewWriter, Put..., CloseWriter) and reads one with a
// reader (OpenReader, GetNextKey or GetKeyAt, Read..., CloseReader). Every
// member answers a status, 0 for success, unless it says otherwise.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/layout_types.h"
#include "sdk/records.h"

namespace lm {

class Action;
// An ordered list of (key, type, value) items.
struct ActionDescriptor;
// A descriptor being built; CloseWriter turns it into a descriptor.
struct ActionWriter;
// A walk over a descriptor's items.
struct ActionReader;
// The display lines of one compound item, counted from 1.
struct ActionRowList;

// Replay modes.
inline constexpr int32_t kReplayDialogsAllowed = 1;
inline constexpr int32_t kReplayNoDialogs = 4;

// How a recorded step shows its dialog on playback (RecordAction's last
// argument): shown, hidden (played without it) or none.
inline constexpr int32_t kStepDialogShown = 1;
inline constexpr int32_t kStepDialogHidden = 3;
inline constexpr int32_t kStepDialogNone = 4;

// PerformAction's context 0: the command has been carried out by its caller,
// the host only records it. Any other context makes the host carry it out.
inline constexpr int32_t kActionContextRecordOnly = 0;
// The context the host passes in TM_ACTION_PERFORM when it plays a step.
inline constexpr int32_t kActionContextPlayback = 1;

// Statuses of the descriptor members.
inline constexpr int32_t kDescriptorError = -1;       // bad argument, wrong type, no item, missing required key
inline constexpr int32_t kDescriptorNoMemory = -108;  // a block could not be made

// Item types: four-character codes, stored as their big-endian value.
inline constexpr uint32_t kTypeNull = FourCC("null");  // no item; also marks a delivered required key
inline constexpr uint32_t kTypeInteger = FourCC("long");
inline constexpr uint32_t kTypeShort = FourCC("shrt");
inline constexpr uint32_t kTypeByte = FourCC("byte");
inline constexpr uint32_t kTypeBoolean = FourCC("bool");
inline constexpr uint32_t kTypeDouble = FourCC("doub");
inline constexpr uint32_t kTypeEnumerated = FourCC("enum");
inline constexpr uint32_t kTypeFixed = FourCC("fixd");
inline constexpr uint32_t kTypeStructure = FourCC("fpnt");  // a two-word structure (a FixedPoint)
inline constexpr uint32_t kTypeText = FourCC("TEXT");
inline constexpr uint32_t kTypeDataBlock = FourCC("data");
inline constexpr uint32_t kTypePage = FourCC("page");
inline constexpr uint32_t kTypeLayout = FourCC("layo");
inline constexpr uint32_t kTypeRect = FourCC("frct");
inline constexpr uint32_t kTypePath = FourCC("fpth");
inline constexpr uint32_t kTypeArray = FourCC("arry");
inline constexpr uint32_t kTypeLayer = FourCC("layr");
inline constexpr uint32_t kTypeFileSpec = FourCC("fspc");
inline constexpr uint32_t kTypeColor = FourCC("colr");
inline constexpr uint32_t kTypeInk = FourCC("ink ");
inline constexpr uint32_t kTypeStroke = FourCC("strk");
inline constexpr uint32_t kTypeEffect = FourCC("efct");
inline constexpr uint32_t kTypeItemReference = FourCC("iref");
inline constexpr uint32_t kTypeLayerReference = FourCC("lref");
inline constexpr uint32_t kTypePageTransition = FourCC("ptrn");

// Inline settings of an effect or stroke item.
inline constexpr uint32_t kEffectInlineSize = 64;

// TM_ACTION_PLAY: replay a recorded step from its descriptor.
struct ActionPlayRecord {
  int32_t context;  // the replay mode: 1 dialogs allowed, 4 none
  uint32_t actionId;
  ActionDescriptor** descriptor;  // the step's descriptor holder; replaced when parameters are collected
  int32_t result;                 // out
};

// TM_ACTION_PERFORM: carry out a recorded step from its stored data.
struct ActionPerformRecord {
  uint32_t actionId;
  void* data;
  uint32_t size;
  int32_t context;
};

// Offsets (+N) are the members' byte positions in the host's original table.
struct ActionService {
  // Writer.
  ActionWriter* (*NewWriter)();                                                          // +48
  int32_t (*CloseWriter)(int32_t status, ActionWriter* writer, ActionDescriptor** out);  // +52
  int32_t (*PutInteger)(ActionWriter* writer, uint32_t key, int32_t value);              // +56
  int32_t (*PutShort)(ActionWriter* writer, uint32_t key, int16_t value);                // +60
  int32_t (*PutByte)(ActionWriter* writer, uint32_t key, uint8_t value);
  int32_t (*PutBoolean)(ActionWriter* writer, uint32_t key, uint8_t value);      // +68
  int32_t (*PutDouble)(ActionWriter* writer, uint32_t key, double value);        // +72
  int32_t (*PutEnumerated)(ActionWriter* writer, uint32_t key, uint32_t value);  // +76
  int32_t (*PutText)(ActionWriter* writer, uint32_t key, const char* text);      // +80
  int32_t (*PutFixed)(ActionWriter* writer, uint32_t key, Fixed value);
  int32_t (*PutStructure)(ActionWriter* writer, uint32_t key, const FixedPoint* value);
  int32_t (*PutRect)(ActionWriter* writer, uint32_t key, const FixedRect* rect);
  int32_t (*PutColor)(ActionWriter* writer, uint32_t key, const ColorRecord* color);
  // `count` file records; each file spec is stored as its path text.
  int32_t (*PutFileSpec)(ActionWriter* writer, uint32_t key, const FileRecord* records, int32_t count);  // +148
  int32_t (*PutDataBlock)(ActionWriter* writer, uint32_t key, uint32_t size, const void* block);
  // Elements of `elementType` (one of the fixed-size scalar types), each `elementKey`.
  int32_t (*PutArray)(ActionWriter* writer, uint32_t key, uint32_t elementType, uint32_t elementKey, uint32_t count,
                      const void* elements);
  // A path block: 32-bit words, the second one the point count.
  int32_t (*PutPath)(ActionWriter* writer, uint32_t key, const void* path, uint32_t size);
  int32_t (*PutPage)(ActionWriter* writer, uint32_t key, int32_t value, const char* name);
  int32_t (*PutLayout)(ActionWriter* writer, uint32_t key, int32_t value, const char* text);
  int32_t (*PutLayer)(ActionWriter* writer, uint32_t key, int32_t first, int32_t second, const char* name,
                      const char* text);
  int32_t (*PutInk)(ActionWriter* writer, uint32_t key, int32_t inkType, const void* data, uint32_t size,
                    const char* name, int32_t flag);  // +136
  // Blocks may be null with size 0; `inlineData` (64 bytes) may be null.
  int32_t (*PutEffect)(ActionWriter* writer, uint32_t key, int32_t code, const void* block1, uint32_t size1,
                       const void* inlineData, const void* block2, uint32_t size2, const void* block3,
                       uint32_t size3);  // +140
  int32_t (*PutStroke)(ActionWriter* writer, uint32_t key, int32_t code, const void* block1, uint32_t size1,
                       const void* inlineData, const void* block2, uint32_t size2, const void* block3, uint32_t size3);
  int32_t (*PutItemReference)(ActionWriter* writer, uint32_t key, int32_t item);
  int32_t (*PutLayerReference)(ActionWriter* writer, uint32_t key, int32_t page, int32_t layer);
  int32_t (*PutPageTransition)(ActionWriter* writer, uint32_t key, const PageTransition* transition);

  // Reader. `keys` is the caller's 0-ended list of required keys, or null:
  // each listed key the reader delivers is overwritten there with 'null', and
  // CloseReader answers -1 when a listed key was never delivered.
  ActionReader* (*OpenReader)(ActionDescriptor* descriptor, uint32_t* keys);  // +156
  int32_t (*CloseReader)(int32_t status, ActionReader* reader);               // +160
  // Nonzero while an item is left; the item becomes the one the Read members read.
  int32_t (*GetNextKey)(ActionReader* reader, uint32_t* key, uint32_t* type);  // +164
  // Item `index` (from 1) becomes the current one; -1 when there is none (key 0, type 'null').
  int32_t (*GetKeyAt)(ActionReader* reader, int32_t index, uint32_t* key, uint32_t* type);
  // The Read members read the current item; the output is written only on 0.
  int32_t (*ReadInteger)(ActionReader* reader, int32_t* value);  // +180
  int32_t (*ReadShort)(ActionReader* reader, int16_t* value);    // +184
  int32_t (*ReadByte)(ActionReader* reader, uint8_t* value);
  int32_t (*ReadBoolean)(ActionReader* reader, uint8_t* value);      // +192
  int32_t (*ReadDouble)(ActionReader* reader, double* value);        // +196
  int32_t (*ReadEnumerated)(ActionReader* reader, uint32_t* value);  // +200
  // At most maxLength - 1 characters and a NUL.
  int32_t (*ReadText)(ActionReader* reader, int32_t maxLength, char* text);  // +204
  int32_t (*ReadFixed)(ActionReader* reader, Fixed* value);
  int32_t (*ReadStructure)(ActionReader* reader, FixedPoint* value);
  int32_t (*ReadRect)(ActionReader* reader, FixedRect* rect);
  int32_t (*ReadColor)(ActionReader* reader, ColorRecord* color);
  // Fills the first stored record (the file spec made from its path
  // text); the rest of `record` is the stored one.
  int32_t (*ReadFileSpec)(ActionReader* reader, FileRecord* record);  // +272
  // The blocks the readers make (AllocMemBlock) are the caller's to free.
  int32_t (*ReadDataBlock)(ActionReader* reader, MemBlock* block);
  int32_t (*ReadArray)(ActionReader* reader, uint32_t* elementType, uint32_t* elementKey, uint32_t* count,
                       MemBlock* elements);
  int32_t (*ReadPath)(ActionReader* reader, MemBlock* path);
  int32_t (*ReadPage)(ActionReader* reader, int32_t* value, int32_t maxLength, char* name);
  int32_t (*ReadLayout)(ActionReader* reader, int32_t* value, int32_t maxLength, char* text);
  int32_t (*ReadLayer)(ActionReader* reader, int32_t* first, int32_t* second, int32_t maxName, char* name,
                       int32_t maxText, char* text);
  int32_t (*ReadInk)(ActionReader* reader, int32_t* inkType, MemBlock* data, uint32_t* size, int32_t maxName,
                     char* name, int32_t* flag);  // +260
  // `inlineData` receives 64 bytes when `inlineFlag` comes back 1.
  int32_t (*ReadEffect)(ActionReader* reader, int32_t* code, MemBlock* block1, uint32_t* size1, void* inlineData,
                        int32_t* inlineFlag, MemBlock* block2, uint32_t* size2, MemBlock* block3,
                        uint32_t* size3);  // +264
  int32_t (*ReadStroke)(ActionReader* reader, int32_t* code, MemBlock* block1, uint32_t* size1, void* inlineData,
                        int32_t* inlineFlag, MemBlock* block2, uint32_t* size2, MemBlock* block3, uint32_t* size3);
  // The two trailing words are unused and passed 0.
  int32_t (*ReadItemReference)(ActionReader* reader, int32_t* item, int32_t, int32_t);
  int32_t (*ReadLayerReference)(ActionReader* reader, int32_t* page, int32_t* layer, int32_t, int32_t, int32_t);
  int32_t (*ReadPageTransition)(ActionReader* reader, PageTransition* transition);
  void (*DisposeDescriptor)(ActionDescriptor* descriptor);

  // Actions.
  int32_t (*ForwardActionCall)(ActionDescriptor** holder);                           // +408
  int32_t (*PerformAction)(Action* action, int32_t context);                         // +416
  int32_t (*ReplayAction)(Action* action, ActionDescriptor** holder, int32_t mode);  // +420
  // Records a step of the calling module; the host takes the descriptor.
  int32_t (*RecordAction)(uint32_t ownerCode, uint32_t actionId, ActionDescriptor* descriptor, int32_t dialogMode);
  // Records a step played back through TM_ACTION_PERFORM; the data is copied.
  int32_t (*RecordActionData)(uint32_t ownerCode, uint32_t actionId, const void* data, uint32_t size, int32_t);
  int32_t (*IsRecording)();
  int32_t (*IsCollectingParameters)();
  void (*SetCollectingParameters)(int32_t collecting);
  // Nest: recording resumes when every suspension is resumed.
  void (*SuspendRecording)();
  void (*ResumeRecording)();
  // Names the object the last recorded step acted on.
  int32_t (*SetActionObject)(int32_t kind, void* object);

  // Step descriptions: what the host shows of a step's parameters. A
  // description keeps the step's items at their positions and is independent
  // of the step's descriptor; null without a source.
  ActionDescriptor* (*OpenStepDescription)(uint32_t toolCode, uint32_t actionId, ActionDescriptor* source);
  // Frees the description; answers `status`.
  int32_t (*CloseStepDescription)(int32_t status, ActionDescriptor* description);
  // Nonzero for a key whose item the host shows (layout markers it does not).
  int32_t (*IsDisplayedKey)(uint32_t key);
  int32_t (*CountDisplayedKeys)(ActionDescriptor* descriptor);
  // GetNextKey that also gives the item's position (from 1).
  int32_t (*GetNextKeyInfo)(ActionReader* reader, uint32_t* key, uint32_t* type, int32_t* position);
  // Lines shown under an item of a compound type whose size the type fixes
  // ('frct', 'layr'); 0 for the one-line types and for arrays and paths,
  // whose lines follow their counts.
  int32_t (*GetTypeRowCount)(uint32_t type);
  // One display line of an item, at most maxLength - 1 characters and a NUL.
  int32_t (*DescribeInteger)(uint32_t key, int32_t value, int32_t maxLength, char* text);
  int32_t (*DescribeShort)(uint32_t key, int16_t value, int32_t maxLength, char* text);
  int32_t (*DescribeByte)(uint32_t key, uint8_t value, int32_t maxLength, char* text);
  int32_t (*DescribeBoolean)(uint32_t key, uint8_t value, int32_t maxLength, char* text);
  int32_t (*DescribeDouble)(uint32_t key, double value, int32_t maxLength, char* text);
  int32_t (*DescribeEnumerated)(uint32_t key, uint32_t value, int32_t maxLength, char* text);
  int32_t (*DescribeFixed)(uint32_t key, Fixed value, int32_t maxLength, char* text);
  int32_t (*DescribeFixedPoint)(uint32_t key, const FixedPoint* point, int32_t maxLength, char* text);
  int32_t (*DescribeText)(uint32_t key, const char* value, int32_t maxLength, char* text);
  int32_t (*DescribeDataBlock)(uint32_t key, int32_t maxLength, char* text);
  int32_t (*DescribePage)(uint32_t key, const char* name, int32_t maxLength, char* text);
  int32_t (*DescribeLayout)(uint32_t key, const char* value, int32_t maxLength, char* text);
  // The lines of a compound item: its own line first, then one per part.
  // The caller frees the list with DisposeRowList.
  int32_t (*DescribeRect)(uint32_t key, const FixedRect* rect, ActionRowList** rows);
  int32_t (*DescribePath)(uint32_t key, MemBlock path, ActionRowList** rows);
  int32_t (*DescribeArray)(uint32_t key, uint32_t elementType, uint32_t elementKey, uint32_t count, MemBlock elements,
                           ActionRowList** rows);
  int32_t (*DescribeLayer)(uint32_t key, const char* name, const char* value, ActionRowList** rows);
  int32_t (*CountRows)(ActionRowList* rows);
  // Line `index` (from 1); -1 outside the list.
  int32_t (*GetRowText)(ActionRowList* rows, int32_t index, int32_t maxLength, char* text);
  void (*DisposeRowList)(ActionRowList* rows);
  // Asks the replay in progress to end after the step that is playing: the
  // steps after it are not played and the replay ends as done.
  void (*RequestPlaybackEnd)();
  // A playback of several steps (a sequence) begins and ends: in between
  // nothing is recorded. EndPlayback answers -1 when none was begun.
  int32_t (*BeginPlayback)();
  int32_t (*EndPlayback)();
};

// Array and path items show at most this many lines under their own.
inline constexpr uint32_t kMaxPartRows = 11;

}  // namespace lm
