#include "game/Sources/profile/playerfile.h"

#include "engine/core/files/directorylisting.h"
#include "engine/core/files/filestream.h"
#include "engine/core/files/fileutil.h"
#include "engine/core/log/logger.h"
#include "platform/system/clock.h"
#include "platform/system/file.h"

#include <ctime>

PlayerFileRead ReadPlayerFile(const std::string& path, cMemoryStream& bytes) {
    bytes.SetSize(0);
    if (!platform::PathExists(path))
        return PlayerFileRead::MISSING;
    cFileStream file(path, platform::FILE_OPEN_EXISTING, platform::FILE_ACCESS_READ, 2);
    if (!file.IsOpen())
        return PlayerFileRead::FAILED;
    const uint32_t size = file.GetSize();
    if (size == 0)
        return PlayerFileRead::MISSING;
    bytes.SetSize(size);
    bytes.Seek(0, SEEK_ORIGIN_BEGIN);
    file.Seek(0, SEEK_ORIGIN_BEGIN);
    if (file.Read(bytes.GetData(), size) != size)
        return PlayerFileRead::FAILED;
    return PlayerFileRead::READ;
}

bool ReadPlayerFileHeader(cStream& in, const std::string& magic, uint32_t version) {
    std::string stored(magic.size(), '\0');
    uint32_t stored_version = 0;
    return ReadBytes(stored.data(), static_cast<uint32_t>(stored.size()), in) && stored == magic &&
           ReadU32(stored_version, in) && stored_version == version;
}

void WritePlayerFileHeader(const std::string& magic, uint32_t version, cStream& out) {
    WriteBytes(magic.data(), static_cast<uint32_t>(magic.size()), out);
    WriteU32(version, out);
}

bool MovePlayerFileAside(const std::string& path, const char* reason) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    const std::tm local = platform::LocalTime(now);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string aside = path + ".bad-" + stamp;
    for (int n = 2; platform::PathExists(aside); ++n)
        aside = path + ".bad-" + stamp + "-" + std::to_string(n);
    if (!platform::RenameFile(path, aside)) {
        QV_LOG_ERROR("%s: %s, and it could not be moved aside; it is not replaced", path.c_str(), reason);
        return false;
    }
    QV_LOG_ERROR("%s: %s; moved aside to %s", path.c_str(), reason, aside.c_str());
    return true;
}

bool WritePlayerFile(const std::string& path, cMemoryStream& bytes, const char*& damaged) {
    if (damaged) {
        if (!MovePlayerFileAside(path, damaged))
            return false;
        damaged = nullptr;
    }
    return WritePlayerFile(path, bytes);
}

bool WritePlayerFile(const std::string& path, cMemoryStream& bytes) {
    const std::string temporary = path + ".tmp";
    // A file written where none stood has nothing to lose: it is not waited for onto the disk (the first
    // start writes the empty lists, and a lost one is written anew at the next start).
    const bool replaces = platform::PathExists(path);
    bool written = false;
    {
        cFileStream file(temporary, platform::FILE_CREATE_ALWAYS, platform::FILE_ACCESS_WRITE,
                         platform::FILE_SHARE_NONE);
        written = file.IsOpen() && file.Write(bytes.GetData(), bytes.GetSize()) == bytes.GetSize() &&
                  (replaces ? file.Flush() : file.FlushBuffer());
    }
    if (written && platform::RenameFile(temporary, path, replaces))
        return true;
    const int error = platform::LastFileError();
    // The rename has taken place when the temporary is gone: only the folder flush failed.
    if (written && !platform::PathExists(temporary)) {
        QV_LOG_WARNING("%s is written, but its folder could not be flushed error: %x", path.c_str(),
                       static_cast<unsigned>(error));
        return true;
    }
    if (platform::PathExists(temporary))
        platform::DeleteFile(temporary);
    QV_LOG_ERROR("Could not write %s error: %x", path.c_str(), static_cast<unsigned>(error));
    return false;
}

bool CopyPlayerFile(const std::string& from, const std::string& to) {
    cMemoryStream bytes;
    const PlayerFileRead read = ReadPlayerFile(from, bytes);
    if (read == PlayerFileRead::MISSING)
        return true;
    if (read == PlayerFileRead::FAILED) {
        QV_LOG_ERROR("Could not read %s error: %x", from.c_str(), static_cast<unsigned>(platform::LastFileError()));
        return false;
    }
    return WritePlayerFile(to, bytes);
}

void RemoveLeftoverPlayerFiles(const std::string& folder) {
    for (const cPathInfo& file : cDirectoryListing(folder + "\\*.tmp").m_files) {
        const std::string& name = file.m_full;
        for (const char* kind : {".pmf.tmp", ".hsf.tmp", ".prf.tmp"}) {
            const std::string suffix = kind;
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                platform::DeleteFile(folder + "\\" + name);
        }
    }
}
