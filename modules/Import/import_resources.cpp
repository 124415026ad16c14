// The module's resources: its tool-list entry, the host version it needs,
// its texts (kit file names, messages, format names) and the units dialog
// of CAD imports.
#include "import_ids.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"

namespace {

using Kind = lm::DialogItemKind;
using namespace lm::import;

constexpr lm::StringResource kStrings[] = {
    {kStringKitDriver, "ISGDI32.DLL"},
    {kStringPowerPointBackground, "PowerPoint background"},
    {kStringAcquireTiffItem, "TIFF..."},
    {kStringAcquireTiffHelp, "Acquire TIFF"},
    {kMessageFilesNotAcquired, "These files could not be acquired: %s"},
    {kStringSelectTiffFiles, "Select files to acquire"},
    {kStringTiffFilter, "TIFF (*.TIF;*.TIFF)\0*.TIF;*.TIFF"},
    {kStringFilterPattern, "*.FLT"},
    {kStringKitFolder, "Image Stream\\"},
    {kStringTypeDetector, "imstype.dll"},
    {kMessageNoDriver, "The file ISGDI32.DLL could not be found. Some external file formats will not be available."},
    {kMessageMissingFilter, "Lumaro can't locate the required file %s. The %s file format will not be available."},
    {kMessageCancelQuestion, "Cancel file import ?"},
    {kButtonCancel, "Cancel"},
    {kButtonContinue, "Continue"},
    {kButtonOk, "Ok"},
    {kMessageLoadFailed, "There was an error loading the required file %s. The selected file can not be opened."},
    {kMessageNoMemory, "There is not enough memory to open the file."},
    {kMessageBadData, "The file cannot be opened. It might be saved in the wrong version or contain unsupported data."},
    {kMessageFilterError, "The file import filter reported an internal error."},
    {kMessageEncryptedPdf, "The selected PDF file cannot be opened because it is encrypted."},
    {kMessageInvalidFormat, "Invalid file format"},
    {kMessageMeshObjects,
     "The import file contains Adobe Illustrator Mesh Objects that are not translated to the Lumaro document"},
    {kMessageFileInUse, "The file is in use already"},
    {kMessageType3Fonts,
     "The import file contains Type 3 Fonts that are not supported. Use default font without correct character "
     "spacing."},
    {kMessageEmbeddedFonts,
     "The import file contains embedded fonts that are not supported. Some characters may not be displayed "
     "correctly."},
    {kMessageType3AndEmbeddedFonts,
     "The import file contains Type 3 Fonts and embedded fonts that are not supported. Some characters may not be "
     "displayed correctly."},
    {kMessageVersionUnsupported, "This file version is not supported"},
    {kMessagePdfEncodedAi, "Adobe Illustrator import: PDF encoded files are not supported"},
    {kMessageProgressiveJpeg, "Progressive JPEG images are not supported"},
    {kMessageTiff16Bit, "TIFF images with 16 Bit depth are not supported"},
    {kTitleCadOptions, "DWG/DXF Options"},
    {kMessageInterpolatedImages, "Interpolated images are not supported"},
    {kMessageUninterpreted, "Some objects can not be interpreted correctly."},
    {kMessagePngImages, "PNG images are not supported"},
    // The names of the formats (the hidden rows' names are their codes).
    {6001, "Adobe Illustrator (*.AI)"},
    {6002, "CorelDRAW (*.CDR)"},
    {6003, "Clear Text CGM (*.CTM)"},
    {6004, "Harvard Graphics Chart (*.CH3)"},
    {6005, "Corel Exchange (*.CMX)"},
    {6006, "Micrografx Draw (*.DRW)"},
    {6007, "Micrografx Draw (*.DSF)"},
    {6008, "AutoCAD (*.DWG)"},
    {6009, "WHIP! Internet Drawing (*.DWF)"},
    {6010, "AutoCAD (*.DXF)"},
    {6011, "Frame Vector Metafile (*.FMV)"},
    {6012, "Kodak FlashPix (*.FPX)"},
    {6013, "HP Graphics Gallery (*.GAL)"},
    {6014, "IBM Graphics (*.GDF)"},
    {6015, "Digital Research (*.GEM)"},
    {6016, "HPGL (*.HGL;*.HPGL)"},
    {6017, "IGES (*.IGS)"},
    {6018, "OS/2 PM Metafile (*.MET)"},
    {6019, "Kodak PhotoCD (*.PCD)"},
    {6020, "Acrobat (*.PDF)"},
    {6021, "PowerPoint (*.PPT)"},
    {6022, "Lotus Freelance (*.PRE)"},
    {6023, "Harvard Graphics (*.PRS)"},
    {6024, "PostScript (*.PS)"},
    {6025, "Sun Raster (*.RAS)"},
    {6026, "Autoshade (*.RND)"},
    {6027, "Harvard Graphics Show (*.SH3)"},
    {6028, "Harvard Graphics Symbol (*.SY3)"},
    {6029, "TIFF (*.TIF;*.TIFF)\0*.TIF;*.TIFF"},
    {6030, "Spatial's ACIS Data (*.SAT)"},
    {6031, "WMF"},
    {6032, "WordPerfect Graphic (*.WPG)"},
    {6033, "CorelDRAW Template (*.CDT)"},
    {7002, "png"},
    {7003, "eps"},
    {7004, "gp4"},
    {7005, "clp"},
    {7006, "ico"},
    {7007, "nap"},
    {7008, "pdi"},
    {7009, "pic"},
    {7010, "xbm"},
    {7011, "xpm"},
    {7012, "xwd"},
    {7013, "shw"},
    {7014, "shw"},
    {7015, "sym"},
    {7016, "cht"},
    {7017, "ddf"},
    {7018, "pif"},
    {7019, "mpn"},
    {7020, "pic"},
    {7021, "pct"},
    {7022, "bmp"},
    {7023, "psd"},
    {7024, "jpg"},
    {7025, "gif"},
    {7026, "img"},
    {7027, "pcx"},
    {7028, "tga"},
};

// The template carries no title: the dialog's caller gives it.
constexpr lm::DialogItemTemplate kCadOptionsItems[] = {
    {Kind::kGroupBox, kItemUnitsGroup, {8, 10, 128, 170}, "Units"},
    {Kind::kRadio, kItemInches, {24, 20, 40, 160}, "Inches"},
    {Kind::kRadio, kItemMeters, {44, 20, 60, 160}, "Meters"},
    {Kind::kRadio, kItemCentimeters, {64, 20, 80, 160}, "Centimeters"},
    {Kind::kRadio, kItemMillimeters, {84, 20, 100, 160}, "Millimeters"},
    {Kind::kRadio, kItemAutoScale, {104, 20, 120, 160}, "Auto Scale"},
    {Kind::kButton, 1, {138, 10, 158, 85}, "OK"},
    {Kind::kButton, 2, {138, 95, 158, 170}, "Cancel"},
};
constexpr lm::DialogTemplate kCadOptions = {kCadOptionsDialog, "", 180, 168, lm::ResourceList(kCadOptionsItems)};
constexpr lm::BlobResource kBlobs[] = {lm::DialogBlob(kCadOptions)};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
