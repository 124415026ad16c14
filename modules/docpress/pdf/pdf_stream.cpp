#include "pdf/pdf_stream.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "exportkit/errors.h"
#include "pdf/pdf_errors.h"
#include "pdf/pdf_names.h"

namespace lm::docpress {

namespace {

constexpr size_t kFileBlock = 16384;
constexpr size_t kAscii85Chunk = 48048;  // a multiple of 4: groups never straddle chunks
// Data from this size on are encoded block by block as they are written
// instead of into a second buffer beside them (a picture's pixels, say).
constexpr size_t kLargeData = 65000;

// Data up to this size are gathered and deflated in one piece with the
// stronger whole-buffer coder (page contents, most pictures); larger data are
// deflated block by block so that memory stays a few blocks.
constexpr size_t kWholeDeflateLimit = size_t{4} << 20;
// The default level, as zlib's: the near-optimal parsing from level 10 on
// makes content streams only 4 to 6 % smaller and takes seven times as long,
// most of an export's time for a page of many shapes.
constexpr int kWholeDeflateLevel = 6;

// The coder a PdfDeflateScope lends, to the thread that made the scope
// alone (a coder serves one thread at a time). Not thread-local storage: a
// module's thread-local block stays named in the threads' tables after the
// module is unloaded, where the leak check of the sanitizer build reads it
// at exit and fails.
std::mutex gLentLock;
libdeflate_compressor* gLentCoder = nullptr;
std::thread::id gLentThread;

libdeflate_compressor* LentCoder() {
  const std::lock_guard lock(gLentLock);
  return gLentThread == std::this_thread::get_id() ? gLentCoder : nullptr;
}

bool DeflateWhole(const void* data, size_t count, std::string* result) {
  std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> own(nullptr, &libdeflate_free_compressor);
  libdeflate_compressor* coder = LentCoder();
  if (coder == nullptr) {
    own.reset(libdeflate_alloc_compressor(kWholeDeflateLevel));
    coder = own.get();
  }
  if (coder == nullptr) return false;
  std::string out(libdeflate_zlib_compress_bound(coder, count), '\0');
  const size_t produced = libdeflate_zlib_compress(coder, data, count, out.data(), out.size());
  if (produced == 0) return false;
  out.resize(produced);
  out.shrink_to_fit();
  *result = std::move(out);
  return true;
}

// Deflates, block by block with zlib, `pending` and then everything `read`
// delivers into `write`.
template <typename Read, typename Write>
bool DeflateBlocks(std::string_view pending, Read read, Write write) {
  z_stream zs{};
  if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
  std::vector<unsigned char> in(kFileBlock);
  std::vector<unsigned char> out(kFileBlock);
  bool ok = true;
  int flush = Z_NO_FLUSH;
  while (ok) {
    size_t got = 0;
    if (!pending.empty()) {
      got = std::min(pending.size(), in.size());
      std::memcpy(in.data(), pending.data(), got);
      pending.remove_prefix(got);
      if (got < in.size()) got += read(in.data() + got, in.size() - got);
    } else {
      got = read(in.data(), in.size());
    }
    flush = got < in.size() ? Z_FINISH : Z_NO_FLUSH;
    zs.next_in = in.data();
    zs.avail_in = static_cast<uInt>(got);
    int status = Z_OK;
    do {
      zs.next_out = out.data();
      zs.avail_out = static_cast<uInt>(out.size());
      status = deflate(&zs, flush);
      if (status == Z_STREAM_ERROR) {
        ok = false;
        break;
      }
      const size_t produced = out.size() - zs.avail_out;
      if (produced != 0 && !write(out.data(), produced)) ok = false;
    } while (ok && zs.avail_out == 0);
    if (flush == Z_FINISH) break;
  }
  deflateEnd(&zs);
  return ok;
}

// Deflates everything `read` delivers into `write`: in one piece when it all
// fits under the whole-buffer limit, else block by block.
template <typename Read, typename Write>
bool DeflateData(Read read, Write write) {
  std::string head;
  size_t got = 0;
  do {
    head.resize(std::min(kWholeDeflateLimit, std::max<size_t>(kFileBlock, head.size() * 2)));
    got += read(head.data() + got, head.size() - got);
  } while (got == head.size() && head.size() < kWholeDeflateLimit);
  head.resize(got);
  if (got < kWholeDeflateLimit) {
    std::string packed;
    return DeflateWhole(head.data(), head.size(), &packed) && write(packed.data(), packed.size());
  }
  return DeflateBlocks(head, read, write);
}

size_t Ascii85LineLength(size_t length) {
  size_t n = 78;
  if (length > 1)
    while (length % n == 1) --n;
  return n;
}

// Base-85 text in lines (when `ascii85`) or the bytes as they are.
bool WriteEncoded(PdfOutput& out, const std::string& data, bool ascii85) {
  size_t at = 0;
  if (ascii85) {
    const size_t n = Ascii85LineLength(data.size());
    while (data.size() - at >= n) {
      if (!out.Write(data.data() + at, n, true)) return false;
      at += n;
    }
  }
  return at == data.size() || out.Write(data.data() + at, data.size() - at, false);
}

// Encodes everything `read` delivers with the Flate and ASCII85 filters of
// `filters` into `out`, block by block: Flate alone goes straight out; with
// both, the Flate data pass through a temporary file first. Memory stays a
// few blocks whatever the size; the temporary file goes on every road out.
template <typename Read>
bool EncodeBlocks(PdfOutput& out, const std::vector<uint32_t>& filters, Read read) {
  const bool flate = std::find(filters.begin(), filters.end(), kNameFlateDecode) != filters.end();
  const bool ascii85 = std::find(filters.begin(), filters.end(), kNameAscii85Decode) != filters.end();
  if (flate && !ascii85)
    return DeflateData(read, [&out](const void* bytes, size_t n) { return out.Write(bytes, n, false); }) &&
           out.EndLine();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> packed(nullptr, &std::fclose);
  std::function<size_t(void*, size_t)> source = read;
  if (flate) {
    packed.reset(std::tmpfile());
    std::FILE* file = packed.get();
    if (file == nullptr ||
        !DeflateData(read, [file](const void* bytes, size_t n) { return std::fwrite(bytes, 1, n, file) == n; }) ||
        std::fflush(file) != 0)
      return false;
    std::rewind(file);
    source = [file](void* buffer, size_t size) { return std::fread(buffer, 1, size, file); };
  }
  std::string chunk(ascii85 ? kAscii85Chunk : 64000, '\0');
  for (;;) {
    const size_t got = source(chunk.data(), chunk.size());
    const bool last = got < chunk.size();
    if (ascii85) {
      const std::string text = PdfEncodeAscii85(chunk.data(), got, false) + (last ? "~>" : "");
      if (!WriteEncoded(out, text, true)) return false;
    } else if (got != 0 && !out.Write(chunk.data(), got, false)) {
      return false;
    }
    if (last) return true;
  }
}

}  // namespace

bool PdfDeflate(const void* data, size_t count, std::string* result) { return DeflateWhole(data, count, result); }

PdfDeflateScope::PdfDeflateScope() {
  const std::lock_guard lock(gLentLock);
  if (gLentCoder != nullptr) return;  // an outer scope lends one (or another thread's does)
  gLentCoder = libdeflate_alloc_compressor(kWholeDeflateLevel);
  gLentThread = std::this_thread::get_id();
  coder_ = gLentCoder;
}

PdfDeflateScope::~PdfDeflateScope() {
  if (coder_ == nullptr) return;
  {
    const std::lock_guard lock(gLentLock);
    gLentCoder = nullptr;
    gLentThread = std::thread::id();
  }
  libdeflate_free_compressor(static_cast<libdeflate_compressor*>(coder_));
}

std::string PdfEncodeAscii85(const void* data, size_t count, bool endMarker) {
  // The encoder takes raw bytes.
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::string text;
  text.reserve(count / 4 * 5 + 7);
  for (size_t at = 0; at < count; at += 4) {
    const size_t m = count - at < 4 ? count - at : 4;
    uint32_t group = 0;
    for (size_t i = 0; i < 4; ++i) group = group << 8 | (i < m ? bytes[at + i] : 0u);
    if (m == 4 && group == 0) {
      text += 'z';
      continue;
    }
    char digits[5];
    for (int i = 4; i >= 0; --i) {
      digits[i] = static_cast<char>('!' + group % 85);
      group /= 85;
    }
    text.append(digits, m + 1);
  }
  if (endMarker && count != 0) text += "~>";
  return text;
}

std::string PdfEncodeRunLength(const void* data, size_t count) {
  // The encoder takes raw bytes.
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::string out;
  size_t at = 0;
  while (at < count) {
    size_t run = 1;
    while (at + run < count && run < 128 && bytes[at + run] == bytes[at]) ++run;
    if (run >= 2) {
      out += static_cast<char>(257 - run);
      out += static_cast<char>(bytes[at]);
      at += run;
      continue;
    }
    size_t literal = 1;
    while (at + literal < count && literal < 128 &&
           !(at + literal + 1 < count && bytes[at + literal] == bytes[at + literal + 1]))
      ++literal;
    out += static_cast<char>(literal - 1);
    out.append(reinterpret_cast<const char*>(bytes + at), literal);
    at += literal;
  }
  out += static_cast<char>(128);
  return out;
}

struct PdfStream::Spill {
  std::FILE* file = nullptr;
  std::unique_ptr<PdfFileSink> sink;
  std::unique_ptr<PdfOutput> output;
};

PdfStream::PdfStream() = default;

PdfStream::~PdfStream() = default;

bool PdfStream::AddFilter(uint32_t filterId) {
  for (uint32_t id : filters_)
    if (id == filterId) return true;
  exportkit::SuppressErrors(1);
  PdfArray* list = GetArray(kNameFilter);
  exportkit::SuppressErrors(0);
  if (list == nullptr) {
    list = SetOwned(*this, kNameFilter, std::make_unique<PdfArray>());
    if (list == nullptr) return false;
  }
  list->AddName(filterId, false);
  filters_.push_back(filterId);
  return true;
}

bool PdfStream::MakeLengthIndirect() {
  std::unique_ptr<PdfNumber> length = PdfNumber::Integer(0);
  if (!length->MakeIndirect(this, false)) return false;
  length_ = std::move(length);
  return SetReference(kNameLength, length_.get());
}

bool PdfStream::AppendData(const void* data, size_t count, bool lineEnd) {
  if (data != nullptr && count != 0) {
    if (data_.capacity() < data_.size() + count) data_.reserve(data_.size() + std::max<size_t>(count, 65536));
    // A stream takes raw bytes.
    data_.append(static_cast<const char*>(data), count);
    column_ += static_cast<uint32_t>(count);
  }
  if (lineEnd) {
    data_.append("\r\n");
    column_ = 0;
  }
  return true;
}

bool PdfStream::PushItem(std::unique_ptr<PdfObject> item) {
  if (item == nullptr) return false;
  items_.push_back(std::move(item));
  return true;
}

PdfObject* PdfStream::PopItem() {
  if (items_.empty()) return nullptr;
  items_.pop_back();
  return items_.empty() ? nullptr : items_.back().get();
}

bool PdfStream::WriteItems(PdfOutput& out, size_t kept) {
  const size_t written = items_.size() - std::min(kept, items_.size());
  for (size_t i = 0; i < written; ++i) {
    if (items_[i] == nullptr) continue;
    if (!items_[i]->WriteBody(out) || !out.EndLine()) return false;
  }
  items_.erase(items_.begin(), items_.begin() + ptrdiff_t(written));
  return true;
}

bool PdfStream::RenderItems(PdfOutput& out) {
  if (items_.empty()) return true;
  PdfStream* previous = out.target();
  out.SetTarget(this);
  const bool ok = WriteItems(out);
  out.SetTarget(previous);
  return ok;
}

bool PdfStream::SpillItems(size_t kept) {
  if (items_.size() <= kept) return true;
  if (spill_ == nullptr) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return true;  // the items stay in memory
    spill_ = std::make_unique<Spill>();
    spill_->file = file;
    spill_->sink = std::make_unique<PdfFileSink>(file);
    spill_->output = std::make_unique<PdfOutput>(spill_->sink.get());
  }
  return WriteItems(*spill_->output, kept);
}

