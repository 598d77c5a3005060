#pragma once
// Windows only: our strings are UTF-8, the system's wide calls take UTF-16. Every path and text
// crosses through these, never through the narrow (code page) calls, so any letter works.

#include <string>

std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);
std::string Utf8FromWide(const wchar_t* text);
