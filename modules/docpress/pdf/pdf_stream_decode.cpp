// Undoing a read stream's filters, in /Filter order, each output bounded by
// the reader's limit: ASCIIHexDecode, ASCII85Decode, RunLengthDecode and
// FlateDecode (zlib, with PNG or TIFF predictors). Other filters are not
// supported.
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "exportkit/errors.h"
#include "pdf/pdf_errors.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_reader.h"

namespace lm::docpress {
namespace {

constexpr uint32_t kNameAsciiHexDecode = 5;

bool IsWhite(unsigned char c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }

std::string TooLarge(size_t limit) { return "decoded data exceed " + std::to_string(limit) + " bytes"; }

bool HexDecode(const std::string& in, size_t limit, std::string* out, std::string* why) {
  out->clear();
  int high = -1;
  for (unsigned char c : in) {
    if (c == '>') break;
    if (IsWhite(c)) continue;
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    if (value < 0) return *why = "ASCIIHexDecode data hold a byte that is not a digit", false;
    if (high < 0) {
      high = value;
      continue;
    }
    if (out->size() == limit) return *why = TooLarge(limit), false;
    out->push_back(static_cast<char>(high << 4 | value));
    high = -1;
  }
  if (high >= 0) {
    if (out->size() == limit) return *why = TooLarge(limit), false;
    out->push_back(static_cast<char>(high << 4));
  }
  return true;
}

bool Ascii85Decode(const std::string& in, size_t limit, std::string* out, std::string* why) {
  out->clear();
  uint64_t group = 0;
  int count = 0;
  bool ended = false;
  for (size_t i = 0; i < in.size(); ++i) {
    const auto c = static_cast<unsigned char>(in[i]);
    if (IsWhite(c)) continue;
    if (c == '~') {
      ended = i + 1 < in.size() && in[i + 1] == '>';
      break;
    }
    if (c == 'z' && count == 0) {
      if (limit - out->size() < 4) return *why = TooLarge(limit), false;
      out->append(4, '\0');
      continue;
    }
    if (c < '!' || c > 'u') return *why = "ASCII85Decode data hold a byte outside ! to u", false;
    group = group * 85 + (c - '!');
    if (++count == 5) {
      if (group > 0xFFFFFFFFu) return *why = "an ASCII85Decode group is larger than four bytes", false;
      if (limit - out->size() < 4) return *why = TooLarge(limit), false;
      for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>(group >> shift));
      group = 0;
      count = 0;
    }
  }
  if (!ended) return *why = "ASCII85Decode data do not end with ~>", false;
  if (count == 1) return *why = "ASCII85Decode data end with a single character", false;
  if (count > 1) {
    for (int k = count; k < 5; ++k) group = group * 85 + 84;
    if (group > 0xFFFFFFFFu) return *why = "an ASCII85Decode group is larger than four bytes", false;
    if (limit - out->size() < static_cast<size_t>(count - 1)) return *why = TooLarge(limit), false;
    for (int k = 0; k < count - 1; ++k) out->push_back(static_cast<char>(group >> (24 - 8 * k)));
  }
  return true;
}

bool RunLengthDecode(const std::string& in, size_t limit, std::string* out, std::string* why) {
  out->clear();
  size_t i = 0;
  while (i < in.size()) {
    const auto length = static_cast<unsigned char>(in[i++]);
    if (length == 128) return true;
    if (length < 128) {
      const size_t n = size_t{length} + 1;
      if (in.size() - i < n) return *why = "RunLengthDecode data end inside a literal run", false;
      if (limit - out->size() < n) return *why = TooLarge(limit), false;
      out->append(in, i, n);
      i += n;
    } else {
      if (i == in.size()) return *why = "RunLengthDecode data end inside a repeat", false;
      const size_t n = 257 - size_t{length};
      if (limit - out->size() < n) return *why = TooLarge(limit), false;
      out->append(n, in[i++]);
    }
  }
  return *why = "RunLengthDecode data do not end with 128", false;
}

bool FlateDecode(const std::string& in, size_t limit, std::string* out, std::string* why) {
  out->clear();
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return *why = "zlib cannot start", false;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  zs.avail_in = static_cast<uInt>(in.size());
  std::vector<unsigned char> block(65536);
  int status = Z_OK;
  while (status == Z_OK) {
    zs.next_out = block.data();
    zs.avail_out = static_cast<uInt>(block.size());
    status = inflate(&zs, Z_NO_FLUSH);
    const size_t produced = block.size() - zs.avail_out;
    if (limit - out->size() < produced) {
      inflateEnd(&zs);
      return *why = TooLarge(limit), false;
    }
    out->append(reinterpret_cast<const char*>(block.data()), produced);
    if (status == Z_BUF_ERROR && zs.avail_in == 0) break;  // data end without the stream's end
  }
  inflateEnd(&zs);
  if (status != Z_STREAM_END && status != Z_BUF_ERROR) return *why = "FlateDecode data are damaged", false;
  return true;
}

struct Predictor {
  int32_t kind = 1;  // 1 none, 2 TIFF, 10-15 PNG
  int32_t colors = 1, bits = 8, columns = 1;
};

// Undoes a PNG (10-15: each row tagged with its own filter) or TIFF (2,
// 8-bit samples) predictor in place of `data`.
bool Unpredict(const Predictor& p, std::string* data, std::string* why) {
  if (p.colors < 1 || p.colors > 32 || (p.bits != 1 && p.bits != 2 && p.bits != 4 && p.bits != 8 && p.bits != 16) ||
      p.columns < 1 || p.columns > (1 << 24))
    return *why = "FlateDecode parameters out of range", false;
  const size_t pixelBytes = std::max<size_t>(1, size_t(p.colors) * size_t(p.bits) / 8);
  const size_t rowBytes = (size_t(p.colors) * size_t(p.bits) * size_t(p.columns) + 7) / 8;
  if (rowBytes > data->size()) return *why = "predictor rows longer than the data", false;
  if (p.kind == 2) {
    if (p.bits != 8) return *why = "TIFF predictors of other than 8 bits are not decoded", false;
    for (size_t row = 0; row + rowBytes <= data->size(); row += rowBytes)
      for (size_t i = pixelBytes; i < rowBytes; ++i)
        (*data)[row + i] = char((*data)[row + i] + (*data)[row + i - pixelBytes]);
    return true;
  }
  std::string out;
  out.reserve(data->size());
  std::string previous(rowBytes, '\0');
  for (size_t at = 0; at < data->size(); at += rowBytes + 1) {
    const auto tag = static_cast<unsigned char>((*data)[at]);
    const size_t count = std::min(rowBytes, data->size() - at - 1);
    std::string row = data->substr(at + 1, count);
    row.resize(rowBytes, '\0');
    for (size_t i = 0; i < rowBytes; ++i) {
      const int left = i >= pixelBytes ? static_cast<unsigned char>(row[i - pixelBytes]) : 0;
      const int up = static_cast<unsigned char>(previous[i]);
      const int corner = i >= pixelBytes ? static_cast<unsigned char>(previous[i - pixelBytes]) : 0;
      int add = 0;
      switch (tag) {
        case 0: break;
        case 1: add = left; break;
        case 2: add = up; break;
        case 3: add = (left + up) / 2; break;
        case 4: {
          const int estimate = left + up - corner;
          const int pa = std::abs(estimate - left), pb = std::abs(estimate - up), pc = std::abs(estimate - corner);
          add = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
          break;
        }
        default: return *why = "a PNG predictor row with an unknown filter " + std::to_string(tag), false;
      }
      row[i] = static_cast<char>(static_cast<unsigned char>(row[i]) + add);
    }
    out.append(row, 0, count);
    previous = std::move(row);
  }
  data->swap(out);
  return true;
}

}  // namespace

