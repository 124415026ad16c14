// Small Type 1 fonts made in the tests: segments, the two ciphers and a
// font of a chosen number of subroutines, encoding and /UniqueID lines.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "type1/type1_decode.h"

namespace lm::docpress::testing {

inline std::vector<uint8_t> Pfb(const std::vector<std::pair<uint8_t, std::string>>& segments) {
  std::vector<uint8_t> out;
  for (const auto& [type, data] : segments) {
    out.push_back(0x80);
    out.push_back(type);
    if (type == 3) continue;
    const auto n = uint32_t(data.size());
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(n >> (8 * i)));
    out.insert(out.end(), data.begin(), data.end());
  }
  return out;
}

// `plain` encrypted with the eexec cipher behind four lead bytes.
inline std::string Eexec(const std::string& plain, uint16_t* key = nullptr) {
  uint16_t r = key != nullptr ? *key : kEexecKey;
  std::string out;
  for (char c : (key != nullptr ? plain : "abcd" + plain)) out.push_back(char(Type1Encrypt(uint8_t(c), r)));
  if (key != nullptr) *key = r;
  return out;
}

inline std::string EexecDecrypt(const std::string& cipher) {
  uint16_t r = kEexecKey;
  std::string out;
  for (char c : cipher) out.push_back(char(Type1Decrypt(uint8_t(c), r)));
  return out.substr(4);
}

// A charstring number.
inline void Num(std::vector<uint8_t>& s, int v) {
  if (v >= -107 && v <= 107) {
    s.push_back(uint8_t(v + 139));
  } else if (v >= 108 && v <= 1131) {
    s.push_back(uint8_t((v - 108) / 256 + 247));
    s.push_back(uint8_t((v - 108) % 256));
  } else {
    s.push_back(255);
    for (int i = 3; i >= 0; --i) s.push_back(uint8_t(uint32_t(v) >> (8 * i)));
  }
}

// A charstring encrypted with key 4330 behind four lead bytes.
inline std::string CharString(const std::vector<uint8_t>& plain) {
  uint16_t r = kCharStringKey;
  std::string out;
  for (uint8_t b : std::vector<uint8_t>{0, 0, 0, 0}) out.push_back(char(Type1Encrypt(b, r)));
  for (uint8_t b : plain) out.push_back(char(Type1Encrypt(b, r)));
  return out;
}

struct FontSpec {
  int subrs = 5;
  bool ownEncoding = false;
  bool clearUniqueId = false, privateUniqueId = false;
  bool selfCall = false;  // subroutine 4 calls itself
};

// Glyphs: .notdef, A (calls subroutine 5 when there is one), B (calls the
// last subroutine), acute, Euro, Aacute (seac of A and acute).
inline std::string FontClearPart(const FontSpec& f) {
  std::string clear = "%!PS-AdobeFont-1.0: Test-Font 1.0\n%%VMusage: 1000 2000\n11 dict begin\n";
  clear += "/FontInfo 3 dict dup begin\n/FullName (Test Font) readonly def\nend readonly def\n";
  clear += "/FontName /Test-Font def\n/PaintType 0 def\n/FontType 1 def\n";
  clear += "/FontMatrix [0.001 0 0 0.001 0 0] readonly def\n";
  if (f.ownEncoding)
    clear +=
        "/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\ndup 65 /A put\ndup 66 /B put\n"
        "dup 128 /Euro put\nreadonly def\n";
  else
    clear += "/Encoding StandardEncoding def\n";
  clear += "/FontBBox {-100.5 -210 1000.2 900} readonly def\n";
  if (f.clearUniqueId) clear += "/UniqueID 4711 def\n";
  clear += "currentfile eexec\n";
  return clear;
}

inline std::string FontPrivatePart(const FontSpec& f) {
  std::string p = "dup /Private 8 dict dup begin\n/RD{string currentfile exch readstring pop}executeonly def\n";
  p += "/ND{noaccess def}executeonly def\n/NP{noaccess put}executeonly def\n";
  if (f.privateUniqueId || f.clearUniqueId) p += "/UniqueID 4711 def\n";
  p += "/lenIV 4 def\n/StdHW [50] def\n/StdVW [80] def\n";
  p += "/Subrs " + std::to_string(f.subrs) + " array\n";
  for (int i = 0; i < f.subrs; ++i) {
    std::vector<uint8_t> body{139, 139, 139};
    if (f.selfCall && i == 4) Num(body, 4), body.push_back(10);
    body.push_back(11);
    const std::string cs = CharString(body);
    p += "dup " + std::to_string(i) + " " + std::to_string(cs.size()) + " RD " + cs + " NP\n";
  }
  p += "ND\n2 index /CharStrings 6 dict dup begin\n";
  return p;
}

inline std::string FontCharStrings(const FontSpec& f) {
  auto glyph = [](const std::string& name, std::vector<uint8_t> body) {
    std::vector<uint8_t> s;
    Num(s, 0), Num(s, 500), s.push_back(13);
    s.insert(s.end(), body.begin(), body.end());
    s.push_back(14);
    const std::string cs = CharString(s);
    return "/" + name + " " + std::to_string(cs.size()) + " RD " + cs + " ND\n";
  };
  std::vector<uint8_t> callA, callB, seac;
  if (f.subrs > 5) Num(callA, 5), callA.push_back(10);
  if (f.selfCall) Num(callA, 4), callA.push_back(10);
  Num(callB, f.subrs - 1), callB.push_back(10);
  Num(seac, 0), Num(seac, 0), Num(seac, 0), Num(seac, 65), Num(seac, 194), seac.push_back(12), seac.push_back(6);
  std::string out = glyph(".notdef", {}) + glyph("A", callA) + glyph("B", callB) + glyph("acute", {}) +
                    glyph("Euro", {}) + glyph("Aacute", seac);
  out += "end\nend\nreadonly put\nnoaccess put\ndup /FontName get exch definefont pop\nmark currentfile closefile\n";
  return out;
}

inline std::vector<uint8_t> MakeType1Font(const FontSpec& f) {
  const std::string trailer = std::string(512, '0') + "\ncleartomark\n";
  return Pfb({{1, FontClearPart(f)}, {2, Eexec(FontPrivatePart(f) + FontCharStrings(f))}, {1, trailer}, {3, ""}});
}

}  // namespace lm::docpress::testing
