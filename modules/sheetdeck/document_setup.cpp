#include "document_setup.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "layout_documents.h"
#include "layout_ids.h"
#include "layout_new_items.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "layout_tool_data.h"
#include "palette/palette_menu.h"
#include "platform/windows.h"
#include "sdk/byte_order.h"
#include "sdk/procs/layout_types.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/status_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

// A printer change smaller than this both ways leaves the page alone.
constexpr Fixed kPrinterSizeSlack = 0xB838;

// How many page-level items each layout needs.
int32_t ItemsForLayout(int32_t layout) { return layout == 0 ? 1 : layout == 1 ? 2 : 4; }

// The host's units of each of the dialog's codes 1 to 5: its 2 is points.
constexpr int32_t kHostUnits[] = {0, kUnitsInches, kUnitsPoints, kUnitsCentimetres, kUnitsPicas, kUnitsPixels};

bool IsDialogUnit(uint32_t units) {
  return (units >= kSetupInches && units <= kSetupPixels) || units == kSetupPrinterPages || units == kSetupRulerUnits;
}

// The document block's words; false when it is missing or not whole.
bool ReadSettingsBlock(uint32_t words[2]) {
  DocBlock block = Host().FindDocBlock(kLayoutOwner, kDocumentSettingsId);
  if (block == 0 || Host().GetDocBlockSize(block) != kDocumentSettingsSize) return false;
  const auto* bytes = static_cast<const uint8_t*>(Host().LockDocBlock(block));
  if (bytes == nullptr) return false;
  words[0] = LoadLE32(bytes);
  words[1] = LoadLE32(bytes + 4);
  Host().UnlockDocBlock(block);
  return true;
}

int32_t WriteSettingsBlock(const uint32_t words[2]) {
  DocBlock block = Host().FindDocBlock(kLayoutOwner, kDocumentSettingsId);
  int32_t status = 0;
  // A block of the wrong size from a damaged document is made anew.
  if (block != 0 && Host().GetDocBlockSize(block) != kDocumentSettingsSize) {
    Host().DeleteDocBlock(block);
    block = 0;
  }
  if (block == 0) status = Host().NewDocBlockWithKey(kLayoutOwner, kDocumentSettingsId, &block);
  if (status == 0) status = Host().SetDocBlockWithKeySize(block, kDocumentSettingsSize);
  if (status != 0) return status;
  auto* bytes = static_cast<uint8_t*>(Host().LockDocBlock(block));
  if (bytes == nullptr) return kResultOutOfMemory;
  StoreLE32(bytes, words[0]);
  StoreLE32(bytes + 4, words[1]);
  Host().UnlockDocBlock(block);
  return 0;
}

FixedRect HostMargins(const Fixed margins[4]) { return FixedRect{margins[0], margins[2], margins[1], margins[3]}; }

}  // namespace

void SheetToPage(int32_t layout, Fixed* width, Fixed* height) {
  if (layout >= 1) *height /= 2;
  if (layout >= 2) *width /= 2;
}

void PageToSheet(int32_t layout, Fixed* width, Fixed* height) {
  if (layout >= 1) *height = Fixed(int64_t(*height) * 2);
  if (layout >= 2) *width = Fixed(int64_t(*width) * 2);
}

int32_t GetSetupSizeChoice() {
  uint32_t words[2] = {kSizeFromTable, 1};
  if (ReadSettingsBlock(words)) return int32_t(words[0]);
  WriteSettingsBlock(words);
  return kSizeFromTable;
}

int32_t SetSetupSizeChoice(int32_t choice) {
  uint32_t words[2] = {kSizeFromTable, 1};
  ReadSettingsBlock(words);
  words[0] = uint32_t(choice);
  return WriteSettingsBlock(words);
}

int32_t GetSetupUnits(uint32_t* units) {
  int32_t value = 0;
  if (units == nullptr || ReadLayoutPref(kPrefDialogUnits, &value) != 0) return -1;
  *units = uint32_t(value);
  return 0;
}

DocumentSetupState ReadDocumentSetup() {
  DocumentService& document = *Services().document;
  DocumentSetupState state;
  state.documentType = document.GetLayoutType();
  state.isAnimation = document.IsAnimationDocument();
  DocumentSetup setup{};
  document.GetDocumentSetup(&setup);
  state.paperColor = setup.color;
  state.pageWidth = setup.pageWidth;
  state.pageHeight = setup.pageHeight;
  state.facingPages = document.GetFacingPages();
  state.layout = document.GetPageLayout();
  FixedRect margins{};
  document.GetMargins(&margins);
  state.margins[0] = margins.top;
  state.margins[1] = margins.bottom;
  state.margins[2] = margins.left;
  state.margins[3] = margins.right;
  uint32_t units = 0;
  if (GetSetupUnits(&units) == 0 && IsDialogUnit(units)) state.units = units;
  return state;
}

