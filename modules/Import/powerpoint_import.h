// Presentations as the kit's PowerPoint filter sends them: one stream in
// which application data items announce the slides. Slides become named
// pages, the background one page of its own, master slides layers shared
// with the slides that use them; text goes in line by line with bullets.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "default_importer.h"

namespace lm::import {

// The filter's 144-byte slide record; only a few fields are read.
class CSlideRecord {
 public:
  static constexpr size_t kSize = 144;
  CSlideRecord(const uint8_t* bytes, PageRef page);
  virtual ~CSlideRecord() = default;
  int16_t kind() const { return Word(2); }
  int16_t pageValue() const { return Word(14); }
  int16_t masterId() const { return Word(22); }
  int16_t templateId() const { return Word(24); }
  uint8_t flags() const { return bytes_[26]; }
  // The name from byte 28, ending at its NUL or the record's end.
  std::string name() const;
  PageRef page = 0;

 private:
  int16_t Word(size_t offset) const;
  std::array<uint8_t, kSize> bytes_{};
};

// The layers a master slide's pictures were drawn on, in order.
class CSlideTemplate {
 public:
  virtual ~CSlideTemplate() = default;
  std::vector<LayerRef> layers;
};

class CPowerPointImp : public CImport {
 public:
  CPowerPointImp();

  int32_t DispatchRecord(int32_t group, int32_t code, uint8_t* record, int32_t mapIndex) override;
  int32_t OnApplicationDataItem(uint8_t* record) override;
  int32_t OnClipIndicator(uint8_t* record) override;
  int32_t OnBeginPicture(uint8_t* record) override;
  int32_t OnBeginPictureBody(uint8_t* record) override;
  int32_t OnEndPicture(uint8_t* record) override;
  int32_t OnEndMetafile(uint8_t* record) override;
  void EndPage() override;
  void AddText(char* bytes, int32_t count) override;

  std::map<int32_t, CSlideTemplate> templates;
  std::unique_ptr<CSlideRecord> currentSlide;
  PageRef backgroundPage = 0;
  Fixed slideWidth = 0, slideHeight = 0;
  double pictureWidth = 0.0, pictureHeight = 0.0;
  uint8_t acceptRecords = 1;
  std::vector<LayerRef> recordedLayers;
  uint8_t slideMode = 0;
  // Slide records that named what is not there: one warning at the end.
  int32_t ignoredSlideRecords = 0;

 private:
  void OnSlideRecord(const uint8_t* bytes);
  void AddMasterLayers(CPicture& p);
  void RescaleRecordedLayers();
};

}  // namespace lm::import
