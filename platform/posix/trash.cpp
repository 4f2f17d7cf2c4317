/*
 * Moves an entry into a freedesktop.org trash on its own file system by rename alone.
 * moveToTrash() resolves the entry's parent folder, lets trashFor() choose a trash by comparing
 * device numbers, then tries numbered names until one is free in both info/ and files/. For each
 * try the info record is created first and taken back when the entry cannot follow it. Failures
 * leave as TrashError, built by fail() where a system error code explains them.
 */
#include "platform/trash.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "platform/system_error.h"

namespace fotoschlank::platform {

namespace {

struct Trash {
    std::string folder;  // holds files/ and info/
    std::string topdir;  // Path= is relative to it; "" for the home trash (absolute Path=)
};

[[noreturn]] void fail(const std::string& what, int errnum)
{
    throw TrashError(what + ": " + systemErrorText(errnum));
}

// Uses lstat, so a link is described itself and a dangling one still counts as existing. On
// failure errno stays set for callers that report it.
std::optional<struct stat> statOf(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return std::nullopt;
    return info;
}

// Works on the text alone: "a.jpg" gives ".", "/a.jpg" gives "/", "/a/b.jpg" gives "/a".
std::string parentOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A path ending in "/" gives an empty name, which moveToTrash() refuses.
std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The absolute path without links or ".." that this returns is what lets mountTop() climb by
// cutting off the last name.
std::string realFolder(const std::string& folder)
{
    char resolved[PATH_MAX];
    if (!::realpath(folder.c_str(), resolved))
        fail("Der Ordner " + folder + " ist nicht erreichbar", errno);
    return resolved;
}

// $XDG_DATA_HOME/Trash; a relative or empty $XDG_DATA_HOME counts as unset.
std::string homeTrashFolder()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return std::string(data) + "/Trash";
    std::string home;
    if (const char* fromEnvironment = std::getenv("HOME"); fromEnvironment && fromEnvironment[0] == '/') {
        home = fromEnvironment;
    } else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && user->pw_dir[0] == '/') {
        home = user->pw_dir;
    } else {
        throw TrashError("Der persönliche Ordner ist unbekannt, darum gibt es keinen Papierkorb");
    }
    return home + "/.local/share/Trash";
}

// The device of the nearest folder that exists on the way down to `path`.
dev_t deviceOfNearest(std::string path)
{
    for (;;) {
        if (const auto info = statOf(path))
            return info->st_dev;
        // parentOf("/") is "/" again, so without this stop the loop would never end.
        if (path == "/")
            return 0;
        path = parentOf(path);
    }
}

// mkdir -p with mode 0700 for every folder it creates.
void makeFolders(const std::string& path)
{
    if (const auto info = statOf(path)) {
        if (!S_ISDIR(info->st_mode))
            fail(path + " ist kein Ordner", ENOTDIR);
        return;
    }
    // mkdir creates only the last folder of a path, so the parents come first; the recursion ends
    // at the first one that exists.
    if (path != "/")
        makeFolders(parentOf(path));
    // EEXIST is no failure: another process may have created the folder since the check above.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        fail("Der Ordner " + path + " kann nicht angelegt werden", errno);
}

// A folder of our own for a trash on another mount: a real folder (no link)
// that belongs to us, created when missing.
bool ownFolder(const std::string& path)
{
    // An existing entry passes here; the checks below decide whether it is acceptable.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    const auto info = statOf(path);
    return info && S_ISDIR(info->st_mode) && info->st_uid == ::getuid();
}

// The folder where the file system of `folder` is mounted.
std::string mountTop(std::string folder, dev_t device)
{
    // Climbs while the parent is on the same device. For "/media/usb/a" with "/media" on another
    // device it stops at "/media/usb". Needs an absolute path, since only "/" ends the climb
    // otherwise.
    while (folder != "/") {
        const std::string parent = parentOf(folder);
        const auto info = statOf(parent);
        if (!info || info->st_dev != device)
            break;
        folder = parent;
    }
    return folder;
}

Trash trashFor(const std::string& realParent, dev_t device)
{
    const std::string home = homeTrashFolder();
    // A rename cannot cross file systems, so the home trash serves only entries on its own device.
    // The trash may not exist yet, hence the nearest existing folder is asked, and folders are
    // created only after the match.
    if (deviceOfNearest(home) == device) {
        makeFolders(home);
        return {home, ""};
    }
    const std::string top = mountTop(realParent, device);
    // Empty for the root, so that appending gives "/.Trash" and not "//.Trash"; the returned
    // topdir stays "/".
    const std::string base = top == "/" ? "" : top;
    const std::string uid = std::to_string(::getuid());
    // An administrator's shared trash: a real, sticky folder.
    if (const auto shared = statOf(base + "/.Trash");
        shared && S_ISDIR(shared->st_mode) && (shared->st_mode & S_ISVTX)) {
        // When the user's folder in the shared trash is unusable, control falls through to the
        // user's own ".Trash-<uid>" below.
        if (ownFolder(base + "/.Trash/" + uid))
            return {base + "/.Trash/" + uid, top};
    }
    if (ownFolder(base + "/.Trash-" + uid))
        return {base + "/.Trash-" + uid, top};
    throw TrashError("Auf dem Laufwerk " + top + " gibt es keinen Papierkorb, und keiner kann angelegt werden");
}

