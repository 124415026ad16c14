#include "dimension_action.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "click_state.h"
#include "dimension_object.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::calipers {
namespace {

constexpr uint32_t kKeyStamp = 25116;
constexpr int32_t kStampValue = 8000010;
constexpr uint32_t kKeyFrame = 27601;
constexpr uint32_t kKeyFirstField = 27602;
constexpr uint32_t kKeyLastField = 27671;
// kind 1 (and any kind outside 2..17) is 27672, kinds 2..17 are 27673..27688.
constexpr uint32_t kKindCodeBase = 27671;
constexpr uint32_t kKindCodeFirst = 27672;
constexpr int16_t kLastKind = kDimPerimeter;

// How a text item lies in the record.
enum class TextForm : uint8_t {
  kNone,
  kLengthPrefixed,  // a length byte and at most 63 characters (the font name)
  kOneByte,         // one character
  kAsItLies,        // the bytes as they lie, the length byte first (the unit suffix)
  kTerminated,      // a NUL-terminated text (the standard's name)
};

struct DimensionField {
  uint32_t key;
  uint32_t type;
  uint16_t offset;
  TextForm text;
};

constexpr int32_t kFieldCount = int32_t(kKeyLastField - kKeyFirstField + 1);
constexpr uint16_t kFormatAt = offsetof(DimensionRecord, format);
constexpr uint16_t kStandardAt = offsetof(DimensionRecord, standard);
constexpr uint16_t kSpecAt = offsetof(DimensionRecord, textSpec);
constexpr uint16_t kSuffixBytes = sizeof(DimFormat::unitSuffix);
constexpr uint16_t kNameBytes = sizeof(DimStandard::name);
constexpr uint16_t kFontNameBytes = sizeof(DimensionRecord::fontName);
// What the reader takes back of the suffix and the name: at most 19 bytes
// and a NUL, inside their places.
constexpr int32_t kSuffixReadLimit = 20, kNameReadLimit = 20;

// The items 27602..27671 in key order.
constexpr std::array<DimensionField, kFieldCount> MakeDimensionFields() {
  std::array<DimensionField, kFieldCount> f{};
  int32_t n = 0;
  uint32_t key = kKeyFirstField;
  const auto add = [&](uint32_t type, size_t offset, TextForm text = TextForm::kNone) {
    f[size_t(n++)] = {key++, type, uint16_t(offset), text};
  };
  add(kTypeEnumerated, offsetof(DimensionRecord, kind));
  add(kTypeShort, offsetof(DimensionRecord, fontNumber));
  add(kTypeShort, offsetof(DimensionRecord, fontStyle));
  add(kTypeShort, offsetof(DimensionRecord, fontSize));
  add(kTypeText, offsetof(DimensionRecord, fontName), TextForm::kLengthPrefixed);
  add(kTypeInteger, offsetof(DimensionRecord, linkedObject1));
  add(kTypeInteger, offsetof(DimensionRecord, linkedObject2));
  for (size_t point = 0; point < size_t(kDimensionPointSlots); ++point)
    add(kTypeStructure, offsetof(DimensionRecord, points) + point * sizeof(DimensionRecord::FractPoint));
  add(kTypeRect, offsetof(DimensionRecord, frame));
  for (size_t word = 0; word < 4; ++word) add(kTypeShort, kSpecAt + offsetof(DimTextSpec, specWord0) + 2 * word);
  add(kTypeFixed, kSpecAt + offsetof(DimTextSpec, specFixed0));
  add(kTypeShort, kSpecAt + offsetof(DimTextSpec, specWord4));
  add(kTypeFixed, kSpecAt + offsetof(DimTextSpec, specFixed1));
  add(kTypeFixed, kSpecAt + offsetof(DimTextSpec, specFixed2));
  add(kTypeShort, kSpecAt + offsetof(DimTextSpec, specFontNumber));
  add(kTypeText, kSpecAt + offsetof(DimTextSpec, specByte0), TextForm::kOneByte);
  add(kTypeText, kSpecAt + offsetof(DimTextSpec, specByte1), TextForm::kOneByte);
  add(kTypeInteger, kSpecAt + offsetof(DimTextSpec, specLong));
  // arrowsInside .. toleranceMode: nine 16-bit fields from the format's start.
  for (size_t word = 0; word < 9; ++word) add(kTypeShort, kFormatAt + 2 * word);
  add(kTypeFixed, kFormatAt + offsetof(DimFormat, toleranceUpper));
  add(kTypeFixed, kFormatAt + offsetof(DimFormat, toleranceLower));
  add(kTypeShort, kFormatAt + offsetof(DimFormat, units));
  add(kTypeText, kFormatAt + offsetof(DimFormat, unitSuffix), TextForm::kAsItLies);
  add(kTypeFixed, kFormatAt + offsetof(DimFormat, unitFactor));
  add(kTypeFixed, kFormatAt + offsetof(DimFormat, unitScale));
  add(kTypeShort, kFormatAt + offsetof(DimFormat, customUnits));
  add(kTypeFixed, kFormatAt + offsetof(DimFormat, customScaleFrom));
  add(kTypeFixed, kFormatAt + offsetof(DimFormat, customScaleTo));
  // toleranceSpaceScale .. spare2: twelve Fixed lengths from the standard's start.
  for (size_t length = 0; length < 12; ++length) add(kTypeFixed, kStandardAt + 4 * length);
  add(kTypeShort, kStandardAt + offsetof(DimStandard, units));
  add(kTypeText, kStandardAt + offsetof(DimStandard, name), TextForm::kTerminated);
  return n == kFieldCount && key == kKeyLastField + 1 ? f : std::array<DimensionField, kFieldCount>{};
}

constexpr std::array<DimensionField, kFieldCount> kDimensionFields = MakeDimensionFields();
static_assert(kDimensionFields.back().key == kKeyLastField && kDimensionFields.back().text == TextForm::kTerminated);

ActionService& DimActions() { return *Services().action; }

uint32_t KindCode(int16_t kind) {
  return kind >= 2 && kind <= kLastKind ? kKindCodeBase + uint32_t(kind) : kKindCodeFirst;
}

int16_t KindOfCode(uint32_t code) {
  return code > kKindCodeFirst && code <= kKindCodeBase + uint32_t(kLastKind) ? int16_t(code - kKindCodeBase) : 1;
}

// The text an item of `form` writes, never read past its place.
void FieldText(const uint8_t* at, TextForm form, char (&text)[kFontNameBytes + 1]) {
  std::memset(text, 0, sizeof text);
  switch (form) {
    case TextForm::kLengthPrefixed: {
      const size_t length = at[0] < kFontNameBytes ? at[0] : kFontNameBytes - 1;
      std::memcpy(text, at + 1, length);
      break;
    }
    case TextForm::kOneByte: text[0] = char(at[0]); break;
    case TextForm::kAsItLies: std::memcpy(text, at, kSuffixBytes); break;
    case TextForm::kTerminated: std::memcpy(text, at, kNameBytes); break;
    case TextForm::kNone: break;
  }
}

int32_t WriteDimensionField(ActionWriter* writer, const DimensionField& field, const DimensionRecord& record) {
  ActionService& a = DimActions();
  const auto* at = reinterpret_cast<const uint8_t*>(&record) + field.offset;
  int16_t word = 0;
  int32_t value = 0;
  switch (field.type) {
    case kTypeEnumerated: return a.PutEnumerated(writer, field.key, KindCode(record.kind));
    case kTypeShort: std::memcpy(&word, at, sizeof word); return a.PutShort(writer, field.key, word);
    case kTypeInteger: std::memcpy(&value, at, sizeof value); return a.PutInteger(writer, field.key, value);
    case kTypeFixed: std::memcpy(&value, at, sizeof value); return a.PutFixed(writer, field.key, Fixed(value));
    case kTypeStructure: {
      FixedPoint point{};
      std::memcpy(&point, at, sizeof point);
      return a.PutStructure(writer, field.key, &point);
    }
    case kTypeRect: {
      FixedRect rect{};
      std::memcpy(&rect, at, sizeof rect);
      return a.PutRect(writer, field.key, &rect);
    }
    default: {
      char text[kFontNameBytes + 1];
      FieldText(at, field.text, text);
      return a.PutText(writer, field.key, text);
    }
  }
}

int32_t WriteDimensionRecord(ActionWriter* writer, const DimensionRecord& record) {
  for (const DimensionField& field : kDimensionFields) {
    if (const int32_t status = WriteDimensionField(writer, field, record); status != 0) return status;
  }
  return 0;
}

// Reads a text item back into its place, which it never overruns.
int32_t ReadFieldText(ActionReader* reader, TextForm form, uint8_t* at) {
  ActionService& a = DimActions();
  char text[kFontNameBytes + 1] = {};
  switch (form) {
    case TextForm::kLengthPrefixed: {
      const int32_t status = a.ReadText(reader, kFontNameBytes, text);
      if (status != 0) return status;
      // The characters go back behind a length byte made from them.
      const size_t length = strnlen(text, kFontNameBytes - 1);
      std::memset(at, 0, kFontNameBytes);
      at[0] = uint8_t(length);
      std::memcpy(at + 1, text, length);
      return 0;
    }
    case TextForm::kOneByte: {
      const int32_t status = a.ReadText(reader, 2, text);
      if (status == 0) at[0] = uint8_t(text[0]);
      return status;
    }
    case TextForm::kAsItLies: {
      const int32_t status = a.ReadText(reader, kSuffixReadLimit, text);
      if (status != 0) return status;
      const size_t length = strnlen(text, kSuffixReadLimit - 1);
      std::memset(at, 0, kSuffixBytes);
      std::memcpy(at, text, length);
      // A length byte that claims more than came back is cut to what did.
      if (length > 0 && at[0] > length - 1) at[0] = uint8_t(length - 1);
      return 0;
    }
    case TextForm::kTerminated: {
      const int32_t status = a.ReadText(reader, kNameReadLimit, text);
      if (status != 0) return status;
      std::memset(at, 0, kNameBytes);
      std::memcpy(at, text, strnlen(text, kNameBytes - 1));
      return 0;
    }
    case TextForm::kNone: break;
  }
  return kDescriptorError;
}

int32_t ReadDimensionField(ActionReader* reader, uint32_t key, DimensionRecord& record) {
  ActionService& a = DimActions();
  const DimensionField& field = kDimensionFields[key - kKeyFirstField];
  auto* at = reinterpret_cast<uint8_t*>(&record) + field.offset;
  int32_t status = 0;
  switch (field.type) {
    case kTypeEnumerated: {
      uint32_t code = 0;
      status = a.ReadEnumerated(reader, &code);
      if (status == 0) record.kind = KindOfCode(code);
      return status;
    }
    case kTypeShort: {
      int16_t word = 0;
      status = a.ReadShort(reader, &word);
      if (status == 0) std::memcpy(at, &word, sizeof word);
      return status;
    }
    case kTypeInteger: {
      int32_t value = 0;
      status = a.ReadInteger(reader, &value);
      if (status == 0) std::memcpy(at, &value, sizeof value);
      return status;
    }
    case kTypeFixed: {
      Fixed value = 0;
      status = a.ReadFixed(reader, &value);
      if (status == 0) std::memcpy(at, &value, sizeof value);
      return status;
    }
    case kTypeStructure: {
      FixedPoint point{};
      status = a.ReadStructure(reader, &point);
      if (status == 0) std::memcpy(at, &point, sizeof point);
      return status;
    }
    case kTypeRect: {
      FixedRect rect{};
      status = a.ReadRect(reader, &rect);
      if (status == 0) std::memcpy(at, &rect, sizeof rect);
      return status;
    }
    default: return ReadFieldText(reader, field.text, at);
  }
}

bool EmptyFrame(const FixedRect& frame) { return frame.left >= frame.right || frame.top >= frame.bottom; }

}  // namespace

