#pragma once
// Pictures the editor reads from the installation (toolbar icons, cursors,
// connection diagrams). They are read through the same checks as every
// other input: a path that is not a regular file (a FIFO would block the
// open) or a file larger than any picture the editor uses is refused before
// Qt sees it, and Qt's own allocation limit still bounds the decoded image.
#include <QIcon>
#include <QImage>
#include <string>

namespace orx {

// The largest picture file the editor reads.
inline constexpr size_t kMaxPictureFileBytes = 16u << 20;

// The picture at `path`, or a null image with `reason` (when given) saying
// why: not a regular file, too large, unreadable, or not a picture.
QImage LoadPictureFile(const std::string& path, std::string* reason = nullptr);

// The picture as an icon; a null icon when it cannot be read.
QIcon LoadIconFile(const std::string& path);

}  // namespace orx
