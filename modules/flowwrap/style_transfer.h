// Moving the look of characters with them: the style runs, styles and
// paragraph formats of text that goes from one frame's record into
// another's, written into the receiving record's tables in place (appended
// runs) or applied run by run (text inserted at the start).
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// Where moved characters' looks come from: a frame's runs, styles and
// paragraph table (a table the host can read rulers from).
struct StyledSource {
  const TextRun* runs = nullptr;
  int32_t runCount = 0;
  const TextStyle* styles = nullptr;
  int32_t styleCount = 0;
  const TextStyleBlock* paragraphs = nullptr;
  // The style of run `index`, or null.
  const TextStyle* StyleOfRun(int32_t index) const;
  // The style of the character at `offset`, or null.
  const TextStyle* StyleAt(int32_t offset) const;
  const ParagraphFormat* Format(int32_t index) const;
};
StyledSource SourceOf(const TextObjectInfo& info);

// A copy of a record's tables, kept for the characters cut off it.
class RecordTables {
 public:
  explicit RecordTables(const TextRecord& record);
  ~RecordTables();
  RecordTables(const RecordTables&) = delete;
  RecordTables& operator=(const RecordTables&) = delete;
  bool complete() const { return !runs_.empty() && !styles_.empty() && paragraphs_ != nullptr; }
  StyledSource source() const;

 private:
  std::vector<TextRun> runs_;
  std::vector<TextStyle> styles_;
  void* paragraphs_ = nullptr;  // a host memory block
};

// The paragraph format `index` of `source` as the target takes it: its
// ruler found again (or added) among the target's rulers.
ParagraphFormat FormatForTarget(const StyledSource& source, int32_t index, TextRecord** target);
// The styles with their paragraph formats found again (or added) in the
// target's paragraph table.
void StylesForTarget(std::vector<TextStyle>& styles, const StyledSource& source, TextRecord** target);

// The runs of `source` that begin before `count` characters (at least 1);
// 1 - that number when its first style looks like the target's last style,
// so that the first run extends the target's last one.
int16_t CountRunsToCopy(const StyledSource& source, TextRecord* target, int32_t count);
// Appends the first n runs of `source` (when n is negative, the -n runs
// after its first, which extends the target's last run) behind the target's
// runs, each first character moved by the
// target's length. The length does not change: the caller appends the
// characters. False when the tables could not grow (they are left as they were).
bool AppendStyleRuns(const StyledSource& source, TextRecord** target, int16_t n);

// Inserts `chars`, the characters from `cut` on of the frame `source`
// describes, at the target's selection, each with its style and paragraph format.
void InsertStyledText(const char* chars, int32_t count, TextRecord** target, const StyledSource& source, int32_t cut);
// Takes a frame's first `count` characters away (they moved to the frame
// before). What is left of the paragraph they ended in keeps that
// paragraph's format, as `source` (the frame's text before) gives it.
void DeleteLeadingText(TextRecord** handle, int32_t count, const StyledSource& source);
// The style text typed at the target's caret takes.
void SetInsertionStyle(TextRecord* target, const TextStyle& style);

}  // namespace lm::flowwrap
