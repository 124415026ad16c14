// PropertyService: the custom properties stored with drawing objects, by
// object and position in the object's list, and the value error the module
// that checks values last reported.
//
// Every member answers 0 when done. A position the object does not have, an
// object whose stored list does not read whole (damaged: it is kept as it
// is and never changed here) or a text that does not fit its buffer answers
// -1 and writes nothing. Set members are undoable: their undo and redo put
// the stored list back and tell the property's owner (field 8).
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/property_records.h"

namespace lm {

struct PropertyService {
  int32_t (*GetPropertyLabel)(ObjectRef object, uint32_t position, PropertyText* out);
  int32_t (*GetPropertyType)(ObjectRef object, uint32_t position, uint32_t* out);
  int32_t (*GetPropertyFormat)(ObjectRef object, uint32_t position, PropertyText* out);
  int32_t (*GetPropertyValue)(ObjectRef object, uint32_t position, PropertyText* out);
  int32_t (*GetPropertyOwner)(ObjectRef object, uint32_t position, uint32_t* out);
  int32_t (*SetPropertyFormat)(ObjectRef object, uint32_t position, const char* text);
  int32_t (*SetPropertyValue)(ObjectRef object, uint32_t position, const char* text);
  // Asks the owner module (TM_PROPERTY_CHANGED with the query flag) whether
  // field 3 or 4 may become `text`; an owner that is not loaded allows it.
  int32_t (*RequestPropertyChange)(ObjectRef object, uint32_t position, uint32_t field, const char* text,
                                   uint32_t* allowed);
  // Tells the owner that a field changed.
  int32_t (*PropertyChanged)(ObjectRef object, uint32_t position, uint32_t field);
  void (*SetValueError)(uint32_t stringId);
  uint32_t (*GetValueError)();
  // The text a palette shows as the value: the property's owner module is
  // asked (TM_GET_PROPERTY_VALUE); an owner that is not loaded or gives no
  // value leaves the stored value.
  int32_t (*GetPropertyValueText)(ObjectRef object, uint32_t position, PropertyText* out);
};

}  // namespace lm
