// What the filters share of the host's filter entry protocol: the About box,
// the settings block's life (Parameters, Prepare), bands and plane rules, the
// PassContinue skeleton, the band addresses, the unmatting around point
// operations, and the scripting descriptor's integers. filter_base.h answers
// the selectors with them.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>

#include "pixelkit/pixel_rows.h"
#include "sdk/filter_records.h"
#include "sdk/procs/files_types.h"

namespace lm {
struct ActionReader;
struct ActionWriter;
struct ActionService;
}  // namespace lm

namespace lm::pixelfx {

// Which planes a pass steps through (its limit, from `planes`).
enum class PlaneRule : uint8_t {
  kWithTransparency,  // planes + 1 when the image has a transparency plane
  kColourOnly,        // planes - 1 when it has one
  kAllPlanes,         // planes
};
int16_t PlaneLimit(const FilterRecord& record, PlaneRule rule);

inline bool IsEmpty(const Rect16& r) { return r.top >= r.bottom || r.left >= r.right; }
inline int32_t Area(const Rect16& r) { return IsEmpty(r) ? 0 : (r.bottom - r.top) * (r.right - r.left); }

// The filters and the paint tools share one banding (pixelkit).
using pixelkit::SplitRectIntoBands;

// The About box: the title string `titleId` followed by the credit line.
void ShowAbout(int32_t titleId);

// The two progress counters of one filter.
struct Progress {
  int32_t done = 0;
  int32_t total = 0;
};

// The settings block: made (and handed to the host to keep) when the record
// has none. The host's error, or 0.
int16_t EnsureSettingsBlock(FilterRecord& record, uint32_t size, bool* made);

// One PassContinue: the work rectangle of one plane (or of the planes the
// pass set), grown by `reach` with replicated edges, cut into the host's
// bands for `band`.
struct PassShape {
  int16_t reach = 0;
  PlaneRule rule = PlaneRule::kAllPlanes;
  FilterBandProc band = nullptr;
  void* context = nullptr;
  bool labLightnessOnly = false;  // in a Lab image the pass ends after plane 0
};
int16_t PassContinue(FilterRecord& record, const PassShape& shape, Progress& progress);
// The first step of one: the work rectangle of the pass's planes asked for,
// its input grown by `reach` with replicated edges; advanceState's status.
int16_t DeliverWorkPlane(FilterRecord& record, int16_t reach);
// Whether the delivery holds pixels: a plane the image does not have comes back empty.
bool DeliveredPixels(const FilterRecord& record);
// The end of one plane's step: the next plane, the progress and the abort
// test, the end of the pass after the rule's last plane (or after a Lab
// image's lightness), the input rectangle following the output's.
int16_t EndPlane(FilterRecord& record, PlaneRule rule, bool labLightnessOnly, Progress& progress);
// PassStart of the one-plane filters.
inline int16_t PassStartFirstPlane(FilterRecord& record) {
  record.outLoPlane = record.outHiPlane = 0;
  return 0;
}

// The band's first input and output bytes, against the delivered rectangles
// (`bytesPerPixel` interleaved planes a pixel).
const uint8_t* BandInput(const FilterRecord& record, const Rect16& band, int32_t bytesPerPixel = 1);
uint8_t* BandOutput(const FilterRecord& record, const Rect16& band, int32_t bytesPerPixel = 1);

// One PassContinue that covers the whole work rectangle with the planes the
// pass set (interleaved) in a single step, then ends the pass: no progress,
// no cancel test.
int16_t SingleStepPass(FilterRecord& record, FilterBandProc band);

// A point operation on one band of `n` interleaved planes: `operation` reads
// the true colours (the input, or the output unmatted from white against
// the image's transparency channel) and writes the output, which is matted
// again afterwards.
using InterleavedOperation = void (*)(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                                      uint8_t* destination, int32_t destinationRowBytes, const void* data);
void InterleavedOperationBand(const Rect16& band, FilterRecord& record, int32_t n, InterleavedOperation operation,
                              const void* data);

// A point operation on one band of one plane: `map` works in place on the
// output, which holds the true colours (unmatted from white against the
// image's transparency when it has one, matted again afterwards) or a copy
// of the input.
using InPlaceOperation = void (*)(int32_t rows, int32_t columns, uint8_t* pixels, int32_t rowBytes, const void* data);
void PointOperationBand(const Rect16& band, FilterRecord& record, InPlaceOperation operation, const void* data);

// One band of one plane mapped through a 256-entry table, as
// PointOperationBand does.
void MapBandThroughTable(const Rect16& band, FilterRecord& record, const uint8_t* table);

// Selector 28 of the filters whose 4-byte block is a settings file's
// reference: `read` takes the file into the settings, the run starts again
// (inside a run), and the descriptor is written when both succeeded. The
// first error, or 0; another block is ignored with 0.
struct ParameterFileRoad {
  int16_t (*read)(FilterRecord& record, FileSpec file);
  int16_t (*rerun)(FilterRecord& record);
  int16_t (*describe)(FilterRecord& record);
};
int16_t SetParameterFile(FilterRecord& record, const intptr_t* data, const ParameterFileRoad& road);

// The four-character code of the text's first four characters (a key
// alias made at run time, such as "ep12").
inline uint32_t FourCCOfText(const char* text) {
  return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 | uint32_t(uint8_t(text[2])) << 8 |
         uint32_t(uint8_t(text[3]));
}

// Scripting descriptors of numbers: integers, booleans and doubles. Reading
// takes the items in `keys`' order, each under its number or its
// four-character alias with the key's type; the values are stored only when
// all were read. The reader's status (0 when there is no descriptor).
enum class DescriptorType : uint8_t { kInteger, kBoolean, kDouble };
struct DescriptorKey {
  uint32_t key;
  uint32_t alias;
  DescriptorType type = DescriptorType::kInteger;
};
// With `leadingOnly` the keys must be the descriptor's first items: the
// first item that is not the next key ends the reading.
int16_t ReadDescriptorValues(FilterRecord& record, std::span<const DescriptorKey> keys, double* values,
                             bool leadingOnly = false);
// The descriptor's first items matched in turn against the keys (item i
// against keys[i]): a matching item is read, another passed over, up to
// keys.size() items. When no read failed, the values of the items read
// replace theirs in `values` and `found` says which; the others keep theirs.
int16_t ReadDescriptorValuesInTurn(FilterRecord& record, std::span<const DescriptorKey> keys, double* values,
                                   bool* found);
// Writes the values under the keys' numbers into the record's descriptor,
// the old one disposed.
int16_t WriteDescriptorValues(FilterRecord& record, std::span<const DescriptorKey> keys, const double* values);

// A descriptor's number as a field's type: integers wrap as the 32-bit
// values they were read as.
template <typename Field>
Field DescriptorFieldValue(double value) {
  if constexpr (std::is_floating_point_v<Field>) {
    return Field(value);
  } else {
    return Field(int64_t(value));
  }
}

// Reads the descriptor's values into the fields, in `keys`' order; a field
// keeps its value unless all were read.
template <typename... Fields>
int16_t ReadDescriptorFields(FilterRecord& record, std::span<const DescriptorKey, sizeof...(Fields)> keys,
                             Fields&... fields) {
  double values[] = {double(fields)...};
  const int16_t status = ReadDescriptorValues(record, keys, values);
  size_t next = 0;
  ((fields = DescriptorFieldValue<Fields>(values[next++])), ...);
  return status;
}
// The same for keys that must lead the descriptor.
template <typename... Fields>
int16_t ReadLeadingDescriptorFields(FilterRecord& record, std::span<const DescriptorKey, sizeof...(Fields)> keys,
                                    Fields&... fields) {
  double values[] = {double(fields)...};
  const int16_t status = ReadDescriptorValues(record, keys, values, true);
  size_t next = 0;
  ((fields = DescriptorFieldValue<Fields>(values[next++])), ...);
  return status;
}
template <typename... Fields>
int16_t WriteDescriptorFields(FilterRecord& record, std::span<const DescriptorKey, sizeof...(Fields)> keys,
                              const Fields&... fields) {
  const double values[] = {double(fields)...};
  return WriteDescriptorValues(record, keys, values);
}

// Selector 29: every item of the request's input passes through `item`
// (which reads what it takes and writes the translation, or skips the item
// by reading nothing), until one answers nonzero; the output is made only
// when all succeeded, else it is none. The status, -1 without a reader.
using TranslateItem = int32_t (*)(ActionService& actions, ActionReader* reader, ActionWriter* writer, uint32_t key,
                                  uint32_t type);
int16_t TranslateDescriptor(const FilterConvertRequest& request, TranslateItem item);

// Runs `body` with the host's colour calibration suite (version 1) and
// image mode suite (version 2) acquired, and releases them; a failed
// acquisition is the result, with what was acquired released.
int16_t WithColourSuites(FilterRecord& record, int16_t (*body)(FilterRecord& record));

// The block behind selector 28's handle, with its size; null when there is none.
const uint8_t* ParameterBlock(const intptr_t* data, uint32_t* size);
// The block when it has exactly `size` bytes and the record has settings to
// take it; else null, and the selector is answered 0 with nothing changed.
const uint8_t* ParameterBlockOf(const FilterRecord& record, const intptr_t* data, uint32_t size);

}  // namespace lm::pixelfx
