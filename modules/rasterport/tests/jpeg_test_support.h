// Shared helpers of the JPEG coder tests: fixtures, files and the external
// tools that serve as independent readers.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "coders/jpeg_coder.h"
#include "host_testing/run_command.h"

namespace lm::rasterport::jpeg::jpegtest {

inline std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(LUMARO_TEST_DIR "/data") / "jpeg" / name;
}

// Binary PGM (P5) or PPM (P6) with maxval 255.
inline JpegImage ReadPnm(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  uint32_t width = 0, height = 0, maxval = 0;
  in >> magic >> width >> height >> maxval;
  in.get();
  const bool grey = magic == "P5";
  JpegImage image = JpegImage::Make(grey ? JpegImageMode::kGrey : JpegImageMode::kRgb, width, height);
  std::vector<uint8_t> bytes(size_t(width) * height * (grey ? 1 : 3));
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  const size_t n = grey ? 1 : 3;
  for (size_t i = 0; i < size_t(width) * height; ++i)
    for (size_t k = 0; k < n; ++k) image.channels[k][i] = bytes[i * n + k];
  return image;
}

inline void WritePnm(const std::filesystem::path& path, const JpegImage& image) {
  const bool grey = image.channels.size() == 1;
  std::ofstream out(path, std::ios::binary);
  out << (grey ? "P5" : "P6") << "\n" << image.width << " " << image.height << "\n255\n";
  for (size_t i = 0; i < size_t(image.width) * image.height; ++i)
    for (const auto& channel : image.channels) out.put(char(channel[i]));
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RunResult {
  int status = -1;
  std::string output;  // stdout and stderr
};

inline RunResult RunTool(const std::string& command) {
  RunResult result;
  result.output = lm::testing::RunCommand(command, &result.status);
  return result;
}

// Peak signal-to-noise ratio in dB as ImageMagick measures it; identical
// images read as 1000.
inline double Psnr(const std::filesystem::path& a, const std::filesystem::path& b) {
  const RunResult r = RunTool("/usr/bin/compare -metric PSNR '" + a.string() + "' '" + b.string() + "' null:");
  if (r.output.rfind("inf", 0) == 0) return 1000.0;
  std::istringstream in(r.output);
  double value = -1.0;
  in >> value;
  return value;
}

// Codes and writes a whole file; fails the test when the coder reports an error.
inline std::vector<uint8_t> EncodeFile(const JpegImage& image, const JpegSettings& settings,
                                       const ExifTags* exif = nullptr, uint32_t* estimate = nullptr) {
  std::unique_ptr<JpegPreviewCoder> coder;
  std::optional<JpegImage> preview;
  uint32_t size = 0;
  EXPECT_EQ(0, BuildJpegPreview(image, &preview, settings, &coder, &size, 0));
  if (!coder) return {};
  if (estimate) *estimate = size;
  JpegVectorSink sink;
  EXPECT_EQ(0, coder->Write(sink, exif));
  return sink.bytes();
}

// Codes a file with the coder's own options (the coefficients kept or the
// symbols logged) and writes it; fails the test on an error.
inline std::vector<uint8_t> CodeFile(const JpegImage& image, const JpegCoderOptions& options) {
  JpegPreviewCoder coder(image, options);
  EXPECT_EQ(0, coder.Status());
  coder.BuildHuffmanTables();
  EXPECT_EQ(0, coder.WriteScan());
  JpegVectorSink sink;
  EXPECT_EQ(0, coder.Write(sink, nullptr));
  return sink.bytes();
}

}  // namespace lm::rasterport::jpeg::jpegtest
