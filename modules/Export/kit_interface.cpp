#include "kit_interface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/library.h"

namespace lm::exporter {

using namespace filterkit;

KitInterface* gKitInterface = nullptr;
uint16_t gColorMode = 0;

KitInterface* OpenKitInterface(HMODULE driver) {
  auto open = platform::ProcedureAs<OpenCgiProc>(platform::GetProcAddress(driver, kOpenCgiEntry));
  const DrawingHandle handle = open != nullptr ? open(driver) : 0;
  if (handle == 0) return nullptr;
  auto* kit = static_cast<KitInterface*>(std::calloc(1, sizeof(KitInterface)));
  if (kit == nullptr) return nullptr;
  kit->handle = handle;
  auto table = platform::ProcedureAs<GetGdsfAddrProc>(platform::GetProcAddress(driver, kGetGdsfAddrEntry));
  kit->table = table != nullptr ? table(handle) : nullptr;
  return kit;
}

void CloseKitInterface(KitInterface* kit) {
  if (kit == nullptr) return;
  if (kit->table != nullptr) kit->table->CCloseCGI(kit->handle);
  if (kit->module != nullptr) platform::FreeLibrary(kit->module);
  std::free(kit);
}

int16_t CheckKitError(const KitInterface* kit, int16_t* code) {
  int16_t count = 0;
  int16_t first = 0;
  kit->table->CInquireError(kit->handle, 1, &count, &first);
  if (count == 0) first = 0;
  if (code != nullptr) *code = first;
  return first;
}

const ExportTable& KitTable() { return *gKitInterface->table; }
DrawingHandle KitHandle() { return gKitInterface->handle; }

// Halves round away from zero, so a shape and its mirror image round alike;
// values beyond the 16-bit range stop at its ends rather than wrap.
int16_t RoundCoordinate(Fixed value) {
  const int64_t magnitude = (std::abs(int64_t(value)) + 0x8000) >> 16;
  const int64_t rounded = value > 0 ? magnitude : -magnitude;
  return int16_t(std::clamp<int64_t>(rounded, -32768, 32767));
}

uint8_t High(uint16_t component) { return uint8_t(component >> 8); }

KitColour ModelRgb(const Rgb16& c) { return ModelColour(kModelRgb, High(c.red), High(c.green), High(c.blue)); }
KitColour ModelCmyk(const Cmyk16& c) {
  return ModelColour(kModelCmyk, High(c.cyan), High(c.magenta), High(c.yellow), High(c.black));
}

namespace {

void SendLineColour(const KitColour& colour, bool lineObj) {
  lineObj ? KitTable().CLineColour(KitHandle(), &colour) : KitTable().CEdgeColour(KitHandle(), &colour);
}

}  // namespace

void SetEdgeVisibility(int8_t flag) { KitTable().CEdgeVisibility(KitHandle(), flag); }

void SetLineType(int16_t type, bool lineObj) {
  lineObj ? KitTable().CLineType(KitHandle(), type) : KitTable().CEdgeType(KitHandle(), type);
}

void SetLineWidth(int16_t width, bool lineObj) {
  const KitCell cell = MakeCell(width);
  lineObj ? KitTable().CLineWidth(KitHandle(), cell) : KitTable().CEdgeWidth(KitHandle(), cell);
}

void SetLineColourIndex(int16_t index, bool lineObj) { SendLineColour(IndexColour(index), lineObj); }

void SetLineColourRGB(const Rgb16* c, bool lineObj) {
  SendLineColour(DirectColour(High(c->red), High(c->green), High(c->blue)), lineObj);
}

void SetLineColourModelRGB(const Rgb16* c, bool lineObj) { SendLineColour(ModelRgb(*c), lineObj); }
void SetLineColourModelCMYK(const Cmyk16* c, bool lineObj) { SendLineColour(ModelCmyk(*c), lineObj); }

void SetColourSelectionMode(int16_t mode) {
  KitTable().CColourSelectionMode(KitHandle(), mode == 0 || mode == 1 ? mode : int16_t(3));
}

void SetTextAlignment(uint16_t horizontal, uint16_t vertical) {
  KitTable().CTextAlignment(KitHandle(), horizontal, vertical, 0.0, 0.0);
}

void SetTextOrientation(const int16_t values[4]) {
  const KitPoint vectors[2] = {MakePoint(values[1], values[0]), MakePoint(values[3], values[2])};
  KitTable().CCharacterOrientation(KitHandle(), vectors);
  KitTable().CTextPath(KitHandle(), 0);
}

void SetCharacterSpacing(double spacing) { KitTable().CCharacterSpacing(KitHandle(), spacing); }

void WriteText(Fixed horizontal, Fixed vertical, bool final, const char* text) {
  const KitPoint at = MakePoint(RoundCoordinate(horizontal), RoundCoordinate(vertical));
  KitTable().CText(KitHandle(), &at, final ? 1 : 0, text);
}

void SetTextAttributes(double height, double expansion, int16_t index, const Rgb16* direct, const Rgb16* modelRgb,
                       const Cmyk16* cmyk, uint16_t model, int8_t style, const char* fontName) {
  const ExportTable& kit = KitTable();
  const DrawingHandle handle = KitHandle();
  const size_t length = fontName != nullptr ? std::strlen(fontName) : 0;
  std::vector<uint8_t> record(2 + length);
  record[0] = uint8_t(length);
  record[1] = uint8_t(length >> 8);
  if (length != 0) std::memcpy(record.data() + 2, fontName, length);
  kit.CFontName(handle, record.data());

  // The height travels as a real while the writer otherwise keeps integers.
  kit.CDeviceCoordinateType(handle, 1);
  kit.CDeviceRealPrecision(handle, 0, 12, 52);
  kit.CCharacterHeight(handle, height);
  kit.CDeviceCoordinateType(handle, 0);
  kit.CCharacterExpansion(handle, expansion);

  // Colour mode 2 selects no form: the record stays zero.
  KitColour colour{};
  if (gColorMode == kColourModeIndexed) colour = IndexColour(index);
  if (gColorMode == kColourModeDirect && direct != nullptr)
    colour = DirectColour(High(direct->red), High(direct->green), High(direct->blue));
  if (gColorMode == kColourModeByModel) {
    if (model == 1 && cmyk != nullptr) colour = ModelCmyk(*cmyk);
    if (model != 1 && modelRgb != nullptr) colour = ModelRgb(*modelRgb);
  }
  kit.CTextColour(handle, &colour);

  const auto bit = [style](int n) { return int16_t((uint8_t(style) >> n) & 1); };
  const KitPoint offset = MakePoint(1, 1);
  kit.CTextStyleBit2(handle, bit(2), &colour);
  kit.CTextStyleBit4(handle, bit(4), &colour, &offset);
  kit.CTextStyleBit3(handle, bit(3), 0, &colour);
}

}  // namespace lm::exporter
