#include "eligibility.h"

#include "extrusion_record.h"
#include "module_state.h"
#include "record_access.h"
#include "sdk/suite_broker.h"
#include "sdk/text_records.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::extrude {
namespace {

// The suite the member tests ask while a check runs; null otherwise.
const PaintObjectSuite* gCheckSuite = nullptr;

constexpr uint32_t kLeftAloneOwners[] = {FourCC("OLE2"), FourCC("Edit"), FourCC("QD3D")};
constexpr uint32_t kRefusedOwners[] = {FourCC("CCir"), FourCC("grds"), FourCC("SPIR"),
                                       FourCC("LmTe"), FourCC("Cube"), FourCC("OLE2")};

template <size_t N>
bool OneOf(uint32_t code, const uint32_t (&codes)[N]) {
  for (uint32_t c : codes) {
    if (c == code) return true;
  }
  return false;
}

bool LinkOf(ObjectRef text, TextLinkData* link) {
  return Host().IsTextLinked(text) != 0 && Host().GetTextObjectLinkData(text, link) == 0;
}

}  // namespace

PaintSuiteHold::PaintSuiteHold() {
  SuiteBroker* broker = nullptr;
  error_ = Host().GetSuiteBroker(&broker);
  if (error_ == 0 && broker == nullptr) error_ = -1;
  if (error_ != 0) return;
  void* table = nullptr;
  error_ = broker->AcquireSuite(kPaintObjectSuiteName, 1, &table);
  if (error_ == 0 && table == nullptr) error_ = -1;
  if (error_ == 0) suite_ = static_cast<const PaintObjectSuite*>(table);
}

PaintSuiteHold::~PaintSuiteHold() {
  SuiteBroker* broker = nullptr;
  if (suite_ != nullptr && Host().GetSuiteBroker(&broker) == 0 && broker != nullptr)
    broker->ReleaseSuite(kPaintObjectSuiteName, 1);
}

void ShowAlertText(const char* text) {
  ToolString ok;
  ok.FromResource(kHostStrOk);
  Host().ShowAlert(ToolString(text), ok, ToolString(nullptr), ToolString(nullptr));
}

bool IsLeftAlone(ObjectRef object) {
  const ObjectHeader* header = Host().GetObjectHeader(object);
  if (header != nullptr && (header->flags & kObjectLeftAlone) != 0) return true;
  return OneOf(uint32_t(Host().GetObjectField(object, kFieldOwner)), kLeftAloneOwners);
}

bool IsChainedLinkedText(ObjectRef text) {
  TextLinkData link{};
  if (!LinkOf(text, &link)) return false;
  if (link.previous != 0) return true;
  if (link.next == 0) return false;
  TextLinkData next{};
  if (!LinkOf(link.next, &next)) return false;
  return next.next != 0;
}

bool IsRefusedObjectKind(ObjectRef object, int16_t type) {
  const uint32_t owner = uint32_t(Host().GetObjectField(object, kFieldOwner));
  const int32_t kind = Host().GetObjectKind(object);
  if (kind == kObjectPlugin) return OneOf(owner, kRefusedOwners);
  return type != kExtrudeParallel && (kind == kObjectText || kind == kObjectGroup);
}

int16_t CheckObjectForExtrusion(ObjectRef object, EligibilityFlags* flags) {
  if (gCheckSuite == nullptr) return 0;
  const int16_t t = Module().palette.working.type;
  int32_t isPaint = 0;
  if (const int32_t error = gCheckSuite->IsPaintObject(object, &isPaint); error != 0) return int16_t(error);
  uint8_t* set = nullptr;
  if (isPaint != 0) {
    set = &flags->image;
  } else if (IsRefusedObjectKind(object, t)) {
    set = &flags->refusedKind;
  } else if (Host().IsObjectProtected(object) != 0) {
    set = &flags->locked;
  } else if (IsLeftAlone(object)) {
    set = &flags->special;
  } else if (t == kExtrudeParallel && IsChainedLinkedText(object)) {
    set = &flags->linkedText;
  } else if (t == kExtrudeParallel && Host().IsTextLinked(object) != 0) {
    set = &flags->flowText;
  } else if ((Host().GetObjectFlags(object) & kObjectLeftAlone) != 0) {
    set = &flags->flagged;
  }
  if (set == nullptr) return 0;
  *set = 1;
  return -1;
}

uint8_t CanExtrude(ObjectRef object, int16_t type, bool showMessages) {
  EligibilityFlags flags;
  {
    PaintSuiteHold hold;
    if (hold.error() != 0) {
      // Without the suite raster objects cannot be told apart, so nothing is
      // let through: the check refuses rather than extrude an image.
      if (showMessages) ShowAlertText(ToolString().FromResource(kStrCannotExtrude).Text());
      return 0;
    }
    gCheckSuite = hold.suite();
    const int32_t kind = Host().GetObjectKind(object);
    if (type != kExtrudeParallel && kind == kObjectGroup) flags.groupInRevolution = 1;
    if (kind == kObjectGroup) {
      const int32_t members = Host().CountMemberObjects(object);
      for (int32_t i = 0; i < members; ++i) {
        if (CheckObjectForExtrusion(Host().GetMemberObject(object, i), &flags) == -1) break;
      }
    } else {
      CheckObjectForExtrusion(object, &flags);
    }
    gCheckSuite = nullptr;
  }
  struct Refusal {
    uint8_t set;
    int32_t text;
    bool host;
  };
  const Refusal order[] = {
      {flags.image, kStrImageRefused, false},        {flags.locked, kHostStrLocked, true},
      {flags.flagged, kStrCannotExtrude, false},     {flags.special, kStrCannotExtrude, false},
      {flags.refusedKind, kStrCannotExtrude, false}, {flags.groupInRevolution, kStrCannotExtrude, false},
      {flags.linkedText, kStrLinkedText, false},
  };
  for (const Refusal& r : order) {
    if (!r.set) continue;
    if (showMessages) ShowAlertText(ToolString().FromResource(r.text).Text());
    return 0;
  }
  if (flags.flowText && showMessages) {
    ToolString question, yes, no;
    question.FromResource(kStrFlowText);
    yes.FromResource(kHostStrYes);
    no.FromResource(kHostStrNo);
    const int16_t answer = Host().ShowAlert(question, yes, no, ToolString(""));
    if (answer != 1) return 0;
  }
  return 1;
}

}  // namespace lm::extrude
