// The status line's numbers in the current document's unit (its unit record:
// the one the rulers and the object specs measure in), points without a
// document.
#include "ui_status_units.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "host/document_units.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/strings_format.h"
#include "host/ui.h"

namespace lm::host {
namespace {

struct ShownUnit {
  double pointsPerUnit = 1.0;
  int32_t places = 1;
  std::string name = "pt";
};

ShownUnit CurrentUnit() {
  ShownUnit unit;
  const Document* document = CurrentHost().documents().current();
  if (document == nullptr) return unit;
  const DocumentUnitRecord record = DocumentUnitOf(*document);
  if (record.scale > 0) unit.pointsPerUnit = FixedToDouble(record.scale);
  unit.places = record.places;
  // The record's short name is written with a full stop ("cm."), which the
  // status line leaves off.
  unit.name.assign(record.name, strnlen(record.name, sizeof record.name));
  if (!unit.name.empty() && unit.name.back() == '.') unit.name.pop_back();
  return unit;
}

char Separator() {
  const char separator = CurrentHost().globals().decimalSeparator;
  return separator != '\0' ? separator : '.';
}

// Field 3's numbers: two decimals in the document's unit, without its name.
std::string StatusNumber(Fixed value, const ShownUnit& unit) {
  return FormatDecimals(FixedToDouble(value) / unit.pointsPerUnit, 2, Separator());
}

std::string Distance(Fixed value, const ShownUnit& unit) {
  return FormatDecimals(FixedToDouble(value) / unit.pointsPerUnit, unit.places, Separator()) + " " + unit.name;
}

int32_t CopyOut(const std::string& text, char* out, int32_t size) {
  if (out == nullptr || size <= 0) return -1;
  if (text.size() + 1 > size_t(size)) {
    out[0] = '\0';
    return -1;
  }
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 0;
}

Status& StatusLine() { return CurrentHost().ui().status(); }

}  // namespace

void ServiceShowStatusRect(const FixedRect* rect) {
  if (rect == nullptr || !StatusLine().shown()) return;
  const ShownUnit unit = CurrentUnit();
  StatusLine().SetText(3, "x " + StatusNumber(rect->left, unit) + " y " + StatusNumber(rect->top, unit) + " w " +
                              StatusNumber(rect->right - rect->left, unit) + " h " +
                              StatusNumber(rect->bottom - rect->top, unit));
}

void ServiceShowStatusPoint(Fixed v, Fixed h) {
  if (!StatusLine().shown()) return;
  const ShownUnit unit = CurrentUnit();
  StatusLine().SetText(3, "x " + StatusNumber(h, unit) + " y " + StatusNumber(v, unit));
}

int32_t ServiceFormatDistance(Fixed value, char* out, int32_t size) {
  return CopyOut(Distance(value, CurrentUnit()), out, size);
}

int32_t ServiceFormatPoint(Fixed v, Fixed h, char* out, int32_t size) {
  const ShownUnit unit = CurrentUnit();
  return CopyOut(Distance(h, unit) + ", " + Distance(v, unit), out, size);
}

}  // namespace lm::host
