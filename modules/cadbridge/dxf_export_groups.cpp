#include "dxf_export_groups.h"

#include <string>

#include "dxf_state.h"
#include "dxf_stream.h"
#include "dxf_writer_ops.h"

namespace lm::cadbridge {

int16_t WriteTextGroup(int16_t code, std::string_view value) {
  const int16_t status = DxfWriteGroupCode(code);
  return status != kStatusOk ? status : DxfWriteLine(value);
}

int16_t WriteShortGroup(int16_t code, int16_t value) {
  const int16_t status = DxfWriteGroupCode(code);
  return status != kStatusOk ? status : DxfWriteShort(value);
}

int16_t WriteLongGroup(int16_t code, int32_t value) {
  const int16_t status = DxfWriteGroupCode(code);
  return status != kStatusOk ? status : DxfWriteLong(value);
}

int16_t WriteFixedGroup(int16_t code, Fixed value) {
  const int16_t status = DxfWriteGroupCode(code);
  return status != kStatusOk ? status : DxfWriteFixed(value);
}

int16_t WriteDocPointGroups(const FixedPoint& point, int16_t base) { return DxfWriteDocPoint(point, base); }

int16_t WriteOriginGroups() {
  int16_t s = WriteFixedGroup(10, 0);
  if (s == kStatusOk) s = WriteFixedGroup(20, 0);
  return s == kStatusOk ? WriteFixedGroup(30, 0) : s;
}

int16_t WriteSectionStart(int16_t number) {
  static const char* const kNames[] = {"HEADER", "TABLES", "BLOCKS", "ENTITIES"};
  const int16_t status = WriteTextGroup(0, "SECTION");
  return status != kStatusOk ? status : WriteTextGroup(2, number >= 1 && number <= 4 ? kNames[number - 1] : "UNKNOWN");
}
int16_t WriteSectionEnd() { return WriteTextGroup(0, "ENDSEC"); }
int16_t WriteFileEnd() { return WriteTextGroup(0, "EOF"); }

}  // namespace lm::cadbridge
