// The readers of the document file's JSON values: each checks its value and
// throws DocumentFileError with the value's JSON path when it is not what
// the file format asks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/document_file.h"
#include "host/document_file_format.h"
#include "sdk/matrix.h"
#include "sdk/records.h"

namespace lm::host::docfile {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& path, std::string problem);
std::string TypeName(const json& value);
// Every member of `object` must be one of `known`: a misspelt member would
// otherwise be dropped without a word.
const json& Object(const json& value, const std::string& path, std::initializer_list<const char*> known);
const json* Optional(const json& object, const char* key);
const json& Required(const json& object, const std::string& path, const char* key);
int64_t Integer(const json& value, const std::string& path, int64_t minimum, int64_t maximum);
int32_t Int32(const json& value, const std::string& path);
uint32_t Word(const json& value, const std::string& path);
Fixed FixedValue(const json& value, const std::string& path);
const json& Array(const json& value, const std::string& path, size_t size = SIZE_MAX);
std::string Text(const json& value, const std::string& path, size_t maxBytes = SIZE_MAX);
bool Bool(const json& value, const std::string& path);
std::vector<std::byte> Bytes(const json& value, const std::string& path);
uint32_t Code(const json& value, const std::string& path);
int32_t Named(const json& value, const std::string& path, const std::vector<NamedValue>& names);
FixedRect Rect(const json& value, const std::string& path);
FixedPoint Point(const json& value, const std::string& path);
Matrix MatrixValue(const json& value, const std::string& path);
ColorRecord Color(const json& value, const std::string& path);

}  // namespace lm::host::docfile
