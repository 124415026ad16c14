// Converting the stored object records of one layer (and the groups they
// name) into host objects on the current layer.
#pragma once

#include <cstdint>

#include "objects/object_record.h"
#include "sdk/procs/documents_types.h"

namespace lm::legacydoc {

class DocumentReader;

// Groups nested deeper than this are dropped as unreadable: a damaged list
// must not run the converter out of stack.
inline constexpr int32_t kMaxGroupDepth = 256;

class RecordConverter {
 public:
  explicit RecordConverter(DocumentReader& reader) : reader_(reader) {}
  // 0, or the failure that ends the import.
  int32_t ConvertLayerObjects(int32_t layer);
  // Converts record `number` (copy `record`) into `object`; *skip when the
  // record is not one this module converts (the object is then disposed of).
  int32_t ConvertRecord(int32_t number, ObjectRecord& record, ObjectRef object, bool* skip);
  // The object record `number` (with the groups and records it names) gives,
  // placed nowhere, or kNoObject when it is skipped; 0 or a failure.
  int32_t ConvertObject(int32_t number, ObjectRef* made) { return ConvertEntry(number, -1, made); }

 private:
  // The object made from member or layer entry `number`, or kNoObject when
  // it was skipped; 0 or a failure.
  int32_t ConvertEntry(int32_t number, int32_t layer, ObjectRef* made);
  int32_t ConvertGroup(int32_t number, ObjectRecord& record, ObjectRef group, bool* skip);
  int32_t ConvertPoints(int32_t number, ObjectRecord& record, ObjectRef object, bool* skip);
  int32_t ConvertLine(int32_t number, ObjectRecord& record, ObjectRef object, bool* skip);
  // A polygon record that stands for its arc record turned by its angle.
  int32_t ConvertRotatedArc(ObjectRecord& record, ObjectRef* made);
  int32_t Finish(const ObjectRecord& record, ObjectRef object);
  // Finishes an object a converter of its own made (`status` its answer);
  // one that cannot be finished is disposed of.
  int32_t FinishMade(const ObjectRecord& record, int32_t status, ObjectRef* made);
  int32_t Advance(int32_t layer, int32_t number);
  // The record of a number read from the file, or null (with the warning).
  uint8_t* Linked(uint32_t number);

  DocumentReader& reader_;
};

}  // namespace lm::legacydoc
