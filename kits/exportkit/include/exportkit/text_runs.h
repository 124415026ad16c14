// Text runs as a writer receives them: one record with everything needed to
// place a run (font, size, scales, position, advance, transformation), and
// the link texts of a text object's runs, asked of the URL engine once per
// text object.
#pragma once

#include <cstdint>

#include "exportkit/record_array.h"
#include "sdk/host_types.h"
#include "sdk/matrix.h"
#include "sdk/procs/documents_types.h"

namespace lm::exportkit {

struct TextRunRecord {
  int16_t font;
  int16_t style;        // the style word as the run arrived
  double size;          // points, with the size factor and vertical scale
  double textScale;     // the line's text scale
  double lineA;         // line value A
  double lineSpan;      // line value B minus A
  double widthPercent;  // 100 x horizontal scale / vertical scale
  double x, y;          // where the run starts
  double advance;       // 0 for vertical double-byte runs
  double reserved;
  TransformRecord transform;
};

// The link texts of one text object's runs, by run key.
class RunLinkTable : public RecordArray {
 public:
  RunLinkTable(ObjectRef object, lm::MemBlock texts);
  ~RunLinkTable() override;
  ObjectRef object() const { return object_; }
  // The link text of the run with `key`, or null.
  const char* Lookup(uint32_t key);
  // Appends {key, offset}; null without memory.
  void* AddEntry(uint32_t key, uint32_t offset);

 private:
  ObjectRef object_;
  lm::MemBlock texts_;
};

// The number of entries of the new table (0 and no table: the object has no
// link texts); -1 when the URL engine cannot be reached or reports an error.
int32_t BuildRunLinkTable(ObjectRef object, RunLinkTable** out);

// True when a run's link style (run flag 0x400000) paints a highlight or a
// box of a kind beyond none and a solid colour (the 32-bit kinds at bytes
// 12 and 20 of its 200-byte link record): markup cannot show it, so the
// text is drawn. False without the URL engine suite or a link record.
bool LinkStyleNeedsPicture(uint32_t runFlags, int32_t linkKey);

}  // namespace lm::exportkit
