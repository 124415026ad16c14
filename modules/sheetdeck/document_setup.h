// Document Setup: the current document's sheet size, page layout (full
// page, tent card, greeting card), facing pages, margins, paper colour and
// the units the dialog shows them in. The command reads the document into a
// record, runs the dialog on it and applies what changed as one undo step;
// the document keeps how its size was chosen, so that a size taken from the
// printer follows the printer.
#pragma once

#include <cstdint>
#include <vector>

#include "page_sizes.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

inline constexpr int16_t kDocumentSetupDialogId = 325;

// How the size was chosen (the document block's first word).
enum SizeChoice : int32_t {
  kSizeFromTable = 1,
  kSizeFromPrinter = 2,
  kSizeFromScreen = 3,
  kSizeCustom = 4,
};

struct DocumentSetupState {
  int16_t swapButtonUp = 1;
  int32_t sizePositions[3] = {};  // of document types 1, 3 and 2, in that order
  uint32_t units = kSetupInches;
  std::vector<SheetSize> sizeTables[3];  // document types 1, 2 and 3
  MenuHandle sizeMenus[3] = {};
  MenuHandle drawingUnitsMenu = nullptr;  // seven units: sheet documents
  MenuHandle unitsMenu = nullptr;         // six units: the others
  MenuHandle layoutMenu = nullptr;
  int32_t drawingUnitsPos = 1;
  int32_t unitsPos = 1;
  int32_t documentType = kLayoutSheets;
  ColorRecord paperColor{};
  Fixed pageWidth = 0, pageHeight = 0;  // the sheet
  int32_t facingPages = 0;
  int32_t layout = 0;
  Fixed margins[4] = {};  // top, bottom, left, right
  int32_t isAnimation = 0;
  int32_t sizeChoice = kSizeFromTable;
  uint8_t accepted = 0;
  double widthPoints = 0, heightPoints = 0;
};

// The command: read, dialog, and on OK remember and apply.
void RunDocumentSetup();
// The current document as the dialog opens on it (page size, not yet the
// sheet size).
DocumentSetupState ReadDocumentSetup();
// Turns the page size into the sheet size, loads the lists, runs the
// dialog and stores the preferences; the lists are freed after it.
void RunSetupDialog(DocumentSetupState* state);
// Applies what differs from the document in one undo step named "Document
// Setup"; each failing setting is left as it was while the others apply,
// and the step closes with the first failure, shown in one alert.
int32_t ApplyDocumentSetup(const DocumentSetupState& state);

// The page size a sheet of the layout holds (halved toward zero for a tent
// card's height, both ways for a greeting card), and the other way.
void SheetToPage(int32_t layout, Fixed* width, Fixed* height);
void PageToSheet(int32_t layout, Fixed* width, Fixed* height);

int32_t SetDocumentFacingPages(int32_t mode);
int32_t SetDocumentPageSize(Fixed width, Fixed height);
int32_t SetDocumentMargins(const Fixed margins[4]);
int32_t SetDocumentLayout(int32_t layout);

// The host asks again for a document whose size follows the printer.
void CheckPrinterPageSize(DocumentRef document);
int32_t GetSetupSizeChoice();
int32_t SetSetupSizeChoice(int32_t choice);
// A setup change heard of: the document's units become the units the dialog
// opens with and the document unit of the preferences (units the dialog
// does not offer change nothing); -1 without preferences.
int32_t StoreDocumentSetupUnits();
// The units the dialog opened with last; -1 without preferences.
int32_t GetSetupUnits(uint32_t* units);
// The printer's page (sheet documents) or paper (others) as the size.
void SetSizeFromPrinter(DocumentSetupState* state);
// The screen's size in pixels taken as points, in slide documents; other
// documents only turn to a custom size.
void SetSizeFromScreen(DocumentSetupState* state);
// The dialog unit as the document's unit: Inches to Pixels only.
int32_t SetDocumentUnitFromSetup(uint32_t units);

// The dialog (document_setup_dialog.cpp).
int32_t DocumentSetupDialogProc(DialogWindow* dialog, int32_t item, uint32_t code, void* extra);

}  // namespace lm::sheetdeck
