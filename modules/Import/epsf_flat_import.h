// An EPS file read into drawing objects that take the place of the EPS
// object showing it: no pages and no layers are made, everything the
// stream draws becomes one object, put where the EPS object stands and
// fitted to its bounds.
#pragma once

#include "default_importer.h"
#include "host_objects.h"
#include "sdk/records.h"

namespace lm::import {

class CEpsfFlatImport : public CImport {
 public:
  CEpsfFlatImport(const FixedRect& targetRect, const ObjectPosition& targetPosition);
  // What was collected but never put in place goes.
  ~CEpsfFlatImport() override;

  void BeginPage(const char* name, bool makePicture) override;
  int32_t OnBeginLayer(uint8_t* record) override;
  int32_t OnEndLayer(uint8_t* record) override;
  // Puts the collected object in place; throws CToolErrException (710)
  // when the host refuses to place it.
  int32_t OnEndMetafile(uint8_t* record) override;

  // The object placed, -1 until the stream's end put one in place.
  ObjectRef placedObject() const { return placed_ ? result.object : -1; }

  FixedRect targetRect;
  ObjectPosition targetPosition;
  obj::CObjBase result;

 private:
  bool placed_ = false;
};

}  // namespace lm::import
