// "-" as a command's input or output: standard input is read into a file of
// a private folder before the import, and an export into that folder is
// copied to standard output after it, since importers and exporters work on
// named files (a format may need to seek, or write several files).
#pragma once

#include <filesystem>
#include <string>

namespace lumaro {

class StandardStreams {
 public:
  StandardStreams() = default;
  ~StandardStreams();
  StandardStreams(const StandardStreams&) = delete;
  StandardStreams& operator=(const StandardStreams&) = delete;

  // The file that holds all of standard input, named with `extension`.
  // Throws with the reason when it cannot be read or kept.
  std::filesystem::path ReadInput(const std::string& extension);
  // Where an export to standard output is written first.
  std::filesystem::path OutputFile(const std::string& extension);
  // After the export: copies the output file to standard output. Throws
  // when the export wrote other files beside it, which a stream cannot hold.
  void WriteOutput() const;

 private:
  const std::filesystem::path& Folder();

  std::filesystem::path folder_, output_;
};

}  // namespace lumaro
