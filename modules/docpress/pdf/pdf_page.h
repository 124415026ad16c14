// The page tree: one /Pages root whose /Kids lists every page in export order,
// and page nodes that carry their resources, content stream and media box.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "pdf/pdf_object.h"
#include "pdf/pdf_stream.h"

namespace lm::docpress {

// A host page transition: kind, speed and direction.
struct PdfTransitionRecord {
  int32_t kind = 0;
  int16_t speed = 0;
  int16_t direction = 0;
};

struct PdfPageTransition {
  uint32_t style = 0;      // S
  float duration = 0;      // D, left out when 0
  int32_t direction = 0;   // Di, left out when 0
  uint32_t dimension = 0;  // Dm
  uint32_t motion = 0;     // M
};

PdfPageTransition MapPageTransition(const PdfTransitionRecord& record);

// A rectangle in 16.16 fixed-point points.
struct PdfPageBounds {
  int32_t top = 0, left = 0, bottom = 0, right = 0;
};

class PdfPageNode : public PdfDictionary {
 public:
  // Told when a page becomes current (index, page) and when it is finished (0, null).
  using PageEvent = std::function<void(uint32_t index, PdfPageNode* page)>;

  ~PdfPageNode() override;
  bool WriteBody(PdfOutput& out) override;
  bool WriteAfter(PdfOutput& out) override;

  bool Build(PdfPageNode* parent, bool isPage);
  std::unique_ptr<PdfPageNode> AddPage(const PageEvent& event);
  bool SetMediaBox(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void SetTransition(const PdfTransitionRecord* record);
  bool FinishPage(const PageEvent& event);

  PdfStream* GetContents() const { return contents_.get(); }
  // A form XObject of the page, written after its contents; named `name` in
  // the page's /XObject resources. Null when it cannot be made.
  PdfStream* AddForm(uint32_t name);
  PdfResource* resources() const { return resources_; }
  // Lists the font object `font` under `name` in the page's /Font resources
  // and adds Text to its ProcSet.
  bool AddFontResource(uint32_t name, const PdfObject* font);
  // The picture of `key` in the page's /XObject resources, its XObject made
  // and written at its first use (PdfResource::AddImage). Null on failure.
  // The document's halftone as the page's /ExtGState << /DefaultGState G >>:
  // when *extGState is 0 the ExtGState and its Halftone are made (written
  // with the document's other pending objects) and *extGState takes the
  // ExtGState's number, which the caller hands to every later page.
  bool SetHalftone(uint32_t* extGState, int32_t frequency, int32_t angle, uint32_t spotFunction);
  // A soft mask read by luminosity: the group form whose drawing is the
  // mask (written after the page's contents), and in the page's /ExtGState
  // the state `name` that sets it. Null when either cannot be made.
  PdfStream* AddLuminosityMask(uint32_t name);
  PdfReference* AddImageResource(PdfImageKey& key, const std::function<bool(PdfImageData*)>& samples, bool ascii);
  // A link annotation over `rect` (16.16 values, already in PDF page
  // coordinates: y upwards), without a visible border: a jump to the named
  // destination `target` when `internal`, else a URI action opening it.
  bool AddLinkAnnot(const PdfPageBounds& rect, const char* target, bool internal);
  // A text field's widget over `rect` (16.16, PDF page coordinates): named
  // `name`, or "Tf-NN" after the page's annotations when it has none; the
  // appearance and the value only when not empty, the flags and the
  // quadding only when not 0; `codePage` is the value's (0 the system's).
  // The widget's object number, 0 on failure.
  uint32_t AddTextField(const char* name, const char* appearance, const char* value, uint32_t codePage,
                        const PdfPageBounds& rect, int32_t flags, int32_t quadding);
  // The page's /Annots array, made and set on first use; null when it cannot be.
  PdfArray* Annotations();
  uint32_t kidCount() const { return kidCount_; }
  bool isPage() const { return isPage_; }
  PdfPageNode* parent() const { return parent_; }

 private:
  bool isPage_ = false;
  uint32_t kidCount_ = 0;
  uint32_t currentKid_ = 0;
  PdfArray* kids_ = nullptr;
  PdfPageNode* currentKidNode_ = nullptr;
  PdfPageNode* parent_ = nullptr;
  // The /ExtGState dictionary of the page's resources, made when missing.
  PdfDictionary* GraphicsStates();
  // A form XObject of the page's document, its box covering the page and beyond.
  std::unique_ptr<PdfStream> NewPageForm();
  PdfStream* AddFormStream(std::unique_ptr<PdfStream> form);
  std::unique_ptr<PdfStream> contents_;
  PdfArray* annotations_ = nullptr;
  // The annotations, written right after the page (the table owns them).
  std::vector<PdfObject*> annotationObjects_;
  std::vector<std::unique_ptr<PdfStream>> forms_;
  // A page owns its resources; the root's stay with the document's table.
  std::unique_ptr<PdfResource> ownResources_;
  PdfResource* resources_ = nullptr;
};

}  // namespace lm::docpress