void PdfStream::ZeroFilterName(uint32_t filterId) {
  if (PdfArray* list = static_cast<PdfArray*>(Find(kNameFilter))) {
    for (size_t i = 0; i < list->size(); ++i) {
      auto* name = static_cast<PdfName*>(list->At(i));
      if (name != nullptr && name->GetType() == PdfKind::kName && name->id() == filterId) name->SetId(0);
    }
  }
  for (uint32_t& id : filters_)
    if (id == filterId) id = 0;
}

bool PdfStream::ApplyFilters() {
  auto* list = static_cast<PdfArray*>(Find(kNameFilter));
  if (list == nullptr || list->GetType() != PdfKind::kArray) return true;
  std::vector<uint32_t> order;
  for (size_t i = list->size(); i-- > 0;) {
    auto* name = static_cast<PdfName*>(list->At(i));
    if (name != nullptr && name->GetType() == PdfKind::kName) order.push_back(name->id());
  }
  for (uint32_t id : order) {
    if (data_.empty()) break;
    if (id == kNameFlateDecode) {
      std::string packed;
      if (PdfDeflate(data_.data(), data_.size(), &packed))
        data_ = std::move(packed);
      else
        ZeroFilterName(id);
    } else if (id == kNameAscii85Decode) {
      data_ = PdfEncodeAscii85(data_.data(), data_.size(), true);
    } else if (id == kNameRunLengthDecode) {
      data_ = PdfEncodeRunLength(data_.data(), data_.size());
    }
  }
  return true;
}

