// lumaro play INPUT SCRIPT OUTPUT: the user's road through the interactive
// modules: a JSON script of user actions played on a document.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumaro {

// `args` are the words after "play"; the result is the exit status.
int RunPlay(const std::vector<std::string>& args, const std::filesystem::path& modules,
            const std::filesystem::path& settings);

}  // namespace lumaro
