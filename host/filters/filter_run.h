// One run of a filter: the record and extension the filter sees, the
// image's planes as the filter reads them (the source, never changed) and
// writes them (the destination, committed only when the run succeeds), the
// pass and the live preview, and the descriptor procedures' tokens.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/filters.h"
#include "sdk/host_procs.h"

namespace lm::host {

// A reader or writer of the descriptor procedures; its address is the token.
struct FilterDescriptorTokenState {
  FilterDescriptorToken* token() { return reinterpret_cast<FilterDescriptorToken*>(this); }
  std::unique_ptr<ActionDescriptor> descriptor;  // what a reader walks
  ActionReader* reader = nullptr;
  ActionWriter* writer = nullptr;
  uint32_t currentType = 0;
  uint32_t currentKey = 0;
  int16_t failure = 0;  // the first failed Get, or the refusal of the descriptor
};

class FilterRun {
 public:
  FilterRun(Filters& filters, const FilterEntryInfo& info, ImageDoc& image, const FilterRunOptions& options);
  ~FilterRun();
  FilterRun(const FilterRun&) = delete;
  FilterRun& operator=(const FilterRun&) = delete;

  // The selectors in order, the passes or the classic loop, Finish, and the
  // commit; fills the result.
  FilterRunResult Execute();

  // --- what the record's procedures do (filter_procs.cpp, filter_delivery.cpp)
  int16_t AdvanceState();
  bool Aborted() const;
  void Progress(int32_t done, int32_t total);
  int16_t GetProperty(uint32_t signature, uint32_t key, int32_t index, intptr_t* simple, MemBlock* complex);
  void ShowPreview(bool on) {
    previewShown_ = on;
    result_.previewShown.push_back(on ? 1 : 0);
  }
  int16_t StartPass(FilterEntry entry);
  int16_t PreviewStep();
  // The image as the live preview shows it, written as a PNG
  // (filter_preview_picture.cpp); false and *problem when it cannot be.
  bool SavePreviewPicture(const std::filesystem::path& path, std::string* problem) const;
  void RestartPass();
  void RunBands(int16_t count, const Rect16* bands, FilterBandProc proc, void* context);
  // Why the run must end although the filter answered 0 (a refused request).
  void Fault(std::string problem);
  void Note(std::string problem) { result_.problems.push_back(std::move(problem)); }

  // --- descriptor tokens (filter_descriptors.cpp)
  FilterDescriptorTokenState* NewToken();
  FilterDescriptorTokenState* LiveToken(FilterDescriptorToken* token) const;
  void EndToken(FilterDescriptorTokenState* state);
  // Ends the tokens the filter left open.
  void CloseTokens();

  Host& host() { return host_; }
  const FilterRecord& record() const { return record_; }

 private:
  struct Delivered {
    Rect16 rect{};
    int16_t lo = 0;
    int16_t hi = -1;
    std::vector<uint8_t> bytes;
    bool pending = false;  // out: written back at the next delivery or step end
  };

  void SetUpRecord(const FilterRunOptions& options);
  int16_t Select(int16_t selector, FilterRecord* record = nullptr);
  // One step of the pass: PassStart when a work rectangle begins, then PassContinue.
  int16_t PassStep();
  int16_t FinishPasses();
  int16_t ClassicLoop();
  void Commit();
  void ResetDestination();

  // Delivery (filter_delivery.cpp).
  bool DeliverIn(Delivered& in);
  bool DeliverOut(Delivered& out, Rect16& recordRect, Channel* const* channels, bool fromMask);
  void WriteBack();
  bool ClipPlanes(int16_t& lo, int16_t& hi) const;
  // The destination's pixels of `rect` in planes lo..lo+n-1 into `out`; the
  // tiles it covers become the filter's.
  void ReadDestination(int16_t lo, int32_t n, const Rect16& rect, uint8_t* out, int32_t rowBytes);
  void ReachTile(size_t plane, int32_t tile, bool overwritten);
  void ReachAll();
  // The rectangle of `n` planes, interleaved, `rowBytes` a row.
  void ReadRect(Channel* const* channels, int32_t n, const Rect16& rect, int16_t padding, uint8_t* out,
                int32_t rowBytes) const;

  Filters& filters_;
  Host& host_;
  FilterEntryInfo info_;
  ImageDoc& image_;
  Filters::Kept& kept_;
  FilterRunOptions options_;
  FilterRunResult result_;

  FilterRecord record_{};
  FilterHostExtension extension_{};
  FilterDescriptorParameters descriptors_{};
  int16_t planes_ = 0;
  int16_t colours_ = 0;
  bool bitmap_ = false;
  std::vector<Channel*> source_;       // the image's planes
  std::vector<Channel*> destination_;  // the run's copies, committed on success
  // Per plane, the destination tiles the filter has reached; the others still
  // read as the source's and are neither copied nor committed.
  std::vector<std::vector<bool>> reached_;

  Delivered in_, out_, mask_;
  bool faulted_ = false;

  // The pass: work rectangles are the 128 x 128 tiles of the filter area.
  FilterEntry passEntry_ = nullptr;
  std::vector<Rect16> workRects_;
  size_t workIndex_ = 0;
  bool inPass_ = false;
  int64_t passSteps_ = 0;
  bool previewShown_ = true;

  std::vector<std::unique_ptr<FilterDescriptorTokenState>> tokens_;
};

// The record's and the extension's procedures, and the tables hung on the
// record (filter_procs.cpp, filter_descriptors.cpp).
void InstallRecordProcs(FilterRecord& record, FilterHostExtension& extension);
FilterHandleProcs* HandleProcs();
FilterReadDescriptorProcs* ReadDescriptorProcs();
FilterWriteDescriptorProcs* WriteDescriptorProcs();
// A memory block holding the descriptor's stored form; null when memory runs out.
MemBlock DescriptorBlock(const ActionDescriptor& descriptor);
// The descriptor a block holds; null when it holds none.
std::unique_ptr<ActionDescriptor> DescriptorOfBlock(MemBlock block);

}  // namespace lm::host
