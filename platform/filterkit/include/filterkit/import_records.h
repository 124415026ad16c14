// The import side of the graphics filter kit as its callers see it: the
// entry points of the type detector, the filters and the stream driver, the
// request records handed to them, and the three procedures a filter calls
// back (graphics stream, status, file access) with their messages and codes.
//
// The records are in-memory records: they travel by pointer inside the
// process, keep their fields in the order of their fixed 32-bit layout and
// hold native pointers where that layout holds an address. The asserts check
// the 32-bit layout wherever pointers are 32 bits wide.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/system_types.h"

namespace filterkit {

using platform::HGLOBAL;
using platform::HINSTANCE;
using platform::HWND;

// A filter's setup, made by CreateSetup; 0 is none.
using SetupHandle = intptr_t;

struct CallbackRecord;

// Graphics stream procedure: called with the request's importer, a stream
// message (below) and its data. The fourth argument is 0.
using StreamProc = int32_t (*)(void* importer, int16_t message, void* data, intptr_t reserved);
// Status procedure: called with the callback record's status handle, a status
// message, its sub-code, two values and a warning code. `text` is a one-line
// description of a failure report (null otherwise); callers need not read it.
using StatusProc = int32_t (*)(HGLOBAL status, int32_t message, int32_t subCode, int32_t a, int32_t b, int32_t warning,
                               const char* text);
// File access procedure, given with escape kEscapeFileAccess: the filter then
// reads its input through it. `pointer` and `countOrOrigin` by operation.
using FileAccessProc = int32_t (*)(intptr_t reserved, int32_t operation, void* pointer, int32_t countOrOrigin);
// The stream driver's entry (dd_entry, RASTER_dd_entry): when a callback
// record holds it, the filter sends every stream message through it, and it
// passes them on to the record's stream procedure.
using DriverEntryProc = int32_t (*)(const CallbackRecord* callbacks, void* importer, int16_t message, void* data);

// Entry points. Arguments the binding passes as plain values keep their place.
// IMSGetFileType / IMSGetFileTypeInstalled: the row of `table` (type table,
// type_table.h) that reads the file, 0xFFFF for none; the Installed form only
// answers rows whose filter file lies beside the detector.
using GetFileTypeProc = int32_t (*)(int32_t reserved, const char* path, const uint8_t* table, int32_t tableSize);
using GetFileTypeInstalledProc = int32_t (*)(int32_t reserved, const char* path, const uint8_t* table,
                                             int32_t tableSize, int32_t d, int32_t e);
using CreateSetupProc = SetupHandle (*)(int32_t reserved, int32_t a, int32_t b, int32_t c);
using DestroySetupProc = int32_t (*)(SetupHandle setup);  // 0 when the setup was the filter's
// 0 when the escape was taken; kEscapeFileAccess with size 4 sets (or, with a
// null procedure, clears) the setup's file access procedure.
using EscapeSetupProc = int32_t (*)(SetupHandle setup, int32_t code, int32_t size, FileAccessProc procedure, int32_t a,
                                    int32_t b);
// The filter's options dialog; headless, it changes nothing: 0 for a setup of
// the filter, 1 otherwise.
using EditSetupProc = int32_t (*)(SetupHandle setup, HWND owner, int32_t flags);
// Fills `info` (at most `size` bytes of a FileInfo) for a file the filter
// reads: 0, else kResultInvalidFormat or kResultCannotRead.
using GetFileInfoProc = int32_t (*)(SetupHandle setup, const char* path, void* info, int32_t size);
// The filter's version: major in bits 24-31, minor 16-23, build 0-15.
using GetFilterVersionProc = uint32_t (*)();
struct ImportRequest;
// Reads the file through the request's callback record: 0, or a result code.
using ImportFileProc = int32_t (*)(int32_t reserved, void* options, void* options2, const char* path,
                                   ImportRequest* request);

inline constexpr const char* kGetFileTypeEntry = "IMSGetFileType";
inline constexpr const char* kGetFileTypeInstalledEntry = "IMSGetFileTypeInstalled";
inline constexpr const char* kCreateSetupEntry = "CreateSetup";
inline constexpr const char* kDestroySetupEntry = "DestroySetup";
inline constexpr const char* kEscapeSetupEntry = "EscapeSetup";
inline constexpr const char* kEditSetupEntry = "EditSetup";
inline constexpr const char* kGetFileInfoEntry = "GetFileInfo";
inline constexpr const char* kGetFilterVersionEntry = "IMSGetFilterVersion";
inline constexpr const char* kImportFileEntry = "ImportFile";
inline constexpr const char* kDriverEntry = "dd_entry";
inline constexpr const char* kRasterDriverEntry = "RASTER_dd_entry";

inline constexpr uint32_t kFilterVersion = (2u << 24) | (1u << 16) | 7u;  // shown as 2.1.7
inline constexpr int32_t kEscapeFileAccess = 81;
inline constexpr int32_t kEscapeFileAccessSize = 4;
inline constexpr int32_t kNoFileType = 0xFFFF;

// What GetFileInfo fills.
struct FileInfo {
  int32_t size;      // bytes written (sizeof FileInfo at most)
  int32_t kind;      // 1 a stream script, 2 a TIFF file
  int32_t kitType;   // the kit type the file is read as (0 when it names none)
  int32_t pictures;  // pictures (pages) in the file
  int32_t width;     // pixels of the first TIFF image, 0 for a script
  int32_t height;
  int32_t bitsPerPixel;
};
static_assert(sizeof(FileInfo) == 28);

// The import request (ImportFile's last argument), 36 bytes.
struct ImportRequest {
  int32_t reserved0;          // 0
  SetupHandle setup;          // 4: from CreateSetup of the filter called
  void* importer;             // 8: handed back as the stream procedure's first argument
  int32_t* recordsDelivered;  // 12, 16, 20: words of the caller the filter counts into:
  int32_t* picturesBegun;     //   records sent, BEGIN PICTURE records among them,
  int32_t* warningsReported;  //   warning reports made
  CallbackRecord* callbacks;  // 24
  int32_t reserved28;
  int32_t reserved32;
};

// The kit callback record, 60 bytes, zero-filled but for these fields.
struct CallbackRecord {
  uint16_t version;  // 0: kCallbackRecordVersion
  uint16_t reserved2;
  HGLOBAL status;               // 4: handed to the status procedure
  StatusProc statusProc;        // 8
  DriverEntryProc driverEntry;  // 12: 0, or the driver's entry the messages go through
  uint8_t reserved16[40];
  StreamProc streamProc;  // 56
};
inline constexpr uint16_t kCallbackRecordVersion = 2;

// The status request a caller prepares, 36 bytes.
struct StatusRequest {
  int32_t size;  // 0: 36; a smaller size shows the status dialog
  HWND owner;
  HINSTANCE module;
  HINSTANCE resources;  // 12: where the status dialog and its texts are
  int32_t reserved16[4];
  int32_t show;  // 32: nonzero shows the status dialog
};

// The status record (a 60-byte global memory block) whose handle the filter
// hands to the status procedure; the filter itself never reads it.
struct StatusRecord {
  HWND owner;
  HINSTANCE module;
  HINSTANCE resources;
  HWND dialog;             // 12: 0 when none is shown
  int32_t cancel;          // 16
  int32_t scaleMode;       // 20
  int32_t lastPercent;     // 24
  int32_t rangeA[2];       // 28
  int32_t rangeB[2];       // 36
  int32_t abortRequested;  // 44
  StatusProc procedure;    // 48
  int32_t show;            // 52
  int32_t streamFlag;      // 56
};

// The data of stream message kStreamBegin. The caller may write the options
// it wants into the option array before it answers.
struct StreamOptions {
  int32_t size;         // 0: 64, the record's size in its 32-bit layout
  int32_t kitType;      // 4: the kit type of the filter that runs (0 when it has none)
  int32_t optionCount;  // 8: entries of the option array
  int32_t reserved12[12];
  int32_t* options;  // 60
};
inline constexpr int32_t kOptionCount = 128;

static_assert(sizeof(void*) != 4 || (sizeof(ImportRequest) == 36 && offsetof(ImportRequest, callbacks) == 24 &&
                                     sizeof(CallbackRecord) == 60 && offsetof(CallbackRecord, streamProc) == 56 &&
                                     sizeof(StatusRequest) == 36 && offsetof(StatusRequest, show) == 32 &&
                                     sizeof(StatusRecord) == 60 && offsetof(StatusRecord, procedure) == 48 &&
                                     sizeof(StreamOptions) == 64 && offsetof(StreamOptions, options) == 60));

// Stream messages.
inline constexpr int16_t kStreamQuery = -2;  // data: a 32-bit word for the interface version; answer 4
inline constexpr int16_t kStreamEnd = -1;    // data: the StreamOptions of the run
inline constexpr int16_t kStreamBegin = 0;   // data: the StreamOptions of the run
inline constexpr int16_t kStreamIdle = 1;    // data: null
inline constexpr int16_t kStreamRecord = 2;  // data: one GDSF record (gdsf.h), writable
inline constexpr uint32_t kStreamInterfaceVersion = 0x02000006;
inline constexpr int32_t kStreamQueryAnswer = 4;

// Status messages. kStatusPosition carries a sub-code; position reports
// (sub-code 0) carry the position in A and B. A nonzero answer to a position
// report or an abort query is a stop request, which the filter confirms with
// a warning report of code 0; a nonzero answer to a warning report stops the
// run (kResultStopped). A failure report ends the run.
inline constexpr int32_t kStatusPosition = 0;
inline constexpr int32_t kStatusQueryAbort = 1;
inline constexpr int32_t kStatusWarning = 2;
inline constexpr int32_t kStatusFailure = 3;
inline constexpr int32_t kSubStreamOff = -8;
inline constexpr int32_t kSubStreamOn = -7;
inline constexpr int32_t kSubScaleLinear = -4;
inline constexpr int32_t kSubScaleInverse = -3;
inline constexpr int32_t kSubSecondRange = -2;  // A, B: the second range
inline constexpr int32_t kSubFirstRange = -1;   // A, B: the first range
inline constexpr int32_t kSubPosition = 0;      // A, B: the position

// Warning codes of warning reports (0 only confirms a stop request).
inline constexpr int32_t kWarningMeshObjects = 15;
inline constexpr int32_t kWarningType3Fonts = 31;
inline constexpr int32_t kWarningEmbeddedFonts = 47;
inline constexpr int32_t kWarningType3AndEmbeddedFonts = 63;
inline constexpr int32_t kWarningUninterpretedObjects = 79;
inline constexpr int32_t kWarningPngImages = 95;

// File access operations (the third argument, the fourth).
inline constexpr int32_t kAccessHandle = 1;  // -, -: answers the file reference
inline constexpr int32_t kAccessRead = 2;    // buffer, count: answers the bytes read, 0 at the end, -1 on error
inline constexpr int32_t kAccessWrite = 3;   // buffer, count
inline constexpr int32_t kAccessSeek = 4;    // 32-bit offset, origin 0 start, 1 current, 2 end: the new position
inline constexpr int32_t kAccessOpen = 5;
inline constexpr int32_t kAccessClose = 6;
inline constexpr int32_t kAccessFlush = 7;

// Results of ImportFile.
inline constexpr int32_t kResultOk = 0;
inline constexpr int32_t kResultBadRequest = 8;       // no callbacks, or a setup of another filter
inline constexpr int32_t kResultImporterFailed = 15;  // the stream procedure answered -1
inline constexpr int32_t kResultCannotRead = 21;      // the input cannot be opened or read
inline constexpr int32_t kResultBrokenFile = 24;      // a failure report that was answered 0
inline constexpr int32_t kResultOutOfMemory = 27;
inline constexpr int32_t kResultInvalidFormat = -23;      // not a file of this filter
inline constexpr int32_t kResultStopped = -2;             // stopped on the caller's request
inline constexpr int32_t kResultTiffUnsupported = 17665;  // a TIFF layout the filter does not deliver

}  // namespace filterkit