int32_t BuildDimensionDescriptor(const FixedRect& frame, const DimensionRecord& record, ActionDescriptor** out) {
  ActionService& a = DimActions();
  ActionWriter* writer = a.NewWriter();
  if (writer == nullptr) return kDescriptorError;
  a.PutInteger(writer, kKeyStamp, kStampValue);
  int32_t status = a.PutRect(writer, kKeyFrame, &frame);
  if (status == 0) status = WriteDimensionRecord(writer, record);
  return a.CloseWriter(status, writer, out);
}

int32_t ReadDimensionDescriptor(ActionDescriptor* descriptor, FixedRect& frame, DimensionRecord& record) {
  ActionService& a = DimActions();
  std::array<uint32_t, kFieldCount + 3> keys{};
  keys[0] = kKeyStamp;
  keys[1] = kKeyFrame;
  for (int32_t n = 0; n < kFieldCount; ++n) keys[size_t(n) + 2] = kDimensionFields[size_t(n)].key;
  ActionReader* reader = a.OpenReader(descriptor, keys.data());
  if (reader == nullptr) return 0;
  uint32_t key = 0, type = 0;
  int32_t status = kDescriptorError;
  if (a.GetNextKey(reader, &key, &type) != 0 && key == kKeyStamp) {
    int32_t stamp = 0;
    status = a.ReadInteger(reader, &stamp);
  }
  while (status == 0 && a.GetNextKey(reader, &key, &type) != 0) {
    if (key == kKeyFrame) {
      status = a.ReadRect(reader, &frame);
    } else if (key >= kKeyFirstField && key <= kKeyLastField) {
      status = ReadDimensionField(reader, key, record);
    } else {
      status = kDescriptorError;
    }
  }
  return a.CloseReader(status, reader);
}

