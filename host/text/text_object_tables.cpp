// A text object's style table and paragraph formats written whole by a
// module that rebuilt them (from their style sheet entries): the tables keep
// their length and the host keeps its own use counts, so the runs and
// paragraphs still name the same slots.
#include <cstring>

#include "host/documents.h"
#include "text_procs_internal.h"

namespace lm::host {
namespace {

using namespace textprocs;

// Runs `change` on the object's content: through the open record when the
// object is in edit, so that the record and the object agree.
template <typename Change>
int32_t ChangeContent(ObjectRef ref, Change change) {
  DrawingObject* object = TextObject(ref);
  if (object == nullptr) return kResultRefused;
  if (TextRecord* record = T().OpenRecordOf(object->ref)) {
    int32_t result = kResultRefused;
    T().Edit(record, [&](TextRecord&, TextContent& content, TextStyle&) -> const TextStyle* {
      result = change(content);
      return nullptr;
    });
    return result;
  }
  return change(object->editExtras().text);
}

// The table written whole: the same length, each entry's use count kept.
template <typename Entry, typename Uses, typename Check>
int32_t SetTable(ObjectRef ref, const Entry* given, int32_t count, std::vector<Entry> TextContent::*table,
                 Uses Entry::*uses, Check check) {
  if (count < 0 || (count > 0 && !Fits(given, size_t(count) * sizeof(Entry)))) return kResultRefused;
  return ChangeContent(ref, [&](TextContent& content) {
    std::vector<Entry>& entries = content.*table;
    if (size_t(count) != entries.size()) return kResultRefused;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (!check(content, given[i])) return kResultRefused;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
      const auto kept = entries[i].*uses;
      entries[i] = given[i];
      entries[i].*uses = kept;
    }
    text::Normalize(content, content.paragraphs.size());
    return kResultOk;
  });
}

int32_t SetTextObjectStyles(ObjectRef ref, const TextStyle* styles, int32_t count) {
  return SetTable(ref, styles, count, &TextContent::styles, &TextStyle::useCount,
                  [](const TextContent&, const TextStyle&) { return true; });
}

int32_t SetTextObjectFormats(ObjectRef ref, const ParagraphFormat* formats, int32_t count) {
  return SetTable(ref, formats, count, &TextContent::paragraphs, &ParagraphFormat::inUse,
                  [](const TextContent& content, const ParagraphFormat& format) {
                    return format.rulerIndex <= content.rulers.size();
                  });
}

uint32_t AddTextObjectRuler(ObjectRef ref, const RulerRecord* ruler) {
  if (!Fits(ruler) || ruler->tabCount < 0) return 0;
  const size_t size = RulerSize(ruler->tabCount);
  if (!Fits(ruler, size)) return 0;
  const std::optional<RulerBytes> bytes = text::ReadRuler(ruler, size);
  if (!bytes) return 0;
  uint32_t index = 0;
  ChangeContent(ref, [&](TextContent& content) {
    index = text::FindOrAddRuler(content, *bytes);
    return kResultOk;
  });
  return index;
}

}  // namespace

void textprocs::InstallObjectTableProcs(HostProcs& procs) {
  procs.SetTextObjectStyles = &SetTextObjectStyles;
  procs.SetTextObjectFormats = &SetTextObjectFormats;
  procs.AddTextObjectRuler = &AddTextObjectRuler;
}

}  // namespace lm::host
