// The module's resources: its tool-list entry and its texts.
#include "import/import_options.h"
#include "sdk/module_resources.h"
#include "v3/reader_texts.h"

namespace {

using namespace lm::legacydoc;

constexpr lm::StringResource kStrings[] = {
    {kTextTypeName, "Lumaro 3.5, Vexilo"},
    {kTextExtension, "LMS"},
    {kTextInitializing, "Initializing Lumaro 3.5 document..."},
    {kTextWritingObjects, "Writing Objects"},
    {kTextWritingObjectData, "Writing Object Data"},
    {kTextSelection, "Selection"},
    {kTextImportOptions, "Lumaro 3.5 Import Options"},
    {kTextEmbeddedMacrosFailed,
     "An error occured while loading embedded macros. Not all macros were loaded. Continue loading document?"},
    {kTextUnrecognisedData, "One or more objects could not be loaded because of unrecognizable data."},
    {kTextUnsupportedWindowsVersion, "This Lumaro for Windows file version is unsupported."},
    {kTextMacCompressionType1, "Macintosh files with type 1 compression are unsupported."},
    {kTextReadingObjects, "Reading Objects"},
    {kTextReadingObjectData, "Reading Object Data"},
    {kTextReadingLayers, "Reading Layers"},
    {kTextReadingPatterns, "Reading Patterns"},
    {kTextReadingColors, "Reading Colors"},
    {kTextReadingClusters, "Reading Clusters"},
    {kTextEarlierThanVersion3, "Lumaro file formats earlier than version 3.0 are unsupported."},
    {kTextLeftOut, "The Lumaro 3.5 file leaves out"},
    {kTextConnectorNotJoined, "A connector of the file joins an object the file does not keep."},
    {kTextLoadingMacroSet, "Loading Lumaro 3.5 macro set..."},
    {kTextConvertingMacroData, "Converting Macro Data..."},
    {kTextParsingObjects, "Parsing Objects..."},
};

const lm::BlobResource kBlobs[] = {lm::DialogBlob(ImportOptionsTemplate())};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
