// lumaro convert: reads a host document file or any importable file and
// writes a host document file or any exportable format.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumaro {

// `args` are the words after "convert". Answers the exit status; failures
// are reported as one line on stderr.
int RunConvert(const std::vector<std::string>& args, const std::filesystem::path& modules,
               const std::filesystem::path& settings);

}  // namespace lumaro
