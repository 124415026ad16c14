// The user's changes to the user word list and the suggestion list as the
// dialogs read it.
#include "user_words.h"

#include <algorithm>

#include "full_width.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "speller_state.h"

namespace lm::speller {
namespace {

constexpr int32_t kMarkedKindText = 2;
constexpr int32_t kMarkedKindGroup = 99;

// Whether a character of the text object carries the misspelled mark.
bool HoldsMarks(ObjectRef object) {
  TextObjectInfo info{};
  HostContext& context = *ModuleHostGlobals->hostContext;
  const int16_t status = context.editObject == object && context.activeText != nullptr
                             ? Host().GetTextEditInfo(&context.activeText, &info)
                             : Host().GetTextObjectInfo(object, &info);
  if (status != 0 || info.runs == nullptr || info.styles == nullptr) return false;
  const TextRun* runs = RunsOf(info.runs);
  for (uint16_t i = 0; i < info.runs->runCount; ++i) {
    const int16_t style = runs[i].style;
    if (style >= 0 && style < info.runs->styleCount && (info.styles[style].flags & kRunMisspelled) != 0) return true;
  }
  return false;
}

// A text whose marks may have become wrong is drawn again; groups are opened.
void InvalidateMarkedTexts(ObjectRef object) {
  const int32_t kind = Host().GetObjectKind(object);
  if (kind == kMarkedKindGroup) {
    const int32_t members = Host().CountMemberObjects(object);
    for (int32_t i = 0; i < members; ++i) InvalidateMarkedTexts(Host().GetMemberObject(object, i));
    return;
  }
  if (kind != kMarkedKindText || !HoldsMarks(object)) return;
  FixedRect bounds{};
  if (Host().GetTextObjectBounds(object, &bounds) == 0) Services().document->InvalidateDocumentRect(&bounds);
}

}  // namespace

void NoteUserWordsChanged() {
  const uint32_t now = Host().GetTickCount();
  WriteSpellerPrefBlock(kSpellerCode, kChangeTimeBlock, &now, sizeof now);
  PageService& pages = *Services().page;
  const PageRef page = pages.GetCurrentPage();
  for (int32_t l = 1; l <= pages.GetLayerCount(page); ++l) {
    const LayerRef layer = pages.GetLayerByIndex(page, l);
    for (int32_t o = 1; o <= pages.GetObjectCount(layer); ++o) InvalidateMarkedTexts(pages.GetObjectByIndex(layer, o));
  }
}

int16_t AddUserWord(const char* text, int16_t length) {
  NoteUserWordsChanged();
  return Engine().AddWord(text, length, lexiconkit::kGroupAdded);
}

int16_t AddIgnoredWord(const char* text, int16_t length) {
  NoteUserWordsChanged();
  return Engine().AddWord(text, length, lexiconkit::kGroupIgnored);
}

void ReportAddAnswer(int16_t answer) {
  if (answer == 2) ShowSpellerAlert("This word is already in the dictionary.");
}

bool RefuseDoubleByteWord(const std::string& word) {
  if (ModuleHostGlobals->doubleByteText == 0) return false;
  const bool any = std::any_of(word.begin(), word.end(), [](char c) { return IsDoubleByteLead(uint8_t(c)); });
  if (any) Host().ShowErrorAlert(-1, "add word", "it has a two-byte character in it");
  return any;
}

std::vector<std::string> SuggestionsFor(const std::string& word) {
  const std::string list = Engine().SuggestSpellings(word.c_str());
  std::vector<std::string> out;
  size_t at = 0;
  for (size_t end; (end = list.find('\r', at)) != std::string::npos; at = end + 1) {
    if (end > at) out.push_back(list.substr(at, end - at));
  }
  return out;
}

}  // namespace lm::speller
