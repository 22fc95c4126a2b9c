/*
 * Converts a picture between the panel's band bytes and rows of "#" and "." text. PictureRows
 * reads each dot from byte (y/8)*width + x, bit y%8, where a set bit or a byte past the data reads
 * as white. PictureDataFromRows starts with every bit white and clears one bit per "#".
 */
#include "project/ProjectTextImages.h"

namespace orx {

nlohmann::ordered_json PictureRows(int width, int height, std::span<const uint8_t> data) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (int y = 0; y < height; ++y) {
    std::string row(static_cast<size_t>(width), '.');
    for (int x = 0; x < width; ++x) {
      const size_t at = static_cast<size_t>(y / 8) * static_cast<size_t>(width) + static_cast<size_t>(x);
      const bool white = at >= data.size() || ((data[at] >> (y % 8)) & 1) != 0;
      if (!white) row[static_cast<size_t>(x)] = '#';
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

bool PictureDataFromRows(const std::vector<std::string>& rows, int width, std::vector<uint8_t>* data,
                         std::string* why, size_t* badRow) {
  const size_t w = static_cast<size_t>(width);
  // Bands come from the row count, not from a stored height: 20 rows give 3 bands, so a 100-wide
  // picture takes 300 bytes, and rows 20 to 23 stay white.
  const size_t bands = (rows.size() + 7) / 8;
  // Rows below the picture in the last band stay white (1), as the panel
  // expects.
  data->assign(bands * w, 0xFF);
  for (size_t y = 0; y < rows.size(); ++y) {
    const std::string& row = rows[y];
    if (row.size() != w) {
      *why = "has " + std::to_string(row.size()) + " dots, the width is " + std::to_string(w);
      *badRow = y;
      return false;
    }
    for (size_t x = 0; x < w; ++x) {
      if (row[x] == '#') {
        (*data)[(y / 8) * w + x] &= static_cast<uint8_t>(~(1u << (y % 8)));
      } else if (row[x] != '.') {
        *why = "holds a character other than \"#\" and \".\"";
        *badRow = y;
        return false;
      }
    }
  }
  return true;
}

}  // namespace orx