bool PdfStream::WriteData(PdfOutput& out, const std::string& data, bool ascii85) {
  return WriteEncoded(out, data, ascii85);
}

bool PdfStream::CopySpill(PdfOutput& out) {
  // Items still pending go to the file too, so that none is lost.
  bool ok = SpillItems() && items_.empty();
  if (ok) {
    std::FILE* source = spill_->file;
    std::fflush(source);
    std::rewind(source);
    // Nothing was ever spilled: the stream stays empty.
    ok = spill_->output->Tell() == 0 || EncodeBlocks(out, filters_, [source](void* buffer, size_t size) {
           return std::fread(buffer, 1, size, source);
         });
  }
  spill_.reset();
  return ok;
}

bool PdfStream::EncodesInBlocks() const {
  if ((data_.size() < kLargeData && !source_) || filters_.empty()) return false;
  for (uint32_t id : filters_)
    if (id != kNameFlateDecode && id != kNameAscii85Decode && id != kNameDctDecode && id != 0) return false;
  return true;
}

bool PdfStream::WriteLargeData(PdfOutput& out) {
  if (source_) {
    const bool ok = EncodeBlocks(out, filters_, source_);
    source_ = nullptr;
    return ok;
  }
  size_t at = 0;
  const bool ok = EncodeBlocks(out, filters_, [this, &at](void* buffer, size_t size) {
    const size_t n = std::min(size, data_.size() - at);
    std::memcpy(buffer, data_.data() + at, n);
    at += n;
    return n;
  });
  data_.clear();
  data_.shrink_to_fit();
  return ok;
}

