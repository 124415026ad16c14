// What a PDF read drew past or drew otherwise than the file asks: the faults
// poppler reported (each kind once, with the page it was first met on), the
// blend modes and soft masks the host cannot compose; told on stderr, a line
// for each, when the read ends. Reads are serialised by the library's entry,
// so one record serves.
#pragma once

#include <string>
#include <vector>

namespace filterkit::detail {

struct Fault {
  std::string message;
  int page = 0, count = 0;
};

struct ReadFaults {
  int page = 0;  // the page being read, 0 for the file's structure
  std::vector<Fault> kinds;
  // The blend modes met on shapes and text: the host blends images alone,
  // so what those paint is composed as Normal.
  std::vector<std::string> blendModes;
  bool softMasks = false;     // a soft mask of shapes was met and drawn unmasked
  bool maskPictures = false;  // shapes under a soft mask were composed into a picture
  bool maskedText = false;    // text under a soft mask was composed: its characters kept, drawing nothing
};

// The current read's record.
ReadFaults& Faults();

// Sets poppler up once, its faults going to the current read's record.
void SetUpPoppler();

// One line on stderr for each kind of fault the drawing went on past, as a
// reader of the file sees them; `rebuilt`: the cross-reference table was.
void ReportFaults(bool rebuilt);

// Why poppler could not open a file, from its error code.
std::string OpenError(int code);

}  // namespace filterkit::detail
