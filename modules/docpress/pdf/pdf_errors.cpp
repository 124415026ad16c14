#include "pdf/pdf_errors.h"

namespace lm::docpress {
namespace {

struct ErrorText {
  uint32_t code;
  const char* text;
};

constexpr ErrorText kTexts[] = {
    {0x10001, "Invalid PDF Header"},
    {0x10002, "Invalid PDF Number format"},
    {0x10003, "Invalid PDF String format"},
    {0x10004, "Invalid PDF Name format"},
    {0x10005, "Invalid PDF Array format"},
    {0x10006, "Unknown PDF token"},
    {0x10007, "Invalid PDF Tail"},
    {0x10008, "Missing PDF Xref's start address"},
    {0x10009, "Missing PDF Xref table"},
    {0x1000A, "Invalid PDF Xref table's entry"},
    {0x1000B, "Unexpected data in PDF file"},
    {0x1000C, "Invalid object's header"},
    {0x1000D, "Invalid object's tail"},
    {0x1000E, "Unexpected object's type"},
    {0x1000F, "Invalid object's type"},
    {0x10010, "Cannot initialize PDF structure"},
    {0x10011, "Cannot read a PDF Stream"},
    {0x10012, "There is a NULL item in an array"},
    {0x10013, "Cannot read a referenced object"},
    {0x10014, "Cannot read object's data"},
    {0x10015, "Cannot create object in memory"},
    {0x10016, "Cannot read a PDF Array object"},
    {0x10017, "Cannot build an Array object"},
    {0x10018, "Cannot read a PDF Boolean object"},
    {0x10019, "Cannot find an item in a Dictionary"},
    {0x1001A, "Cannot read a PDF Name object"},
    {0x1001B, "Cannot read a PDF Number object"},
    {0x1001C, "Cannot read a PDF Reference declaration"},
    {0x1001D, "Invalid format of a PDF Indirect object"},
    {0x1001E, "Cannot read a PDF Dictionary object"},
    {0x1001F, "Cannot read a PDF String object"},
    {0x10021, "Cannot decode an image"},
    {0x10022, "Invalid image data"},
    {0x10031, "Invalid declaration of a page's kids"},
    {0x10032, "Cannot build a page's structure"},
    {0x10033, "Invalid structure of Outlines"},
    {0x10034, "Cannot initialize the tree of Outlines"},
    {0x10035, "There is no page root in the PDF"},
    {0x10036, "Cannot write all data for a page"},
    {0x10037, "Cannot create new PDF Page"},
    {0x10038, "Cannot draw/export a PDF Page"},
    {0x10041, "Missing font descriptors"},
    {0x10042, "Invalid font descriptor's format"},
    {0x10050, "Cannot read a PDF line"},
    {0x10051, "Cannot find next PDF line"},
    {0x10052, "Cannot read a PDF token"},
    {0x10053, "Cannot reach an Indirect object"},
    {0x10054, "Cannot read the Xref table"},
    {0x10055, "Cannot find the Xfref table"},
    {0x10056, "Cannot build the Xref table"},
    {0x10057, "Non-existing reference used"},
    {0x10058, "Unknown PDF Name used"},
    {0x10059, "The PDF file cannot be opened"},
    {0x1005A, "The PDF file cannot be exported"},
    {0x1005B, "The PDF file cannot be closed"},
    {0x1005C, "Cannot write to the PDF file"},
    {0x1005D, "There are invalid operands used for a PDF operator"},
};

}  // namespace

const char* PdfErrorText(uint32_t code) {
  for (const ErrorText& entry : kTexts)
    if (entry.code == code) return entry.text;
  return nullptr;
}

}  // namespace lm::docpress
