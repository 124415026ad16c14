// The paint records of the document file beside its inks: strokes with
// their kinds, dashes and arrowheads, the document's dash table and drawing
// scales, where box-placed fills lie, and the checks of pattern ink data.
//
//   "dashes":  [ {"scale": 1, "lengths": [6, 4]}, ... ]           (top level)
//   "strokes": [ {"width": 1, "height": 2, "cap": "round", "join": "miter",
//                 "miterLimit": 4, "type": 1, "dash": 1, "words": [w8, w12, w28],
//                 "arrowheads": {"start": "<base64>", "end": "<base64>", "mode": 0}},
//                {"type": "plin", "dash": 0, "data": "<base64>"}, ... ]
//   "document": {..., "drawingScales": [ {"name": "1:100", "scale": [a, b], "origin": [h, v]} ],
//                "currentFill": ink index, "currentPen": ink index}
//   object:    {..., "fillGeometry": [g0 .. g9], "fillBox": [t, l, b, r], "penGeometry", "penBox"}
//
// "height" is written when it is not the width, "words" when they are not
// zero; "dash" names a dash from 1 (0 solid). A file may say "byteOrder":
// "big" (or "little"): the data of inks that modules own is then in that
// order, and each owner is asked to put it in the host's (TM_SWAP_FILL_DATA).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "document_file_plans.h"

#include "host/document_model.h"

namespace lm::host::docfile {

using nlohmann::json;

StrokePlan ReadStroke(const json& value, const JsonPath& path, size_t dashCount);
// A stroke of a version-1 file, which may have been written before the
// document had a dash table (`withDashTable` false: the file has no
// "dashes"); a stroke in that earlier form is read as it was drawn then.
StrokePlan ReadStroke(const json& value, const JsonPath& path, size_t dashCount, bool withDashTable);
json StrokeJson(const Stroke& stroke);

std::vector<DashRecord> ReadDashes(const json& value, const JsonPath& path);
json DashesJson(const std::vector<DashRecord>& dashes);

std::vector<DrawingScale> ReadScales(const json& value, const JsonPath& path);
json ScalesJson(const std::vector<DrawingScale>& scales);

// The layout of "<prefix>Geometry" and "<prefix>Box" of an object, when it has one.
std::optional<InkLayout> ReadLayout(const json& object, const JsonPath& path, const char* prefix);
void WriteLayout(const std::optional<InkLayout>& layout, const char* prefix, json& object);

// True when the file's owner data is big-endian ("byteOrder").
bool ReadBigEndian(const json& root);

// Refuses ink data that the host reads itself and that is not of its form.
// (`bigEndian`: as the data will be once its owner has swapped it).
void CheckInkData(uint32_t type, const std::vector<std::byte>& data, bool bigEndian, const JsonPath& path);

}  // namespace lm::host::docfile
