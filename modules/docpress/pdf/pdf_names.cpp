#include "pdf/pdf_names.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace lm::docpress {
namespace {

// Sorted by text on first use for the look-ups by text.
const std::vector<const PdfStdName*>& SortedNames() {
  static const std::vector<const PdfStdName*> sorted = [] {
    std::vector<const PdfStdName*> names;
    names.reserve(kPdfStdNameCount);
    for (const PdfStdName& name : kPdfStdNames) names.push_back(&name);
    std::sort(names.begin(), names.end(),
              [](const PdfStdName* a, const PdfStdName* b) { return std::strcmp(a->text, b->text) < 0; });
    return names;
  }();
  return sorted;
}

std::vector<std::string>& DynamicNames() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

uint32_t PdfStdNameId(const char* text) {
  if (text == nullptr) return 0;
  const auto& names = SortedNames();
  size_t low = 0;
  size_t high = names.size();
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    const int order = std::strcmp(names[mid]->text, text);
    if (order == 0) return names[mid]->id;
    if (order < 0)
      low = mid + 1;
    else
      high = mid;
  }
  return 0;
}

const char* PdfStdNameText(uint32_t id) {
  for (const PdfStdName& name : kPdfStdNames)
    if (name.id == id) return name.text;
  return nullptr;
}

uint32_t PdfNameToId(const char* text) {
  if (text == nullptr) return 0;
  if (const uint32_t id = PdfStdNameId(text)) return id;
  auto& names = DynamicNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == text) return kPdfDynamicNameBase | static_cast<uint32_t>(i + 1);
  return PdfNewResourceName(text);
}

uint32_t PdfNewResourceName(const char* text) {
  auto& names = DynamicNames();
  const size_t n = names.size() + 1;
  // The low 16 bits hold the number; a list that full cannot name more.
  if (n > 0xFFFF) return 0;
  if (text != nullptr) {
    names.emplace_back(text);
  } else {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "Rx%02zu", n);
    names.emplace_back(buffer);
  }
  return kPdfDynamicNameBase | static_cast<uint32_t>(n);
}

const char* PdfNameText(uint32_t id) {
  if (!IsDynamicName(id)) return PdfStdNameText(id);
  const auto& names = DynamicNames();
  const uint32_t n = id & 0xFFFFu;
  if (n == 0 || n > names.size()) return nullptr;
  return names[n - 1].c_str();
}

void PdfFreeDynamicNames() { DynamicNames().clear(); }

void PdfEscapeName(const char* text, char* output, size_t capacity) {
  static const char kHex[] = "0123456789ABCDEF";
  if (capacity == 0) return;
  size_t out = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    const bool plain = *p >= 33 && *p <= 126 && std::strchr("%()[]{}#/", *p) == nullptr;
    const size_t need = plain ? 1 : 3;
    if (out + need + 1 > capacity) break;
    if (plain) {
      output[out++] = static_cast<char>(*p);
    } else {
      output[out++] = '#';
      output[out++] = kHex[*p >> 4];
      output[out++] = kHex[*p & 15];
    }
  }
  output[out] = '\0';
}

}  // namespace lm::docpress
