#include "base/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

namespace orx {

namespace {

constexpr size_t kChunk = 1 << 16;
// The most links followed to find the file a write replaces, as the kernel's
// own limit for one lookup.
constexpr int kMaxLinkHops = 40;

void Set(std::string* out, std::string text) {
  if (out != nullptr) *out = std::move(text);
}

std::string ErrnoReason(int error) {
  switch (error) {
    case ENOENT: return "the file does not exist";
    case ENOTDIR: return "a part of the path is not a folder";
    case EACCES:
    case EPERM: return "permission denied";
    case EISDIR: return "it is a folder";
    case ELOOP: return "too many symbolic links";
    case ENAMETOOLONG: return "the name is too long";
    default: return std::strerror(error);
  }
}

// What a path is when it is not a regular file.
std::string KindReason(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a FIFO, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  return "it is not a regular file";
}

// Opens a regular file for reading without ever blocking: the name is
// checked first, and the descriptor again, since O_NONBLOCK alone does not
// keep a device from being opened.
int OpenRegularForRead(const std::string& path, struct stat* st, std::string* reason) {
  if (path.empty()) {
    Set(reason, "no file name was given");
    return -1;
  }
  if (::stat(path.c_str(), st) != 0) {
    Set(reason, ErrnoReason(errno));
    return -1;
  }
  if (!S_ISREG(st->st_mode)) {
    Set(reason, KindReason(st->st_mode));
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    Set(reason, ErrnoReason(errno));
    return -1;
  }
  if (::fstat(fd, st) != 0) {
    Set(reason, ErrnoReason(errno));
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st->st_mode)) {
    Set(reason, KindReason(st->st_mode));
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads up to `limit` bytes; one byte more than that is reported as
// `overLimit` (the file may have grown since its size was looked at).
template <typename Buffer>
bool ReadInto(int fd, size_t limit, size_t sizeHint, Buffer* out, bool* overLimit, std::string* reason) {
  *overLimit = false;
  out->clear();
  out->reserve(std::min(sizeHint, limit));
  char buffer[kChunk];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Set(reason, std::string("cannot read the file: ") + std::strerror(errno));
      return false;
    }
    if (n == 0) return true;
    const auto got = static_cast<size_t>(n);
    if (out->size() + got > limit) {
      out->insert(out->end(), buffer, buffer + (limit - out->size()));
      *overLimit = true;
      return true;
    }
    out->insert(out->end(), buffer, buffer + got);
  }
}

template <typename Buffer>
bool ReadWhole(const std::string& path, size_t maxBytes, Buffer* out, std::string* reason, bool* tooLarge) {
  if (tooLarge != nullptr) *tooLarge = false;
  out->clear();
  struct stat st {};
  const int fd = OpenRegularForRead(path, &st, reason);
  if (fd < 0) return false;
  bool large = static_cast<uint64_t>(st.st_size) > maxBytes;
  bool ok = !large && ReadInto(fd, maxBytes, static_cast<size_t>(st.st_size), out, &large, reason);
  ::close(fd);
  if (large) {
    Set(reason, "the file is larger than " + std::to_string(maxBytes) + " bytes");
    if (tooLarge != nullptr) *tooLarge = true;
    ok = false;
  }
  if (!ok) out->clear();
  return ok;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a write replaces: `path` itself, or what its chain of symbolic
// links ends at (which may not exist yet: a link to a file still to be made).
bool ResolveWriteTarget(const std::string& path, std::string* target, std::string* reason) {
  std::string current = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        Set(reason, ErrnoReason(errno));
        return false;
      }
      *target = current;  // a new file; its folder is checked by the create
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      if (!S_ISREG(st.st_mode)) {
        Set(reason, KindReason(st.st_mode));
        return false;
      }
      *target = current;
      return true;
    }
    std::string link(4096, '\0');
    const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<size_t>(n) >= link.size()) {
      Set(reason, n < 0 ? ErrnoReason(errno) : "the link is too long");
      return false;
    }
    link.resize(static_cast<size_t>(n));
    current = (!link.empty() && link[0] == '/') ? link : FolderOf(current) + "/" + link;
  }
  Set(reason, ErrnoReason(ELOOP));
  return false;
}

