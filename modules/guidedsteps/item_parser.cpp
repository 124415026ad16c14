// Reading item lines. Each item is read field by field from its text up to
// the line's next ';'; a field that must be followed by another ends at a
// ',', the last field of an item at the ',' or the item's end.
#include "item_parser.h"

#include <cstdlib>
#include <new>
#include <string>

#include "wizard_ids.h"

namespace lm::guidedsteps {
namespace {

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// A name or type: leading blanks skipped, cut at the first blank.
std::string_view Word(std::string_view field) {
  field = SkipBlanks(field);
  const size_t blank = field.find_first_of(" \t");
  return blank == std::string_view::npos ? field : field.substr(0, blank);
}

std::string Capped(std::string_view text, size_t size) { return std::string(text.substr(0, size - 1)); }

class Fields {
 public:
  explicit Fields(std::string_view item) : rest_(item) {}

  // The next field, which must end at a ','; false when none follows.
  bool Inner(std::string_view& field) {
    const size_t comma = rest_.find(',');
    if (comma == std::string_view::npos) return false;
    field = rest_.substr(0, comma);
    rest_.remove_prefix(comma + 1);
    return true;
  }
  // The item's last field: up to a ',' or the item's end.
  std::string_view Last() {
    const size_t comma = rest_.find(',');
    const std::string_view field = rest_.substr(0, comma);
    rest_.remove_prefix(comma == std::string_view::npos ? rest_.size() : comma + 1);
    return field;
  }
  bool AtEnd() const { return SkipBlanks(rest_).empty(); }
  std::string_view& rest() { return rest_; }

