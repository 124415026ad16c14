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
  const char* format;      // the format's name, as a failure report names it
};

// Every filter library of the kit. Import filters read stream scripts that
// name them (or no filter); IBTIF2.FLT also reads TIFF files.
inline constexpr FilterSpec kFilters[] = {
    {"IBBMP2.FLT", FilterSide::Import, 0x61, "bmp;dib", "Windows Bitmap"},
    {"IBFPX2.FLT", FilterSide::Import, 0x70, "fpx", "FlashPix"},
    {"IBGIF2.FLT", FilterSide::Import, 0x62, "gif", "GIF"},
    {"IBIMG2.FLT", FilterSide::Import, 0x64, "img", "GEM Image"},
    {"IBJPG2.FLT", FilterSide::Import, 0x65, "jpg;jpeg;jpe", "JPEG"},
    {"IBPCD2.FLT", FilterSide::Import, 0x66, "pcd", "Photo CD"},
    {"IBPCX2.FLT", FilterSide::Import, 0x67, "pcx", "PCX"},
    {"IBPNG2.FLT", FilterSide::Import, 0x68, "png", "PNG"},
    {"IBPSD2.FLT", FilterSide::Import, 0x6F, "psd", "Photoshop"},
    {"IBRAS2.FLT", FilterSide::Import, 0x69, "ras", "Sun Raster"},
    {"IBTIF2.FLT", FilterSide::Import, 0x6B, "tif;tiff", "TIFF"},
    {"IBXBM2.FLT", FilterSide::Import, 0x6C, "xbm", "X Bitmap"},
    {"IBXPM2.FLT", FilterSide::Import, 0x6D, "xpm", "X Pixmap"},
    {"IBXWD2.FLT", FilterSide::Import, 0x6E, "xwd", "X Window Dump"},
    {"IMCDR2.FLT", FilterSide::Import, 0x01, "cdr;cdt", "CorelDRAW"},
    {"IMCMX2.FLT", FilterSide::Import, 0x03, "cmx", "Corel Presentation Exchange"},
    {"IMCGM2.FLT", FilterSide::Import, 0x02, "cgm;ctm", "Computer Graphics Metafile"},
    {"IMDRW2.FLT", FilterSide::Import, 0x05, "drw", "Micrografx Draw"},
    {"IMDSF2.FLT", FilterSide::Import, 0x06, "dsf", "Micrografx Designer"},
    {"IMDWF2.FLT", FilterSide::Import, 0x1C, "dwf", "Design Web Format"},
    {"IMDWG2.FLT", FilterSide::Import, 0x07, "dwg", "AutoCAD Drawing"},
    {"IMDXF2.FLT", FilterSide::Import, 0x08, "dxf", "Drawing Exchange Format"},
    {"IMFMV2.FLT", FilterSide::Import, 0x09, "fmv", "FrameMaker Vector"},
    {"IMGAL2.FLT", FilterSide::Import, 0x0A, "gal", "Corel Gallery"},
    {"IMGDF2.FLT", FilterSide::Import, 0x0B, "gdf", "IBM Graphics Data Format"},
    {"IMGEM2.FLT", FilterSide::Import, 0x0C, "gem", "GEM Metafile"},
    {"IMHG32.FLT", FilterSide::Import, 0x0E, "ch3;sy3", "Harvard Graphics 3"},
    {"IMHGL2.FLT", FilterSide::Import, 0x0F, "hgl;hpgl;plt", "HPGL"},
    {"IMIGS2.FLT", FilterSide::Import, 0x10, "igs;iges", "IGES"},
    {"IMMET2.FLT", FilterSide::Import, 0x11, "met", "OS/2 Metafile"},
    {"IMPCT2.FLT", FilterSide::Import, 0x13, "pct;pict", "Macintosh PICT"},
    {"IMPDF2.FLT", FilterSide::Import, 0x14, "pdf", "PDF"},
    {"IMPIC2.FLT", FilterSide::Import, 0x15, "pic", "Lotus PIC"},
    {"IMPIF2.FLT", FilterSide::Import, 0x16, "pif", "IBM Picture Interchange Format"},
    {"IMPS_2.FLT", FilterSide::Import, 0x18, "ai;eps;ps", "PostScript"},
    {"IMRND2.FLT", FilterSide::Import, 0x19, "rnd", "AutoShade Rendering"},
    {"IMWMF2.FLT", FilterSide::Import, 0x1A, "wmf", "Windows Metafile"},
    {"IMSAT2.FLT", FilterSide::Import, 0x21, "sat", "ACIS SAT"},
    {"IMWPG2.FLT", FilterSide::Import, 0x1B, "wpg", "WordPerfect Graphics"},
    {"IPFLW2.FLT", FilterSide::Import, 0xE1, "pre", "Freelance Presentation"},
    {"IPHGW2.FLT", FilterSide::Import, 0xE2, "prs", "Harvard Graphics Presentation"},
    {"IPPPT2.FLT", FilterSide::Import, 0xE3, "ppt", "PowerPoint"},
    {"IPSH32.FLT", FilterSide::Import, 0xE5, "sh3", "Harvard Graphics 3 Show"},
    {"IMVSD2.FLT", FilterSide::Import, 0x1D, "vsd", "Visio"},
    {"IBTGA2.FLT", FilterSide::Import, 0x6A, "tga", "Targa"},
    // Import filters that the detector does not answer: their formats are
    // chosen by the caller.
    {"IMPSI2.FLT", FilterSide::Import, 0, "", "Encapsulated PostScript"},
    {"IMGP42.FLT", FilterSide::Import, 0, "", "CALS Group 4"},
    {"IBCLP2.FLT", FilterSide::Import, 0, "", "Windows Clipboard"},
    {"IBICO2.FLT", FilterSide::Import, 0, "", "Windows Icon"},
    {"IMNAP2.FLT", FilterSide::Import, 0, "", "NAPLPS"},
    {"IPSH22.FLT", FilterSide::Import, 0, "", "Harvard Graphics 2 Show"},
    {"IPCSH2.FLT", FilterSide::Import, 0, "", "Harvard Graphics Chart Show"},
    {"IMHG22.FLT", FilterSide::Import, 0, "", "Harvard Graphics 2"},
    {"IMDDF2.FLT", FilterSide::Import, 0, "", "DataDraw Format"},
    {"IBMPN2.FLT", FilterSide::Import, 0, "", "MacPaint"},
    // Export filters.
    {"EMDRW2.FLT", FilterSide::Export, 0, "", ""},
    {"EMPS_2.FLT", FilterSide::Export, 0, "", ""},
    {"EMWPG2.FLT", FilterSide::Export, 0, "", ""},
    {"EMHGL2.FLT", FilterSide::Export, 0, "", ""},
    {"EMIGS2.FLT", FilterSide::Export, 0, "", ""},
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
