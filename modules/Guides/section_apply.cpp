#include "section_apply.h"

#include <algorithm>
#include <cstring>

#include "guides_ids.h"
#include "guides_text.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::guides {
namespace {

constexpr int32_t kHostStringOk = 10004;
constexpr int32_t kHostStringYes = 10003;

bool FacingPages() { return Services().document->GetFacingPages() != 0; }

bool IsEmpty(const FixedRect& r) { return !(r.top < r.bottom && r.left < r.right); }

void ToDocument(FixedRect& area) {
  Matrix matrix{};
  if (Services().document->GetDocumentTransform(&matrix) != 0) Host().TransformRect(&area, &matrix);
}

// The other page of `page`'s spread; kNoRef when it has none.
PageRef Partner(PageRef page) {
  PageRef first = kNoRef, second = kNoRef;
  if (Services().page->GetSpreadPages(page, &first, &second) != 0) return kNoRef;
  return page == first ? second : page == second ? first : kNoRef;
}

bool InSpread(PageRef page) { return Partner(page) != kNoRef; }

// Copies to `target` when there is one; the status of the copy, else 0.
int32_t CopyTo(PageRef from, int32_t index, PageRef target) {
  if (target == kNoRef || target == from) return 0;
  return Services().guide->CopyGuides(from, index, target, nullptr);
}

// Every page of the document other than `s` that `wanted` picks; the last
// status counts, or the first failure when `stopAtFailure`.
template <typename Wanted>
int32_t CopyToPages(PageRef s, int32_t index, Wanted&& wanted, bool stopAtFailure) {
  PageService& pages = *Services().page;
  int32_t status = 0;
  for (int32_t i = 1; i <= pages.GetPageCount(); ++i) {
    const PageRef target = pages.GetPageByIndex(i);
    if (target == s || !wanted(target)) continue;
    status = CopyTo(s, index, target);
    if (status != 0 && stopAtFailure) return status;
  }
  return status;
}

// "Left page" or "Right page" asked on a page with no partner: the user
// may apply the section to this page alone, or drop the step.
int32_t AskForMissingSide(int32_t questionId) {
  const int16_t answer =
      Host().ShowAlert(ToolString(ModuleText(questionId).c_str()), ToolString().FromResource(kHostStringOk),
                       ToolString().FromResource(kHostStringYes), ToolString(""));
  return answer == 2 ? kStatusCancelled : 0;
}

// The spread pages of the document's spreads that do not hold `s`.
int32_t CopyToOtherSpreads(PageRef s, int32_t index) {
  return CopyToPages(
      s, index, [s](PageRef target) { return Partner(target) != s; }, false);
}

}  // namespace

PageRef SectionPageInSpread(PageRef page, int32_t index, int32_t* straddles) {
  *straddles = 0;
  if (!FacingPages()) return page;
  FixedRect section{}, rect{};
  if (Services().guide->GetSectionRect(page, index, &section) != 0) return page;
  Services().page->GetPageRect(page, &rect);
  const Fixed middle = Fixed((int64_t(section.left) + section.right) / 2);
  PageRef first = kNoRef, second = kNoRef;
  const bool spread = Services().page->GetSpreadPages(page, &first, &second) == 0;
  PageRef answer = page;
  Fixed edge = 0;
  if (Services().page->IsFirstSpreadPage(page) != 0) {
    edge = rect.right;
    if (rect.right < middle && spread) answer = second;
  } else {
    edge = rect.left;
    if (middle < rect.left && spread) answer = first;
  }
  if (section.left < edge && edge < section.right) *straddles = 1;
  return answer;
}

