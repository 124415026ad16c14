// The calls of libtiff that the host, the imaging layer and the filter kit make:
// libtiff (and its codecs' libraries) loads when a TIFF is first read or written.
#include "lazy_link.h"

LUMARO_LAZY_LIBRARY(lumaro_lazy_tiff, "libtiff.so.6");

LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFClientOpen);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFClientOpenExt);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFClose);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFDefaultStripSize);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFGetField);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFGetFieldDefaulted);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFGetStrileByteCountWithErr);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFGetStrileOffsetWithErr);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFIsCODECConfigured);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFIsTiled);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFLastDirectory);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFNumberOfDirectories);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFNumberOfStrips);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFOpenOptionsAlloc);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFOpenOptionsFree);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFOpenOptionsSetErrorHandlerExtR);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFOpenOptionsSetWarningHandlerExtR);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFReadEncodedStrip);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFReadRGBAImageOriented);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFReadRGBATile);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFReadScanline);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFReadTile);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFScanlineSize64);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFSetDirectory);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFSetField);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFStripSize);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFTileRowSize64);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFTileSize);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFTileSize64);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFWriteBufferSetup);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFWriteDirectory);
LUMARO_LAZY_CALL(lumaro_lazy_tiff, TIFFWriteScanline);
