// Changes of custom properties on behalf of the palette, its editors and
// the play steps: a value on one object, a value on every selected object,
// and a set of definitions on every selected object. Each is one undo
// group with its own undo and redo texts.
//
// A pass over the selection that fails part-way keeps what it changed on
// the objects before (as one undo step) and reports the failure in the
// host's error alert; it is never answered as a success.
#pragma once

#include <cstdint>
#include <string>

#include "property_list.h"

namespace lm::userfields {

int32_t SetValueOnObject(ObjectRef object, const std::string& value, uint32_t position);
// The property matching `wanted` (FindMatching) on each selected object;
// objects without it are passed over. A refusal by the owner beeps and
// changes nothing for that object.
int32_t SetValueOnSelection(const std::string& value, const PropertyRecord& wanted, bool* refused = nullptr);
// Without `previous` every object ends with exactly the definitions, in
// the order of its old list followed by the new ones; with it, properties
// outside the previous set stay.
int32_t ApplyDefinitions(const PropertyList& definitions, const PropertyList* previous);

// The play step's road: the first selected object's property of this
// label, set on the selection once the value passes its format's check;
// `stored` receives the value as stored (normalised by the check). An
// owner's refusal is -1 here.
int32_t SetLabelledValueOnSelection(const std::string& label, const std::string& value, std::string* stored);

// The property of this label on each selected object, in one undo group.
// Objects without it are passed over and the others changed; then -1 with
// one alert naming the property.
int32_t SetValueByLabelOnSelection(const std::string& label, const std::string& value);

// Nonzero when the property's entries (";"-separated) hold the value.
bool ListHasEntry(const std::string& entries, const std::string& value);
std::string AppendListEntry(const std::string& entries, const std::string& value);

}  // namespace lm::userfields
