// The host tool 'HdrT': the header and footer of a document of pages. Given
// the record for the current page (TM_SET_HEADER_FOOTER), it puts the two
// texts on the page's first layer that is not a guide layer, the header
// inside the top margin and the footer inside the bottom one, each followed
// by the page number the record gives, aligned as the record says. The record stays with the document
// in a tagged block of each text; a new record replaces the texts it made.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/documents.h"
#include "host/host.h"
#include "host/text.h"
#include "host/tools.h"
#include "sdk/fixed.h"
#include "sdk/wizard_records.h"

namespace lm::host {
namespace {

constexpr int32_t kHeaderBlock = 1;
constexpr int32_t kFooterBlock = 2;

bool MadeByHeaderTool(const DrawingObject& object) {
  return std::any_of(object.extras().tagged.begin(), object.extras().tagged.end(),
                     [](const TaggedBlock& block) { return block.tag == kHeaderToolCode; });
}

std::string Line(const char* text, size_t size, uint8_t pageNumber) {
  std::string line(text, strnlen(text, size));
  if (pageNumber != 0) line += (line.empty() ? "" : " ") + std::to_string(pageNumber);
  return line;
}

InkRef BlackInk(Documents& docs, Document& document) {
  ColorRecord color{};
  color.model = FourCC("rgb ");
  color.tint = 0xFFFF;
  const InkRef kept = docs.FindEqualInk(document, kInkSolid, &color, sizeof color, "Black");
  return kept != kNoInk ? kept : docs.AddInk(document, kInkSolid, &color, sizeof color, "Black");
}

// A text of one line across the page inside its margins; `top` is where it starts.
int32_t PlaceLine(Documents& docs, Document& document, LayerRef layer, const std::string& line,
                  const HeaderFooterRecord& record, int32_t kind, Fixed top, Fixed left, Fixed right) {
  const bool header = kind == kHeaderBlock;
  const int32_t points = header ? record.headerFontSize : record.footerFontSize;
  TextStyle style = document.text.defaultStyle;
  if (style.ink == 0) style.ink = uint32_t(BlackInk(docs, document));
  style.size = int16_t(points <= 1 ? 12 : std::clamp(points, 4, 144));
  const char* font = header ? record.headerFontName : record.footerFontName;
  if (const int16_t number = FontNumberOfName(std::string(font, strnlen(font, kHeaderFooterFontSize))))
    style.font = number;
  const ObjectRef ref = docs.NewObject();
  DrawingObject* object = docs.FindObject(ref);
  if (object == nullptr || docs.MakeKind(*object, kObjectText) != kResultOk) return kResultRefused;
  object->editExtras().text = text::Plain(line, style);
  // The record's positions are paragraph alignments: 0 left, 1 centre, -1 right.
  ParagraphFormat format{};
  format.alignment = int16_t(std::clamp(header ? record.headerPosition : record.footerPosition, -1, 1));
  text::ApplyParagraph(object->editExtras().text, 0, int32_t(line.size()), kParaAlignment, format);
  const Fixed height = IntToFixed(style.size + style.size / 2);
  object->header.frame = FixedRect{top, left, Fixed(top + height), right};
  object->header.bounds = object->header.frame;
  object->editExtras().name = header ? "Header" : "Footer";
  TaggedBlock block{kHeaderToolCode, kind, {}};
  block.bytes.resize(sizeof record);
  std::memcpy(block.bytes.data(), &record, sizeof record);
  object->editExtras().tagged.push_back(std::move(block));
  return docs.Place(ref, layer, 0);
}

int32_t SetHeaderFooter(const HeaderFooterRecord* record) {
  Documents& docs = CurrentHost().documents();
  Document* document = docs.current();
  Page* page = document != nullptr ? docs.FindPage(document->currentPage) : nullptr;
  if (record == nullptr || page == nullptr) return kResultRefused;
  LayerRef target = kNoRef;
  for (LayerRef ref : page->layers) {
    Layer* layer = docs.FindLayer(ref);
    if (layer == nullptr) continue;
    const std::vector<ObjectRef> objects = layer->objects;
    for (ObjectRef object : objects) {
      if (const DrawingObject* found = docs.FindObject(object); found != nullptr && MadeByHeaderTool(*found))
        docs.Dispose(object);
    }
    if (target == kNoRef && (layer->FlagsOn(page->ref) & (kLayerSpecial | kLayerShared)) == 0) target = ref;
  }
  if (target == kNoRef) return kResultRefused;
  const FixedRect& margins = document->setup.margins;
  const FixedRect& rect = page->rect;
  const Fixed left = rect.left + margins.left;
  const Fixed right = std::max<Fixed>(left + IntToFixed(1), rect.right - margins.right);
  const std::string header = Line(record->headerText, kHeaderFooterTextSize, record->headerPageNumber);
  const std::string footer = Line(record->footerText, kHeaderFooterTextSize, record->footerPageNumber);
  int32_t status = kResultOk;
  if (!header.empty()) {
    const Fixed top = rect.top + std::max<Fixed>(0, margins.top / 2 - IntToFixed(8));
    status = PlaceLine(docs, *document, target, header, *record, kHeaderBlock, top, left, right);
  }
  if (status == kResultOk && !footer.empty()) {
    const Fixed top = rect.bottom - std::max<Fixed>(IntToFixed(20), margins.bottom / 2 + IntToFixed(8));
    status = PlaceLine(docs, *document, target, footer, *record, kFooterBlock, top, left, right);
  }
  return status;
}

int32_t AnswerHeaderTool(uint32_t code, void* data, uintptr_t) {
  if (code != TM_SET_HEADER_FOOTER) return 0;
  return SetHeaderFooter(static_cast<const HeaderFooterRecord*>(data));
}

}  // namespace

void RegisterHeaderTool(Tools& tools) { tools.RegisterHostTool(kHeaderToolCode, &AnswerHeaderTool); }

}  // namespace lm::host
