// What the kit holds: its libraries, the kit type of each import filter and
// the file name extensions the type detector reads as that type.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/windows_types.h"

namespace filterkit::detail {

enum class FilterSide : uint8_t { Import, Export };

struct FilterSpec {
  const char* file;  // the library's file name, as the kit folder holds it
  FilterSide side;
  uint8_t kitType;         // 0: the detector never answers it
  const char* extensions;  // the extensions read as kitType, ';'-separated, lower case
};

// Every filter library of the kit. Import filters read stream scripts that
// name them (or no filter); IBTIF2.FLT also reads TIFF files.
inline constexpr FilterSpec kFilters[] = {
    {"IBBMP2.FLT", FilterSide::Import, 0x61, "bmp;dib"},
    {"IBFPX2.FLT", FilterSide::Import, 0x70, "fpx"},
    {"IBGIF2.FLT", FilterSide::Import, 0x62, "gif"},
    {"IBIMG2.FLT", FilterSide::Import, 0x64, "img"},
    {"IBJPG2.FLT", FilterSide::Import, 0x65, "jpg;jpeg;jpe"},
    {"IBPCD2.FLT", FilterSide::Import, 0x66, "pcd"},
    {"IBPCX2.FLT", FilterSide::Import, 0x67, "pcx"},
    {"IBPNG2.FLT", FilterSide::Import, 0x68, "png"},
    {"IBPSD2.FLT", FilterSide::Import, 0x6F, "psd"},
    {"IBRAS2.FLT", FilterSide::Import, 0x69, "ras"},
    {"IBTIF2.FLT", FilterSide::Import, 0x6B, "tif;tiff"},
    {"IBXBM2.FLT", FilterSide::Import, 0x6C, "xbm"},
    {"IBXPM2.FLT", FilterSide::Import, 0x6D, "xpm"},
    {"IBXWD2.FLT", FilterSide::Import, 0x6E, "xwd"},
    {"IMCDR2.FLT", FilterSide::Import, 0x01, "cdr;cdt"},
    {"IMCMX2.FLT", FilterSide::Import, 0x03, "cmx"},
    {"IMCGM2.FLT", FilterSide::Import, 0x02, "cgm;ctm"},
    {"IMDRW2.FLT", FilterSide::Import, 0x05, "drw"},
    {"IMDSF2.FLT", FilterSide::Import, 0x06, "dsf"},
    {"IMDWF2.FLT", FilterSide::Import, 0x1C, "dwf"},
    {"IMDWG2.FLT", FilterSide::Import, 0x07, "dwg"},
    {"IMDXF2.FLT", FilterSide::Import, 0x08, "dxf"},
    {"IMFMV2.FLT", FilterSide::Import, 0x09, "fmv"},
    {"IMGAL2.FLT", FilterSide::Import, 0x0A, "gal"},
    {"IMGDF2.FLT", FilterSide::Import, 0x0B, "gdf"},
    {"IMGEM2.FLT", FilterSide::Import, 0x0C, "gem"},
    {"IMHG32.FLT", FilterSide::Import, 0x0E, "ch3;sy3"},
    {"IMHGL2.FLT", FilterSide::Import, 0x0F, "hgl;hpgl;plt"},
    {"IMIGS2.FLT", FilterSide::Import, 0x10, "igs;iges"},
    {"IMMET2.FLT", FilterSide::Import, 0x11, "met"},
    {"IMPCT2.FLT", FilterSide::Import, 0x13, "pct;pict"},
    {"IMPDF2.FLT", FilterSide::Import, 0x14, "pdf"},
    {"IMPIC2.FLT", FilterSide::Import, 0x15, "pic"},
    {"IMPIF2.FLT", FilterSide::Import, 0x16, "pif"},
    {"IMPS_2.FLT", FilterSide::Import, 0x18, "ai;eps;ps"},
    {"IMRND2.FLT", FilterSide::Import, 0x19, "rnd"},
    {"IMWMF2.FLT", FilterSide::Import, 0x1A, "wmf"},
    {"IMSAT2.FLT", FilterSide::Import, 0x21, "sat"},
    {"IMWPG2.FLT", FilterSide::Import, 0x1B, "wpg"},
    {"IPFLW2.FLT", FilterSide::Import, 0xE1, "pre"},
    {"IPHGW2.FLT", FilterSide::Import, 0xE2, "prs"},
    {"IPPPT2.FLT", FilterSide::Import, 0xE3, "ppt"},
    {"IPSH32.FLT", FilterSide::Import, 0xE5, "sh3"},
    {"IMVSD2.FLT", FilterSide::Import, 0x1D, "vsd"},
    {"IBTGA2.FLT", FilterSide::Import, 0x6A, "tga"},
    // Import filters that the detector does not answer: their formats are
    // chosen by the caller.
    {"IMPSI2.FLT", FilterSide::Import, 0, ""},
    {"IMGP42.FLT", FilterSide::Import, 0, ""},
    {"IBCLP2.FLT", FilterSide::Import, 0, ""},
    {"IBICO2.FLT", FilterSide::Import, 0, ""},
    {"IMNAP2.FLT", FilterSide::Import, 0, ""},
    {"IPSH22.FLT", FilterSide::Import, 0, ""},
    {"IPCSH2.FLT", FilterSide::Import, 0, ""},
    {"IMHG22.FLT", FilterSide::Import, 0, ""},
    {"IMDDF2.FLT", FilterSide::Import, 0, ""},
    {"IBMPN2.FLT", FilterSide::Import, 0, ""},
    // Export filters.
    {"EMDRW2.FLT", FilterSide::Export, 0, ""},
    {"EMPS_2.FLT", FilterSide::Export, 0, ""},
    {"EMWPG2.FLT", FilterSide::Export, 0, ""},
    {"EMHGL2.FLT", FilterSide::Export, 0, ""},
    {"EMIGS2.FLT", FilterSide::Export, 0, ""},
};
inline constexpr int kFilterCount = int(sizeof kFilters / sizeof kFilters[0]);

inline constexpr std::string_view kTiffFilterFile = "IBTIF2.FLT";

// The module handles of the type detector and the driver (kit.cpp).
platform::HMODULE DetectorModule();
platform::HMODULE DriverModule();

// The filter of a kit type, -1 when none.
int FilterOfType(uint8_t kitType);
// The filter whose file name is `file` in any letter case, -1 when none.
int FilterNamed(std::string_view file);
// The kit type of a file name's extension, 0 when none.
uint8_t TypeOfExtension(std::string_view path);

}  // namespace filterkit::detail
