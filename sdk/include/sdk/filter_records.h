// The filter interface: the entry the host calls, the filter record it
// passes, the host's extension record behind `hostProc`, and the procedure
// tables hung on the record (handles, scripting descriptors).
//
// How the host drives a filter of id N of a module:
//   About (0)                    whenever the user asks; touches no state
//   Parameters (1)               when the run shows the filter's dialog
//   Prepare (2), Start (3)       always, in that order
//   then either the pass form:   Start gave the host an entry through
//                                FilterHostExtension::RunFilter; for every
//                                work rectangle the host calls PassStart (26)
//                                once and PassContinue (27) until `outRect`
//                                comes back empty
//   or the classic form:         while `inRect`, `outRect` or `maskRect` is
//                                not empty, the host delivers them (as
//                                advanceState does) and calls Continue (4)
//   Finish (5)                   whenever Start answered 0, whatever came after
// A nonzero result ends the run; the image is changed only by a run that
// ends with 0 everywhere. The host keeps `parameters` and the data word of
// each filter (owner code, id) for as long as it runs.
//
// What the host guarantees to fixed-size filter buffers:
//   - the work rectangle (`workRect`) lies inside one 128 x 128 tile of the
//     image (kFilterMaxWorkSide) and inside `filterRect`;
//   - `bandCount` is between 1 and kFilterMaxBands (16); RunBands refuses a
//     larger count (the run ends with kFilterBadParameters) and clips every
//     band to the `outRect` last delivered;
//   - advanceState delivers exactly the rectangles and planes asked for,
//     never more: one byte a pixel for one plane, the planes interleaved for
//     a range of planes (lo..hi), packed bits for a bitmap image (the
//     rectangle's left column at bit `left` mod 8 of the first byte, most
//     significant bit first).
// How advanceState clips:
//   - planes count the colour planes and then the transparency plane
//     (`outLayerPlanes`, present when `outTransparencyMask` is nonzero); the
//     part of a plane range beyond them is dropped, and a range wholly
//     beyond them comes back as an empty rectangle with null data;
//   - `outRect` and `maskRect` are cut to the image;
//   - `inRect` is cut to the image unless `inputPadding` asks for padding:
//     kFilterPadReplicate repeats the nearest edge pixel, 0..255 fills with
//     that value. A padded `inRect` may reach kFilterMaxPadding pixels past
//     the image on each side; beyond that advanceState answers
//     kFilterBadParameters and delivers nothing.
//   The record's rectangles are rewritten to what was delivered, so that
//   addresses computed against them stay right.
// Pixels written into `outData` reach the image at the next advanceState
// or when the step returns.
#pragma once

#include <cstdint>

#include "sdk/message_record.h"

#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/image_records.h"

