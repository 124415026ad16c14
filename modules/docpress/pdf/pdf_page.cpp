#include "pdf/pdf_page.h"

#include "exportkit/errors.h"
#include "pdf/pdf_errors.h"
#include "pdf/pdf_names.h"

namespace lm::docpress {

namespace {
enum : uint32_t {
  kNameR = 0,
  kNameWipe = 217,
  kNameBlinds = 214,
  kNameSplit = 215,
  kNameGlitter = 219,
  kNameBox = 216,
  kNameDissolve = 218
};
}  // namespace

PdfPageTransition MapPageTransition(const PdfTransitionRecord& record) {
  PdfPageTransition t;
  if (record.speed >= 0 && record.speed <= 70) t.duration = static_cast<float>(record.speed * 0.05 + 0.5);
  const uint32_t h = PdfNameToId("H");
  const uint32_t v = PdfNameToId("V");
  const uint32_t in = PdfNameToId("I");
  const uint32_t out = PdfNameToId("O");
  const int16_t dir = record.direction;
  switch (record.kind) {
    case 0: t.style = PdfNameToId("R"); break;
    case 1:
    case 20:
      t.style = kNameWipe;
      t.direction = dir == 2 ? 270 : dir == 3 ? 180 : dir == 4 ? 90 : 0;
      break;
    case 2:
      t.style = kNameBlinds;
      t.dimension = dir == 1 || dir == 3 ? h : v;
      break;
    case 3:
    case 6:
      t.style = kNameSplit;
      t.dimension = h;
      t.motion = out;
      break;
    case 4:
      t.style = kNameGlitter;
      t.direction = 270;
      break;
    case 7: t.style = kNameGlitter; break;
    case 8:
    case 15:
    case 16:
      t.style = kNameBox;
      t.motion = out;
      break;
    case 9:
    case 14:
      t.style = kNameBox;
      t.motion = in;
      break;
    case 11:
      t.style = kNameBlinds;
      t.dimension = v;
      break;
    case 13:
      t.style = kNameSplit;
      t.dimension = v;
      t.motion = dir == 1 ? in : out;
      break;
    case 19:
      t.style = kNameGlitter;
      t.direction = 315;
      break;
    default: t.style = kNameDissolve; break;
  }
  return t;
}

PdfPageNode::~PdfPageNode() = default;

bool PdfPageNode::Build(PdfPageNode* parent, bool isPage) {
  isPage_ = isPage;
  parent_ = parent;
  kidCount_ = currentKid_ = 0;
  kids_ = nullptr;
  currentKidNode_ = nullptr;
  if (isPage) {
    if (!SetNameId(kNameType, kNamePage)) return false;
    // A page deletes its own resources after writing them.
    auto resources = std::make_unique<PdfResource>();
    if (!resources->MakeIndirect(this, false)) return false;
    ownResources_ = std::move(resources);
    resources_ = ownResources_.get();
    if (!SetReference(kNameResources, resources_)) return false;
    resources_->SetOwner(this);
    resources_->SetProcSetId(kNamePdf);
    auto contents = std::make_unique<PdfStream>();
    if (!contents->MakeIndirect(this, false) || !contents->MakeLengthIndirect()) return false;
    contents_ = std::move(contents);
    if (!SetReference(kNameParent, parent)) return false;
    return SetReference(kNameContents, contents_.get());
  }
  if (!SetNameId(kNameType, kNamePages)) return false;
  kids_ = SetOwned(*this, kNameKids, std::make_unique<PdfArray>());
  if (kids_ == nullptr || !SetLong(kNameCount, 0)) return false;
  // The root's resources stay with the document's table.
  auto resources = std::make_unique<PdfResource>();
  if (!resources->MakeIndirect(this, true)) return false;
  resources_ = resources.release();
  if (!SetReference(kNameResources, resources_)) return false;
  resources_->SetOwner(this);
  return parent == nullptr || SetReference(kNameParent, parent);
}

std::unique_ptr<PdfPageNode> PdfPageNode::AddPage(const PageEvent& event) {
  if (kidCount_ == UINT32_MAX) {
    exportkit::PushError(kPdfErrNewPage);
    return nullptr;
  }
  auto made = std::make_unique<PdfPageNode>();
  if (!made->MakeIndirect(this, false) || !made->Build(this, true) ||
      !kids_->Add(std::make_unique<PdfReference>(made->number(), 0)))
    return nullptr;
  PdfPageNode* page = made.get();
  if (event) event(currentKid_, page);
  ++kidCount_;
  currentKid_ = kidCount_;
  currentKidNode_ = page;
  return made;
}

bool PdfPageNode::SetMediaBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  auto box = std::make_unique<PdfArray>();
  box->AddRect(left, top, right, bottom);
  return Set(kNameMediaBox, std::move(box));
}