int32_t CopySectionToPages(PageRef page, int32_t index, int32_t applyTo) {
  PageService& pages = *Services().page;
  int32_t straddles = 0;
  const PageRef s = SectionPageInSpread(page, index, &straddles);
  const bool facing = FacingPages(), spread = InSpread(s);
  PageRef first = kNoRef, second = kNoRef;
  pages.GetSpreadPages(s, &first, &second);
  switch (applyTo) {
    case kApplyThisPage: return facing && spread && straddles == 0 ? CopyTo(s, index, Partner(s)) : 0;
    case kApplyAllPages: {
      int32_t status = straddles == 0 ? CopyToPages(
                                            s, index, [](PageRef) { return true; }, false)
                                      : CopyToOtherSpreads(s, index);
      if (status == 0 && pages.GetPageFlag(s) != 0 && facing && spread && straddles == 0)
        status = CopyTo(s, index, Partner(s));
      return status;
    }
    case kApplyLeftPage:
      if (!facing || pages.IsOtherSidePage(s) == 0) return 0;
      return spread ? CopyTo(s, index, first) : AskForMissingSide(kStrNoLeftPage);
    case kApplyRightPage:
      if (!facing || pages.IsFirstSpreadPage(s) == 0) return 0;
      return spread ? CopyTo(s, index, second) : AskForMissingSide(kStrNoRightPage);
    case kApplyAllLeftPages:
    case kApplyAllRightPages: {
      const bool left = applyTo == kApplyAllLeftPages;
      int32_t status = CopyToPages(
          s, index,
          [&pages, left](PageRef target) {
            return (left ? pages.IsFirstSpreadPage(target) : pages.IsOtherSidePage(target)) != 0;
          },
          true);
      const PageRef own = left ? first : second;
      if (status == 0 && pages.GetPageFlag(s) != 0 && facing && spread && s != own) status = CopyTo(s, index, own);
      return status;
    }
    default: return -1;
  }
}

int32_t DeleteNamedSections(PageRef page, const char* name, int32_t applyTo) {
  GuideService& guides = *Services().guide;
  PageService& pages = *Services().page;
  const bool facing = FacingPages();
  // Which pages are walked, and whether a section's side must match.
  const char* side = applyTo == kApplyLeftPage || applyTo == kApplyAllLeftPages     ? "l"
                     : applyTo == kApplyRightPage || applyTo == kApplyAllRightPages ? "r"
                                                                                    : nullptr;
  const bool everyPage = applyTo == kApplyAllPages || applyTo == kApplyAllLeftPages || applyTo == kApplyAllRightPages;
  if (applyTo < kApplyThisPage || applyTo > kApplyAllRightPages) return -1;
  if (!everyPage && !facing) return 0;
  auto clearPage = [&](PageRef p) {
    int32_t present = 0, count = 0;
    if (guides.HasPageSections(p, &present, 1) != 0 || present == 0) return 0;
    int32_t status = guides.GetSectionCount(p, &count);
    // Walking down keeps the numbers of the sections still to visit.
    for (int32_t i = count; i >= 1 && status == 0; --i) {
      char found[kSectionNameSize] = {};
      char foundSide[4] = {};
      status = guides.GetSectionName(p, i, found);
      if (status == 0 && side != nullptr) status = guides.GetSectionSide(p, i, foundSide);
      if (status != 0 || std::strcmp(found, name) != 0) continue;
      if (side != nullptr && std::strcmp(foundSide, side) != 0) continue;
      status = InvalidateSectionArea(p, i, nullptr);
      if (status == 0) status = guides.DeleteSection(p, i);
    }
    return status;
  };
  if (!everyPage) return clearPage(page);
  int32_t status = 0;
  for (int32_t i = 1; i <= pages.GetPageCount() && status == 0; ++i) status = clearPage(pages.GetPageByIndex(i));
  return status;
}

int32_t InvalidateSectionArea(PageRef page, int32_t index, const FixedRect* oldArea) {
  int32_t present = 0;
  ObjectRef object = kNoObject;
  Services().guide->GetSectionsObject(page, &present, &object);
  ObjectPosition position{};
  if (present == 0 || Services().page->FindObjectLayer(page, object, &position) == 0) return 0;
  FixedRect area{};
  const int32_t status = Services().guide->GetSectionRect(page, index, &area);
  if (status != 0) return status;
  if (oldArea != nullptr && !IsEmpty(*oldArea)) {
    if (IsEmpty(area)) {
      area = *oldArea;
    } else {
      area = {std::min(area.top, oldArea->top), std::min(area.left, oldArea->left),
              std::max(area.bottom, oldArea->bottom), std::max(area.right, oldArea->right)};
    }
  }
  constexpr Fixed kOnePoint = 1 << 16;
  area = {area.top - kOnePoint, area.left - kOnePoint, area.bottom + kOnePoint, area.right + kOnePoint};
  ToDocument(area);
  Services().document->InvalidateDocumentRect(&area);
  return 0;
}

