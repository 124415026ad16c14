// The named choices of a property's format: type names, the grid's column
// titles, the six number and date formats and the two currency formats
// with their masks, each type's default format and the dialog's memory of
// the last one used, whether a typed format is acceptable, the Format cell
// of a record and the sample a format gives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lm::userfields {

// Each leaves `out` unchanged for a number outside its table.
void TypeName(uint32_t type, std::string* out);
void ColumnTitle(uint32_t column, std::string* out);
void DefaultFormat(uint32_t type, std::string* out);
// -1 for a command outside 1..6.
int32_t NumberFormatName(int32_t command, std::string* out);
int32_t NumberFormatMask(int32_t command, std::string* out);
int32_t DateFormatName(int32_t command, std::string* out);
int32_t DateFormatMask(int32_t command, std::string* out);
// 1 or 2 as CurrencyFormatKind; -1 for another command.
int32_t CurrencyFormatName(int32_t command, std::string* out);
int32_t CurrencyFormatMask(int32_t command, std::string* out);

// The pieces of a list text between ";", empty pieces dropped, spaces kept.
std::vector<std::string> ListEntries(const std::string& entries);

bool IsFormatAcceptable(const std::string& format, uint32_t type);
// What the Format column shows: the name of a number, currency or date
// mask (empty for a mask that is none of them), the text itself otherwise.
std::string FormatDisplay(uint32_t type, const std::string& format);
// The sample output of a format (without its quotes); `unit` may be null.
std::string BuildSampleText(const std::string& value, const std::string& format, uint32_t type,
                            const std::string* unit);

// The last format used for each type, for one run of the Define Properties
// dialog; the two list types share one entry.
class FormatMemory {
 public:
  FormatMemory();
  // -1 for a type without an entry.
  int32_t Lookup(uint32_t type, std::string* format) const;
  int32_t Store(uint32_t type, const std::string& format);

 private:
  struct Entry {
    uint32_t type;
    std::string format;
  };
  size_t IndexOf(uint32_t type) const;
  std::vector<Entry> entries_;
};

}  // namespace lm::userfields
