// The text of a text object (kind 2) as the document model keeps it: the
// characters, the runs and the style table with use counts, the paragraph
// formats the styles name and the rulers the formats name. A value type: the
// model copies objects for undo, and every copy keeps the inks its styles
// name alive.
//
// A document's own text state (DocumentText) sits beside its objects: the
// defaults for new text and the character and paragraph style sheets.
#pragma once

#include <cstdint>
#include <map>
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

using TextRefHolds = std::vector<std::shared_ptr<const TextRefHold>>;

// A ruler as its bytes: a RulerRecord and its tab stops.
using RulerBytes = std::vector<std::byte>;

struct TextContent {
  std::string chars;
  // In text order, the first at 0; an empty text keeps one run for its style.
  std::vector<TextRun> runs;
  std::vector<TextStyle> styles;            // free slots have use count 0
  std::vector<ParagraphFormat> paragraphs;  // numbered from 1; free slots inUse 0
  std::vector<RulerBytes> rulers;           // numbered from 1 (ParagraphFormat::rulerIndex)
  RulerBytes ownRuler;                      // the text's own ruler; empty: none
  TextObjectData data{};
  // The frame's shape block (wrap bands, slant, link data); empty: none.
  std::vector<std::byte> shapeBlock;
  // The extra spacing callers gave each line, kept for the next layout.
  std::vector<Fixed> lineSpacing;
  // The outline and insets of the frame the lines keep inside; zeroed: a
  // rectangle, no insets.
  TextFrameInfo frameInfo{};
  // The inks and strokes the styles in use name.
  TextRefHolds holds;

  bool operator==(const TextContent& other) const;
};

// A style sheet entry of either kind, with a paragraph style's data block.
template <typename Entry>
struct StyleSheetEntry {
  int32_t id = 0;
  Entry entry{};
  std::vector<std::byte> data;  // paragraph styles: the ruler
  int32_t dataLocks = 0;
};
using CharacterStyle = StyleSheetEntry<CharacterStyleEntry>;
using ParagraphStyle = StyleSheetEntry<ParagraphStyleEntry>;

template <typename Entry>
struct StyleSheet {
  // In the order made (or read); pointers stay put while an entry lives.
  std::vector<std::unique_ptr<StyleSheetEntry<Entry>>> entries;
  int32_t locks = 0;
  int32_t nextId = 1;

  StyleSheetEntry<Entry>* Find(int32_t id) const {
    for (const auto& entry : entries) {
      if (entry->id == id) return entry.get();
    }
    return nullptr;
  }
};

struct DocumentText {
  DocumentText();
  // The defaults for new text.
  TextStyle defaultStyle;
  ParagraphFormat defaultFormat{};
  RulerBytes defaultRuler;
  uint32_t textBoxInk = 0;
  // The frame of new text boxes: its stroke and the ink it is drawn in; 0 none.
  uint32_t textBoxFrame = 0;
  uint32_t textBoxFrameInk = 0;
  int32_t rulerLocks = 0;
  TextRefHolds defaultHolds;  // the inks the defaults name
  StyleSheet<CharacterStyleEntry> characterStyles;
  StyleSheet<ParagraphStyleEntry> paragraphStyles;
  // Faces the document's file brought that cannot be drawn here (their
  // program unreadable, their family another face's): family -> the
  // installed family its text is drawn in instead.
  std::map<std::string, std::string> faceStandIns;
};

}  // namespace lm::host
