#include "curve_text_dump.h"

#include <string>

#include "curve_text_make.h"
#include "curve_text_record.h"
#include "shell/module_globals.h"

namespace lm::pathglyph {
namespace {

// One line: a label, then what the printer makes of the value.
class Lines {
 public:
  explicit Lines(const ObjectDumpPrinter& printer) : p_(printer) {}
  void Text(const char* text) {
    p_.printText(p_.context, text);
    p_.endLine(p_.context);
  }
  void Word(const char* label, int16_t value) {
    Line(label, [&] { p_.printWord(p_.context, value); });
  }
  void Long(const char* label, int32_t value) {
    Line(label, [&] { p_.printLong(p_.context, value); });
  }
  void Reference(const char* label, uint32_t value) {
    Line(label, [&] { p_.printReference(p_.context, int32_t(value)); });
  }
  void Hex(const char* label, const void* bytes) {
    Line(label, [&] { p_.printHex(p_.context, bytes, 4); });
  }
  void Bits(const char* label, uint32_t bits) {
    Line(label, [&] { p_.printBits(p_.context, bits); });
  }
  void Rect(const char* label, const FixedRect& rect) {
    Line(label, [&] { p_.printRect(p_.context, &rect); });
  }
  void Point(const char* label, const char* between, const FixedPoint& point) {
    Line(label, [&] {
      p_.printLong(p_.context, point.h);
      p_.printText(p_.context, between);
      p_.printLong(p_.context, point.v);
    });
  }

 private:
  template <typename Value>
  void Line(const char* label, Value value) {
    p_.printText(p_.context, label);
    value();
    p_.endLine(p_.context);
  }
  const ObjectDumpPrinter& p_;
};

void DumpHeader(Lines& out, const CurveTextRecord& r) {
  out.Text("*************************Curve Text Data Follows ************** ");
  out.Text(r.pathVisible != 0 ? "   Path is  Visible." : "   Path is  not Visible.");
  out.Word("   versionNumber is    :", r.versionNumber);
  out.Long("   textLength is       :", r.textLength);
  out.Rect("   objRect is          :", r.objRect);
  out.Point("   refOrigin is        :h= ", " v= ", r.refOrigin);
  out.Word("   numOfCharacters is  :", r.numOfCharacters);
  out.Word("   numOfStyles is      :", r.numOfStyles);
  out.Word("   charArrayOffset is  :", r.charArrayOffset);
  out.Word("   firstDeletedStyle is:", r.firstDeletedStyle);
  out.Word("   removePoint is      :", int16_t(r.removePoint));
  out.Word("   ObjectMoved is      :", r.objectMoved);
  out.Long("   offsetAlongPath is  :", r.offsetAlongPath);
}

void DumpElement(Lines& out, int32_t index, const CurveTextStyleElement& e) {
  const TextStyle& s = e.style;
  out.Long("    ****** Element ", index);
  out.Word("    stCount            ", e.stCount);
  out.Word("    nextDeletedStyle   ", e.nextDeletedStyle);
  out.Long("    charOffsetFromPath ", e.charOffsetFromPath);
  out.Word("    stHeight  ", int16_t(s.reserved2));
  out.Word("    stAscent  ", int16_t(s.reserved4));
  out.Word("    stFont    ", s.font);
  out.Word("    stFace    ", s.face);
  out.Long("    stSize    ", int32_t((uint32_t(uint16_t(s.size)) << 16) | s.sizeFraction));
  out.Reference("    InkIndex  ", s.ink);
  out.Hex("    KernVal   ", &s.kerning);
  out.Hex("    HScale    ", s.scaleNum);
  out.Hex("    VScale    ", s.scaleDen);
  out.Long("    BaseLine  ", s.shift);
  out.Hex("    ExtendedStyles ", &s.flags);
  out.Hex("    Exp1      ", &s.extension);
  out.Long("    StyleIndex     ", s.charStyleId);
  out.Bits("    StylesOveride  ", s.ownMask);
  out.Reference("    FrameInkIndex   ", s.frameInk);
  out.Reference("    FrameStyleIndex ", s.frameStroke);
}

void DumpCharacter(Lines& out, int32_t index, const CurveTextChar& c) {
  const char txt[2] = {char(c.txt[0]), 0};
  out.Long("    ****** Character ", index);
  out.Word("    styleIndex    ", c.styleIndex);
  out.Text((std::string("    txt           ") + txt).c_str());
  out.Word("    count         ", c.count);
  out.Point("    theLoc        H=", " V= ", c.theLoc);
  out.Point("    center        H=", " V= ", c.center);
  out.Rect("    encBox        ", c.encBox);
  out.Long("    realDescent   ", c.realDescent);
  out.Long("    descent       ", c.descent);
  out.Long("    height        ", c.height);
  out.Long("    charLen       ", c.charLen);
}

}  // namespace

void DumpCurveTextRecord(const ObjectDumpPrinter& printer) {
  if (!IsCurveTextObject(printer.object)) return;
  const auto* record = static_cast<const CurveTextRecord*>(Host().LockObject(printer.object));
  const uint32_t size = Host().GetPluginObjectDataSize(printer.object);
  // Only a record whose tables fit its block is walked.
  if (record != nullptr && CheckCurveTextBlock(record, size, false) == nullptr) {
    auto* tables = const_cast<CurveTextRecord*>(record);
    Lines out(printer);
    DumpHeader(out, *record);
    out.Text("*************************Curve DEElemet Table ************** ");
    for (int32_t i = 0; i < record->charArrayOffset; ++i) DumpElement(out, i, StyleTable(tables)[i]);
    out.Text("*************************Curve Character Table ************** ");
    for (int32_t i = 0; i < record->numOfCharacters; ++i) DumpCharacter(out, i, CharTable(tables)[i]);
  }
  Host().UnlockObject(printer.object);
}

}  // namespace lm::pathglyph