 private:
  std::string_view rest_;
};

bool Number(std::string_view field, bool fraction, double& value) {
  field = SkipBlanks(field);
  if (field.empty()) return false;
  const std::string text(field);
  value = fraction ? std::atof(text.c_str()) : double(std::atoi(text.c_str()));
  return true;
}

bool Short(std::string_view field, int16_t& value) {
  double number = 0;
  if (!Number(field, false, number)) return false;
  value = int16_t(number);
  return true;
}

// A static's text: ",," stands for one comma, a single ',' ends the text.
bool StaticText(Fields& fields, std::string& text) {
  std::string_view& rest = fields.rest();
  rest = SkipBlanks(rest);
  size_t i = 0;
  text.clear();
  while (i < rest.size()) {
    if (rest[i] != ',') {
      text += rest[i++];
      continue;
    }
    if (i + 1 < rest.size() && rest[i + 1] == ',') {
      text += ',';
      i += 2;
      continue;
    }
    rest.remove_prefix(i + 1);
    if (text.size() >= size_t(kTextSize)) text.resize(size_t(kTextSize) - 1);
    return true;
  }
  return false;
}

ParseStatus ParseItem(std::string_view itemText, WizardItem& item) {
  Fields fields(itemText);
  std::string_view field;
  if (!fields.Inner(field)) return kMissingSeparator;
  item.name = Capped(Word(field), size_t(kNameSize));
  if (!fields.Inner(field)) {
    // The type may end the item only for types that take no more fields: none do.
    return Word(fields.Last()).empty() ? kEmptyType : kMissingSeparator;
  }
  item.type = Capped(Word(field), 20);
  if (item.type.empty()) return kEmptyType;
  const ItemType type = TypeOf(item.type);
  if (type == ItemType::kUnknown) return kUnknownType;
  if (type != ItemType::kStatic && item.name.empty()) return kEmptyName;
  switch (type) {
    case ItemType::kEdit:
      if (!fields.Inner(field)) return kMissingSeparator;
      if (!Short(field, item.x) || !Short(fields.Last(), item.width)) return kEmptyNumber;
      return kParsed;
    case ItemType::kNumEdit: {
      if (!fields.Inner(field)) return kMissingSeparator;
      if (!Short(field, item.x)) return kEmptyNumber;
      if (!fields.Inner(field)) return kMissingSeparator;
      if (!Short(field, item.width)) return kEmptyNumber;
      if (!fields.Inner(field)) return kMissingSeparator;
      if (!Short(field, item.fractional)) return kEmptyNumber;
      const bool fraction = item.fractional != 0;
      if (!fields.Inner(field)) return kMissingSeparator;
      if (!Number(field, fraction, item.minimum)) return kEmptyNumber;
      if (!fields.Inner(field)) return kMissingSeparator;
      if (!Number(field, fraction, item.maximum)) return kEmptyNumber;
      if (!Number(fields.Last(), fraction, item.preset)) return kEmptyNumber;
      return kParsed;
    }
    case ItemType::kPopup:
      if (!fields.Inner(field)) return kMissingSeparator;
      if (!Short(field, item.x)) return kEmptyNumber;
      if (!fields.Inner(field)) {
        if (!Short(fields.Last(), item.width)) return kEmptyNumber;
        return kParsed;
      }
      if (!Short(field, item.width)) return kEmptyNumber;
      while (!fields.AtEnd()) {
        std::string_view choice = SkipBlanks(fields.Last());
        while (!choice.empty() && choice.back() == ' ') choice.remove_suffix(1);
        const bool separator = choice == "SEPARATOR" || choice == "-";
        item.popupChoices.push_back(separator ? std::string() : Capped(choice, size_t(kPopupChoiceSize)));
      }
      return kParsed;
    case ItemType::kButton:
      if (!fields.Inner(field)) return kMissingSeparator;
      item.text = Capped(SkipBlanks(field), size_t(kTextSize));
      if (!Short(fields.Last(), item.x)) return kEmptyNumber;
      return kParsed;
    case ItemType::kStatic:
      if (!StaticText(fields, item.text)) return kMissingSeparator;
      if (!fields.Inner(field)) return kMissingSeparator;
      if (!Short(field, item.x) || !Short(fields.Last(), item.width)) return kEmptyNumber;
      return kParsed;
    case ItemType::kCheckbox:
      if (!fields.Inner(field)) return kMissingSeparator;
      item.text = Capped(SkipBlanks(field), size_t(kTextSize));
      if (!fields.Inner(field)) return kMissingSeparator;
      if (!Short(field, item.x) || !Short(fields.Last(), item.width)) return kEmptyNumber;
      return kParsed;
    case ItemType::kRadioGroup: {
      int16_t count = 0;
      const bool more = fields.Inner(field);
      if (!Short(more ? field : fields.Last(), count)) return kEmptyCount;
      // A choice that cannot be read ends the list, not the item.
      for (int16_t i = 0; more && i < count; ++i) {
        RadioChoice choice;
        std::string_view label, x, width;
        if (!fields.Inner(label) || !fields.Inner(x) || !fields.Inner(width)) break;
        choice.label = Capped(SkipBlanks(label), size_t(kTextSize));
        if (!Short(x, choice.x) || !Short(width, choice.width) || !Short(fields.Last(), choice.line)) break;
        item.radioChoices.push_back(std::move(choice));
      }
      return kParsed;
    }
    case ItemType::kUnknown: break;
  }
  return kUnknownType;
}

}  // namespace

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

ItemType TypeOf(std::string_view type) {
  struct Name {
    const char* text;
    ItemType type;
  };
  static constexpr Name kNames[] = {
      {"Edit", ItemType::kEdit},
      {"NumEdit", ItemType::kNumEdit},
      {"Popup", ItemType::kPopup},
      {"Button", ItemType::kButton},
      {"Static", ItemType::kStatic},
      {"Checkbox", ItemType::kCheckbox},
      {"RadioGroup", ItemType::kRadioGroup},
  };
  for (const Name& name : kNames) {
    if (SameLetters(type, name.text)) return name.type;
  }
  return ItemType::kUnknown;
}

ParseStatus ParseDialogItems(std::string_view section, std::vector<WizardItem>& items) {
  try {
    int16_t row = 0;
    while (!section.empty() && section.front() != '\0') {
      const size_t end = section.find('\0');
      std::string_view line = section.substr(0, end);
      section.remove_prefix(end == std::string_view::npos ? section.size() : end + 1);
      // Items one after another, each up to the next ';'; the line ends when none follows.
      while (true) {
        const size_t semicolon = line.find(';');
        WizardItem& item = items.emplace_back();
        item.row = row;
        if (const ParseStatus status = ParseItem(line.substr(0, semicolon), item); status != kParsed) return status;
        if (semicolon == std::string_view::npos) break;
        line.remove_prefix(semicolon + 1);
        if (SkipBlanks(line).empty()) break;
      }
      ++row;
    }
    return kParsed;
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
}

}  // namespace lm::guidedsteps
