// The handlers of the text primitives (text at a point, text in a box,
// appended text, the kit's text strings), of the text attribute, paragraph
// and bullet records, and of the text frame records of a text block.
#include <cmath>

#include "default_importer.h"
#include "font_names.h"
#include "import_errors.h"
#include "import_ids.h"

namespace lm::import {
namespace {

// The `count` text bytes at `offset`, changed in place by the text output;
// a count the record does not hold is a damaged record.
char* TextBytes(const RecordPayload& payload, uint32_t offset, int32_t count) {
  return reinterpret_cast<char*>(const_cast<uint8_t*>(payload.Bytes(offset, count)));
}

// A run of text that goes on with the open text, or with `restart` starts
// it again: the flag of the last run, the count and the bytes at 8.
int32_t TextRunRecord(CImport& import, uint8_t* record, bool restart) {
  const RecordPayload payload(record);
  const int16_t final = payload.I16(0);
  const int32_t count = payload.I32(4);
  char* bytes = TextBytes(payload, 8, count);
  if (import.picture() == nullptr) return 0;
  if (restart) import.RestartText();
  import.AddText(bytes, count);
  if (final != 0) import.EndText();
  return 0;
}

// The record's word as the mode of that slot of the last text frame.
int32_t StoreFrameMode(const CImport& import, uint8_t* record, int32_t slot) {
  const int16_t value = RecordPayload(record).I16(0);
  if (obj::CTextObj* frame = import.LastTextFrame()) frame->frameModes[slot] = value;
  return 0;
}

constexpr double kVerticalUp = 100.0;
constexpr int32_t kBulletSizeKind = 2;

}  // namespace

int32_t CImport::OnText(uint8_t* record) {
  const RecordPayload payload(record);
  const DPoint anchor = payload.RawPoint(0);
  const int16_t final = payload.I16(24);
  const int32_t count = payload.I32(28);
  char* bytes = TextBytes(payload, 32, count);
  if (picture() == nullptr || !WithinDrawing(MapPoint(anchor.x, anchor.y))) return 0;
  BeginText(MapPoint(anchor.x, anchor.y), 0.0, 0.0);
  AddText(bytes, count);
  if (final != 0) EndText();
  return 0;
}

int32_t CImport::OnRestrictedText(uint8_t* record) {
  const RecordPayload payload(record);
  const double width = payload.F64(0), height = payload.F64(8);
  const DPoint anchor = payload.RawPoint(16);
  const int16_t final = payload.I16(40);
  const int32_t count = payload.I32(44);
  char* bytes = TextBytes(payload, 48, count);
  if (picture() == nullptr || !WithinDrawing(MapPoint(anchor.x, anchor.y))) return 0;
  const double boxWidth = ScaleLength(width), boxHeight = ScaleLength(height);
  BeginText(MapPoint(anchor.x, anchor.y), std::fabs(boxWidth) <= kDrawingLimit ? boxWidth : 0.0,
            std::fabs(boxHeight) <= kDrawingLimit ? boxHeight : 0.0);
  AddText(bytes, count);
  if (final != 0) EndText();
  return 0;
}

int32_t CImport::OnAppendText(uint8_t* record) { return TextRunRecord(*this, record, false); }

int32_t CImport::OnTextString(uint8_t* record) { return TextRunRecord(*this, record, true); }

int32_t CImport::OnTextBundleIndex(uint8_t* record) {
  const int32_t index = RecordPayload(record).I32(0);
  if (CPicture* p = picture()) p->SetTextAttribute(TextBundle{}, kAttrLineIndex, index);
  return 0;
}

int32_t CImport::OnTextFontIndex(uint8_t* record) {
  TextBundle value;
  value.fontIndex = RecordPayload(record).I32(0);
  if (CPicture* p = picture()) p->SetTextAttribute(value, kAttrFontIndex, 0);
  return 0;
}

int32_t CImport::OnTextPrecision(uint8_t* record) {
  TextBundle value;
  value.precision = RecordPayload(record).I16(0);
  if (CPicture* p = picture()) p->SetTextAttribute(value, kAttrTextPrecision, 0);
  return 0;
}

int32_t CImport::OnCharacterExpansion(uint8_t* record) {
  TextBundle value;
  value.expansion = RecordPayload(record).F64(0);
  if (CPicture* p = picture()) p->SetTextAttribute(value, kAttrCharacterExpansion, 0);
  return 0;
}

int32_t CImport::OnCharacterSpacing(uint8_t* record) {
  TextBundle value;
  value.spacing = RecordPayload(record).F64(0);
  if (CPicture* p = picture()) p->SetTextAttribute(value, kAttrCharacterSpacing, 0);
  return 0;
}

int32_t CImport::OnTextColor(uint8_t* record) {
  TextBundle value;
  value.colour = RecordPayload(record).Colour(0);
  if (CPicture* p = picture()) p->SetTextAttribute(value, kAttrTextColour, 0);
  return 0;
}

int32_t CImport::OnCharacterHeight(uint8_t* record) {
  const double height = RecordPayload(record).F64(0);
  if (CPicture* p = picture()) p->textDef.characterHeight = ScaleLength(height);
  return 0;
}

int32_t CImport::OnCharacterOrientation(uint8_t* record) {
  const RecordPayload payload(record);
  const DPoint up(payload.F64(0), payload.F64(8)), base(payload.F64(16), payload.F64(24));
  CPicture* p = picture();
  if (p == nullptr) return 0;
  CTextDef& text = p->textDef;
  if (text.textFont.vertical != 0 && up.x == kVerticalUp && base.x == -kVerticalUp) return 0;
  text.orientation.Set(up, base, AxisRecord{p->mapping[2], p->mapping[3]});
  return 0;
}

int32_t CImport::OnTextPath(uint8_t* record) { return StoreWord(record, &CTextDef::textPath); }

int32_t CImport::OnTextAlignment(uint8_t* record) {
  const RecordPayload payload(record);
  const int16_t horizontal = payload.I16(0), vertical = payload.I16(2);
  const double continuousH = payload.F64(8), continuousV = payload.F64(16);
  if (CPicture* p = picture()) {
    p->textDef.horizontalAlignment = horizontal;
    p->textDef.verticalAlignment = vertical;
    p->textDef.continuousHorizontal = continuousH;
    p->textDef.continuousVertical = continuousV;
  }
  return 0;
}

int32_t CImport::OnCharacterSetIndex(uint8_t*) { return 0; }

int32_t CImport::OnTextFontName(uint8_t* record) {
  const RecordPayload payload(record);
  const int32_t length = payload.I32(0);
  const auto* name = reinterpret_cast<const char*>(payload.Bytes(4, length));
  if (CPicture* p = picture()) MatchFontName(p->textDef.textFont, name, length);
  return 0;
}

int32_t CImport::OnTextExtension1(uint8_t*) { return 0; }
int32_t CImport::OnTextExtension2(uint8_t*) { return 0; }

int32_t CImport::OnParagraphSpacing(uint8_t* record) {
  const RecordPayload payload(record);
  const int16_t mode = payload.I16(0);
  const double first = payload.F64(8), second = payload.F64(16);
  if (CPicture* p = picture()) {
    p->textDef.paragraphSpacingMode = mode;
    p->textDef.paragraphSpacing[0] = first;
    p->textDef.paragraphSpacing[1] = second;
  }
  return 0;
}

int32_t CImport::OnParagraphIndents(uint8_t* record) {
  const RecordPayload payload(record);
  const double values[3] = {payload.F64(0), payload.F64(8), payload.F64(16)};
  if (CPicture* p = picture()) {
    for (int i = 0; i < 3; ++i) p->textDef.indents[i] = ScaleLength(values[i]);
  }
  return 0;
}

int32_t CImport::OnParagraphExtension1(uint8_t*) { return 0; }
int32_t CImport::OnParagraphExtension2(uint8_t*) { return 0; }
int32_t CImport::OnParagraphExtension3(uint8_t*) { return 0; }

int32_t CImport::OnBulletDefinition(uint8_t* record) {
  const RecordPayload payload(record);
  const int32_t index = payload.I32(0);
  const int16_t kind = payload.I16(4);
  const double size = payload.F64(8);
  const int16_t value1 = payload.I16(16), value2 = payload.I16(18);
  // A bullet of its own font: the whole record is read before the entry
  // changes, so that a damaged one changes nothing. The name has the 68
  // bytes up to the text size.
  int32_t nameLength = 0;
  const char* name = nullptr;
  double textSize = 0.0;
  CColorDef first, second;
  int16_t value3 = 0;
  uint8_t character = 0;
  if (kind == 1) {
    nameLength = payload.I32(24);
    if (nameLength < 0 || nameLength > 68) ThrowDamagedRecord();
    name = reinterpret_cast<const char*>(payload.Bytes(28, nameLength));
    textSize = payload.F64(96);
    first = payload.Colour(104);
    value3 = payload.I16(128);
    second = payload.Colour(132);
    character = payload.U8(160);
  }
  CPicture* p = picture();
  if (p == nullptr) return 0;
  BulletEntry& entry = p->textDef.bullets[index];
  entry.size = ScaleLength(size);
  entry.firstValue = value2;
  entry.secondValue = value1;
  entry.kind = kind;
  if (kind != 1) return 0;
  MatchFontName(entry.font, name, nameLength);
  SetTextSize(entry.font, ScaleLength(textSize), kBulletSizeKind);
  if (index >= 0) entry.font.size -= index * 4.0 + 4.0;
  entry.font.colour = first;
  entry.font.underlineMode = value3;
  entry.font.secondColour = second;
  entry.character = character;
  return 0;
}

int32_t CImport::OnCurrentBullet(uint8_t* record) {
  const int32_t index = RecordPayload(record).I32(0);
  if (CPicture* p = picture()) p->textDef.currentBullet = index;
  return 0;
}

int32_t CImport::OnParagraphAlignment(uint8_t* record) { return StoreWord(record, &CTextDef::paragraphAlignment); }

int32_t CImport::OnParagraphValue(uint8_t* record) { return StoreWord(record, &CTextDef::paragraphValue); }

int32_t CImport::OnRunScale(uint8_t* record) {
  const double value = RecordPayload(record).F64(0) * 100.0;
  CPicture* p = picture();
  if (p == nullptr) return 0;
  // A scale no run can have is none.
  p->textDef.runScale = std::isfinite(value) && std::fabs(value) < 1e9 ? int32_t(value) : 0;
  return 0;
}

obj::CTextObj* CImport::LastTextFrame() const {
  CPicture* p = picture();
  if (p == nullptr || p->textDef.textFrames.empty()) return nullptr;
  return &p->textDef.textFrames.back();
}

int32_t CImport::OnTextFrameOffsets(uint8_t* record) {
  const RecordPayload payload(record);
  const double values[4] = {payload.F64(0), payload.F64(8), payload.F64(16), payload.F64(24)};
  if (obj::CTextObj* frame = LastTextFrame()) {
    frame->frameOffsets[0] = ScaleLength(values[3]);
    frame->frameOffsets[1] = ScaleLength(values[0]);
    frame->frameOffsets[2] = ScaleLength(values[2]);
    frame->frameOffsets[3] = ScaleLength(values[1]);
  }
  return 0;
}

int32_t CImport::OnTextFrameMode1(uint8_t* record) { return StoreFrameMode(*this, record, 0); }

int32_t CImport::OnTextFrameMode2(uint8_t* record) { return StoreFrameMode(*this, record, 1); }

int32_t CImport::OnTextFrameMode3(uint8_t* record) { return StoreFrameMode(*this, record, 2); }

int32_t CImport::OnTextFrameMode5(uint8_t* record) { return StoreFrameMode(*this, record, 4); }

int32_t CImport::OnTextFrameVector(uint8_t* record) {
  const RecordPayload payload(record);
  const DPoint vector = ScaleVector(payload.F64(0), payload.F64(8));
  if (obj::CTextObj* frame = LastTextFrame()) {
    frame->frameVector[0] = vector.x;
    frame->frameVector[1] = vector.y;
  }
  return 0;
}

int32_t CImport::OnTextFrameExtension(uint8_t*) { return 0; }

}  // namespace lm::import
