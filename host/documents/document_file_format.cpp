// The document file's shared forms. The base64 here is strict because a
// corrupted file must be refused rather than read as other bytes; the
// decoders at hand skip what they do not understand.
#include "host/document_file_format.h"

#include <array>

namespace lm::host::docfile {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeReverse() {
  std::array<int8_t, 256> table{};
  for (auto& entry : table) entry = -1;
  for (int i = 0; i < 64; ++i) table[uint8_t(kAlphabet[i])] = int8_t(i);
  return table;
}
constexpr std::array<int8_t, 256> kReverse = MakeReverse();

}  // namespace

std::string EncodeBase64(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  std::string text;
  text.reserve((size + 2) / 3 * 4);
  for (size_t i = 0; i < size; i += 3) {
    const uint32_t a = bytes[i];
    const uint32_t b = i + 1 < size ? bytes[i + 1] : 0;
    const uint32_t c = i + 2 < size ? bytes[i + 2] : 0;
    const uint32_t triple = (a << 16) | (b << 8) | c;
    text += kAlphabet[(triple >> 18) & 63];
    text += kAlphabet[(triple >> 12) & 63];
    text += i + 1 < size ? kAlphabet[(triple >> 6) & 63] : '=';
    text += i + 2 < size ? kAlphabet[triple & 63] : '=';
  }
  return text;
}

std::optional<std::vector<std::byte>> DecodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<std::byte> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int pad = 0;
    if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
    uint32_t triple = 0;
    for (int j = 0; j < 4; ++j) {
      const int8_t value = j >= 4 - pad ? int8_t(0) : kReverse[uint8_t(text[i + size_t(j)])];
      if (value < 0) return std::nullopt;
      triple = (triple << 6) | uint32_t(value);
    }
    // Bits below the last byte must be zero, or the text is not one we wrote.
    if ((pad == 1 && (triple & 0xFF) != 0) || (pad == 2 && (triple & 0xFFFF) != 0)) return std::nullopt;
    bytes.push_back(std::byte(triple >> 16));
    if (pad < 2) bytes.push_back(std::byte((triple >> 8) & 0xFF));
    if (pad < 1) bytes.push_back(std::byte(triple & 0xFF));
  }
  return bytes;
}

std::string CodeText(uint32_t code) {
  std::string text = FourCCText(code);
  for (char c : text) {
    if (c < 0x20 || c > 0x7E) return {};
  }
  return text;
}

std::optional<uint32_t> CodeFromText(std::string_view text) {
  if (text.size() != 4) return std::nullopt;
  uint32_t code = 0;
  for (char c : text) code = (code << 8) | uint8_t(c);
  return code;
}

const std::vector<NamedBit>& ObjectFlagNames() {
  static const std::vector<NamedBit> names{
      {kObjectLocked, "locked"},
      {kObjectNoPrint, "noPrint"},
      {kObjectExcluded, "excluded"},
      {kObjectClosed, "closed"},
      {kObjectSkip, "skip"},
      {kObjectSpread, "spread"},
      {kObjectOverprintFill, "overprintFill"},
      {kObjectChoke, "choke"},
      {kObjectLeftAlone, "leftAlone"},
      {kObjectOverprintPen, "overprintPen"},
      {kObjectBusy, "busy"},
      {kObjectHidden, "hidden"},
  };
  return names;
}

const std::vector<NamedBit>& LayerFlagNames() {
  static const std::vector<NamedBit> names{
      {kLayerVisible, "visible"},     {kLayerPrintable, "printable"},     {kLayerLocked, "locked"},
      {kLayerGrayed, "grayed"},       {kLayerHasColor, "hasColor"},       {kLayerWhiteFill, "whiteFill"},
      {kLayerProtected, "protected"}, {kLayerRestricted, "restricted"},   {kLayerSpecial, "special"},
      {kLayerShared, "shared"},       {kLayerNotEditable, "notEditable"}, {kLayerNotExportable, "notExportable"},
  };
  return names;
}

const std::vector<NamedValue>& DocumentKindNames() {
  static const std::vector<NamedValue> names{{kDocumentIllustration, "illustration"},
                                             {kDocumentPresentation, "presentation"}};
  return names;
}

const std::vector<NamedValue>& LayoutNames() {
  static const std::vector<NamedValue> names{
      {kLayoutSheets, "sheets"}, {kLayoutPages, "pages"}, {kLayoutSlides, "slides"}};
  return names;
}

const std::vector<NamedValue>& UnitNames() {
  static const std::vector<NamedValue> names{
      {kUnitsPoints, "points"},           {kUnitsInches, "inches"}, {kUnitsMillimetres, "millimetres"},
      {kUnitsCentimetres, "centimetres"}, {kUnitsPicas, "picas"},   {kUnitsPixels, "pixels"}};
  return names;
}

const std::vector<NamedValue>& CapNames() {
  static const std::vector<NamedValue> names{{kCapButt, "butt"}, {kCapRound, "round"}, {kCapSquare, "square"}};
  return names;
}

const std::vector<NamedValue>& JoinNames() {
  static const std::vector<NamedValue> names{{kJoinMiter, "miter"}, {kJoinRound, "round"}, {kJoinBevel, "bevel"}};
  return names;
}

const char* NameOf(const std::vector<NamedValue>& names, int32_t value) {
  for (const NamedValue& named : names) {
    if (named.value == value) return named.name;
  }
  return nullptr;
}

std::optional<int32_t> ValueOf(const std::vector<NamedValue>& names, std::string_view name) {
  for (const NamedValue& named : names) {
    if (name == named.name) return named.value;
  }
  return std::nullopt;
}

bool IsKnownKind(int32_t kind) {
  switch (kind) {
    case kObjectText:
    case kObjectLine:
    case kObjectRect:
    case kObjectRoundRect:
    case kObjectOval:
    case kObjectArc:
    case kObjectPolygon:
    case kObjectBezier:
    case kObjectComposite:
    case kObjectPlugin:
    case kObjectPaint:
    case kObjectGroup: return true;
    default: return false;
  }
}

bool KindNeedsCodec(int32_t kind) { return kind == kObjectText || kind == kObjectPaint; }

bool IsGroupKind(int32_t kind) { return kind == kObjectGroup || kind == kObjectComposite; }

}  // namespace lm::host::docfile