int32_t RefuseLockedGuideLayer(PageRef page) {
  int32_t present = 0;
  LayerRef layer = kNoRef;
  Services().guide->GetGuideLayer(page, &present, &layer, 1);
  if (present == 0 || Services().page->GetLayerLocked(layer) == 0) return 0;
  Host().ShowAlert(ToolString(ModuleText(kStrGuideLayerLocked).c_str()), ToolString().FromResource(kHostStringOk),
                   ToolString(""), ToolString(""));
  return kStatusCancelled;
}

int32_t PickSectionForCommand(int32_t* index, int32_t* isNew) {
  GuideService& guides = *Services().guide;
  const PageRef page = Services().page->GetCurrentPage();
  FixedRect layout{};
  int32_t status = Services().page->GetPageLayoutRect(page, &layout);
  int32_t present = 0, found = 0, made = 0;
  if (status == 0) status = guides.HasPageSections(page, &present, 2);
  if (status == 0 && present == 0) {
    LayerRef layer = kNoRef;
    status = guides.NewSectionLayer(page, 0, &layer);
    if (status == 0) status = guides.AddSection(page, &layout, &found);
    made = 1;
  } else if (status == 0) {
    status = RefuseLockedGuideLayer(page);
    int32_t count = 0;
    if (status == 0) status = guides.GetSectionCount(page, &count);
    if (status == 0 && count < 1) {
      status = guides.AddSection(page, &layout, &found);
      made = 1;
    } else {
      found = 1;
    }
  }
  if (status == 0) {
    *index = found;
    *isNew = made;
  }
  return status;
}

void ApplyColumnGuides(PageRef page, ColumnGuidesRecord** block) {
  GuideService& guides = *Services().guide;
  UndoService& undo = *Services().undo;
  const int32_t index = (*block)->sectionIndex, applyTo = (*block)->applyTo;
  int32_t status = undo.BeginUndoGroup();
  int32_t wasShown = 1;
  if (status == 0) {
    guides.GetSectionsShown(page, &wasShown);
    status = guides.SetSectionsShown(page, 1);
  }
  if (status == 0 && (*block)->deleteRequested == 1) {
    char name[kSectionNameSize] = {};
    status = guides.GetSectionName(page, index, name);
    if (status == 0) status = InvalidateSectionArea(page, index, nullptr);
    if (status == 0) status = guides.DeleteSection(page, index);
    if (status == 0) status = DeleteNamedSections(page, name, applyTo);
  } else if (status == 0) {
    FixedRect oldArea{};
    status = guides.GetSectionRect(page, index, &oldArea);
    if (status == 0) status = WriteSectionColumns(page, block);
    if (status == 0) status = CopySectionToPages(page, index, applyTo);
    if (status == 0) status = InvalidateSectionArea(page, index, &oldArea);
  }
  if (status == 0 && wasShown == 0) {
    int32_t present = 0;
    ObjectRef object = kNoObject;
    if (guides.GetGuidesObject(page, &present, &object) == 0 && present != 0)
      Services().document->RefreshObject(object);
    if (guides.GetSectionsObject(page, &present, &object) == 0 && present != 0)
      Services().document->RefreshObject(object);
  }
  status = undo.EndUndoGroup(status);
  if (status == kStatusCancelled) {
    FixedRect area{};
    if (guides.GetSectionRect(page, index, &area) == 0) {
      guides.RefreshSection(page, index);
      ToDocument(area);
      Services().document->InvalidateDocumentRect(&area);
    }
  } else if (status != 0) {
    Host().ShowErrorAlert(int16_t(status), ToolString(ModuleText(kStrChangeSectionName).c_str()), ToolString(""));
  }
}

}  // namespace lm::guides
