// The text of a text object (kind 2) as the document model keeps it: the
// characters, the runs and the style table with use counts, and the
// paragraph formats the styles name. A value type: the model copies objects
// for undo, and every copy keeps the inks its styles name alive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/text_records.h"

namespace lm::host {

// One counted reference to an ink or a stroke, dropped when the last copy
// of the text that holds it goes (unless the documents are gone by then).
class TextRefHold {
 public:
  TextRefHold(uint32_t ref, bool stroke);
  ~TextRefHold();
  TextRefHold(const TextRefHold&) = delete;
  TextRefHold& operator=(const TextRefHold&) = delete;
  uint32_t ref() const { return ref_; }
  bool stroke() const { return stroke_; }

 private:
  uint32_t ref_;
  bool stroke_;
  std::weak_ptr<int> alive_;
};

struct TextContent {
  std::string chars;
  // In text order, the first at 0; an empty text keeps one run for its style.
  std::vector<TextRun> runs;
  std::vector<TextStyle> styles;            // free slots have use count 0
  std::vector<ParagraphFormat> paragraphs;  // numbered from 1; free slots inUse 0
  TextObjectData data{};
  // The inks and strokes the styles in use name.
  std::vector<std::shared_ptr<const TextRefHold>> holds;

  bool operator==(const TextContent& other) const;
};

}  // namespace lm::host
