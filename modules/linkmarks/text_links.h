// Links on text: a run carries a link when its style has the link flag and
// its extension reference names a record of the document's extension table
// whose part B is the URL. Putting a link on the edited selection or on a
// whole text object keeps the pictures, comments and link styles the
// characters already carry (their records gain the URL as part B), and
// answers what the palette shows of a text's links.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/procs/documents_types.h"
#include "sdk/records.h"
#include "sdk/text_records.h"

namespace lm::linkmarks {

// How the link looks on the text it is put on.
struct LinkLook {
  bool linkStyleOn = false;  // the face bits and the colour are applied
  ColorRecord colour{};
  uint8_t styleBits = 0;  // 1 bold, 2 italic, 4 underline
};

// The selectors of a link's change: the reference replaced, the link flag
// ORed in or masked away, the look's face bits and ink.
inline constexpr uint32_t kReplaceReference = kSelectExtension | kSelectReplace;
inline constexpr uint32_t kAddFlags = kSelectFlags | kSelectOr;
inline constexpr uint32_t kMaskFlags = kSelectFlags | kSelectAnd;
inline constexpr uint32_t kLookFields = kSelectFace | kSelectInk;

// The style a link is put on with: the link flag, the reference and the
// look's face bits and an ink of its colour (released by the caller).
TextStyle LinkStyle(int32_t reference, const LinkLook& look, InkRef* ink);
// The style a link is taken away with: no reference, a mask without the
// link flag, no face bits and the ink of new text.
TextStyle UnlinkedStyle();

// A style change of the fields `mask` names, as TM_APPLY_TEXT_STYLE: to the
// host (tool -1, object 0) or to the owner tool of a plug-in object. The answer.
int32_t SendStyleChange(int16_t tool, ObjectRef object, uint32_t mask, const TextStyle& style);

// The number of the link record holding `url`, found or added; 0 when the
// table does not take it.
int32_t NewLinkRecord(const char* url);
// The URL a record carries (its part B), empty when it has none.
std::string ExtensionRecordText(int32_t number);

// The link on the selection of the text being edited; 0 also when nothing
// is in edit or the selection is empty; -108 when no record can be made.
int16_t LinkEditedSelection(const char* url, const LinkLook& look);
// The link on all the text of a text object (other objects: 0, nothing
// done); the object stays the object in edit.
int16_t LinkWholeTextObject(ObjectRef object, const char* url, const LinkLook& look);
// The link as the host's style for new text (nothing in edit).
int16_t LinkCurrentTextStyle(const char* url, const LinkLook& look);

// Takes link, link flag and (with `linkStyleOn`) the link style off the
// edited selection / off all of a text object's text / off the style of new
// text.
void RemoveLinkFromEditedText(bool linkStyleOn);
int16_t UnassignTextObjectUrl(ObjectRef object, bool linkStyleOn);
void RemoveLinkFromCurrentStyle(bool linkStyleOn);

// A run of a text whose style carries a link: its characters [first, end)
// (within the text) and the link's reference.
struct LinkedRun {
  int32_t first;
  int32_t end;
  int32_t reference;
};
// The linked runs of a run table with its styles, in a text of `length`
// characters, in order.
std::vector<LinkedRun> LinkedRunsOf(const TextRunTable* table, const TextStyle* styles, int32_t length);
// The linked runs a text object's information describes, in order.
std::vector<LinkedRun> LinkedRunsOf(const TextObjectInfo& info);
// Whether a text object's stored runs carry a link, read without laying
// the text out.
bool HasLinkedRuns(ObjectRef object);

// What the palette shows of a text's links.
struct TextLinkSummary {
  int32_t count = 0;  // distinct URLs
  bool wholeTextLinked = false;
  int32_t firstReference = 0;
  std::string text;  // the first link's URL
};
TextLinkSummary SummariseTextObjectLinks(ObjectRef object);
// The URL of the link covering the edited selection (a caret: the
// character after it); empty when none.
std::string GetEditedSelectionLink();
// True when the host told the style of new text, with its link's URL in
// `url` (empty without one).
bool GetCurrentStyleLink(std::string* url);
// The runs of a text object whose style carries a link (0 for other
// objects and while something is in edit).
int32_t CountLinkRuns(ObjectRef object);

// The document's change mark moves, so that the host sees the document as
// changed by this module.
void MarkDocumentTouched();

}  // namespace lm::linkmarks