void PdfPageNode::SetTransition(const PdfTransitionRecord* record) {
  if (record == nullptr) return;
  const PdfPageTransition t = MapPageTransition(*record);
  auto trans = std::make_unique<PdfDictionary>();
  trans->SetNameId(kNameType, kNameTrans);
  trans->SetNameId(PdfNameToId("S"), t.style);
  if (t.duration != 0.0f) trans->SetReal(PdfNameToId("D"), t.duration);
  if (t.direction != 0) trans->SetLong(kNameDi, t.direction);
  if (t.dimension != 0) trans->SetNameId(kNameDm, t.dimension);
  if (t.motion != 0) trans->SetNameId(PdfNameToId("M"), t.motion);
  if (Set(kNameTrans, std::move(trans))) SetLong(kNameDur, 15);
}

bool PdfPageNode::FinishPage(const PageEvent& event) {
  if (event) event(0, nullptr);
  if (parent_ != nullptr) parent_->currentKidNode_ = nullptr;
  return true;
}

bool PdfPageNode::WriteBody(PdfOutput& out) {
  if (!isPage_ && kids_ != nullptr) SetLong(kNameCount, static_cast<int32_t>(kidCount_));
  if (!PdfDictionary::WriteBody(out)) {
    exportkit::PushError(kPdfErrPageWrite);
    return false;
  }
  return true;
}

bool PdfPageNode::AddFontResource(uint32_t name, const PdfObject* font) {
  if (resources_ == nullptr || font == nullptr) return false;
  constexpr uint32_t kProcSetText = 109;
  return resources_->AddFont(name, font->number()) && resources_->SetProcSetId(kProcSetText);
}

bool PdfPageNode::SetHalftone(uint32_t* extGState, int32_t frequency, int32_t angle, uint32_t spotFunction) {
  if (!isPage_ || resources_ == nullptr) return false;
  if (*extGState == 0) {
    // Both stay in the document's table, which writes them at the end.
    auto state = std::make_unique<PdfDictionary>();
    if (!state->MakeIndirect(this, true) || !state->SetNameId(kNameType, kNameExtGState)) return false;
    PdfDictionary* made = state.release();
    *extGState = made->number();
    auto halftone = std::make_unique<PdfDictionary>();
    if (!halftone->MakeIndirect(this, true)) return false;
    PdfDictionary* screen = halftone.release();
    if (!screen->SetNameId(kNameType, kNameHalftone) || !screen->SetLong(PdfNameToId("HalftoneType"), 1) ||
        !screen->SetLong(PdfNameToId("Frequency"), frequency) || !screen->SetLong(PdfNameToId("Angle"), angle) ||
        !screen->SetNameId(PdfNameToId("SpotFunction"), spotFunction) ||
        !made->Set(PdfNameToId("HT"), std::make_unique<PdfReference>(screen->number(), 0)))
      return false;
  }
  PdfDictionary* states = GraphicsStates();
  return states != nullptr && states->Set(PdfNameToId("DefaultGState"), std::make_unique<PdfReference>(*extGState, 0));
}

