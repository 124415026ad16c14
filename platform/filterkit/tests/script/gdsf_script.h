// Stream scripts written as text, compiled into the binary scripts the kit's
// filters replay (filterkit/script_format.h). One step a line; '#' starts a
// comment; a line that begins with blanks continues the record above it.
//
//   filter imdrw2.flt        the filter the script stands for (default: any)
//   query | begin | end      stream messages -2, 0, -1
//   stream N                 any other stream message
//   record NAME|CODE FIELD…  a record: BEGIN_PICTURE, POLYLINE, 0x40a …
//   progress A [B]           position report (status 0, sub-code 0)
//   status M S A B W         any status report
//   warning CODE             warning report (status 2)
//   fail                     failure report (status 3)
//   access OP [N [OFFSET]]   file access operation
//
// Record fields, little-endian: i8 i16 i32 u8 u16 u32 N; f64 X; point X Y
// (24 bytes); text "…" (no NUL) and cstr "…" (with NUL), with \n \t \\ \"
// \xHH; rgb R G B, cmyk C M Y K, grey G (24-byte colours); bytes HEX…;
// zeros N. Numbers may be decimal or 0x hexadecimal, and negative.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace filterkit::testing {

// Thrown with "line N: what is wrong".
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::vector<uint8_t> CompileScript(std::string_view text);

}  // namespace filterkit::testing
