// The envelope module's resources: its tool-list entry and its texts.
#include <vector>

#include "envelope_palette.h"
#include "palettekit/bitmaps.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"
#include "style_pictures.h"

namespace {

constexpr lm::StringResource kStrings[] = {
    {1, "Envelope"},
    {100, "Envelope..."},
    {2001, "E&nvelope...\tCtrl+Alt+V"},
    {2002, "envelope"},
    {21001, "Envelope"},
    {21002, "Template"},
    {21003, "Warp"},
    {21004, "Distort"},
    {21005, "Straight Line"},
    {21006, "Single Cusp"},
    {21007, "Double Cusp"},
    {21008, "B\xE9zier"},
    {21009, "Display the Envelope palette to warp or reshape vector objects"},
    {21010, "Enveloped Object"},
    {21011, "There is an image in the group. You cannot apply an envelope to an image."},
    {21012, "Lumaro cannot apply an envelope to this object."},
    {21013, "Please create paths to apply an envelope to this object."},
    {21014, "Envelope cannot be applied during a Direct Select"},
    {21015, "There are no templates in the list."},
    {21016, "No template was selected"},
    {21017, "No envelope was created for this object."},
    {21018, "There were no objects selected."},
    {21019, "Please select a valid template Number."},
    {21020, "Could not add the template to the list"},
    {21021, "Cannot retrieve an Envelope template from this object"},
    {21022, "Please select an enveloped object"},
    {21023,
     "Some objects have arrowheads on every segment. Once enveloped they will have more segments and therefore more "
     "arrowheads."},
    {21024, "Undo Envelope"},
    {21025, "Redo Envelope"},
    {21026, "Undo Edit Curve"},
    {21027, "Redo Edit Curve"},
    {21028, "Undo Exit Envelope"},
    {21029, "Redo Exit Envelope"},
    {21030, "Undo Enter Envelope"},
    {21031, "Redo Enter Envelope"},
    {21032, "Envelope cannot be applied to a clipping path."},
    {21033, "Envelope cannot be applied to an extruded object."},
};

// The style pictures, made when the module loads.
const std::vector<std::vector<uint8_t>> kPictures = [] {
  std::vector<std::vector<uint8_t>> pictures;
  for (int32_t style = lm::kEnvelopeWarp; style <= lm::kEnvelopeBezier; ++style) {
    pictures.push_back(lm::envelope::StylePicture(style));
  }
  return pictures;
}();

std::vector<lm::BlobResource> Blobs() {
  std::vector<lm::BlobResource> blobs{lm::DialogBlob(lm::envelope::PaletteTemplate())};
  for (size_t i = 0; i < kPictures.size(); ++i) {
    blobs.push_back({lm::palettekit::kBitmapResourceType, uint32_t(lm::envelope::kFirstStylePicture + int32_t(i)),
                     kPictures[i].data(), kPictures[i].size()});
  }
  return blobs;
}
const std::vector<lm::BlobResource> kBlobs = Blobs();

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = {kBlobs.data(), kBlobs.size()},
});
