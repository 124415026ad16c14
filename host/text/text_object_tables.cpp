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
  return change(object->text);
}

int32_t SetTextObjectStyles(ObjectRef ref, const TextStyle* styles, int32_t count) {
  if (count < 0 || (count > 0 && !Fits(styles, size_t(count) * sizeof(TextStyle)))) return kResultRefused;
  return ChangeContent(ref, [&](TextContent& content) {
    if (size_t(count) != content.styles.size()) return kResultRefused;
    for (size_t i = 0; i < content.styles.size(); ++i) {
      const uint16_t uses = content.styles[i].useCount;
      content.styles[i] = styles[i];
      content.styles[i].useCount = uses;
    }
    text::Normalize(content, content.paragraphs.size());
    return kResultOk;
  });
}

int32_t SetTextObjectFormats(ObjectRef ref, const ParagraphFormat* formats, int32_t count) {
  if (count < 0 || (count > 0 && !Fits(formats, size_t(count) * sizeof(ParagraphFormat)))) return kResultRefused;
  return ChangeContent(ref, [&](TextContent& content) {
    if (size_t(count) != content.paragraphs.size()) return kResultRefused;
    for (size_t i = 0; i < content.paragraphs.size(); ++i) {
      if (formats[i].rulerIndex > content.rulers.size()) return kResultRefused;
    }
    for (size_t i = 0; i < content.paragraphs.size(); ++i) {
      const uint32_t inUse = content.paragraphs[i].inUse;
      content.paragraphs[i] = formats[i];
      content.paragraphs[i].inUse = inUse;
    }
    text::Normalize(content, content.paragraphs.size());
    return kResultOk;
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
