#include "format_choices.h"

#include <cctype>

#include "property_list.h"
#include "sdk/messages.h"
#include "sdk/tool_string.h"
#include "userfields_ids.h"
#include "value_formats.h"

namespace lm::userfields {
namespace {

std::string Text(int32_t id) { return ToolString().FromResource(id).Text(); }

constexpr const char* kNumberMasks[] = {"##*", "##* ??*", "#*.##*", "#*.##* ??*", "##* ##*/##*", "##* ##*/##* ??*"};
constexpr const char* kCurrencyMasks[] = {"$ ##*", "##* $"};
constexpr const char* kDateMasks[] = {"mm/dd/yyyy", "dd/mm/yyyy", "yyyy/mm/dd", "?m/?d/yy", "?d/?m/yy", "yy/?m/?d"};

// A table entry of a command from 1, its text by string number or mask.
int32_t Chosen(int32_t command, int32_t count, std::string* out, int32_t firstString) {
  if (command < 1 || command > count) return kResultRefused;
  *out = Text(firstString + command - 1);
  return kResultOk;
}
template <size_t N>
int32_t ChosenMask(int32_t command, const char* const (&masks)[N], std::string* out) {
  if (command < 1 || command > int32_t(N)) return kResultRefused;
  *out = masks[command - 1];
  return kResultOk;
}

std::string StringSample(const std::string& mask) {
  std::string out;
  char digit = '0';
  char letter = 'a';
  for (const char c : mask) {
    if (c == '#') {
      out += digit;
      digit = digit == '9' ? '0' : char(digit + 1);
    } else if (c == '?' || c == 'X') {
      out += c == 'X' ? char(std::toupper(uint8_t(letter))) : letter;
      letter = letter == 'z' ? 'a' : char(letter + 1);
    } else {
      out += c;
    }
  }
  return out;
}

std::string NumberSample(const std::string& format, const std::string* unit) {
  const std::string u = unit != nullptr && !unit->empty() ? *unit : Text(kStrSampleUnit);
  switch (NumberFormatKind(format)) {
    case 1: return Text(kStrSampleWhole);
    case 2: return Text(kStrSampleWhole) + " " + u;
    case 3: return Text(kStrSampleDecimal);
    case 4: return Text(kStrSampleDecimal) + " " + u;
    case 5: return Text(kStrSampleFraction);
    case 6: return Text(kStrSampleFraction) + " " + u;
    default: return "";
  }
}

std::string CurrencySample(const std::string& format, const std::string* unit) {
  const std::string sign = unit != nullptr && !unit->empty() ? *unit : Text(kStrSampleSign);
  switch (CurrencyFormatKind(format)) {
    case 1: return sign + " " + Text(kStrSampleAmount);
    case 2: return Text(kStrSampleAmount) + " " + sign;
    default: return "";
  }
}

}  // namespace

void TypeName(uint32_t type, std::string* out) {
  if (type >= propertykit::kFirstPropertyType && type <= propertykit::kLastPropertyType)
    *out = Text(kStrTypeNames + int32_t(type) - 1);
}

void ColumnTitle(uint32_t column, std::string* out) {
  if (column >= 1 && column <= 5) *out = Text(kStrColumnTitles + int32_t(column) - 1);
}

void DefaultFormat(uint32_t type, std::string* out) {
  switch (type) {
    case propertykit::kTypeString: *out = ""; return;
    case propertykit::kTypeNumber: *out = kNumberMasks[0]; return;
    case propertykit::kTypeFixedList:
    case propertykit::kTypeVariableList: *out = Text(kStrDefaultEntry1) + ";" + Text(kStrDefaultEntry2); return;
    case propertykit::kTypeBoolean: *out = Text(kStrDefaultYes) + ";" + Text(kStrDefaultNo); return;
    case propertykit::kTypeCurrency: *out = kCurrencyMasks[0]; return;
    case propertykit::kTypeDate: *out = kDateMasks[0]; return;
    default: return;
  }
}

int32_t NumberFormatName(int32_t command, std::string* out) { return Chosen(command, 6, out, kStrNumberFormats); }
int32_t NumberFormatMask(int32_t command, std::string* out) { return ChosenMask(command, kNumberMasks, out); }
int32_t DateFormatName(int32_t command, std::string* out) { return Chosen(command, 6, out, kStrDateFormats); }
int32_t DateFormatMask(int32_t command, std::string* out) { return ChosenMask(command, kDateMasks, out); }
int32_t CurrencyFormatName(int32_t command, std::string* out) { return Chosen(command, 2, out, kStrCurrencyFormats); }
int32_t CurrencyFormatMask(int32_t command, std::string* out) { return ChosenMask(command, kCurrencyMasks, out); }

std::vector<std::string> ListEntries(const std::string& entries) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= entries.size()) {
    size_t end = entries.find(';', start);
    if (end == std::string::npos) end = entries.size();
    if (end > start) out.push_back(entries.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

bool IsFormatAcceptable(const std::string& format, uint32_t type) {
  switch (type) {
    case propertykit::kTypeString:
    case propertykit::kTypeNumber:
    case propertykit::kTypeCurrency:
    case propertykit::kTypeDate: return true;
    case propertykit::kTypeFixedList:
    case propertykit::kTypeVariableList: return !format.empty();
    case propertykit::kTypeBoolean: return !format.empty() && ListEntries(format).size() == 2;
    default: return false;
  }
}

std::string FormatDisplay(uint32_t type, const std::string& format) {
  std::string out;
  switch (type) {
    case propertykit::kTypeNumber: NumberFormatName(NumberFormatKind(format), &out); return out;
    case propertykit::kTypeCurrency: CurrencyFormatName(CurrencyFormatKind(format), &out); return out;
    case propertykit::kTypeDate: DateFormatName(DateFormatKind(format), &out); return out;
    default: return format;
  }
}

std::string BuildSampleText(const std::string& value, const std::string& format, uint32_t type,
                            const std::string* unit) {
  switch (type) {
    case propertykit::kTypeString: return StringSample(format);
    case propertykit::kTypeNumber: return NumberSample(format, unit);
    case propertykit::kTypeCurrency: return CurrencySample(format, unit);
    case propertykit::kTypeDate: {
      const int32_t kind = DateFormatKind(format);
      return kind != 0 ? Text(kStrSampleDates + kind - 1) : "";
    }
    case propertykit::kTypeFixedList:
    case propertykit::kTypeVariableList:
    case propertykit::kTypeBoolean: {
      const std::vector<std::string> entries = ListEntries(format);
      if (entries.empty()) return "";
      for (const std::string& entry : entries) {
        if (entry == value) return value;
      }
      return entries.front();
    }
    default: return value;
  }
}

FormatMemory::FormatMemory() {
  for (const uint32_t type : {propertykit::kTypeString, propertykit::kTypeNumber, propertykit::kTypeFixedList,
                              propertykit::kTypeBoolean, propertykit::kTypeCurrency, propertykit::kTypeDate}) {
    Entry entry{type, ""};
    DefaultFormat(type, &entry.format);
    entries_.push_back(std::move(entry));
  }
}

size_t FormatMemory::IndexOf(uint32_t type) const {
  if (type == propertykit::kTypeVariableList) type = propertykit::kTypeFixedList;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].type == type) return i;
  }
  return entries_.size();
}

int32_t FormatMemory::Lookup(uint32_t type, std::string* format) const {
  const size_t at = IndexOf(type);
  if (at == entries_.size()) return kResultRefused;
  *format = entries_[at].format;
  return kResultOk;
}

int32_t FormatMemory::Store(uint32_t type, const std::string& format) {
  const size_t at = IndexOf(type);
  if (at == entries_.size()) return kResultRefused;
  entries_[at].format = format;
  return kResultOk;
}

}  // namespace lm::userfields