// A new file beside the target, created with the usual permissions (the
// umask applies, as for any new file). A long target name is shortened so
// the temporary name still fits the file system's limit.
int CreateTemporary(const std::string& target, std::string* tempPath, std::string* reason) {
  thread_local std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const std::string stem = FolderOf(target) + "/." + BaseNameOf(target).substr(0, 100) + ".tmp-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = stem;
    for (int i = 0; i < 8; ++i) name.push_back(kLetters[random() % (sizeof kLetters - 1)]);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      *tempPath = name;
      return fd;
    }
    if (errno != EEXIST) {
      Set(reason, "cannot create a file in " + FolderOf(target) + ": " + ErrnoReason(errno));
      return -1;
    }
  }
  Set(reason, "cannot create a file in " + FolderOf(target) + ": " + ErrnoReason(EEXIST));
  return -1;
}

bool WriteBytes(const std::string& path, const uint8_t* data, size_t size, std::string* error) {
  auto fail = [&](const std::string& why) {
    Set(error, "cannot write " + path + ": " + why);
    return false;
  };
  if (path.empty()) {
    Set(error, "no file name was given");
    return false;
  }
  std::string target;
  std::string reason;
  if (!ResolveWriteTarget(path, &target, &reason)) return fail(reason);

  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  std::string temp;
  const int fd = CreateTemporary(target, &temp, &reason);
  if (fd < 0) return fail(reason);

  bool ok = true;
  if (replacing) {
    // The owner first: changing it clears set-id bits that the mode then
    // puts back. Only root or the owner may do this; otherwise the new file
    // is ours, with the old file's permissions.
    if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Not allowed: the file stays ours.
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
      reason = ErrnoReason(errno);
      ok = false;
    }
  }
  if (ok) ok = WriteAll(fd, data, size, &reason);
  if (ok && ::fsync(fd) != 0) {
    reason = std::string("cannot sync the file: ") + std::strerror(errno);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    reason = std::string("cannot close the file: ") + std::strerror(errno);
    ok = false;
  }
  // Something other than a file may have been put at the name meanwhile;
  // a rename would replace it, so look once more.
  struct stat now {};
  if (ok && ::stat(target.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
    reason = KindReason(now.st_mode);
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    reason = ErrnoReason(errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return fail(reason);
  }

  // The new content is in place; make its name durable too.
  const std::string folder = FolderOf(target);
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return fail("written, but its folder cannot be opened to sync it: " + ErrnoReason(errno));
  // Some file systems cannot sync a folder at all (EINVAL); nothing is lost.
  const bool synced = ::fsync(dirFd) == 0 || errno == EINVAL;
  const int syncError = errno;
  ::close(dirFd);
  if (!synced) return fail(std::string("written, but its folder cannot be synced: ") + std::strerror(syncError));
  return true;
}

}  // namespace

bool CheckRegularFile(const std::string& path, std::string* reason) {
  if (path.empty()) {
    Set(reason, "no file name was given");
    return false;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    Set(reason, ErrnoReason(errno));
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    Set(reason, KindReason(st.st_mode));
    return false;
  }
  return true;
}

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>* bytes, std::string* reason,
                     bool* tooLarge) {
  return ReadWhole(path, maxBytes, bytes, reason, tooLarge);
}

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string* text, std::string* reason,
                     bool* tooLarge) {
  return ReadWhole(path, maxBytes, text, reason, tooLarge);
}

bool ReadRegularFileHead(const std::string& path, size_t count, std::vector<uint8_t>* bytes, std::string* reason) {
  bytes->clear();
  struct stat st {};
  const int fd = OpenRegularForRead(path, &st, reason);
  if (fd < 0) return false;
  bool more = false;
  const bool ok = ReadInto(fd, count, count, bytes, &more, reason);
  ::close(fd);
  if (!ok) bytes->clear();
  return ok;
}

bool WriteFileSafely(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
  return WriteBytes(path, bytes.data(), bytes.size(), error);
}

bool WriteFileSafely(const std::string& path, std::string_view text, std::string* error) {
  return WriteBytes(path, reinterpret_cast<const uint8_t*>(text.data()), text.size(), error);
}

int OpenForAppend(const std::string& path, std::string* reason) {
  if (path.empty()) {
    Set(reason, "no file name was given");
    return -1;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    Set(reason, KindReason(st.st_mode));
    return -1;
  }
  // Non-blocking, so that a FIFO put at the name after the look above fails
  // or is caught below instead of waiting for a reader.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    Set(reason, ErrnoReason(errno));
    return -1;
  }
  if (::fstat(fd, &st) != 0) {
    Set(reason, ErrnoReason(errno));
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    Set(reason, KindReason(st.st_mode));
    ::close(fd);
    return -1;
  }
  return fd;
}

bool WriteAll(int fd, const void* data, size_t size, std::string* reason) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, std::min(size - done, kChunk));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Set(reason, std::strerror(errno));
      return false;
    }
    if (n == 0) {
      Set(reason, "the system accepted no more bytes");
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace orx
