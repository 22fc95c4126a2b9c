#pragma once
// The one way the program reads and writes whole files.
//
// Reading: a path is used only when it names a regular file (symbolic links
// followed). A FIFO, device, socket or folder is refused before it is opened
// for reading, so a wrong path can never block the program on a pipe with no
// writer or feed it an endless device; the file is then opened non-blocking
// and checked again, in case the name was swapped in between.
//
// Writing: the new content goes to a temporary file in the target's folder;
// every write, the sync and the close are checked; only a complete file is
// renamed over the target, and the folder is synced so the rename survives a
// power cut. A failed write (a full disk, a file size limit, an I/O error)
// leaves the old file exactly as it was and says why. A target that exists
// and is not a regular file (FIFO, device, folder) is refused before anything
// is written; a symbolic link is followed, so its target is replaced and the
// link stays. A replaced file keeps its permissions and, where allowed, its
// owner.
//
// Reasons are short lower-case phrases ("the file does not exist", "it is a
// folder", "permission denied", "it is a FIFO, not a regular file") that the
// callers put after their own message or the path.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orx {

// True when `path` names a regular file; otherwise `reason` says what it is
// or why it cannot be looked at. Opens nothing.
bool CheckRegularFile(const std::string& path, std::string* reason);

// Reads a whole regular file of at most `maxBytes` bytes. On failure `bytes`
// is left empty, `reason` says why and `tooLarge` tells a file over the limit
// apart from one that cannot be read.
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>* bytes,
                     std::string* reason, bool* tooLarge = nullptr);
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string* text, std::string* reason,
                     bool* tooLarge = nullptr);

// The first `count` bytes of a regular file (all of it when it is shorter).
bool ReadRegularFileHead(const std::string& path, size_t count, std::vector<uint8_t>* bytes,
                         std::string* reason);

// Replaces (or creates) the file at `path` with `bytes` as described above.
// `error` receives "cannot write PATH: REASON" on failure.
bool WriteFileSafely(const std::string& path, std::span<const uint8_t> bytes, std::string* error);
bool WriteFileSafely(const std::string& path, std::string_view text, std::string* error);

// Opens a regular file for appending, creating it when missing (for logs,
// which grow entry by entry and are never rewritten). Anything else at the
// path is refused without being opened for writing. Returns the descriptor,
// or -1 with `reason` set.
int OpenForAppend(const std::string& path, std::string* reason);

// Writes all of `data` to `fd`, going on after short writes and interrupts.
// False with `reason` set when the system refuses a write.
bool WriteAll(int fd, const void* data, size_t size, std::string* reason);

}  // namespace orx
