// The texts of the host's string ids that modules load through the fallback.
// Operation texts (what failed) complete "Could not ..."; texts that callers
// join with numbers ("%s%d") carry the blanks they need.
#include "host/strings.h"

#include "sdk/dialog_template.h"

namespace lm::host {
namespace {

constexpr StringResource kHostStrings[] = {
    // Menu item texts.
    {1101, "Blend Color"},
    // The metric unit suffix.
    {1019, "cm"},
    // Block errors of the text rulers (operations).
    {6302, "add the tab stop"},
    {6303, "change the tab stops of the paragraphs"},
    // Status after Contract, Smooth and Border.
    {6020, "The selection has been changed."},
    // Text ruler status texts.
    {6401, "Drag to set the first line indent."},
    {6402, "Drag to set the left indent."},
    {6403, "Drag to set the right indent."},
    {6404, "Drag to move the tab stop; drag it off the ruler to remove it."},
    {6405, "Default tab stop. Click to add a tab stop."},
    {6406, "Click to add a left tab stop."},
    {6407, "Click to add a center tab stop."},
    {6408, "Click to add a right tab stop."},
    {6409, "Click to add a decimal tab stop."},
    {6410, "Click to add a comma tab stop."},
    // What the URL palette shows for objects whose URLs differ.
    {2013, "<Several URLs>"},
    // Alerts and texts of the layer and object checks.
    {8111, "The layer is locked. Unlock it to make this change."},
    {8316, "Layer 1"},
    {8386, "This step cannot run here."},
    {8387, "Continue"},
    {8388, "Stop"},
    {8419, "The command cannot be carried out now."},
    {8420, "The recorded settings could not be read; the defaults are used."},
    {8421, "A step could not be recorded: the recording will not replay everything you did."},
    {8422,
     "This recording is incomplete: a step could not be recorded, so it will not replay everything that was done."},
    // The clamp alert of typed levels: "<8501><low><8502><high><8503>".
    {8501, "Please enter a value between "},
    {8502, " and "},
    {8503, ". The nearest value has been used."},
    {8655, "The object is locked."},
    {8656, "OK"},
    {8657, "The layer of the object cannot be edited."},
    // Buttons.
    {10001, "Yes"},
    {10002, "No"},
    {10003, "Cancel"},
    {10004, "OK"},
    {10019, "None"},
    {10040, "The selection contains locked objects."},
    {10046, "Password"},
    {10063, "No matching colour was found."},
    // Object kind names; a group reads "<10112><count><10114>".
    {10101, "Text"},
    {10102, "Line"},
    {10103, "Rectangle"},
    {10104, "Rounded Rectangle"},
    {10105, "Oval"},
    {10106, "Arc"},
    {10107, "Polygon"},
    {10108, "Curve"},
    {10109, "Composite Object"},
    {10110, "Plug-in Object"},
    {10111, "Picture"},
    {10112, "Group of "},
    {10113, "Object"},
    {10114, " objects"},
    // The default layer name prefix ("%s%d").
    {11104, "Layer "},
    // The font size list.
    {11655, "6"},
    {11656, "7"},
    {11657, "8"},
    {11658, "9"},
    {11659, "10"},
    {11660, "12"},
    {11661, "14"},
    {11662, "18"},
    {11663, "24"},
    {11664, "36"},
    {11665, "72"},
    // Channel names, each followed by its short form.
    {14115, "Red"},
    {14116, "R"},
    {14117, "Green"},
    {14118, "G"},
    {14119, "Blue"},
    {14120, "B"},
    {14121, "Cyan"},
    {14122, "C"},
    {14123, "Magenta"},
    {14124, "M"},
    {14125, "Yellow"},
    {14126, "Y"},
    {14127, "Black"},
    {14128, "K"},
    // Size units: at least a million, at least a thousand, other, exactly one.
    {14135, "MB"},
    {14136, "KB"},
    {14137, "bytes"},
    {14138, "byte"},
    // Filters: the operation of a failed work block, and progress texts.
    {14207, "make room for the filter"},
    {18119, "Spherize"},
    {18302, "Oil Painting"},
    {18303, "Crystallize"},
    {18304, "Crystallize"},
    {18305, "Mosaic"},
    {18306, "Mosaic"},
    {18307, "Stained Glass"},
    {18308, "Stained Glass"},
    {18309, "Lens Flare"},
    {18310, "Lens Flare"},
    {18051, "Feather"},
    {18059, "Histogram\r\n"},
    // Image files: the name of an image that has none, and progress texts.
    {14385, "Untitled"},
    {14386, "Reading %s"},
    {14394, "Writing %s"},
    // Brushes palette.
    {14301, "Brush Options"},
    {14302, "New Brush"},
    {14435, "load the brushes"},
    {14436, "make a new brush"},
    {14437, "change the brush options"},
    {14438, "Replace the current brushes with the default brushes?"},
    {14439, "OK"},
    {14440, "Append"},
    {14441, "reset the brushes"},
    {14442, "Brushes"},
    {14443, "append the brushes"},
    {14444, "save the brushes"},
    {14445, "Brushes"},
    {14446, "Show the Brushes palette"},
    {14447, "Hide the Brushes palette"},
    {14448, "Show Brushes"},
    {14449, "Hide Brushes"},
    {14554, "Load Brushes"},
    {14555, "Save Brushes"},
    {14559, "Brushes (*.ABR)"},
    // Undo texts of curve text, in undo / redo pairs.
    {13649, "Undo Bind Text to Path"},
    {13650, "Redo Bind Text to Path"},
    {13651, "Undo Unbind Text"},
    {13652, "Redo Unbind Text"},
    {13653, "Undo Text on Path"},
    {13654, "Redo Text on Path"},
    {13655, "Undo Move Text on Path"},
    {13656, "Redo Move Text on Path"},
    {13657, "Undo Flip Text on Path"},
    {13658, "Redo Flip Text on Path"},
    {13659, "Undo Text Alignment"},
    {13660, "Redo Text Alignment"},
    {13661, "Undo Rebind Text"},
    {13662, "Redo Rebind Text"},
    {13663, "Undo Text Offset"},
    {13664, "Redo Text Offset"},
    {13665, "Undo Text Spacing"},
    {13666, "Redo Text Spacing"},
    {13667, "Undo Typing"},
    {13668, "Redo Typing"},
    {13669, "Undo Text Edit"},
    {13670, "Redo Text Edit"},
    {13671, "Undo Text Style"},
    {13672, "Redo Text Style"},
    {13673, "Undo Replace Text"},
    {13674, "Redo Replace Text"},
    // Given texts of the macro prompts.
    {18002, "OK"},
    {18003, "Cancel"},
    {18007, "No"},
    {18008, "Yes"},
    // Menu items.
    {30057, "Find Text..."},
    {30059, "Envelope..."},
    {30060, "Type Palette"},
    // Undo texts of pen colour changes.
    {34009, "Undo Pen Color"},
    {34010, "Redo Pen Color"},
};

// The ink picker's pop-up: one list of the document's inks.
constexpr DialogItemTemplate kInkPickerItems[] = {
    {DialogItemKind::kList, kInkPickerList, {2, 2, 158, 118}},
};
constexpr DialogTemplate kInkPicker = {kInkPickerDialog, "Inks", 120, 160, ResourceList(kInkPickerItems)};
constexpr DialogTemplate kFramePicker = {kFramePickerDialog, "Frames", 120, 160, ResourceList(kInkPickerItems)};
constexpr DialogItemTemplate kStrokeStylesItems[] = {
    {DialogItemKind::kText, 13, {10, 8, 26, 48}, "Style:"},
    {DialogItemKind::kPopup, kStrokeStylesPopup, {8, 52, 28, 202}},
    {DialogItemKind::kButton, 1, {90, 140, 110, 200}, "OK"},
};
constexpr DialogTemplate kStrokeStyles = {kStrokeStylesDialog, "Stroke Styles", 212, 120,
                                          ResourceList(kStrokeStylesItems)};
constexpr BlobResource kHostBlobs[] = {DialogBlob(kInkPicker), DialogBlob(kFramePicker), DialogBlob(kStrokeStyles)};

}  // namespace

const ModuleResources kHostResources = {
    .name = "Lumaro",
    .toolList = {},
    .requiredHostVersion = {},
    .strings = ResourceList(kHostStrings),
    .blobs = ResourceList(kHostBlobs),
};

}  // namespace lm::host
