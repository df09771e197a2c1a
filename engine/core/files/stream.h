// cStream: the abstract byte stream every read and write of the program passes through.
// Positions and sizes are unsigned 32-bit byte counts; Seek offsets are signed.
//
// How to read a file, by what it is (headers under engine/core/; one without a folder stands beside this one):
// - content (anything in "data", "localization" or "fsdata", a folder or a pack): never by path; take
//   the resource from cResourceManager (resources/resourcemanager.h: Get<T>, AssignResource), or its raw bytes
//   through its cResourceSource (resources/resource.h: ReadAll, OpenReader);
// - a file of the system by path (the player's files, the configuration, the log): cFileStream
//   (filestream.h), which owns a cWin32File (gui/sources/win32/win32file.h) with the open modes;
// - bytes in memory: cMemoryStream (memorystream.h); a stretch of another stream: cSubStream
//   (substream.h);
// - binary records over any stream: serialize.h; XML text: cXmlDocument (xml/xmldocument.h);
// - folders and paths: cDirectoryListing (directorylisting.h), cPathInfo (pathinfo.h), fileutil.h.
// platform/system/file.h is the POSIX layer under cWin32File. Above the platform only the engine core's own
// file services call it (fileutil, the configuration, the log, resources, resource groups and the resource
// manager), each for what the stream layer has no word for (the user folder, links, file identities, open
// modes); everything above the core goes through those services.
#pragma once

#include <cstdint>

enum : int32_t { SEEK_ORIGIN_BEGIN = 0, SEEK_ORIGIN_CURRENT = 1, SEEK_ORIGIN_END = 2 };

class cStream {
public:
    // The position has reached the end; the base returns false.
    virtual bool IsEnd() { return false; }
    virtual uint32_t GetSize() = 0;
    virtual ~cStream() = default;
    virtual void SetSize(uint32_t size) = 0;
    // Copies up to count bytes to the buffer and advances; returns the number copied.
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    // Copies count bytes from the buffer at the position and advances; returns the number written.
    virtual uint32_t Write(const void* buffer, uint32_t count) = 0;
    // Origin 0 from the start, 1 from the position, 2 from the end; returns the new position.
    virtual uint32_t Seek(int32_t offset, int32_t origin) = 0;
    // Writes bytes read from source; 0xFFFFFFFF copies the whole source from its start.
    virtual void CopyFrom(cStream& source, uint32_t count);

    // The current position.
    uint32_t Tell() { return Seek(0, SEEK_ORIGIN_CURRENT); }
};

constexpr uint32_t STREAM_WHOLE = 0xFFFFFFFFu;

// The bytes a CopyFrom of count takes from source: the whole source (which is seeked to its start) for
// STREAM_WHOLE, else at most what is left after its position.
uint32_t CopyCount(cStream& source, uint32_t count);

// The position a seek reaches in a stream of the given size: an unknown origin keeps the position, and
// the result is clamped to 0..size.
uint32_t SeekWithin(uint32_t position, uint32_t size, int32_t offset, int32_t origin);
