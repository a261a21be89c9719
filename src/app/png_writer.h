#pragma once
// Reads and writes 8-bit RGBA images as PNG files (screenshots), through libpng.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace aloft {

// `rgba` holds width x height pixels, top row first. Returns "" or what went wrong.
std::string writePng(const std::string& path, int width, int height,
                     std::span<const std::uint8_t> rgba);

// Decodes any PNG into 8-bit RGBA pixels, top row first; tests use it. Returns "" or what went
// wrong.
std::string readPng(const std::string& path, int& width, int& height,
                    std::vector<std::uint8_t>& rgba);

}  // namespace aloft