void RecordDimensionAction(ObjectRef object, const FixedRect& frame, const DimensionRecord& record) {
  ActionDescriptor* descriptor = nullptr;
  if (BuildDimensionDescriptor(frame, record, &descriptor) != 0) return;
  DimActions().RecordAction(kDimensionOwner, kActionRecordedDimension, descriptor, kStepDialogNone);
  DimActions().SetActionObject(1, reinterpret_cast<void*>(intptr_t(object)));
}

void RecordFinishedDimension(ObjectRef object) {
  const auto recordOne = [](ObjectRef member) {
    const DimensionRecord* record = GetDimRecord(member);
    FixedRect frame{};
    if (record == nullptr || Services().object->GetObjectRect(member, &frame) != 0) return;
    RecordDimensionAction(member, frame, *record);
  };
  const ObjectRef group = Host().GetObjectKind(object) == kObjectGroup ? object : Host().GetEnclosingGroup(object);
  if (group == -1 || group == 0) {
    recordOne(object);
    return;
  }
  const int32_t members = Host().CountMemberObjects(group);
  for (int32_t n = 0; n < members; ++n) {
    const ObjectRef member = Host().GetMemberObject(group, n);
    if (member != -1) recordOne(member);
  }
}

int32_t PlayDimensionAction(ActionDescriptor* descriptor, int32_t context) {
  DimensionRecord record = DefaultDimensionRecord();
  FixedRect frame{0, 0, 0, 0};
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  status = ReadDimensionDescriptor(descriptor, frame, record);
  if (EmptyFrame(frame)) {
    status = kDescriptorError;
  } else if (status != 0 && context == kReplayContextLenient) {
    status = 0;
  }
  ObjectRef object = -1;
  if (status == 0) {
    Services().selection->DeselectAll();
    const uint32_t placeholder[3] = {0, 0, 0};
    status = Services().object->NewPluginObject(&object, kObjectPlugin, &frame, kDimensionOwner, placeholder,
                                                sizeof placeholder);
  }
  if (status == 0) status = Services().object->ReplaceObjectData(object, &record, kDimensionRecordSize);
  if (status == 0) AddArrowheadsUnlessDefault(object);
  // The new object goes on top of the current layer, as a finished dimension does.
  const ObjectPosition top{0, 0, 0};
  bool placed = false;
  if (status == 0) {
    placed = Services().page->PlaceObjectAt(&top, object) == 0;
    if (!placed) status = kDescriptorError;
  }
  if (status == 0) status = DimActions().SetActionObject(1, reinterpret_cast<void*>(intptr_t(object)));
  if (status == 0) {
    ObjectPosition where{};
    Services().page->FindObjectLayer(0, object, &where);
    Services().selection->SelectObject(object, &where, 0, 0);
    Services().document->RefreshObject(object);
  }
  // An unplaced object of a failed replay is freed; the failed group takes
  // its other changes back.
  if (status != 0 && object != -1 && !placed) Services().object->DisposeObject(object);
  return undo.EndUndoGroup(status);
}

}  // namespace lm::calipers
