/*
 * Maps method names to compressors and moves whole streams through them. Pack reports the name of
 * the method it used, and the caller must keep that name with the data, since Unpack picks the
 * method by it alone. Compression is written to temporary streams first, so a failed attempt
 * leaves nothing in the output.
 */
#include "engine/core/files/archiver.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/files/zlibarchiver.h"
#include "engine/core/log/logger.h"

namespace {
cArchiver* g_archiver = nullptr;
}

cArchiver* cArchiver::Instance() {
    return GetSingleton(g_archiver);
}
cArchiver* cArchiver::CreateInstance() {
    return CreateSingleton(g_archiver);
}

cArchiver::cArchiver() {
    AddMethod(new cZlibArchiver());
}

cArchiver::~cArchiver() {
    m_methods.clear();
    // An archiver built outside the singleton leaves the global pointer alone when it is
    // destroyed.
    if (g_archiver == this)
        g_archiver = nullptr;
}

bool cArchiver::AddMethod(cArchiverMethod* method) {
    const std::string name = method->GetName();
    if (m_methods.empty() && m_default_method.empty())
        m_default_method = name;
    // The shared pointer takes ownership of the method, so the caller must not delete it.
    m_methods[name] = cSharedPtr<cArchiverMethod>(method);
    return true;
}

void cArchiver::GetMethodNames(std::vector<std::string>& names) const {
    names.emplace_back();
    for (const auto& [name, method] : m_methods)
        names.push_back(name);
}

bool cArchiver::Pack(int mode, cStream& in, cStream& out, std::string& method_name) {
    method_name.clear();
    if (mode == PACK_DEFAULT) {
        const auto found = m_methods.find(m_default_method);
        cMemoryStream packed;
        if (found != m_methods.end() && found->second->Compress(in, packed)) {
            method_name = m_default_method;
            out.CopyFrom(packed, STREAM_WHOLE);
        } else {
            // Reached with the name still empty, which tells Unpack that the bytes are raw.
            out.CopyFrom(in, STREAM_WHOLE);
        }
    } else if (mode == PACK_SMALLEST) {
        // The raw copy is the first candidate. With 100 raw bytes, a result of 100 is refused and
        // one of 80 becomes the size to beat; on a tie the earlier name stays.
        cMemoryStream best(in);
        for (const auto& [name, method] : m_methods) {
            cMemoryStream packed;
            if (method->Compress(in, packed) && packed.GetSize() < best.GetSize()) {
                best.SetSize(0);
                best.CopyFrom(packed, STREAM_WHOLE);
                method_name = name;
            }
        }
        out.CopyFrom(best, STREAM_WHOLE);
    } else {
        out.CopyFrom(in, STREAM_WHOLE);
    }
    return true;
}

bool cArchiver::Unpack(const std::string& method_name, cStream& in, cStream& out) {
    if (method_name.empty()) {
        out.CopyFrom(in, STREAM_WHOLE);
        return true;
    }
    const auto found = m_methods.find(method_name);
    if (found == m_methods.end()) {
        QV_LOG_ERROR("archiver method not found ");
        return false;
    }
    // A memory stream that is written at its end takes the unpacked bytes straight into its block (a
    // failed unpack leaves it as it was); any other goes through a temporary copy.
    auto* memory = dynamic_cast<cMemoryStream*>(&out);
    // The input is excluded because its own block would grow while it is being read.
    if (memory && memory != &in && memory->Tell() == memory->GetSize()) {
        if (!found->second->Uncompress(in, *memory))
            return false;
        // Leaves the position behind the new bytes, so a following write appends.
        memory->Seek(0, SEEK_ORIGIN_END);
        return true;
    }
    cMemoryStream unpacked;
    if (!found->second->Uncompress(in, unpacked))
        return false;
    out.CopyFrom(unpacked, STREAM_WHOLE);
    return true;
}
