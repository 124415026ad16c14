// One import request: the file and its filter are named, the importer for
// the format row is made and run, and the run's result becomes one of the
// module's messages, reported with the status into the host's file record.
// TIFF files the kit cannot read go on to the raster module.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "filterkit/import_records.h"
#include "importer_run.h"
#include "sdk/file_messages.h"
#include "sdk/records.h"

namespace lm::import {

class CImportMessage {
 public:
  virtual ~CImportMessage() = default;
  std::string filePath;
  std::string filterPath;
  filterkit::StatusRequest statusRequest{};
  int32_t formatNumber = 0;  // the row's index plus 1; 0 or less asks for detection
  uint32_t fileType = 0;
};

// The text of one of the module's messages.
std::string ImportMessageText(int32_t id);

// The message number of a kit result: 0 for success and for the stops the
// user asked for, a failure text for every other code.
int32_t MapKitError(int32_t code);

// The file the request uses: the given one when its folder is
// usable, else the host's resolution of it.
FileSpec ResolveImportSpec(FileSpec spec);
FileSpec SetImportFile(FileSpec spec, CImportMessage& message);
// The format row (filter path filled in), or -1 when none is given or found.
int32_t PrepareImport(CImportMessage& message);
// The importer for the row's code; the caller owns it.
std::unique_ptr<CImpBase> MakeImporter(int32_t row);
// Reports the run's result into the record and, after a success, moves the
// host to the imported document's first page.
void FinishImport(FileRecord& record, int32_t result);
// The raster module's status for a TIFF file the kit did not read, or -1.
int32_t ImportTiffThroughRaster(FileRecord& record);
// Asks the raster module to finish the image objects the fallback placed.
void FinishTiffImages(FileSpec spec);
// The whole TM_FILE_IMPORT request.
void RunFileImport(FileRecord& record);
// The whole TM_IMPORT_EPS_FLAT request: the EPS file becomes drawing
// objects in place of the EPS object, which goes only once they stand there.
void RunEpsFlatImport(ImportEpsFlatRecord& record);

}  // namespace lm::import
