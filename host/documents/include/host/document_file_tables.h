#pragma once

#include "sdk/procs/documents_types.h"

#include <cstdint>

namespace lm::host {

class Documents;

// The ink and stroke tables of the document file being written or read.
// An owner's own record cannot keep the host's ink and stroke handles across
// a save, so it stores their places in these tables instead.
class DocumentFileTables {
 public:
  virtual ~DocumentFileTables() = default;
  // The place of the ink (the stroke) in the file being written, entered
  // there when new; -1 when no file is being written or it names none.
  virtual int32_t InkIndex(InkRef ink) = 0;
  virtual int32_t StrokeIndex(StrokeRef stroke) = 0;
  // The ink (the stroke) of entry `index` of the file being read; none (0)
  // outside the table or when no file is being read.
  virtual InkRef InkAt(int32_t index) const = 0;
  virtual StrokeRef StrokeAt(int32_t index) const = 0;
};

// The tables answer GetInkDocumentIndex and the others while this lives.
class ScopedDocumentFileTables {
 public:
  ScopedDocumentFileTables(Documents& documents, DocumentFileTables& tables);
  ~ScopedDocumentFileTables();
  ScopedDocumentFileTables(const ScopedDocumentFileTables&) = delete;
  ScopedDocumentFileTables& operator=(const ScopedDocumentFileTables&) = delete;

 private:
  Documents& documents_;
  DocumentFileTables* previous_;
};

}  // namespace lm::host
