// What the camera information dialog shows of a camera record: numbers in
// the dialog's styles, the picture's components, the rows of the
// "Conditions" page (string ids of the module's texts, or formatted values),
// and whether a related sound file's name may be played.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "coders/exif_record.h"

namespace lm::rasterport {

// Style '.': "%.2f" of the quotient (0 for a zero denominator); '/': the
// numerator, "/" and the denominator; any other: "%.0f" of the quotient.
std::string FormatRational(uint32_t numerator, uint32_t denominator, char style);
std::string FormatSRational(int32_t numerator, int32_t denominator, char style);

// The four component bytes: "Y", "Cb", "Cr", "R", "G", "B" or "?", each
// nonzero byte after the first position with "-" before it.
std::string ComponentsText(const uint8_t components[4]);

// A row's name and value: a string id of the module, or 0 and the text.
struct CameraTextRow {
  int32_t nameId;
  int32_t valueId;
  std::string value;
  bool operator==(const CameraTextRow&) const = default;
};
// The rows of the "Conditions" page in their order, one for each value the
// record holds.
std::vector<CameraTextRow> ConditionRows(const ExifRecord& record);

// The Image page's colour space, as a string id.
int32_t ColourSpaceTextId(const ExifRecord& record);

// The related sound file's name as stored (at most 12 characters).
std::string SoundFileName(const ExifRecord& record);
// A name taken from a file is played only when it is a bare file name: no
// folder separator, drive colon, "..", or control character.
bool IsPlayableSoundName(const std::string& name);

}  // namespace lm::rasterport
