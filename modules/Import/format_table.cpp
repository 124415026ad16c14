#include "format_table.h"

#include <array>
#include <cstring>

#include "filterkit/type_table.h"

namespace lm::import {
namespace {

// Rows: registerWithHost, hostKind, code, name, pattern, filter file, Mac
// types, hidden; the format number in the comment. FlashPix, Photo CD and
// Sun Raster files are not offered: no filter of the kit decodes them.
constexpr FormatEntry kFormats[kFormatCount] = {
    {1, 1, "EPS", 7003, "*.EPS", "IMPSI2.FLT", "EPSF", 1},       // 1
    {1, 1, "GP4", 7004, "*.GP4", "IMGP42.FLT", "", 1},           // 2
    {1, 1, "CLP", 7005, "*.CLP", "IBCLP2.FLT", "", 1},           // 3
    {1, 1, "ICO", 7006, "*.ICO", "IBICO2.FLT", "", 1},           // 4
    {1, 1, "NAP", 7007, "*.NAP", "IMNAP2.FLT", "", 1},           // 5
    {1, 1, "PDI", 7008, "*.PDI", "IMNAP2.FLT", "", 1},           // 6
    {1, 1, "PIC", 7009, "*.PIC", "MNAP2.FLT", "", 1},            // 7
    {1, 1, "XBM", 7010, "*.XBM", "IBXBM2.FLT", "", 1},           // 8
    {1, 1, "XPM", 7011, "*.XPM", "IBXPM2.FLT", "", 1},           // 9
    {1, 1, "XWD", 7012, "*.XWD", "IBXWD2.FLT", "", 1},           // 10
    {1, 1, "SHW", 7013, "*.SHW", "IPSH22.FLT", "", 1},           // 11
    {1, 1, "SHW", 7014, "*.SHW", "IPCSH2.FLT", "", 1},           // 12
    {1, 1, "SYM", 7015, "*.SYM", "IMHG22.FLT", "", 1},           // 13
    {1, 1, "CHT", 7016, "*.CHT", "IMHG22.FLT", "", 1},           // 14
    {1, 1, "DDF", 7017, "*.DDF", "IMDDF2.FLT", "", 1},           // 15
    {1, 1, "PIF", 7018, "*.PIF", "IMPIF2.FLT", "", 1},           // 16
    {1, 1, "MPN", 7019, "*.MAC", "IBMPN2.FLT", "", 1},           // 17
    {1, 1, "PIC", 7020, "*.PIC", "IMPIC2.FLT", "", 1},           // 18
    {1, 1, "PCT", 7021, "*.PCT", "IMPCT2.FLT", "PICT", 1},       // 19
    {1, 1, "BMP", 7022, "*.BMP", "IBBMP2.FLT", "BMPf,BMP ", 1},  // 20
    {1, 1, "PSD", 7023, "*.PSD", "IBSD2.FLT", "8BIM,8BPS", 1},   // 21
    {1, 1, "JPG", 7024, "*.jpg", "IBJPG2.FLT", "JPEG", 1},       // 22
    {1, 1, "GIF", 7025, "*.GIF", "IBGIF2.FLT", "GIFf", 1},       // 23
    {1, 1, "IMG", 7026, "*.IMG", "IBIMG2.FLT", "", 1},           // 24
    {1, 1, "PCX", 7027, "*.PCX", "IBPCX2.FLT", "PCX ", 1},       // 25
    {1, 1, "TGA", 7028, "*.TGA", "IBTGA2.FLT", "TPIC", 1},       // 26
    {1, 1, "PNG", 7002, "*.PNG", "IBPNG2.FLT", "PNGf", 1},       // 27
    {1, 1, "TIF", 6029, "*.TIF", "IBTIF2.FLT", "TIFF", 1},       // 28
    {1, 1, "AI", 6001, "*.AI", "IMPS_2.FLT", "EPSF,TEXT", 0},    // 29
    {1, 1, "CDR", 6002, "*.CDR", "IMCDR2.FLT", "CDR6", 0},       // 30
    {1, 1, "CDT", 6033, "*.CDT", "IMCDR2.FLT", "", 0},           // 31
    {1, 1, "CTM", 6003, "*.CTM", "IMCGM2.FLT", "", 0},           // 32
    {1, 1, "CH3", 6004, "*.CH3", "IMHG32.FLT", "", 0},           // 33
    {1, 1, "CMX", 6005, "*.CMX", "IMCMX2.FLT", "", 0},           // 34
    {1, 1, "DRW", 6006, "*.DRW", "IMDRW2.FLT", "", 0},           // 35
    {1, 1, "DSF", 6007, "*.DSF", "IMDSF2.FLT", "", 0},           // 36
    {1, 1, "DWG", 6008, "*.DWG", "IMDWG2.FLT", "", 0},           // 37
    {1, 1, "DWF", 6009, "*.DWF", "IMDWF2.FLT", "", 0},           // 38
    {1, 1, "DXF", 6010, "*.DXF", "IMDXF2.FLT", "DXF", 0},        // 39
    {1, 1, "FMV", 6011, "*.FMV", "IMFMV2.FLT", "", 0},           // 40
    {0, 1, "FPX", 6012, "*.FPX", "IBFPX2.FLT", "", 0},           // 41
    {1, 1, "GAL", 6013, "*.GAL", "IMGAL2.FLT", "", 0},           // 42
    {1, 1, "GDF", 6014, "*.GDF", "IMGDF2.FLT", "", 0},           // 43
    {1, 1, "GEM", 6015, "*.GEM", "IMGEM2.FLT", "", 0},           // 44
    {1, 1, "HGL", 6016, "*.HGL", "IMHGL2.FLT", "", 0},           // 45
    {1, 1, "IGS", 6017, "*.IGS", "IMIGS2.FLT", "", 0},           // 46
    {1, 1, "MET", 6018, "*.MET", "IMMET2.FLT", "", 0},           // 47
    {0, 1, "PCD", 6019, "*.PCD", "IBPCD2.FLT", "", 0},           // 48
    {1, 1, "PDF", 6020, "*.PDF", "IMPDF2.FLT", "PDF ", 0},       // 49
    {1, 3, "PPT", 6021, "*.PPT", "IPPPT2.FLT", "SLD3", 0},       // 50
    {1, 1, "PRE", 6022, "*.PRE", "IPFLW2.FLT", "", 0},           // 51
    {1, 1, "PRS", 6023, "*.PRS", "IPHGW2.FLT", "", 0},           // 52
    {1, 1, "PS", 6024, "*.PS", "IMPSI2.FLT", "", 0},             // 53
    {0, 1, "RAS", 6025, "*.RAS", "IBRAS2.FLT", "", 0},           // 54
    {1, 1, "RND", 6026, "*.RND", "IMRND2.FLT", "", 0},           // 55
    {1, 1, "SH3", 6027, "*.SH3", "IPSH32.FLT", "", 0},           // 56
    {1, 1, "SAT", 6030, "*.SAT", "IMSAT2.FLT", "", 0},           // 57
    {1, 1, "SY3", 6028, "*.SY3", "IMHG32.FLT", "", 0},           // 58
    {1, 1, "WMF", 6031, "*.WMF", "IMWMF2.FLT", "", 0},           // 59
    {1, 1, "WPG", 6032, "*.WPG", "IMWPG2.FLT", "", 0},           // 60
};

struct KitTypeRow {
  uint8_t kitType;
  const char* filterFile;
};

// In the detector's order; rows 26 and 27 name the same filter.
constexpr KitTypeRow kKitTypes[] = {
    {0x61, "ibbmp2.flt"}, {0x70, "ibfpx2.flt"}, {0x62, "ibgif2.flt"}, {0x64, "ibimg2.flt"}, {0x65, "ibjpg2.flt"},
    {0x66, "ibpcd2.flt"}, {0x67, "ibpcx2.flt"}, {0x68, "ibpng2.flt"}, {0x6F, "ibpsd2.flt"}, {0x69, "ibras2.flt"},
    {0x6B, "ibtif2.flt"}, {0x6C, "ibxbm2.flt"}, {0x6D, "ibxpm2.flt"}, {0x6E, "ibxwd2.flt"}, {0x01, "imcdr2.flt"},
    {0x03, "imcmx2.flt"}, {0x02, "imcgm2.flt"}, {0x05, "imdrw2.flt"}, {0x06, "imdsf2.flt"}, {0x1C, "imdwf2.flt"},
    {0x07, "imdwg2.flt"}, {0x08, "imdxf2.flt"}, {0x09, "imfmv2.flt"}, {0x0A, "imgal2.flt"}, {0x0B, "imgdf2.flt"},
    {0x0C, "imgem2.flt"}, {0x0E, "imhg32.flt"}, {0x0E, "imhg32.flt"}, {0x0F, "imhgl2.flt"}, {0x10, "imigs2.flt"},
    {0x11, "immet2.flt"}, {0x13, "impct2.flt"}, {0x14, "impdf2.flt"}, {0x15, "impic2.flt"}, {0x16, "impif2.flt"},
    {0x18, "imps_2.flt"}, {0x19, "imrnd2.flt"}, {0x1A, "imwmf2.flt"}, {0x21, "imsat2.flt"}, {0x1B, "imwpg2.flt"},
    {0xE1, "ipflw2.flt"}, {0xE2, "iphgw2.flt"}, {0xE3, "ipppt2.flt"}, {0xE5, "ipsh32.flt"}, {0x1D, "imvsd2.flt"},
    {0x6A, "ibtga2.flt"},
};
static_assert(std::size(kKitTypes) == size_t(filterkit::kTypeTableRows));

}  // namespace

int32_t GetFormatCount() { return kFormatCount; }

const FormatEntry& GetFormatEntry(int32_t index) { return kFormats[index]; }

int32_t FindFormatByCode(const char* code) {
  for (int32_t i = 0; i < kFormatCount; ++i)
    if (std::strncmp(kFormats[i].code, code, sizeof kFormats[i].code) == 0) return i;
  return -1;
}

uint32_t FormatCodeValue(const FormatEntry& entry) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(entry.code);
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

std::span<const uint8_t> KitTypeTable() {
  static const auto table = [] {
    std::array<uint8_t, filterkit::kTypeTableSize> bytes{};
    for (size_t i = 0; i < std::size(kKitTypes); ++i)
      filterkit::WriteTypeTableEntry(bytes.data() + i * filterkit::kTypeTableEntrySize, kKitTypes[i].kitType,
                                     kKitTypes[i].filterFile);
    return bytes;
  }();
  return table;
}

int32_t KitTypeRowCount() { return int32_t(std::size(kKitTypes)); }

const char* KitTypeFilterFile(int32_t row) { return kKitTypes[row].filterFile; }

}  // namespace lm::import
