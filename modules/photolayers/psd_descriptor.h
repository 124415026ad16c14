// Descriptors: the typed key/value records in which a layer keeps its fill,
// effect and stroke settings. Read into a tree, so that a list (a gradient's
// stops) is walked item by item instead of searched for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lm::photolayers {

struct PsdItem {
  // The item's key (four characters, or a longer name); empty in a list.
  std::string key;
  // Its type as four characters: "Objc", "VlLs", "doub", "UntF", "long",
  // "bool", "enum", "TEXT" and the others the format has.
  std::string type;
  // "doub", "UntF" (its unit in `text`), "long" and "comp" values; "bool" as 0 or 1.
  double number = 0;
  // "enum": its value; "TEXT": the text's characters below 256.
  std::string text;
  // The items of an "Objc" or a "VlLs".
  std::vector<PsdItem> items;
  // Where an "Objc" lies in the bytes read: its class and items.
  const uint8_t* begin = nullptr;
  uint64_t size = 0;

  // The first item of `key`; null when there is none.
  const PsdItem* Find(const std::string& key) const;
  // The number of item `key`, or `fallback` when there is none.
  double Number(const std::string& key, double fallback) const;
};

// Reads the descriptor at `data` (its class name, class id and items) into
// `out`; false when it runs past `size`, nests too deep or holds a type
// the format does not have.
bool ReadPsdDescriptor(const uint8_t* data, uint64_t size, PsdItem& out);

}  // namespace lm::photolayers
