// The object styles of the current document, kept by the host with the
// document and stored in its file.
//
//   "QZX LM Object Style Suite" version 1     ObjectStyleSuite
//
// A style is named by its reference: its place in the document's list from
// 1, which stays its own while the document is open (a deleted style keeps
// its place, for undo). An object that carries a style holds the reference
// in object field kFieldStyleA and the attribute bits that came from it in
// kFieldStyleB. Every change is one undo step of the host's history; the
// step of Modify and Delete also holds the objects that carry the style.
#pragma once

#include <cstdint>

#include "sdk/object_style_records.h"
#include "sdk/procs/documents_types.h"

namespace lm {

inline constexpr char kObjectStyleSuiteName[] = "QZX LM Object Style Suite";
inline constexpr int32_t kObjectStyleSuiteVersion = 1;

// Answers of the suite's operations besides 0 (done) and -1 (no document,
// no such style, a record that is not valid).
inline constexpr int32_t kStyleNameTaken = -2;     // a listed style has the name
inline constexpr int32_t kStyleNoAttributes = -3;  // no attribute, or unknown bits

struct ObjectStyleSuite {
  // The listed (not deleted) styles.
  int32_t (*CountStyles)();
  // The reference of the listed style after `reference` (0: the first); 0
  // after the last.
  int32_t (*NextStyle)(int32_t reference);
  // The style's record (also of a deleted one); -1 for no such style.
  int32_t (*GetStyle)(int32_t reference, ObjectStyleRecord* out);
  // A new style of the record's name (at most 31 characters), attributes and
  // the inks and stroke they use; its reference, or a negative answer above.
  int32_t (*NewStyle)(const ObjectStyleRecord* record);
  // The style takes the record's name, attributes, inks and stroke, and every
  // object that carries it takes them again.
  int32_t (*ModifyStyle)(int32_t reference, const ObjectStyleRecord* record);
  // The style leaves the list; objects that carry it keep their attributes
  // and carry no style.
  int32_t (*DeleteStyle)(int32_t reference);
  // Gives the style to the objects `object` stands for (1: the selection),
  // the members of groups rather than the groups themselves.
  int32_t (*ApplyStyle)(int32_t reference, ObjectRef object);
};

}  // namespace lm
