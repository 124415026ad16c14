#include "objects/object_record.h"

#include "sdk/byte_order.h"

namespace lm::legacydoc {
namespace {

RGBColor16 LoadRgb(const uint8_t* p) { return {LoadLE16(p), LoadLE16(p + 2), LoadLE16(p + 4)}; }

void StoreRgb(uint8_t* p, const RGBColor16& c) {
  StoreLE16(p, c.red);
  StoreLE16(p + 2, c.green);
  StoreLE16(p + 4, c.blue);
}

}  // namespace

ObjectRecord DecodeObjectRecord(const uint8_t* b, bool windows) {
  ObjectRecord r{};
  for (int i = 0; i < 4; ++i) {
    r.boundsWhole[i] = int16_t(LoadLE16(b + 2 * i));
    r.boundsFrac[i] = LoadLE16(b + 62 + 2 * i);
  }
  r.kind = b[8];
  r.penWidth = b[9];
  r.penHeight = b[10];
  r.penWidthFrac = b[11];
  r.penHeightFrac = b[12];
  r.mode = b[13];
  r.penPattern = b[14];
  r.fillPattern = b[15];
  r.flags = LoadLE16(b + 16);
  r.dataOffset = LoadLE32(b + 18);
  r.dataSize = LoadLE32(b + 22);
  r.param1 = int16_t(LoadLE16(b + 26));
  r.param2 = int16_t(LoadLE16(b + 28));
  r.dashNumber = int16_t(LoadLE16(b + 30));
  r.mark = int16_t(LoadLE16(b + 32));
  r.layerNumber = int16_t(LoadLE16(b + 34));
  r.fillLink = LoadLE16(b + 36);
  r.link = LoadLE16(b + 38);
  r.link2 = LoadLE16(b + 40);
  r.link3 = LoadLE16(b + 42);
  r.colorPair = LoadLE16(b + 44);
  r.foreColor = LoadRgb(b + 46);
  r.backColor = LoadRgb(b + 52);
  r.angle = int16_t(LoadLE16(b + 58));
  r.ownerRecord = LoadLE32(b + 74);
  // Codes are stored in reading order: a Windows record holds them as they
  // stand, a converted Macintosh record as a native 32-bit value.
  r.code = windows ? LoadBE32(b + 82) : LoadLE32(b + 82);
  return r;
}

void EncodeObjectRecord(const ObjectRecord& r, uint8_t* b) {
  for (int i = 0; i < 86; ++i) b[i] = 0;
  for (int i = 0; i < 4; ++i) {
    StoreLE16(b + 2 * i, uint16_t(r.boundsWhole[i]));
    StoreLE16(b + 62 + 2 * i, r.boundsFrac[i]);
  }
  b[8] = r.kind;
  b[9] = r.penWidth;
  b[10] = r.penHeight;
  b[11] = r.penWidthFrac;
  b[12] = r.penHeightFrac;
  b[13] = r.mode;
  b[14] = r.penPattern;
  b[15] = r.fillPattern;
  StoreLE16(b + 16, r.flags);
  StoreLE32(b + 18, r.dataOffset);
  StoreLE32(b + 22, r.dataSize);
  StoreLE16(b + 26, uint16_t(r.param1));
  StoreLE16(b + 28, uint16_t(r.param2));
  StoreLE16(b + 30, uint16_t(r.dashNumber));
  StoreLE16(b + 32, uint16_t(r.mark));
  StoreLE16(b + 34, uint16_t(r.layerNumber));
  StoreLE16(b + 36, r.fillLink);
  StoreLE16(b + 38, r.link);
  StoreLE16(b + 40, r.link2);
  StoreLE16(b + 42, r.link3);
  StoreLE16(b + 44, r.colorPair);
  StoreRgb(b + 46, r.foreColor);
  StoreRgb(b + 52, r.backColor);
  StoreLE16(b + 58, uint16_t(r.angle));
  StoreLE32(b + 74, r.ownerRecord);
  StoreBE32(b + 82, r.code);
}

FixedRect StoredRect(const int16_t whole[4], const uint16_t frac[4], bool windows) {
  Fixed v[4];
  for (int i = 0; i < 4; ++i) v[i] = Fixed(uint32_t(int32_t(whole[i])) << 16 | frac[i]);
  // Windows stores left, top, right, bottom.
  return windows ? FixedRect{v[1], v[0], v[3], v[2]} : FixedRect{v[0], v[1], v[2], v[3]};
}

}  // namespace lm::legacydoc
