// lumaro modules: what loaded, with tool codes, and what refused to start and why.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumaro {

int RunModules(const std::vector<std::string>& args, const std::filesystem::path& modules,
               const std::filesystem::path& settings);

}  // namespace lumaro
