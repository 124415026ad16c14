// The values the open dialog's PDF reader keeps: array elements, dictionary
// entries and indirect objects as read from the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lm::import {

enum PdfType : int32_t {
  kPdfNone = 0,
  kPdfBoolean = 1,
  kPdfNumber = 2,
  kPdfString = 3,
  kPdfName = 4,
  kPdfArrayValue = 5,
  kPdfDictionaryValue = 6,
  kPdfStream = 7,
  kPdfReference = 10,
};

struct PdfArray;

struct PdfValue {
  int32_t type = kPdfNone;
  double number = 0;  // a number, or 1 and 0 for a boolean
  std::string text;   // a string's bytes or a name's characters
  std::unique_ptr<PdfArray> array;
  int32_t objectNumber = 0;  // of a reference
  int32_t generation = 0;

  bool Is(int32_t t) const { return type == t; }
  bool IsName(std::string_view name) const { return type == kPdfName && text == name; }
};

struct PdfArray {
  std::vector<PdfValue> elements;
  int32_t Count() const { return int32_t(elements.size()); }
  // Elements are numbered from 1; element 0 is element 1. Null past the end.
  const PdfValue* At(int32_t index) const;
};

struct PdfDictionary {
  std::vector<std::pair<std::string, PdfValue>> entries;
  // The first entry of exactly this key, or null.
  const PdfValue* Find(std::string_view key) const;
  void Add(std::string key, PdfValue value) { entries.emplace_back(std::move(key), std::move(value)); }
};

// One indirect object: its dictionary (also a stream's) and its value.
struct PdfObject {
  int32_t number = 0;
  int32_t generation = 0;
  std::unique_ptr<PdfDictionary> dictionary;
  int32_t valueType = kPdfNone;  // kPdfNone, kPdfNumber, kPdfArrayValue or kPdfStream
  double value = 0;
  std::unique_ptr<PdfArray> array;
  std::vector<uint8_t> stream;

  void Release() { *this = PdfObject{}; }
};

}  // namespace lm::import
