#include "value_formats.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <vector>

#include "sdk/host_services.h"
#include "sdk/property_records.h"
#include "sdk/sdk.h"
#include "sdk/services/property_service.h"
#include "shell/module_globals.h"
#include "userfields_ids.h"

namespace lm::userfields {
namespace {

int32_t KindOf(const std::string& format, std::initializer_list<const char*> texts) {
  int32_t kind = 1;
  for (const char* text : texts) {
    if (format == text) return kind;
    ++kind;
  }
  return 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSign(char c) { return c == '-' || c == '+'; }
bool IsNumberChar(char c, bool allowHash) {
  return IsDigit(c) || c == '.' || c == ',' || IsSign(c) || (allowHash && c == '#');
}
bool IsWordChar(char c) { return std::isalnum(uint8_t(c)) != 0 || std::ispunct(uint8_t(c)) != 0; }

std::vector<std::string> Split(const std::string& text, bool collapse) {
  std::vector<std::string> tokens;
  std::string token;
  bool any = false;
  for (char c : text) {
    if (c != ' ') {
      token += c;
      any = true;
      continue;
    }
    if (!collapse || !token.empty()) tokens.push_back(token);
    token.clear();
  }
  if (!token.empty() || (!collapse && any)) tokens.push_back(token);
  return tokens;
}

void AppendWord(std::string* to, const std::string& word) {
  if (to == nullptr) return;
  if (!to->empty()) *to += ' ';
  *to += word;
}

// The date's components and the reading of them.
enum class Part { kDay, kMonth, kYear };

class DateReader {
 public:
  DateReader(const std::string& text, bool longForm) : text_(text), long_(longForm) {}

  // Reads a component; `last` when none follows. Answers the error, 0, or
  // kEnded when a short date ends early.
  uint32_t Read(Part part, bool last, bool zeroCheckedAtSeparator) {
    if (part == Part::kYear) return ReadYear(last);
    return ReadDayOrMonth(part == Part::kDay, last, zeroCheckedAtSeparator);
  }

  static constexpr uint32_t kEnded = 1;
  std::string out;

 private:
  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek() const { return text_[at_]; }

  uint32_t ReadDayOrMonth(bool day, bool last, bool zeroCheckedAtSeparator) {
    const uint32_t limit = day ? 31 : 12;
    const size_t start = out.size();
    uint32_t value = 0;
    int digits = 0;
    for (int d = 1; d <= 2; ++d) {
      if (AtEnd()) {
        if (!long_) return kEnded;
        return day ? kErrDayTooShort : kErrMonthTooShort;
      }
      const char c = Peek();
      if (c == '/' && d == 1) return day ? kErrDayMissing : kErrMonthMissing;
      if (c == '0' && value == 0 && !long_) return day ? kErrDayLeadingZero : kErrMonthLeadingZero;
      if (!IsDigit(c)) return day ? kErrDayNotNumber : kErrMonthNotNumber;
      const uint32_t v = value * 10 + uint32_t(c - '0');
      if (v > limit) {
        if (long_) return day ? kErrDayTooLarge : kErrMonthTooLarge;
        if (d == 2) break;  // the digit begins the next component
      }
      value = v;
      out += c;
      ++at_;
      ++digits;
      if (d == 1 && !AtEnd() && Peek() == '/') break;
    }
    if (last) return AtEnd() ? 0u : uint32_t(kErrAfterDay);
    if (!AtEnd() && Peek() == '/') {
      if (digits == 1 && zeroCheckedAtSeparator && value == 0) return day ? kErrDayTooShort : kErrMonthTooShort;
      if (long_ && digits == 1) out.insert(start, 1, '0');
      ++at_;
    }
    out += '/';
    return 0;
  }

  uint32_t ReadYear(bool last) {
    const int needed = long_ ? 4 : 2;
    uint32_t value = 0;
    int digits = 0;
    while (digits < needed) {
      if (AtEnd()) break;
      const char c = Peek();
      if (c == '/') {
        if (digits == 0) return kErrYearMissing;
        break;
      }
      if (c == '0' && digits == 0 && long_) return kErrYearLeadingZero;
      if (!IsDigit(c)) return kErrYearNotNumber;
      const uint32_t v = value * 10 + uint32_t(c - '0');
      if (long_ ? v >= 9999 : v > 99) break;
      value = v;
      out += c;
      ++at_;
      ++digits;
    }
    // A year ended early by a separator is as short as one the text ended.
    if (digits < needed) return kErrYearTooShort;
    if (last) return AtEnd() ? 0u : uint32_t(kErrAfterYear);
    if (!AtEnd() && Peek() == '/') ++at_;
    out += '/';
    return 0;
  }

  const std::string& text_;
  bool long_;
  size_t at_ = 0;
};

}  // namespace

int32_t NumberFormatKind(const std::string& format) {
  return KindOf(format, {"##*", "##* ??*", "#*.##*", "#*.##* ??*", "##* ##*/##*", "##* ##*/##* ??*"});
}

int32_t CurrencyFormatKind(const std::string& format) { return KindOf(format, {"$ ##*", "##* $"}); }

int32_t DateFormatKind(const std::string& format) {
  return KindOf(format, {"mm/dd/yyyy", "dd/mm/yyyy", "yyyy/mm/dd", "?m/?d/yy", "?d/?m/yy", "yy/?m/?d"});
}

bool IsFractionToken(const std::string& token) {
  const size_t slash = token.find('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 == token.size()) return false;
  return std::all_of(token.begin(), token.end(), [](char c) { return IsDigit(c) || c == '/'; }) &&
         std::count(token.begin(), token.end(), '/') == 1;
}

bool IsDecimalToken(const std::string& token, bool allowHash) {
  if (!std::all_of(token.begin(), token.end(), [allowHash](char c) { return IsNumberChar(c, allowHash); }))
    return false;
  const size_t dot = token.find('.');
  return std::count(token.begin(), token.end(), '.') == 1 && dot != 0 && dot + 1 != token.size() &&
         std::count_if(token.begin(), token.end(), IsSign) <= 1;
}

bool IsWholeToken(const std::string& token, bool allowHash) {
  if (token.size() > 15) return false;
  if (!std::all_of(token.begin(), token.end(), [allowHash](char c) { return IsNumberChar(c, allowHash); }))
    return false;
  return std::count_if(token.begin(), token.end(), [](char c) { return c == '.' || c == ','; }) <= 1 &&
         std::count_if(token.begin(), token.end(), IsSign) <= 1;
}

int32_t ClassifyToken(const std::string& token, bool allowHash, uint32_t* separator) {
  int32_t kind = 1;
  bool point = false, sign = false, slash = false;
  for (size_t i = 0; i < token.size(); ++i) {
    const char c = token[i];
    if (c == ' ') return 0;
    if (kind == 4) {
      if (!IsWordChar(c)) return 0;
      continue;
    }
    if (!IsNumberChar(c, allowHash) && c != '/') {
      if (!IsWordChar(c)) return 0;
      kind = 4;
      continue;
    }
    if (c == '.' || c == ',') {
      if (point) return 0;
      point = true;
      kind = 2;
      if (separator != nullptr) *separator = uint32_t(i);
    } else if (IsSign(c)) {
      if (sign) return 0;
      sign = true;
      if (i > 0) kind = 4;
    } else if (c == '/') {
      if (slash || i + 1 == token.size()) return 0;
      slash = true;
      kind = 3;
      if (separator != nullptr) *separator = uint32_t(i);
    }
  }
  return kind;
}

int32_t ParseNumber(const std::string& text, std::string* unit) {
  const std::vector<std::string> tokens = Split(text, true);
  if (tokens.empty() || tokens.size() > 3) return 0;
  int32_t state = 0;
  for (const std::string& token : tokens) {
    const char kind = IsFractionToken(token) ? 'F' : IsDecimalToken(token) ? 'D' : IsWholeToken(token) ? 'W' : 'U';
    if (kind == 'U') AppendWord(unit, token);
    if (state == 0) {
      state = kind == 'W' ? 1 : kind == 'D' ? 3 : kind == 'F' ? 5 : -1;
    } else if (state == 1 && kind == 'F') {
      state = 5;
    } else if (state == 1 || state == 3 || state == 5) {
      state = kind == 'U' ? state + 1 : -1;
    } else if (kind != 'U') {
      state = -1;
    }
    if (state < 0) return 0;
  }
  return state;
}

int32_t ParseCurrency(const std::string& text, std::string* sign) {
  bool amount = false, before = false, after = false;
  for (const std::string& token : Split(text, false)) {
    const int32_t kind = ParseNumber(token, nullptr);
    if (kind == 1 || kind == 3 || kind == 5) {
      if (amount) return 0;
      amount = true;
      continue;
    }
    if (!amount) {
      before = true;
    } else {
      if (before) return 0;
      after = true;
    }
    AppendWord(sign, token);
  }
  return before ? 1 : after ? 2 : 3;
}

Checked CheckMask(const std::string& mask, std::string& text) {
  std::string result;
  size_t at = 0;
  for (char m : mask) {
    const bool more = at < text.size();
    const char c = more ? text[at] : '\0';
    if (m == '#' || m == 'X') {
      const bool fits = more && (m == '#' ? IsDigit(c) : std::isalpha(uint8_t(c)) != 0);
      if (!fits) return {false, m == '#' ? uint32_t(kErrNumberExpected) : uint32_t(kErrLetterExpected)};
      result += c;
      ++at;
    } else if (m == '?') {
      if (more) result += c, ++at;
    } else {
      result += m;
      if (more && c == m) ++at;
    }
  }
  if (at < text.size()) return {false, kErrTooManyCharacters};
  text = result;
  return {};
}

Checked CheckDate(const std::string& format, const std::string& text, std::string* normalised) {
  const int32_t kind = DateFormatKind(format);
  normalised->clear();
  if (kind == 0) {
    *normalised = text;
    return {};
  }
  static constexpr Part kOrders[3][3] = {{Part::kMonth, Part::kDay, Part::kYear},
                                         {Part::kDay, Part::kMonth, Part::kYear},
                                         {Part::kYear, Part::kMonth, Part::kDay}};
  const Part* order = kOrders[(kind - 1) % 3];
  DateReader reader(text, kind <= 3);
  for (int i = 0; i < 3; ++i) {
    // A one-digit 0 before a separator is a missing digit where the day
    // meets the year or the month meets the day.
    const bool zeroChecked = i < 2 && ((order[i] == Part::kDay && order[i + 1] == Part::kYear) ||
                                       (order[i] == Part::kMonth && order[i + 1] == Part::kDay));
    const uint32_t error = reader.Read(order[i], i == 2, zeroChecked);
    if (error == DateReader::kEnded) break;
    if (error != 0) return {false, error};
  }
  *normalised = reader.out;
  return {};
}

Checked CheckValue(const StoredProperty& property, std::string& text, std::string* enteredUnit) {
  if (text.empty()) return {};
  switch (property.type) {
    case propertykit::kTypeString: return property.format.empty() ? Checked{} : CheckMask(property.format, text);
    case propertykit::kTypeNumber: {
      const int32_t f = NumberFormatKind(property.format);
      const int32_t t = ParseNumber(text, enteredUnit);
      if (f == t) return {};
      const bool unitless = f % 2 == 0 && t == f - 1;
      if (unitless) return property.unit.empty() ? Checked{false, kErrUnitMissing} : Checked{};
      if (f % 2 == 1 && t == f + 1) return {false, kErrUnitNotWanted};
      if (f == 0) return {false, 0};
      return {false, f <= 2 ? kErrWholeExpected : f <= 4 ? kErrDecimalExpected : kErrFractionExpected};
    }
    case propertykit::kTypeCurrency: {
      const int32_t f = CurrencyFormatKind(property.format);
      const int32_t t = ParseCurrency(text, enteredUnit);
      if (f == t || (t == 3 && !property.unit.empty())) return {};
      if (t == 0) return {false, kErrInvalidCurrency};
      if (t == 3) return {false, kErrSignMissing};
      if (f == 1 && t == 2) return {false, kErrSignShouldBeFirst};
      return {false, f == 2 && t == 1 ? uint32_t(kErrSignShouldFollow) : 0u};
    }
    case propertykit::kTypeDate: {
      std::string normalised;
      const Checked checked = CheckDate(property.format, text, &normalised);
      if (checked.valid) text = normalised;
      return checked;
    }
    default: return {};
  }
}

bool ValidateText(const PropertyRecord& record, std::string& text, std::string* enteredUnit) {
  const Checked checked = CheckValue(record.fields, text, enteredUnit);
  if (!checked.valid && checked.error != 0) ModuleHostGlobals->hostServices->properties->SetValueError(checked.error);
  return checked.valid;
}

int32_t ValidateValue(const PropertyRecord& record, ObjectRef object, uint32_t position, uint32_t field,
                      std::string& text, bool* ok) {
  *ok = true;
  if (record.fields.ownerCode == 0) return kResultOk;
  std::string unit;
  *ok = ValidateText(record, text, &unit);
  if (!*ok) return kResultOk;
  const int16_t tool = Host().FindToolByCode(record.fields.ownerCode);
  if (tool < 0) return kResultOk;
  PropertyChangeRecord query{object, record.fields.id, position, field, text.c_str(), 1, 1, 0};
  if (Host().SendToolMessage(tool, 0, TM_PROPERTY_CHANGED, &query) == 0) return kResultOk;
  if (query.status == kResultOk) *ok = query.allowed != 0;
  return query.status;
}

}  // namespace lm::userfields
