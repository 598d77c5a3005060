#pragma once
// File names are UTF-8 text everywhere in the program. std::filesystem takes a narrow string in
// the system's code page, which on Windows loses most letters: paths cross through these.

#include <filesystem>
#include <string>

std::filesystem::path PathFromUtf8(const std::string& text);
std::string Utf8FromPath(const std::filesystem::path& path);