void SetSizeFromPrinter(DocumentSetupState* state) {
  Fixed width = 0, height = 0;
  if (state->documentType == kLayoutSheets) {
    FixedRect page{};
    if (Host().GetPrinterPageRect(&page) != 0) return;
    width = page.right - page.left;
    height = page.bottom - page.top;
  } else if (Host().GetPrinterPaperSize(&height, &width) != 0) {
    return;
  }
  state->pageWidth = width;
  state->pageHeight = height;
  state->widthPoints = FixedToDouble(width);
  state->heightPoints = FixedToDouble(height);
  state->sizeChoice = kSizeFromPrinter;
}

void SetSizeFromScreen(DocumentSetupState* state) {
  if (state->documentType != kLayoutSlides) {
    state->sizeChoice = kSizeCustom;
    return;
  }
  const int32_t width = platform::GetSystemMetrics(platform::SM_CXSCREEN);
  const int32_t height = platform::GetSystemMetrics(platform::SM_CYSCREEN);
  state->pageWidth = IntToFixed(width);
  state->pageHeight = IntToFixed(height);
  state->widthPoints = width;
  state->heightPoints = height;
  state->sizeChoice = kSizeFromScreen;
}

void RunSetupDialog(DocumentSetupState* state) {
  PageToSheet(state->layout, &state->pageWidth, &state->pageHeight);
  state->widthPoints = FixedToDouble(state->pageWidth);
  state->heightPoints = FixedToDouble(state->pageHeight);
  for (int32_t type = 1; type <= 3; ++type) {
    if (LoadSizeTable(&state->sizeTables[type - 1], type) != 0) break;
  }
  state->accepted = 0;
  state->swapButtonUp = 1;
  state->sizeChoice = GetSetupSizeChoice();
  if (state->sizeChoice == kSizeFromPrinter) SetSizeFromPrinter(state);
  if (state->sizeChoice == kSizeFromScreen) SetSizeFromScreen(state);
  const uint8_t closed =
      RunLayoutDialog(kDocumentSetupDialogId, &DocumentSetupDialogProc, state, ModuleText(kStrDocumentSetupTitle));
  if (closed != 0 && state->accepted == 1) {
    const int32_t words[] = {state->documentType, state->isAnimation, state->pageWidth, state->pageHeight,
                             state->facingPages};
    for (int32_t word = kPrefDocumentType; word <= kPrefFacingPages; ++word) WriteLayoutPref(word, words[word]);
  }
  if (state->accepted != 0) {
    if (LayoutToolData* data = ToolData()) data->defaultUnits = int32_t(state->units);
  }
  for (std::vector<SheetSize>& table : state->sizeTables) table.clear();
}

int32_t SetDocumentUnitFromSetup(uint32_t units) {
  if (units < kSetupInches || units > kSetupPixels) return -1;
  DocumentSetup setup{};
  DocumentService& document = *Services().document;
  if (document.GetDocumentSetup(&setup) != 0) return -1;
  if (setup.units == kHostUnits[units]) return 0;
  setup.units = kHostUnits[units];
  return document.SetDocumentSetup(&setup);
}

int32_t StoreDocumentSetupUnits() {
  DocumentUnitRecord record{};
  if (Services().document->GetDocumentUnitRecord(&record) != 0) return -1;
  // The host's unit codes 1 to 5 are the dialog's; its millimetres are not.
  const auto units = uint32_t(record.unit);
  if (units < kSetupInches || units > kSetupPixels) return 0;
  const int32_t status = WriteLayoutPref(kPrefDialogUnits, int32_t(units));
  return status == 0 ? WriteLayoutPref(kPrefDocumentUnits, int32_t(units)) : status;
}

int32_t SetDocumentFacingPages(int32_t mode) {
  if (mode < 0 || mode > 2) return -1;
  DocumentService& document = *Services().document;
  int32_t status = document.SetFacingPages(mode);
  if (status != 0) return status;
  const PageRef first = Pages().GetItem(kItemListFollowers, 1);
  Host().SendToolboxMessage(TM_HOOK_FINISH, nullptr);
  status = Services().selection->DeselectAll();
  if (status == 0 && first != 0) status = Pages().GoToPage(first);
  document.RefreshAllViews();
  document.RedrawDocument();
  if (status == 0) Services().status->RefreshStatus();
  return status;
}

