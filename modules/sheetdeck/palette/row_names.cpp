// The texts of the rows: page-level items with their spread partner, and the
// description an unnamed object shows.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "layout_ids.h"
#include "layout_queries.h"
#include "palette/row_list.h"
#include "palettekit/object_description.h"
#include "platform/codepage.h"
#include "sdk/services/document_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr int32_t kInkNameSize = 256;
constexpr int32_t kStrNoInk = 10019;
constexpr uint32_t kNamesInkSolid = 1;

bool IsSimpleShape(int32_t kind) {
  switch (kind) {
    case kObjectRect:
    case kObjectRoundRect:
    case kObjectOval:
    case kObjectArc:
    case kObjectPolygon:
    case kObjectBezier: return true;
    default: return false;
  }
}

palettekit::HostString Word(int32_t id) {
  return palettekit::HostString::FromText(ToolString().FromResource(id).Text());
}

}  // namespace

void CutRowName(const char* text, char (&out)[kRowNameSize], uint32_t codePage) {
  constexpr size_t kMost = kRowNameSize - 1;
  size_t at = 0;
  // Steps a character at a time, so that the cut falls between characters.
  while (text != nullptr && at < kMost && text[at] != '\0') {
    const bool lead = platform::IsDBCSLeadByteEx(codePage, static_cast<uint8_t>(text[at])) != 0 && text[at + 1] != '\0';
    const size_t width = lead ? 2 : 1;
    if (at + width > kMost) break;
    at += width;
  }
  if (at != 0) std::memcpy(out, text, at);
  std::memset(out + at, 0, sizeof out - at);
}

void GetPageRowName(PageRef page, char* out, int32_t number) {
  char name[2 * kRowNameSize] = {};
  GetPageDisplayName(page, name, number);
  DocumentService& document = *Services().document;
  if (document.GetFacingPages() != 0 && document.GetLayoutType() == kLayoutPages && !IsMasterPage(page) &&
      Pages().IsFirstSpreadPage(page) != 0 && Pages().IsLoneSpreadPage(page) == 0) {
    PageRef next = kNoRef;
    if (Pages().GetNextPage(page, &next, 1) != 0) {
      int32_t index = 0;
      Pages().GetItemIndex(kItemListPages, next, &index);
      char partner[kPageNameSize] = {};
      GetPageDisplayName(next, partner, index);
      const size_t used = std::strlen(name);
      std::snprintf(name + used, sizeof name - used, "-%s", partner);
    }
  }
  char cut[kRowNameSize];
  CutRowName(name, cut);
  std::memcpy(out, cut, sizeof cut);
}

int32_t DescribeUnnamedObject(ObjectRef object, palettekit::HostString* text) {
  const int32_t kind = Host().GetObjectKind(object);
  const bool described = kind == kObjectText || kind == kObjectLine || IsSimpleShape(kind) ||
                         kind == kObjectComposite || kind == kObjectPlugin;
  char description[palettekit::kObjectDescriptionSize] = {};
  if (described) palettekit::DescribeObject(object, description);
  *text = palettekit::HostString::FromText(description);
  if (IsSimpleShape(kind)) AppendFillAndPenNames(object, text);
  return 0;
}

int32_t AppendFillAndPenNames(ObjectRef object, palettekit::HostString* text) {
  char fill[kInkNameSize] = {}, pen[kInkNameSize] = {};
  const InkRef fillInk = Host().GetObjectFillInk(object);
  const InkRef penInk = Host().GetObjectPenInk(object);
  if (fillInk != kNoInk) GetInkDisplayName(fillInk, fill);
  if (penInk != kNoInk) GetInkDisplayName(penInk, pen);
  using palettekit::HostString;
  text->Append(HostString::FromText(" - "))
      .Append(Word(kStrFillWord))
      .Append(HostString::FromText(":"))
      .Append(HostString::FromText(fill))
      .Append(HostString::FromText(" - "))
      .Append(Word(kStrPenWord))
      .Append(HostString::FromText(":"))
      .Append(HostString::FromText(pen));
  return 0;
}

void GetInkDisplayName(InkRef ink, char* out) {
  out[0] = '\0';
  if (Host().GetPaletteInkKind(ink) == 0) {
    std::snprintf(out, kInkNameSize, "%s", ToolString().FromResource(kStrNoInk).Text());
    return;
  }
  Host().GetInkName(ink, out, kInkNameSize);
  if (std::strlen(out) >= 2 || Host().GetInkType(ink) != kNamesInkSolid) return;
  const void* data = Host().GetInkData(ink);
  if (data == nullptr || Host().GetInkDataSize(ink) < sizeof(ColorRecord)) return;
  ColorRecord color{};
  std::memcpy(&color, data, sizeof color);
  Host().GetColorName(&color, out, kInkNameSize);
}

bool IsKnownColorModel(const ColorRecord* color) {
  if (color == nullptr) return false;
  constexpr uint32_t kModels[] = {FourCC("Lab "), FourCC("cmy "), FourCC("cmyk"), FourCC("gray"), FourCC("hsl "),
                                  FourCC("pton"), FourCC("rgb "), FourCC("sepp"), FourCC("toyo"), FourCC("trum")};
  return std::find(std::begin(kModels), std::end(kModels), color->model) != std::end(kModels);
}

}  // namespace lm::sheetdeck
