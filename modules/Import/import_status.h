// Module-wide facts of the import in progress: its status word and error
// text, which the run, the kit callbacks and the importers set while a
// request is under way and the request reports, and the kind of format
// being read. One import runs at a time; nothing clears them at its end.
#pragma once

#include <cstdint>
#include <string>

namespace lm::import {

// 0 nothing to report, 1 the file's format is invalid, 2 the user
// cancelled, -1 the import failed (with a text).
int32_t GetImportStatus();
void SetImportStatus(int32_t status);
// At most 511 characters are kept; a null text changes nothing.
void SetImportErrorText(const char* text);
const std::string& GetImportErrorText();
void ClearImportErrorText();

// The import reads a drawing (CAD) format: its hairlines become visible.
bool IsCadImport();
void SetCadImport(bool cad);
bool IsPdfImport();
void SetPdfImport(bool pdf);

}  // namespace lm::import
