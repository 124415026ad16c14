// Text commands a module performed itself and told the host of: the host
// records them while actions are recorded, and plays them back by doing
// them on the text in edit (its selected paragraphs) or on every selected
// text object.
#include "host/actions.h"
#include "host/documents.h"
#include "host/host.h"
#include "sdk/byte_order.h"
#include "text_procs_internal.h"

namespace lm::host {
namespace {

using namespace textprocs;

// The host's justification commands and the alignment each gives.
struct JustifyCommand {
  int32_t command;
  int16_t alignment;
};
constexpr JustifyCommand kJustifyCommands[] = {{15, 0}, {16, 1}, {14, -1}, {17, 4}};

const JustifyCommand* FindCommand(int32_t command) {
  for (const JustifyCommand& entry : kJustifyCommands)
    if (entry.command == command) return &entry;
  return nullptr;
}

void Align(Host& host, ObjectRef ref, const ParagraphFormat& format, int32_t depth) {
  Documents& documents = host.documents();
  DrawingObject* object = documents.FindObject(ref);
  if (object == nullptr || depth > 64) return;
  if (object->kind() == kObjectGroup) {
    for (ObjectRef member : std::vector<ObjectRef>(object->members)) Align(host, member, format, depth + 1);
    return;
  }
  if (object->kind() != kObjectText) return;
  host.procs().SaveUndoStateForObject(0, ref);
  text::ApplyParagraph(object->editExtras().text, 0, int32_t(object->editExtras().text.chars.size()), kParaAlignment,
                       format);
  documents.RecalcBounds(*object);
}

int32_t PlayTextCommand(int32_t command) {
  const JustifyCommand* entry = FindCommand(command);
  if (entry == nullptr) return kResultRefused;
  Host& host = CurrentHost();
  ParagraphFormat format{};
  format.alignment = entry->alignment;
  if (TextRecord* edited = T().editRecord()) {
    T().NewUndoSnapshot(edited, &command, sizeof command);
    return T().Edit(edited, [&](TextRecord& r, TextContent& content, TextStyle&) -> const TextStyle* {
      text::ApplyParagraph(content, r.selStart, r.selEnd, kParaAlignment, format);
      return nullptr;
    });
  }
  Document* document = host.documents().current();
  if (document == nullptr) return kResultRefused;
  for (ObjectRef ref : std::vector<ObjectRef>(document->selection)) Align(host, ref, format, 0);
  return kResultOk;
}

void NotifyTextCommand(int32_t command, int32_t) {
  Host& host = CurrentHost();
  Actions& actions = host.actions();
  if (FindCommand(command) == nullptr || !actions.IsRecording()) return;
  RecordedStep step;
  step.module = host.tools().caller();
  step.ownerCode = kTextCommandStepOwner;
  step.actionId = uint32_t(command);
  step.hasData = true;
  step.data.resize(sizeof(int32_t));
  StoreLE32(step.data.data(), uint32_t(command));
  actions.Record(std::move(step));
}

}  // namespace

void textprocs::InstallTextCommandProcs(Host& host) {
  host.procs().NotifyTextCommand = &NotifyTextCommand;
  host.actions().SetTextCommandPlayer(&PlayTextCommand);
}

}  // namespace lm::host