namespace lm {

struct FilterRecord;
struct PaintParams;  // sdk/paint_records.h

// Selectors. Two names for one value are aliases kept from two families of
// filters.
inline constexpr int16_t kFilterSelectorAbout = 0;
inline constexpr int16_t kFilterSelectorParameters = 1;
inline constexpr int16_t kFilterSelectorPrepare = 2;
inline constexpr int16_t kFilterSelectorStart = 3;
inline constexpr int16_t kFilterSelectorContinue = 4;
inline constexpr int16_t kFilterSelectorFinish = 5;
inline constexpr int16_t kFilterSelectorPassStart = 26;
inline constexpr int16_t kFilterSelectorBeginRender = kFilterSelectorPassStart;
inline constexpr int16_t kFilterSelectorPassContinue = 27;
inline constexpr int16_t kFilterSelectorRenderArea = kFilterSelectorPassContinue;
inline constexpr int16_t kFilterSelectorSetParameterBlock = 28;
inline constexpr int16_t kFilterSelectorSetParameters = kFilterSelectorSetParameterBlock;
inline constexpr int16_t kFilterSelectorConvertDescriptor = 29;
inline constexpr int16_t kFilterSelectorBuildActionDescriptor = kFilterSelectorConvertDescriptor;
inline constexpr int16_t kFilterSelectorQueryParameters = 30;

// Results besides 0, -108 (out of memory) and -128 (cancelled).
inline constexpr int16_t kFilterDescriptorFailed = -1;   // a scripting descriptor could not be read or made
inline constexpr int16_t kFilterBadParameters = -30100;  // a request the image cannot serve
inline constexpr int16_t kFilterBadMode = -30101;        // the filter does not take the image's mode
inline constexpr int16_t kFilterNotAvailable = -30102;   // the module does not carry this filter yet

// The host's bounds on what it hands a filter (see above).
inline constexpr int16_t kFilterMaxWorkSide = 128;
inline constexpr int16_t kFilterMaxBands = 16;
// The Gaussian filters reach as far as their most weights (kGaussianMaxWeights).
inline constexpr int16_t kFilterMaxPadding = 512;

// `inputPadding`.
inline constexpr int16_t kFilterPadReplicate = -1;
inline constexpr int16_t kFilterPadNone = -2;  // what the host sets before Prepare

// A filter's entry: (selector, record, the filter's data word, result).
// Selector 28 passes in `data` the address of a memory block holding the
// parameter block; selectors 29 and 30 pass a request in place of the record.
using FilterEntry = void (*)(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);

// Selector 29's request, passed in place of the record.
struct FilterConvertRequest {
  int32_t reserved;
  struct ActionDescriptor* input;
  struct ActionDescriptor** output;
};

// Handles of the filter interface are host memory blocks (MemBlock).
struct FilterHandleProcs {
  int16_t version;                          // 1
  int16_t count;                            // 5
  MemBlock (*New)(int32_t size);            // +4: zeroed; null when memory runs out
  void (*Dispose)(MemBlock handle);         // +8
  int32_t (*GetSize)(MemBlock handle);      // +12
  void* (*Lock)(MemBlock handle, uint8_t);  // +16: the block's bytes
  void (*Unlock)(MemBlock handle);          // +20
};

// Scripting descriptors. The descriptor is a memory block holding an action
// descriptor in its stored form; the procedures below read and write it
// through the host's ActionService. Types are 'long', 'doub' and 'bool'.
struct FilterDescriptorToken;

struct FilterWriteDescriptorProcs {
  int16_t version;                   // 1
  int16_t count;                     // 5
  FilterDescriptorToken* (*Open)();  // +4
  // Stores the items written so far as a new block in *out (which the caller
  // has freed or handed on); ends the token.
  int16_t (*Close)(FilterDescriptorToken* token, MemBlock* out);                         // +8
  int16_t (*PutInteger)(FilterDescriptorToken* token, uint32_t key, int32_t value);      // +12
  int16_t (*PutFloat)(FilterDescriptorToken* token, uint32_t key, const double* value);  // +16
  int16_t (*PutBoolean)(FilterDescriptorToken* token, uint32_t key, uint8_t value);      // +24
};

// A reader refuses a descriptor that holds one key twice: it delivers no item
// and Close answers kFilterDescriptorFailed. A Get member of another type than
// the current item's answers kFilterDescriptorFailed and writes nothing; Close
// answers the first such failure, so a half-read descriptor is never taken
// for a good one.
struct FilterReadDescriptorProcs {
  int16_t version;  // 1
  int16_t count;    // 6
  // `keys`: a 0-ended list of keys that must be delivered (or null); Close
  // answers kFilterDescriptorFailed when one was not.
  FilterDescriptorToken* (*Open)(MemBlock descriptor, uint32_t* keys);  // +4
  int16_t (*Close)(FilterDescriptorToken* token);                       // +8
  // Nonzero while an item is left: it becomes the current one.
  uint8_t (*GetKey)(FilterDescriptorToken* token, uint32_t* key, uint32_t* type, int32_t* flags);  // +12
  int16_t (*GetInteger)(FilterDescriptorToken* token, int32_t* value);                             // +16
  int16_t (*GetFloat)(FilterDescriptorToken* token, double* value);                                // +20
  int16_t (*GetBoolean)(FilterDescriptorToken* token, uint8_t* value);                             // +28
};

struct FilterDescriptorParameters {
  int16_t version;                         // 1
  int16_t playInfo;                        // kFilterPlay...
  int16_t recordInfo;                      // 0
  MemBlock descriptor;                     // +8: null when there is none
  FilterWriteDescriptorProcs* writeProcs;  // +12
  FilterReadDescriptorProcs* readProcs;    // +16
};
inline constexpr int16_t kFilterPlayDialogOptional = 0;
inline constexpr int16_t kFilterPlayDialogRequired = 1;
inline constexpr int16_t kFilterPlayDialogNone = 2;

using FilterBandProc = void (*)(const Rect16* band, FilterRecord* record, void* reserved, void* context);

// The host's own record behind `hostProc`. The names of the second family of
// filters are aliases of the same members ("+N" is the member's place in the
// original packed record).
struct FilterHostExtension {
  uint8_t updateFlag;  // +0: 1 the whole updateRect is to be rendered again, 0 it has just been
  Rect16 updateRect;   // +1
  // +9: the dialog's Preview box: nonzero shows the live preview in the
  // document, 0 takes it away (rendering stops until it is shown again).
  union {
    void (*RefreshPreview)(int32_t on);
    void (*SetPreviewShown)(int32_t on);
  };
  int16_t planeChannels[32];  // +131: the image channel behind each plane
  // +195: takes the filter's pass entry and (re)starts the pass from the
  // first work rectangle, the preview's output discarded.
  union {
    int16_t (*RunFilter)(FilterEntry entry);
    int16_t (*StartPreview)(FilterEntry entry);
  };
  // +199: one step of the live preview (one PassContinue, or PassStart when
  // a rectangle begins); nonzero is the filter's error. A step takes a
  // millisecond of the host's clock.
  union {
    int16_t (*PreviewIdle)();
    int16_t (*StepPreview)();
  };
  // +203: discards the preview rendered so far and the pass in progress; the
  // next step starts again from the first work rectangle.
  union {
    void (*RestartPreview)();
    void (*StopPreview)();
  };
  // +399: the area the current pass is to process.
  union {
    Rect16 workRect;
    Rect16 renderRect;
  };
  int16_t bandCount;  // +407: 1..kFilterMaxBands
  // +409: calls `proc` once for each band, in order, with the band (clipped
  // to the delivered `outRect`), the record, the band's index and `context`.
  void (*RunBands)(int16_t count, const Rect16* bands, FilterBandProc proc, void* context);
  ImageDoc* image;  // +419: the image being filtered
};

// The record the host passes with every selector. Native field widths, the
// published field order; "+N" is the field's place in the 32-bit layout.
struct FilterRecord {
  uint32_t serialNumber;                              // +0
  uint8_t (*abortProc)();                             // +4: nonzero when the user asked to stop
  void (*progressProc)(int32_t done, int32_t total);  // +8
  MemBlock parameters;                                // +12: the filter's own block, kept by the host
  Point16 imageSize;                                  // +16: v = rows, h = columns
  int16_t planes;                                     // +20: colour planes, then the transparency plane
  Rect16 filterRect;                                  // +22
  RGBColor16 background;                              // +30
  RGBColor16 foreground;                              // +36
  int32_t maxSpace;                                   // +42
  int32_t bufferSpace;                                // +46
  Rect16 inRect;                                      // +52
  int16_t inLoPlane;                                  // +60
  int16_t inHiPlane;                                  // +62
  Rect16 outRect;                                     // +64
  int16_t outLoPlane;                                 // +72
  int16_t outHiPlane;                                 // +74
  void* inData;                                       // +76
  int32_t inRowBytes;                                 // +80
  void* outData;                                      // +84
  int32_t outRowBytes;                                // +88
  uint8_t isFloating;                                 // +92
  uint8_t haveMask;                                   // +93: a selection mask is offered
  uint8_t autoMask;                                   // +94: the host applies the mask to the output
  Rect16 maskRect;                                    // +96
  void* maskData;                                     // +104
  int32_t maskRowBytes;                               // +108
  uint8_t backColor[4];                               // +112: one byte a plane
  uint8_t foreColor[4];                               // +116
  uint32_t hostSignature;                             // +120
  // +124: a filter's run gives the host's extension; a paint entry's run
  // (RunPaintFilter) gives the paint-parameter block instead.
  union {
    FilterHostExtension* hostProc;
    PaintParams* paintParams;
  };
  int16_t imageMode;               // +128
  Fixed imageHRes;                 // +130
  Fixed imageVRes;                 // +134
  Point16 floatCoord;              // +138
  Point16 wholeSize;               // +142
  int32_t inColumnBytes;           // +190: bytes from one pixel to the next of inData
  int32_t inPlaneBytes;            // +194
  int32_t outColumnBytes;          // +198
  int32_t outPlaneBytes;           // +202
  FilterHandleProcs* handleProcs;  // +208
  int16_t (*advanceState)();       // +224
  // +232: the 'mode' (simple: the image mode) and 'nmch' (complex: a block
  // with the name of plane `index`) properties of signature '8BIM'.
  int16_t (*getPropertyObsolete)(uint32_t signature, uint32_t key, int32_t index, intptr_t* simple, MemBlock* complex);
  int16_t inputPadding;         // +238: kFilterPad... or a value 0..255
  int16_t outputPadding;        // +240
  int16_t maskPadding;          // +242
  int16_t inLayerPlanes;        // +256
  int16_t inTransparencyMask;   // +258
  int16_t inNonLayerPlanes;     // +264
  int16_t outLayerPlanes;       // +270: index of the transparency plane
  int16_t outTransparencyMask;  // +272: nonzero when the image has one
  int16_t outNonLayerPlanes;    // +278
  // Nonzero when the image's colour planes are stored matted over white by
  // its transparency (paint entries unmatte before they blend).
  int16_t mattedTransparency;
  FilterDescriptorParameters* descriptorParameters;  // +356: null when none is offered
};

// TM_GET_PIPL_ENTRY: the host asks a module for the entry of its PiPL `id`.
// A module that knows the id stores its entry; otherwise `entry` stays.
inline constexpr uint32_t TM_GET_PIPL_ENTRY = 0x05000005;
struct PiplEntryRequest;
template <>
struct MessageRecord<TM_GET_PIPL_ENTRY> {
  using type = PiplEntryRequest;
};
struct PiplEntryRequest {
  uint32_t id;
  FilterEntry entry;  // out
};

}  // namespace lm
