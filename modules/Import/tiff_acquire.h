// TIFF files read through the kit's TIFF filter into raster images: one
// paint object per image of the file, centred on the document and selected
// (a group when there are several), or, for a requester that wants the
// image itself, the host image document and its bounds with no object.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "color_def.h"
#include "default_importer.h"
#include "host_objects.h"
#include "image_cell_array.h"
#include "import_state.h"
#include "importer_run.h"

namespace lm::import {

// What a raster image needs of the stream: the mapping, the colour table
// and the image being assembled from bands.
class CTiffPicture {
 public:
  virtual ~CTiffPicture() = default;
  CImportState state;
  std::unique_ptr<CImageCellArray> openImage;
  // Scale x, scale y, direction x, direction y, origin x, origin y.
  double mapping[6] = {1.0, 1.0, 1.0, 1.0, 0.0, 0.0};
  int32_t unitKind = 1;
  double unitSize = 1.0;
  ColorTable colourTable;
  double frame[4] = {0.0, 0.0, 0.0, 0.0};
  obj::CObjBase result;
  int32_t currentMapIndex = 0;
  int32_t currentCode = 0;
};

class CTiffAcquire : public CImpBase, public CTiffPicture {
 public:
  using TiffHandler = int32_t (CTiffAcquire::*)(uint8_t* record);
  struct TiffEntry {
    TiffHandler handler = nullptr;
    uint32_t flags = 0;
  };
  using TiffMap = std::map<int32_t, std::map<int32_t, TiffEntry>>;

  CTiffAcquire();
  // Objects of a stream that failed or never ended go; an image still
  // open goes with its object.
  ~CTiffAcquire() override;

  int32_t OnBeginStream(void* options) override;
  int32_t OnEndStream(void* record) override;
  int32_t DispatchRecord(int32_t group, int32_t code, uint8_t* record, int32_t mapIndex) override;

  virtual int32_t OnEndMetafile(uint8_t* record);
  virtual int32_t OnIgnoredRecord(uint8_t* record);
  virtual int32_t OnPictureUnits(uint8_t* record);
  virtual int32_t OnPictureFrame(uint8_t* record);
  virtual int32_t OnGeneralizedDrawingPrimitive(uint8_t* record);
  virtual int32_t OnImage(uint8_t* record);
  virtual int32_t OnColorTable(uint8_t* record);
  virtual int32_t OnBeginImage(uint8_t* record);
  virtual int32_t OnEndImage(uint8_t* record);

  DPoint Map(double x, double y) const { return MapByPicture(mapping, x, y); }

  TiffMap maps[2];

 protected:
  // Paint objects for the document; the proxy variant makes none.
  virtual bool MakesObjects() const { return true; }
  // An image whose document is made (and, with objects, filled and placed).
  virtual void TookImage(CImageCellArray& image);
  virtual void StartedImage(CImageCellArray& image);

 private:
  void TiffHandlerMap();
  void TiffGdpHandlerMap();
  bool ended_ = false;
};

// The image document and its bounds for the requester; nothing enters the
// document. The requester owns the image document.
class CTiffProxyAcquire : public CTiffAcquire {
 public:
  CTiffProxyAcquire(ImageDoc** imageOut, FixedRect* boundsOut);

 protected:
  bool MakesObjects() const override { return false; }
  void TookImage(CImageCellArray& image) override;
  void StartedImage(CImageCellArray& image) override;

 private:
  ImageDoc** imageOut_;
  FixedRect* boundsOut_;
};

}  // namespace lm::import
