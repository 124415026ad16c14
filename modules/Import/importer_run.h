// The run of an importer through the filter kit: the kit's driver and the
// format's filter are loaded, a setup made, and the filter's ImportFile
// called; while it runs the filter calls back through the graphics stream
// procedure (one record per call), the status procedure (progress,
// warnings, stop requests, failures) and, for a TIFF stream inside another
// open file, the stream window procedure.
#pragma once

#include <cstdint>
#include <string>

#include "filterkit/import_records.h"
#include "sdk/procs/files_types.h"

namespace lm::import {

class CImpBase {
 public:
  CImpBase() = default;
  CImpBase(const CImpBase&) = delete;
  CImpBase& operator=(const CImpBase&) = delete;
  virtual ~CImpBase() = default;

  // 0 when the filter read the file to its end, a kit result code
  // otherwise, -1 when the run did not start (the error text then says why).
  virtual int32_t Run(const filterkit::StatusRequest& request, const std::string& filterPath,
                      const std::string& filePath);
  // The stream operations the graphics stream procedure calls.
  virtual int32_t OnBeginStream(void* options) = 0;
  virtual int32_t OnEndStream(void* record) = 0;
  virtual int32_t DispatchRecord(int32_t group, int32_t code, uint8_t* record, int32_t mapIndex) = 0;
};

int32_t GdsfStreamProc(void* importer, int16_t message, void* data, intptr_t reserved);
int32_t KitStatusProc(platform::HGLOBAL status, int32_t message, int32_t subCode, int32_t a, int32_t b, int32_t warning,
                      const char* text);
int32_t StreamWindowProc(intptr_t reserved, int32_t operation, void* pointer, int32_t countOrOrigin);

// The window of an open file through which the next run's filter reads
// (enabled 0: the filter opens the file itself).
void SetTiffProxyRequest(FileRef file, uint32_t base, uint32_t length, uint8_t enabled);

// The importer whose stream the run under way began; null between runs.
CImpBase* CurrentImporter();

}  // namespace lm::import
