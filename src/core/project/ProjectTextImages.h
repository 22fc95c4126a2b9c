#pragma once
// User images in the project text: one string per row of dots, "#" for a
// black dot (a 0 bit in the panel's picture data) and "." for a white one,
// so a diff shows the picture itself.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

namespace orx {

// The rows of a picture in the panel's band format (width x ceil(height/8)
// bytes; missing bytes read as white).
nlohmann::ordered_json PictureRows(int width, int height, std::span<const uint8_t> data);

// The band data of `rows` (each exactly `width` characters of "#" and ".");
// false, with `why`, when a row breaks that rule.
bool PictureDataFromRows(const std::vector<std::string>& rows, int width, std::vector<uint8_t>* data,
                         std::string* why, size_t* badRow);

}  // namespace orx
