#include "import_status.h"

#include <cstring>

namespace lm::import {

namespace {
constexpr size_t kErrorTextLimit = 511;
int32_t importStatus = 0;
std::string errorText;
bool cadImport = false;
bool pdfImport = false;
}  // namespace

int32_t GetImportStatus() { return importStatus; }
void SetImportStatus(int32_t status) { importStatus = status; }

void SetImportErrorText(const char* text) {
  if (text == nullptr) return;
  errorText.assign(text, strnlen(text, kErrorTextLimit));
}
const std::string& GetImportErrorText() { return errorText; }
void ClearImportErrorText() { errorText.clear(); }

bool IsCadImport() { return cadImport; }
void SetCadImport(bool cad) { cadImport = cad; }
bool IsPdfImport() { return pdfImport; }
void SetPdfImport(bool pdf) { pdfImport = pdf; }

}  // namespace lm::import