// RFC 2396 escaping as the trash info wants it: "/" and the unreserved
// characters stay, every other byte becomes %XX.
std::string urlEncoded(std::string_view path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        // Plain char may be signed; a negative value would break the range tests and the index
        // into kHex. "ü" (bytes C3 BC) becomes "%C3%BC", a space "%20".
        const auto byte = static_cast<unsigned char>(c);
        const bool keep = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                          (byte >= '0' && byte <= '9') || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (keep) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string localDateTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// "a.jpg", then "a.2.jpg", "a.3.jpg", ...; a name without extension (or a
// hidden one) gets the number at its end.
std::string candidateName(const std::string& name, int number)
{
    if (number == 1)
        return name;
    const std::size_t dot = name.find_last_of('.');
    // Only the last dot counts: "a.tar.gz" becomes "a.tar.2.gz". A dot at the start is no
    // extension, so ".profile" becomes ".profile.2".
    if (dot == std::string::npos || dot == 0)
        return name + "." + std::to_string(number);
    return name.substr(0, dot) + "." + std::to_string(number) + name.substr(dot);
}

// write() may take only part of the text, so the loop goes on from where it stopped; a call
// interrupted by a signal is repeated.
bool writeAll(int fd, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void moveToTrash(const std::string& path)
{
    if (path.empty())
        throw TrashError("Kein Name angegeben");
    const auto entry = statOf(path);
    if (!entry)
        fail(path + " ist nicht erreichbar", errno);
    const std::string name = nameOf(path);
    if (name.empty() || name == "." || name == "..")
        throw TrashError(path + " kann nicht in den Papierkorb");
    // Only the parent is resolved. Resolving the whole path would follow a link at its end and
    // record the link's target instead of the link.
    const std::string realParent = realFolder(parentOf(path));
    const std::string original = (realParent == "/" ? "" : realParent) + "/" + name;

    const Trash trash = trashFor(realParent, entry->st_dev);
    const std::string files = trash.folder + "/files";
    const std::string info = trash.folder + "/info";
    makeFolders(files);
    makeFolders(info);

    std::string shownPath = original;
    // With topdir "/media/usb", "/media/usb/a/b.jpg" is recorded as "a/b.jpg"; the +1 drops the
    // slash after topdir. The topdir "/" already ends in that slash and so has its own branch.
    if (!trash.topdir.empty() && trash.topdir != "/")
        shownPath = original.substr(trash.topdir.size() + 1);
    else if (trash.topdir == "/")
        shownPath = original.substr(1);
    const std::string record =
        "[Trash Info]\nPath=" + urlEncoded(shownPath) + "\nDeletionDate=" + localDateTime() + "\n";

    for (int number = 1;; ++number) {
        const std::string candidate = candidateName(name, number);
        const std::string infoPath = info + "/" + candidate + ".trashinfo";
        // The info file reserves the name: whoever creates it first owns it.
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            // A taken name leads to the next number; any other error ends the attempt, as a new
            // name is not expected to cure it.
            if (errno == EEXIST)
                continue;
            fail("Der Papierkorb " + trash.folder + " nimmt nichts auf", errno);
        }
        const bool written = writeAll(fd, record);
        // Saved at once, because close() may overwrite errno.
        const int writeError = errno;
        // close() can report a write error that write() did not, so the record counts as written
        // only when both succeed.
        if (::close(fd) != 0 || !written) {
            const int error = written ? errno : writeError;
            ::unlink(infoPath.c_str());
            fail("Der Papierkorb " + trash.folder + " nimmt nichts auf", error);
        }
        const std::string target = files + "/" + candidate;
        // A dangling link in files/ also counts as taken, since statOf() does not follow it.
        if (statOf(target)) {
            // A file without its info file, left by another program: keep both.
            ::unlink(infoPath.c_str());
            continue;
        }
        // The name may have been taken since the check above; EEXIST then means the next number.
        // In every failure the info file goes first, so that no record stays behind without its
        // entry.
        if (const auto moved = renameWithoutReplacing(path, target); !moved) {
            ::unlink(infoPath.c_str());
            if (moved.error() == EEXIST)
                continue;
            fail("Der Papierkorb " + trash.folder + " nimmt " + name + " nicht auf", moved.error());
        }
        return;
    }
}

}  // namespace fotoschlank::platform