bool PdfStream::WriteBody(PdfOutput& out) {
  if (source_ && !EncodesInBlocks()) {
    // Filters that code only whole data: the data are read whole first.
    std::string data(sourceSize_, '\0');
    data.resize(source_(data.data(), data.size()));
    source_ = nullptr;
    TakeData(std::move(data));
  }
  if (spill_ == nullptr && !filters_.empty()) {
    if (!RenderItems(out)) return false;
    if (!EncodesInBlocks()) ApplyFilters();
  }
  if (!PdfDictionary::WriteBody(out) || !out.EndLineIfNeeded() || !out.WriteText("stream", true)) return false;
  const uint64_t start = out.Tell();
  if (spill_ == nullptr) {
    bool ascii85 = false;
    for (uint32_t id : filters_)
      if (id != 0) ascii85 = id == kNameAscii85Decode;
    if (EncodesInBlocks()) {
      if (!WriteLargeData(out)) return false;
    } else if (!data_.empty() && !WriteData(out, data_, ascii85)) {
      return false;
    }
    data_.clear();
    data_.shrink_to_fit();
    if (!WriteItems(out)) return false;
  } else if (!CopySpill(out)) {
    return false;
  }
  if (!out.EndLineIfNeeded()) return false;
  const uint64_t end = out.Tell();
  if (!out.WriteText("endstream", true)) return false;
  if (length_ != nullptr) length_->SetInteger(static_cast<int32_t>(end - start));
  return true;
}

void PdfDropStream(PdfStream* stream, PdfOutput& out) {
  const uint32_t number = stream->number();
  const uint32_t lengthNumber = stream->lengthObject() != nullptr ? stream->lengthObject()->number() : 0;
  for (uint32_t n : {lengthNumber, number}) {
    PdfXrefEntry* entry = n != 0 ? out.table().Find(n) : nullptr;
    if (entry == nullptr) continue;
    entry->inUse = false;
    entry->offset = 0;
  }
  if (lengthNumber != 0) out.table().Forget(lengthNumber);
  out.table().Release(number);
}

bool PdfStream::WriteAfter(PdfOutput& out) { return length_ == nullptr || length_->Write(out); }

}  // namespace lm::docpress