int32_t SetDocumentPageSize(Fixed width, Fixed height) {
  const int32_t status = Services().document->SetPageSize(width, height);
  if (status == 0) Services().document->RedrawDocument();
  return status;
}

int32_t SetDocumentMargins(const Fixed margins[4]) {
  const FixedRect rect = HostMargins(margins);
  // The host tells the margins' listeners of the old and new margins.
  return Services().document->SetMargins(&rect);
}

int32_t SetDocumentLayout(int32_t layout) {
  int32_t status = Services().document->SetPageLayout(layout);
  if (status != 0) return status;
  const int32_t count = Pages().CountItems(kItemListPages);
  const int32_t needed = ItemsForLayout(layout);
  if (count >= needed) return 0;
  std::vector<PageRef> made(size_t(needed - count));
  return InsertPageItems(count, 1, needed - count, made.data());
}

int32_t ApplyDocumentSetup(const DocumentSetupState& state) {
  DocumentService& document = *Services().document;
  UndoService& undo = *Services().undo;
  int32_t err = undo.BeginUndoGroup();
  if (err != 0) {
    Host().ShowErrorAlert(int16_t(err), ModuleText(kStrDocumentSetupOperation), "");
    return err;
  }
  // Every setting is tried; the step ends with the first one that failed.
  int32_t status = 0;
  bool changed = false;
  const auto apply = [&](int32_t result) {
    changed = true;
    if (status == 0) status = result;
  };
  if (state.facingPages != document.GetFacingPages()) apply(SetDocumentFacingPages(state.facingPages));
  if (state.layout != document.GetPageLayout() && (state.layout == 0 || state.facingPages == 0))
    apply(SetDocumentLayout(state.layout));
  Fixed width = state.pageWidth, height = state.pageHeight;
  SheetToPage(state.layout, &width, &height);
  DocumentSetup setup{};
  document.GetDocumentSetup(&setup);
  if (width != setup.pageWidth || height != setup.pageHeight) apply(SetDocumentPageSize(width, height));
  FixedRect margins{};
  document.GetMargins(&margins);
  const FixedRect wanted = HostMargins(state.margins);
  if (std::memcmp(&margins, &wanted, sizeof margins) != 0) apply(SetDocumentMargins(state.margins));
  document.GetDocumentSetup(&setup);
  if (std::memcmp(&setup.color, &state.paperColor, sizeof setup.color) != 0) {
    setup.color = state.paperColor;
    apply(document.SetDocumentSetup(&setup));
  }
  if (changed) document.RedrawDocument();
  SetUndoTexts(ModuleText(kStrUndoDocumentSetup), ModuleText(kStrRedoDocumentSetup));
  err = undo.EndUndoGroup(status);
  if (err != 0) Host().ShowErrorAlert(int16_t(err), ModuleText(kStrDocumentSetupOperation), "");
  return err;
}

void RunDocumentSetup() {
  DocumentSetupState state = ReadDocumentSetup();
  RunSetupDialog(&state);
  if (state.accepted == 0) return;
  SetSetupSizeChoice(state.sizeChoice);
  if (IsDialogUnit(state.units)) WriteLayoutPref(kPrefDialogUnits, int32_t(state.units));
  // Printer Pages and Ruler Units stay the dialog's.
  if (SetDocumentUnitFromSetup(state.units) == 0) WriteLayoutPref(kPrefDocumentUnits, int32_t(state.units));
  ApplyDocumentSetup(state);
  Services().document->RefreshAllViews();
}

void CheckPrinterPageSize(DocumentRef document) {
  DocumentService& documents = *Services().document;
  DocumentRef current = 0;
  const bool switched = document != 0 && documents.GetCurrentDocument(&current) == 0 && current != document &&
                        documents.SetCurrentDocument(document) == 0;
  if (GetSetupSizeChoice() == kSizeFromPrinter) {
    DocumentSetup setup{};
    documents.GetDocumentSetup(&setup);
    DocumentSetupState scratch;
    scratch.documentType = documents.GetLayoutType();
    scratch.pageWidth = setup.pageWidth;
    scratch.pageHeight = setup.pageHeight;
    SetSizeFromPrinter(&scratch);
    if (std::abs(int64_t(scratch.pageWidth) - setup.pageWidth) > kPrinterSizeSlack ||
        std::abs(int64_t(scratch.pageHeight) - setup.pageHeight) > kPrinterSizeSlack) {
      SetDocumentPageSize(scratch.pageWidth, scratch.pageHeight);
      documents.RefreshAllViews();
    }
  }
  if (switched) documents.SetCurrentDocument(current);
}

}  // namespace lm::sheetdeck