PdfDictionary* PdfPageNode::GraphicsStates() {
  PdfObject* states = resources_->Find(kNameExtGState);
  if (states != nullptr && states->GetType() == PdfKind::kDictionary) return static_cast<PdfDictionary*>(states);
  return SetOwned(*resources_, kNameExtGState, std::make_unique<PdfDictionary>());
}

PdfStream* PdfPageNode::AddLuminosityMask(uint32_t name) {
  if (!isPage_ || resources_ == nullptr) return nullptr;
  PdfDictionary* states = GraphicsStates();
  // The mask's drawing lies in the page's space at the place it is set,
  // anywhere on the page; outside it the backdrop, black, hides the object.
  std::unique_ptr<PdfStream> form = NewPageForm();
  auto group = std::make_unique<PdfDictionary>();
  auto mask = std::make_unique<PdfDictionary>();
  auto state = std::make_unique<PdfDictionary>();
  if (states == nullptr || form == nullptr || !form->Set(kNameResources, std::make_unique<PdfReference>(resources_)) ||
      !group->SetNameId(kNameType, PdfNameToId("Group")) ||
      !group->SetNameId(PdfNameToId("S"), PdfNameToId("Transparency")) ||
      !group->SetNameId(PdfNameToId("CS"), PdfNameToId("DeviceGray")) ||
      !form->Set(PdfNameToId("Group"), std::move(group)) || !mask->SetNameId(kNameType, PdfNameToId("Mask")) ||
      !mask->SetNameId(PdfNameToId("S"), PdfNameToId("Luminosity")) ||
      !mask->Set(PdfNameToId("G"), std::make_unique<PdfReference>(form.get())) ||
      !state->SetNameId(kNameType, kNameExtGState) || !state->Set(PdfNameToId("SMask"), std::move(mask)) ||
      !states->Set(name, std::move(state)))
    return nullptr;
  return AddFormStream(std::move(form));
}

PdfReference* PdfPageNode::AddImageResource(PdfImageKey& key, const std::function<bool(PdfImageData*)>& samples,
                                            bool ascii) {
  if (!isPage_ || resources_ == nullptr) return nullptr;
  return resources_->AddImage(key, samples, ascii);
}

PdfStream* PdfPageNode::AddForm(uint32_t name) {
  if (!isPage_ || resources_ == nullptr) return nullptr;
  PdfDictionary* xobjects = resources_->XObjects();
  std::unique_ptr<PdfStream> form = NewPageForm();
  if (xobjects == nullptr || form == nullptr || !xobjects->Set(name, std::make_unique<PdfReference>(form.get())))
    return nullptr;
  return AddFormStream(std::move(form));
}

std::unique_ptr<PdfStream> PdfPageNode::NewPageForm() {
  auto form = std::make_unique<PdfStream>();
  auto box = std::make_unique<PdfArray>();
  // A form clips to its box; what it holds may lie anywhere on the page.
  box->AddRect(-100000, -100000, 100000, 100000);
  if (!form->MakeIndirect(this, false) || !form->MakeLengthIndirect() ||
      !form->SetNameId(kNameType, PdfNameToId("XObject")) ||
      !form->SetNameId(PdfNameToId("Subtype"), PdfNameToId("Form")) || !form->Set(PdfNameToId("BBox"), std::move(box)))
    return nullptr;
  return form;
}

PdfStream* PdfPageNode::AddFormStream(std::unique_ptr<PdfStream> form) {
  forms_.push_back(std::move(form));
  return forms_.back().get();
}

bool PdfPageNode::WriteAfter(PdfOutput& out) {
  if (isPage_ && resources_ != nullptr) resources_->Write(out);
  if (contents_ != nullptr && !contents_->Write(out)) return false;
  for (const std::unique_ptr<PdfStream>& form : forms_)
    if (!form->Write(out)) return false;
  for (PdfObject* annotation : annotationObjects_)
    if (!annotation->Write(out)) return false;
  return true;
}

}  // namespace lm::docpress
