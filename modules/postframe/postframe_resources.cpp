// The module's resources: its tool-list entry, its strings, the property
// list that declares its object suite, its three dialogs and the standard
// palette of previews.
#include <cstring>
#include <vector>

#include "epsf_ids.h"
#include "sdk/byte_order.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"
#include "sdk/pipl.h"

namespace {

using namespace lm::postframe;
using Kind = lm::DialogItemKind;
using lm::ItemPlace;

constexpr lm::StringResource kStrings[] = {
    {1, "EPSF I/O"},
    {100, "EPSF I/O"},
    {501, "EPSF (*.EPS)"},
    {502, "eps"},
    {503, "*.eps;*.txt"},
    {504, "EPSF Object"},
    {505, "EPSF Export Options"},
    {506, "Can't read preview because the TIFF filter is not available."},
    {507, "Can't create PICT preview because there is not enough memory."},
    {508, "Can't read preview because it is a Windows MetaFile."},
    {509, "Can't read preview because it is a Macintosh PICT."},
    {510, "EPS object won't have a preview but the PostScript is OK."},
    {511, "Creating preview image"},
    {512, "Initializing Lumaro Object"},
    {513, "PICT Preview"},
    {514, "Metafile Preview"},
    {515, "TIFF Preview"},
    {516, "EPS1 Preview"},
    {517, "No Preview"},
    {518, "Initializing fonts"},
    {519, "Parsing Header"},
    {520, "Initializing FONDs"},
    {521, "EPSF Import Options"},
    {522, "Embed EPSF into Document"},
    {523, "Convert EPSF into Lumaro Objects"},
    {524, "EPSF Info..."},
    {525, "The file was found at:"},
    {526, "The file could NOT be found at:"},
    {527, "The EPSF could not be converted to Lumaro objects since the Image Stream filter is missing."},
};

// The declaration of the EPSF object suite: 146 bytes, vendor 'ADBE'.
std::vector<uint8_t> SuitePipl() {
  const uint32_t vendor = lm::FourCC("ADBE");
  uint8_t suite[40] = {};
  lm::StoreLE32(suite, 1);
  lm::StoreLE32(suite + 4, 32);
  std::memcpy(suite + 8, "QZX LM EPSF Object Suite", 24);
  lm::StoreLE32(suite + 40 - 4, 1);
  constexpr char kEntry[] = "LMEPSFObjectSuitePlugin";
  return lm::PiplWriter()
      .Word(vendor, lm::FourCC("kind"), lm::FourCC("SPEA"))
      .Word(vendor, lm::FourCC("ivrs"), 2)
      .Raw(vendor, lm::FourCC("wx86"), kEntry, sizeof kEntry)
      .Raw(vendor, lm::FourCC("expt"), suite, sizeof suite)
      .Take();
}
const std::vector<uint8_t> gSuitePipl = SuitePipl();

constexpr lm::DialogItemTemplate kImportItems[] = {
    {Kind::kRadio, kItemEmbed, ItemPlace(10, 22, 115, 15), "Create EPSF Object"},
    {Kind::kRadio, kItemConvert, ItemPlace(10, 42, 132, 15), "Create Lumaro Objects"},
    {Kind::kRadio, kItemReference, ItemPlace(10, 62, 132, 15), "Place EPSF Reference"},
    {Kind::kButton, kItemCancel, ItemPlace(75, 98, 51, 18), "Cancel"},
    {Kind::kButton, kItemOk, ItemPlace(130, 98, 51, 18), "OK"},
    {Kind::kGroupBox, kItemGroup, ItemPlace(2, 4, 175, 80), "  Object Type  "},
};
constexpr lm::DialogItemTemplate kImportNoConvertItems[] = {
    {Kind::kRadio, kItemEmbed, ItemPlace(10, 22, 115, 15), "Create EPSF Object"},
    {Kind::kRadio, kItemReference, ItemPlace(10, 42, 132, 15), "Place EPSF Reference"},
    {Kind::kButton, kItemCancel, ItemPlace(75, 66, 51, 18), "Cancel"},
    {Kind::kButton, kItemOk, ItemPlace(130, 66, 51, 18), "OK"},
    {Kind::kGroupBox, kItemGroup, ItemPlace(2, 4, 175, 58), "  Object Type  "},
};
constexpr lm::DialogItemTemplate kInfoItems[] = {
    {Kind::kGroupBox, kItemGroup, ItemPlace(5, 4, 190, 58), "Location:"},
    {Kind::kText, kItemLocationText, ItemPlace(5, 20, 190, 50), ""},
    {Kind::kText, kItemPath, ItemPlace(5, 36, 190, 50), ""},
    {Kind::kButton, kItemFile, ItemPlace(37, 71, 50, 18), "File..."},
    {Kind::kButton, kItemCancel, ItemPlace(91, 71, 50, 18), "Cancel"},
    {Kind::kButton, kItemOk, ItemPlace(145, 71, 50, 18), "OK"},
};
constexpr lm::DialogTemplate kImport = {kImportDialog, "", 181, 116, lm::ResourceList(kImportItems)};
constexpr lm::DialogTemplate kImportNoConvert = {kImportDialogNoConvert, "", 181, 94,
                                                 lm::ResourceList(kImportNoConvertItems)};
constexpr lm::DialogTemplate kInfo = {kInfoDialog, "", 200, 94, lm::ResourceList(kInfoItems)};

// The standard palette of previews: 256 entries of red, green and blue as
// little-endian 16-bit values. The colour cube of 0000, 3333 ... FFFF (red
// slowest, from white, without its black), ten reds, greens, blues and
// greys of the other steps of 1111, and black.
std::vector<uint8_t> StandardClut() {
  std::vector<uint8_t> clut(256 * 6, 0);
  auto put = [&](int entry, uint16_t r, uint16_t g, uint16_t b) {
    lm::StoreLE16(&clut[entry * 6], r);
    lm::StoreLE16(&clut[entry * 6 + 2], g);
    lm::StoreLE16(&clut[entry * 6 + 4], b);
  };
  int entry = 0;
  for (int r = 5; r >= 0; --r)
    for (int g = 5; g >= 0; --g)
      for (int b = 5; b >= 0; --b)
        if (entry < 215) put(entry++, uint16_t(r * 0x3333), uint16_t(g * 0x3333), uint16_t(b * 0x3333));
  constexpr uint16_t kSteps[] = {0xEEEE, 0xDDDD, 0xBBBB, 0xAAAA, 0x8888, 0x7777, 0x5555, 0x4444, 0x2222, 0x1111};
  for (int i = 0; i < 10; ++i) {
    put(215 + i, kSteps[i], 0, 0);
    put(225 + i, 0, kSteps[i], 0);
    put(235 + i, 0, 0, kSteps[i]);
  }
  constexpr uint16_t kGreys[] = {0xEEEE, 0xDDDD, 0xCCCC, 0xBBBB, 0xAAAA, 0x8888, 0x7777, 0x5555, 0x4444, 0x2222};
  for (int i = 0; i < 10; ++i) put(245 + i, kGreys[i], kGreys[i], kGreys[i]);
  return clut;  // entry 255 stays black
}
const std::vector<uint8_t> gClut = StandardClut();

// The PostScript around an EPSF object's own in PostScript output, lines
// ended by CR LF. EPSHEAD saves the state, sets the graphics defaults, opens
// the object's dictionary, disables showpage and defines the placement
// procedure "ex"; EPSTRAIL drops what the object left and restores.
constexpr char kEpsHead[] =
    "userdict /lmepssave save put\r\n"
    "0 setgray 0 setlinecap 1 setlinewidth 0 setlinejoin 10 setmiterlimit [] 0 setdash newpath\r\n"
    "/languagelevel where {pop languagelevel 1 ne{false setstrokeadjust false setoverprint}if}if\r\n"
    "45 dict dup begin /epsdict exch def/bdf{bind def}bind def\r\n"
    "/dict_count countdictstack def/op_count count 1 sub def/showpage{}def\r\n"
    "/ex{translate neg scale translate}bdf\r\n"
    "/customcolorimage{pop image}bdf\r\n"
    "/separationimage{image}bdf\r\n";
// Separations: takes the plate number (_cc: 0 black, 1 yellow, 2 magenta,
// 3 cyan, 4 custom) and name (_cn) written before it, keeps the built-in
// colour operators, and turns grey and RGB colours into CMYK (full
// undercolour removal) for the plate's setcmykcolor, defined after them
// (so they are not bound).
constexpr char kEpsSep[] =
    "/_cc exch def /_cn exch def\r\n"
    "/setseparationgray /setgray load def /separationimage /image load def\r\n"
    "/$1 /setgray load def /$2 /setcmykcolor load def /$3 /sethsbcolor load def\r\n"
    "/dict_count countdictstack def/op_count count 1 sub def/showpage{}def\r\n"
    "/findcmykcustomcolor{5 array astore readonly}bdf\r\n"
    "/_op false def /setoverprint{/_op exch def}bdf\r\n"
    "/_cs /DeviceGray def\r\n"
    "/setgray{1 exch sub 0 0 0 4 -1 roll setcmykcolor epsdict /_cs /DeviceGray put}def\r\n"
    "/_rc{1 exch sub 3 1 roll 1 exch sub 3 1 roll 1 exch sub 3 1 roll\r\n"
    " 3 copy 2 copy gt{exch}if pop 2 copy gt{exch}if pop\r\n"
    " 4 1 roll 3 index sub 3 1 roll 3 index sub 3 1 roll 3 index sub 3 1 roll 4 -1 roll}bdf\r\n"
    "/setrgbcolor{_rc setcmykcolor epsdict /_cs /DeviceRGB put}def\r\n"
    "/sethsbcolor{$3 currentrgbcolor setrgbcolor}def\r\n"
    // Overprinting: what is white on this plate leaves the plate as it is;
    // paths are dropped, text only moves the current point (painted into an
    // empty clip), a mask's data is read on the null device.
    "/_P{_op not currentgray 1 ne or}bdf\r\n"
    "/$7 /fill load def /$8 /eofill load def /$9 /stroke load def\r\n"
    "/fill{_P{$7}{newpath}ifelse}bdf /eofill{_P{$8}{newpath}ifelse}bdf /stroke{_P{$9}{newpath}ifelse}bdf\r\n"
    "/_ns{gsave currentpoint newpath clip moveto exec currentpoint grestore moveto}bdf\r\n"
    "/$10 /show load def /$11 /ashow load def /$12 /widthshow load def /$13 /kshow load def\r\n"
    "/$14 /awidthshow load def\r\n"
    "/show{_P{$10}{{$10}_ns}ifelse}bdf /ashow{_P{$11}{{$11}_ns}ifelse}bdf\r\n"
    "/widthshow{_P{$12}{{$12}_ns}ifelse}bdf /kshow{_P{$13}{{$13}_ns}ifelse}bdf\r\n"
    "/awidthshow{_P{$14}{{$14}_ns}ifelse}bdf\r\n"
    "/$15 /imagemask load def /imagemask{dup type /dicttype eq _P or{$15}{gsave nulldevice $15 grestore}ifelse}bdf\r\n"
    // Level 2 colour spaces: the device spaces go the way of their operators.
    // The space asked for is kept in _cs, since painting on a plate leaves
    // the interpreter's own space grey; others print as they are.
    "/languagelevel where{pop languagelevel 2 ge{\r\n"
    "/$4 /setcolor load def /$5 /setcolorspace load def\r\n"
    "/setcolorspace{dup dup type /arraytype eq{0 get}if\r\n"
    " dup /DeviceGray eq{pop pop 0 setgray}{dup /DeviceRGB eq{pop pop 0 0 0 setrgbcolor}\r\n"
    " {dup /DeviceCMYK eq{pop pop 0 0 0 1 setcmykcolor}{epsdict /_cs 3 -1 roll put $5}ifelse}ifelse}ifelse}def\r\n"
    "/setcolor{_cs /DeviceGray eq{setgray}{_cs /DeviceRGB eq{setrgbcolor}\r\n"
    " {_cs /DeviceCMYK eq{setcmykcolor}{$4}ifelse}ifelse}ifelse}def\r\n"
    // An image dictionary is read in the space asked for, as it is; _mk
    // makes the dictionary of an image given as operands.
    "/$6 /image load def\r\n"
    "/_mk{[exch{0 1}repeat] 8 dict begin /Decode exch def /MultipleDataSources exch def /DataSource exch def\r\n"
    " /ImageMatrix exch def /BitsPerComponent exch def /Height exch def /Width exch def /ImageType 1 def\r\n"
    " currentdict end}bdf\r\n"
    "/_pi{dup type /dicttype eq _cs /DeviceRGB eq _cs /DeviceCMYK eq or and{gsave _cs $5 $6 grestore}{$6}ifelse}bdf\r\n"
    "/image /_pi load def\r\n"
    // A custom colour's image prints on its plate; elsewhere its data is
    // still read, to paint white (nothing when overprinting).
    "/customcolorimage{dup 4 get _cn eq _cc 4 eq and{pop separationimage}\r\n"
    " {pop false 1 _mk dup /Decode [1 1] put gsave /DeviceGray $5 _op{nulldevice}if $6 grestore}ifelse}bdf\r\n"
    "}if}if\r\n"
    // Images in the device spaces: their samples go through a colour space
    // whose only work is to give the plate's grey of each colour (_tg grey,
    // _tr RGB, _tk CMYK), so the data is read as it would be and the plate
    // gets the image's share of its ink (white elsewhere: the image still
    // covers what is under it). Images in other spaces print as they are.
    "/languagelevel where{pop languagelevel 3 ge{\r\n"
    "/_tk _cc 4 lt{[_cc /index load 1 /exch load /sub load 5 1 /roll load 4{pop}/repeat load]cvx}\r\n"
    " {{pop pop pop pop 1}}ifelse def\r\n"
    "/_tg _cc 0 eq{{}}{{pop 1}}ifelse def\r\n"
    "/_tr[/_rc load /exec load /_tk load /exec load]cvx def\r\n"
    "/_sp{1 index /ImageType get 3 eq{pop _pi}{gsave\r\n"
    " dup 1 eq{pop[/DeviceN[/_lmgrey]/DeviceGray /_tg load]}{3 eq{[/DeviceN[/_lmred/_lmgreen/_lmblue]\r\n"
    " /DeviceGray /_tr load]}{[/DeviceN[/_lmcyan/_lmmagenta/_lmyellow/_lmblack]/DeviceGray /_tk load]}ifelse}ifelse\r\n"
    " $5 $6 grestore}ifelse}bdf\r\n"
    "/image{dup type /dicttype eq\r\n"
    " {_cs /DeviceGray eq{1}{_cs /DeviceRGB eq{3}{_cs /DeviceCMYK eq{4}{0}ifelse}ifelse}ifelse}\r\n"
    " {false 1 _mk 1}ifelse dup 0 eq{pop _pi}{_sp}ifelse}bdf\r\n"
    "/colorimage{epsdict /_n 3 -1 roll put epsdict /_m 3 -1 roll put _m{_n array astore}if _m _n _mk _n _sp}bdf\r\n"
    "}if}if\r\n";
// The plate's setcmykcolor: the grey of the plate's component on a process
// plate, white on a custom plate.
constexpr char kEpsfCmyk[] =
    "/setcmykcolor{_cc 3 le{4 array astore _cc 0 eq{3}{3 _cc sub}ifelse get 1 exch sub $1}\r\n"
    "{pop pop pop pop 1 $1}ifelse epsdict /_cs /DeviceCMYK put}bdf\r\n";
// Custom colours on their own plate (the tint where the name is the plate's,
// white elsewhere), or as their CMYK on the process plates.
constexpr char kCustom[] =
    "/setcustomcolor{exch dup 4 get _cn eq _cc 4 eq and{pop 1 exch sub $1}{pop pop 1 $1}ifelse}bdf\r\n";
// As process colours, a custom colour's image prints on each process plate
// through a transfer that scales its samples' tint by the plate's share.
constexpr char kProcess[] =
    "/setcustomcolor{exch aload pop pop 4{4 index mul 4 1 roll}repeat 5 -1 roll pop setcmykcolor}def\r\n"
    "/customcolorimage{_cc 4 lt{dup _cc 0 eq{3}{3 _cc sub}ifelse get gsave\r\n"
    " [exch /exch load 1 /exch load /sub load /mul load 1 /exch load /sub load]cvx settransfer\r\n"
    " pop separationimage grestore}{pop separationimage}ifelse}bdf\r\n";
constexpr char kEpsTrail[] =
    "count op_count sub {pop}repeat\r\n"
    "countdictstack dict_count sub 1 add {end}repeat\r\n"
    "userdict /lmepssave get restore\r\n";

const lm::BlobResource kBlobs[] = {
    {"PS_code", 1, kEpsHead, sizeof kEpsHead - 1},
    {"PS_code", 2, kEpsSep, sizeof kEpsSep - 1},
    {"PS_code", 3, kEpsfCmyk, sizeof kEpsfCmyk - 1},
    {"PS_code", 4, kProcess, sizeof kProcess - 1},
    {"PS_code", 5, kCustom, sizeof kCustom - 1},
    {"PS_code", 7, kEpsTrail, sizeof kEpsTrail - 1},
    {lm::kPiplResourceType, 16000, gSuitePipl.data(), gSuitePipl.size()},
    {"CLUT", 1, gClut.data(), gClut.size()},
    lm::DialogBlob(kImport),
    lm::DialogBlob(kImportNoConvert),
    lm::DialogBlob(kInfo),
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = {lm::FourCC(LUMARO_MODULE_CODE), {0x00000010, 0x00000014, 0x02000000, 0x00004000, 0, 0}},
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
