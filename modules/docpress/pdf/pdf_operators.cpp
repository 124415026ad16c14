#include "pdf/pdf_operation.h"

#include <array>
#include <cmath>

#include "exportkit/errors.h"
#include "pdf/pdf_errors.h"

namespace lm::docpress {
namespace {

constexpr PdfOperatorEntry kOperators[] = {
    {501, "b", nullptr},   {502, "B", nullptr},   {505, "BI", nullptr}, {506, "BT", nullptr},  {566, "MP", "N"},
    {567, "DP", "NO"},     {568, "BDC", "NO"},    {569, "BMC", "N"},    {570, "EMC", nullptr}, {507, "c", "FFFFFF"},
    {508, "cm", "FFFFFF"}, {509, "d", "AI"},      {510, "d0", "II"},    {511, "d1", "IIIIII"}, {512, "Do", "N"},
    {513, "EI", nullptr},  {514, "ET", nullptr},  {515, "f", nullptr},  {517, "g", "F"},       {518, "G", "F"},
    {519, "h", nullptr},   {520, "i", "F"},       {521, "ID", nullptr}, {522, "j", "I"},       {523, "J", "I"},
    {524, "k", "FFFF"},    {525, "K", "FFFF"},    {526, "l", "FF"},     {527, "m", "FF"},      {528, "M", "F"},
    {529, "n", nullptr},   {530, "q", nullptr},   {531, "Q", nullptr},  {571, "gs", "N"},      {532, "re", "FFFF"},
    {533, "rg", "FFF"},    {534, "RG", "FFF"},    {535, "s", nullptr},  {536, "S", nullptr},   {537, "Tc", "F"},
    {538, "Td", "FF"},     {539, "TD", "FF"},     {540, "Tf", "NF"},    {541, "Tj", "S"},      {542, "TJ", "A"},
    {543, "TL", "F"},      {544, "Tm", "FFFFFF"}, {545, "Tr", "I"},     {546, "Ts", "F"},      {547, "Tw", "F"},
    {548, "Tz", "F"},      {550, "v", "FFFF"},    {551, "w", "F"},      {552, "W", nullptr},   {554, "y", "FFFF"},
    {562, "sc", "IIII"},   {563, "SC", "IIII"},   {564, "cs", "N"},     {565, "CS", "N"},      {555, "b*", nullptr},
    {556, "B*", nullptr},  {557, "f*", nullptr},  {558, "T*", nullptr}, {559, "W*", nullptr},  {560, "'", "S"},
    {561, "\"", "FFS"},
};

}  // namespace

const PdfOperatorEntry* PdfFindOperator(uint32_t id) {
  // The ids lie close together: one slot an id from the first, looked up
  // twice for every operation of a page.
  constexpr uint32_t kFirst = 501, kLast = 571;
  static const auto slots = [] {
    std::array<const PdfOperatorEntry*, kLast - kFirst + 1> table{};
    for (const PdfOperatorEntry& entry : kOperators) table[entry.id - kFirst] = &entry;
    return table;
  }();
  return id >= kFirst && id <= kLast ? slots[id - kFirst] : nullptr;
}

}  // namespace lm::docpress
