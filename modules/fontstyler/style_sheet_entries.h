// The document's type styles as the type module makes and changes them:
// character and paragraph style sheet entries built from a TypeAttributes,
// redefined (bringing the text that uses them up to date), deleted (their
// children re-based on their parent), the record that applies them, and
// lookups by name over the entries that are not deleted.
#pragma once

#include <cstdint>
#include <string>

#include "apply_attributes.h"
#include "sdk/sdk.h"
#include "type_attributes.h"

namespace lm::fontstyler {

// What the style dialogs ask for.
struct StyleOptions {
  uint8_t makeCharacter = 0;
  uint8_t makeParagraph = 0;
  int32_t charBasedOn = 0;
  int32_t paraBasedOn = 0;
  uint8_t includeInks = 0;  // creation only: gates the two below
  uint8_t includeFill = 0;
  uint8_t includeFrame = 0;
  uint8_t includeRuler = 0;
  // As typed; an entry keeps the first 31 characters.
  char name[256] = {};
};

// The host records of the record's known or changed fields; the rest from
// the parent, or the defaults of a new style without one. The paragraph
// builder also gives the mask of fields that differ from the parent.
void BuildParagraphStyleRecord(const TypeAttributes& record, TypeSampleRecord& out, const ParagraphFormat* parent);
void BuildCharacterStyleRecord(const TypeAttributes& record, TypeSampleRecord& out, const TextStyle* parent);

// Own-attribute mask bits beyond the run fields CopyRunFields moves.
inline constexpr uint32_t kOwnRunFields = 0x7F00FD;
inline constexpr uint32_t kOwnCase = 0x100;
inline constexpr uint32_t kOwnFrame = 0x200;

// The own-attribute mask of a character entry against its parent: the run
// fields (0x7F00FD), the face bits in the top byte, case 0x100, frame 0x200
// and the three locks 0x1000 to 0x4000.
uint32_t CompareTextStyles(const TextStyle& entry, const TextStyle& parent);
// Copies what `mask` selects of the faces, case, frame and locks.
void CopyFaceAndFlagFields(TextStyle& to, uint32_t mask, const TextStyle& from);

void CreateTypeStyles(TypeAttributes record, const StyleOptions& options);
void RedefineTypeStyles(TypeAttributes record, const StyleOptions& options, int32_t charId, int32_t paraId);
void DeleteTypeStyle(int32_t id, bool isCharacter);
// Makes the styles of the options' name, or redefines them when the
// document has that name of every kind wanted (true then); a style of the
// name lacking a wanted kind makes way for the new ones.
bool MakeTypeStyles(const TypeAttributes& record, const StyleOptions& options);
// Deletes the given styles (0: none), each as one undo step.
void DeleteTypeStyles(int32_t paraId, int32_t charId);

// Makes the record apply the given entries (0: none); see the dialog's
// style list. Does nothing while the style-choice guard is off.
void SetTypeStyleIds(TypeAttributes& record, int32_t paraId, int32_t charId, bool forceBoth);

// True when the selection's tabs (the shared ruler block) are not those of
// the record's paragraph style.
bool RulerDiffersFromStyle(const TypeAttributes& record);

int32_t FirstVisibleCharacterStyle();
int32_t NextVisibleCharacterStyle(int32_t id);
int32_t FirstVisibleParagraphStyle();
int32_t NextVisibleParagraphStyle(int32_t id);
int32_t FindCharacterStyleByName(const char* name);
int32_t FindParagraphStyleByName(const char* name);

// The name as an entry keeps it: at most 31 characters, no double-byte
// character cut in half.
std::string StoredStyleName(const char* name);

// Length-prefixed texts: a then b into out, cut at 255 characters.
void JoinToLengthPrefixed(const uint8_t* a, const uint8_t* b, uint8_t* out);
bool HasPlusSign(const uint8_t* text);

}  // namespace lm::fontstyler
