// Value formats of custom properties and the checks of a typed value
// against its property's type and format: string masks, numbers with or
// without units, currency with its sign, and dates, which are normalised.
// A refusal names its reason as the id of one of the module's "#ERROR:"
// texts, which the host's PropertyService keeps as the value error.
#pragma once

#include <cstdint>
#include <string>

#include "property_list.h"

namespace lm::userfields {

// Kinds of the fixed format texts; 0 for a text that is none of them.
int32_t NumberFormatKind(const std::string& format);
int32_t CurrencyFormatKind(const std::string& format);
int32_t DateFormatKind(const std::string& format);

bool IsWholeToken(const std::string& token, bool allowHash = false);
bool IsDecimalToken(const std::string& token, bool allowHash = false);
bool IsFractionToken(const std::string& token);
// 0 invalid, 1 whole, 2 decimal, 3 fraction, 4 word.
int32_t ClassifyToken(const std::string& token, bool allowHash, uint32_t* separator);

// Number kind 0..6 (as NumberFormatKind); the unit words go to `unit`.
int32_t ParseNumber(const std::string& text, std::string* unit);
// 0 invalid, 1 sign first, 2 sign follows, 3 no sign.
int32_t ParseCurrency(const std::string& text, std::string* sign);

// The outcome of a check: valid, or the id of the error text.
struct Checked {
  bool valid = true;
  uint32_t error = 0;
};

Checked CheckMask(const std::string& mask, std::string& text);
// `normalised` receives the date as the format writes it.
Checked CheckDate(const std::string& format, const std::string& text, std::string* normalised);
// The check of a property's type and format; may normalise `text`.
Checked CheckValue(const StoredProperty& property, std::string& text, std::string* enteredUnit);

// ValidateText: the check, with a refusal's reason given to the service.
bool ValidateText(const PropertyRecord& record, std::string& text, std::string* enteredUnit);
// The check, then the owner's consent (TM_PROPERTY_CHANGED with the query
// flag); the status is the owner's. The caller stores the (possibly
// normalised) text only when the status is 0 and `ok` is true.
int32_t ValidateValue(const PropertyRecord& record, ObjectRef object, uint32_t position, uint32_t field,
                      std::string& text, bool* ok);

}  // namespace lm::userfields