bool PdfReader::DecodeData(const PdfStream& stream, std::string* decoded) {
  *decoded = stream.data();
  std::vector<uint32_t> filters;
  std::vector<PdfObject*> parameters;
  PdfObject* filter = Resolve(stream.Find(kNameFilter));
  PdfObject* parms = Resolve(stream.Find(PdfNameToId("DecodeParms")));
  if (failed()) return false;
  if (filter == nullptr) return true;
  auto parameterAt = [&](size_t index) -> PdfObject* {
    if (parms == nullptr || parms->GetType() != PdfKind::kArray) return parms;
    return Resolve(static_cast<PdfArray*>(parms)->At(index));
  };
  if (filter->GetType() == PdfKind::kName) {
    filters.push_back(static_cast<PdfName*>(filter)->id());
  } else if (filter->GetType() == PdfKind::kArray) {
    auto* list = static_cast<PdfArray*>(filter);
    for (size_t i = 0; i < list->size(); ++i) {
      PdfObject* name = Resolve(list->At(i));
      if (name == nullptr || name->GetType() != PdfKind::kName) {
        Fail(kPdfErrStreamRead, "a /Filter array holds something that is not a name");
        return false;
      }
      filters.push_back(static_cast<PdfName*>(name)->id());
    }
  } else {
    Fail(kPdfErrStreamRead, "/Filter is neither a name nor an array");
    return false;
  }
  std::string next, why;
  for (size_t i = 0; i < filters.size(); ++i) {
    const uint32_t id = filters[i];
    PdfObject* parameter = parameterAt(i);
    Predictor predictor;
    if (id == kNameFlateDecode && parameter != nullptr && parameter->GetType() == PdfKind::kDictionary) {
      auto& values = *static_cast<PdfDictionary*>(parameter);
      auto read = [&](const char* key, int32_t* field) {
        if (auto* number = static_cast<PdfNumber*>(Lookup(values, PdfNameToId(key), PdfKind::kNumber)))
          *field = number->AsInteger();
      };
      read("Predictor", &predictor.kind);
      read("Colors", &predictor.colors);
      read("BitsPerComponent", &predictor.bits);
      read("Columns", &predictor.columns);
      if (predictor.kind != 1 && predictor.kind != 2 && (predictor.kind < 10 || predictor.kind > 15)) {
        Fail(kPdfErrStreamRead, "an unknown FlateDecode predictor " + std::to_string(predictor.kind));
        return false;
      }
    }
    bool ok = false;
    if (id == kNameAsciiHexDecode) {
      ok = HexDecode(*decoded, limits().maxDecodedBytes, &next, &why);
    } else if (id == kNameAscii85Decode) {
      ok = Ascii85Decode(*decoded, limits().maxDecodedBytes, &next, &why);
    } else if (id == kNameRunLengthDecode) {
      ok = RunLengthDecode(*decoded, limits().maxDecodedBytes, &next, &why);
    } else if (id == kNameFlateDecode) {
      ok = FlateDecode(*decoded, limits().maxDecodedBytes, &next, &why) &&
           (predictor.kind == 1 || Unpredict(predictor, &next, &why));
    } else {
      const char* name = PdfNameText(id);
      exportkit::PushError(exportkit::kErrorNotSupported,
                           (std::string(name != nullptr ? name : "this") + " data are not decoded").c_str());
      return false;
    }
    if (!ok) {
      Fail(kPdfErrStreamRead, why);
      return false;
    }
    decoded->swap(next);
  }
  return true;
}

}  // namespace lm::docpress
