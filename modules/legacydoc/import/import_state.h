// The state of one import: flags the module entry reads afterwards, the
// warnings met, the missing object kinds and the progress of the walk. One
// import runs at a time; the state is cleared at its start.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sdk/procs/documents_types.h"

namespace lm {
struct ObjectList;
}

namespace lm::legacydoc {

// Warning bits of the missing kinds already reported.
enum MissingKindBit : uint16_t {
  kMissingCurveText = 0x2,
  kMissingDimension = 0x4,
  kMissingObjectFill = 0x20,
  kMissingHatch = 0x40,
  kMissingPatterns = 0x800,
  kMissingTextAttachment = 0x1000,
  kMissingColorManager = 0x4000,
};

struct ImportState {
  bool macintoshFile = false;
  bool scale75 = false;
  uint32_t requestKind = 0;
  bool showStageTexts = false;
  DocumentRef document = kNoRef;
  bool stoppedByUser = false;
  bool notRecognised = false;
  bool tooOld = false;
  bool unrecognisedData = false;
  bool topGroupSeen = false;
  uint16_t warnings = 0;
  int32_t objectCounter = 0;
  int16_t errorCode = 0;
  int16_t errorText = 0;
  // Progress: every `step`-th object advances the display by `scale` / 100.
  int32_t totalObjects = 0;
  int32_t progressStep = 1;
  double progressScale = 1.0;
  double progressDone = 0;
  int32_t progressShown = 0;
  int32_t groupDepth = 0;
  std::vector<uint32_t> missingKinds;
  // Text objects that start links: {object, layer}.
  std::vector<std::pair<ObjectRef, LayerRef>> textLinks;
  // The text objects of the frames links name, by record number: made ahead
  // when a link names a record not converted yet; `made` once the record
  // became that text.
  struct TextFrame {
    ObjectRef object;
    bool made;
  };
  std::unordered_map<int32_t, TextFrame> textFrames;
  // Made ahead, then disposed of with the record that failed to become them.
  std::vector<ObjectRef> lostFrames;
  // Whether a text carrying an attached kind was met (only the first is checked).
  bool attachedKindSeen = false;
  int32_t slideRecord = 0;
  int32_t styleRecord = 0;
  // Objects whose records keep an attachment list, by record number, and
  // the connectors' placeholders with their record numbers, joined to them
  // once every layer is read.
  std::unordered_map<int32_t, ObjectRef> linkedObjects;
  std::vector<std::pair<ObjectRef, int32_t>> pendingConnectors;
  // The host's list of the macro objects the import made.
  ObjectList* macroObjects = nullptr;
};

ImportState& Import();
void ResetImport();

// A record that does not read: the import warns once it is done. Answers
// 0, the status of a record dropped without ending the import.
inline int32_t DropUnrecognised() {
  Import().unrecognisedData = true;
  return 0;
}

// Adds `code` to the missing kinds once per import (`bit` 0: always once by code).
void AddMissingKind(uint32_t code, uint16_t bit);

}  // namespace lm::legacydoc
