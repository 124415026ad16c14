// Paint objects from imported images, and the cascade of placed objects.
#pragma once

#include <cstdint>

#include "import_records.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/undo_types.h"

namespace lm::rasterport {

struct ImagePlacement {
  ImportRequest* request = nullptr;
  ImageDoc* document = nullptr;
  FileSpec file = 0;
  uint32_t fileIndex = 0;
  uint32_t fileCount = 0;
  uint32_t proxyWord = 64;
  uint32_t fileType = 0;
  uint8_t asProxy = 0;
  uint8_t keepOnLayer = 0;
  uint8_t fromImage = 0;
};

// The object is kNoObject until success; the document is the object's (or
// disposed) afterwards.
int32_t MakeImageObject(ImagePlacement& placement, ObjectRef* object);
// Cascades the objects by 15 points in the middle of the view and selects them.
void ArrangePlacedObjects(ObjectList* list);

}  // namespace lm::rasterport
