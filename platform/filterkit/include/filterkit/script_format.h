// Stream scripts: the files the kit's filters replay in place of reading a
// drawing format. A script is a list of steps, each one call of a procedure
// of the callback record: a record for the stream procedure, another stream
// message, a status report, or a file access operation. Little-endian:
//
//   header, 32 bytes
//     +0  char[8]   kScriptMagic
//     +8  u16       kScriptVersion
//     +10 u16       32, the header's size
//     +12 u32       the number of steps
//     +16 char[16]  the filter file the script stands for, lower case and
//                   NUL-padded ("imdrw2.flt"); empty: any filter
//   steps, one after the other, 8 bytes and a payload each
//     +0  u16       the step kind
//     +2  u16       0
//     +4  u32       the payload's length
//     +8            the payload:
//       kStepRecord  one GDSF record (gdsf.h) whose length field is the
//                    payload's length less 16, sent with kStreamRecord
//       kStepStream  i16 a stream message other than kStreamRecord, i16 0
//       kStepStatus  i32 message, sub-code, A, B, warning code
//       kStepAccess  i32 operation, count or origin, seek offset; calls the
//                    file access procedure when the caller gave one
//
// A filter checks the whole script before it sends anything: a bad header, a
// length that runs past the end, an unknown step kind or a record whose
// length field disagrees with its step ends the run with a failure report.
#pragma once

#include <cstddef>
#include <cstdint>

namespace filterkit {

inline constexpr char kScriptMagic[8] = {'L', 'M', 'G', 'D', 'S', 'F', '\r', '\n'};
inline constexpr uint16_t kScriptVersion = 1;
inline constexpr size_t kScriptHeaderSize = 32;
inline constexpr size_t kScriptFilterNameSize = 16;
inline constexpr size_t kScriptStepHeaderSize = 8;

inline constexpr uint16_t kStepRecord = 1;
inline constexpr uint16_t kStepStream = 2;
inline constexpr uint16_t kStepStatus = 3;
inline constexpr uint16_t kStepAccess = 4;

}  // namespace filterkit
