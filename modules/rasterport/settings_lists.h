// Colours and lists of export settings: the colour object of colour tables,
// the list of colours, and the list of JPEG and GIF settings with its stream
// form.
#pragma once

#include <cstdint>

#include "data_object.h"
#include "sdk/geometry.h"
#include "web_settings.h"

namespace lm::rasterport {

inline constexpr uint32_t kColorKind = 4, kColorTag = 0x03161999;
inline constexpr uint32_t kFrameListKind = 2;

// One colour of 8-bit components and a flag; colour objects are not streamed.
class ColorDataObject : public DataObject {
 public:
  ColorDataObject() : DataObject(kColorKind, kColorTag) {}
  // Copies a colour object of the same tag; anything else gives black.
  explicit ColorDataObject(const DataObject& other);
  // Each component c x 255 / 65535, truncated.
  explicit ColorDataObject(const RGBColor16& color);

  virtual int32_t ReservedE() { return 0; }
  virtual int32_t ReservedF() { return 0; }
  // 1 for a colour object of the same tag and components; the flag is not compared.
  virtual int32_t Equals(const DataObject& other) const;
  // Components and flag from a colour object of the same tag; 0.
  virtual int32_t Assign(const DataObject& other);

  // Each component c x 65535 / 255, truncated.
  RGBColor16 GetRgb16() const;
  // The low byte of each.
  void SetRgb(int32_t r, int32_t g, int32_t b);
  // Three bytes red, green, blue; nothing for null.
  void SetRgbBytes(const uint8_t* rgb);
  void SetFlag(int32_t value) { flag_ = value; }
  int32_t Red() const { return red_; }
  int32_t Green() const { return green_; }
  int32_t Blue() const { return blue_; }
  int32_t Flag() const { return flag_; }

 private:
  int32_t red_ = 0, green_ = 0, blue_ = 0, flag_ = 0;
};

// A list of colour objects.
class ColorList : public DataObjectList {
 public:
  ColorList() : DataObjectList(1, kListKind, kListTag) {}
  // Replaces the items by copies of the other list's colours; -108 when a
  // copy cannot be made (the list then holds the copies made so far).
  virtual int32_t CopyFrom(const ColorList& other);
};

// 1 and the index of the first colour with the same components; 0 and the
// index untouched when none.
int32_t FindColorInList(const ColorList& list, const ColorDataObject& color, int32_t* index);

// A list of JPEG and GIF settings (and colours when read from a stream).
class FrameList : public DataObjectList {
 public:
  FrameList() : DataObjectList(1, kFrameListKind, kListTag) {}
  uint32_t StreamSize() override;
  // Tag, kind, capacity, count, then each item's stream form.
  int32_t Write(OutputPipe* pipe) override;
  // The stream form; the items read are appended.
  int32_t Read(InputPipe* pipe) override;
  // 1 when an item of the settings' kind equals them: its name goes to
  // `name` and its position to `index`; 0 and index -1 otherwise.
  int32_t FindEqual(const WebSettings& settings, StringDataObject* name, int32_t* index) const;
};

}  // namespace lm::rasterport
