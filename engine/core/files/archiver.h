// cArchiver: the registry of compression methods through which pack files store their header and their
// entries. A method has a name and compresses or uncompresses one stream into another; the empty method
// name stands for data stored raw. The program registers one method, "Zlib" (cZlibArchiver).
#pragma once

#include "engine/core/files/stream.h"
#include "engine/core/sharedptr.h"
#include "engine/core/singleton.h"

#include <map>
#include <string>
#include <vector>

class cArchiverMethod {
public:
    virtual const char* GetName() const = 0;
    virtual ~cArchiverMethod() = default;
    // Writes the packed form of the whole of in to out.
    virtual bool Compress(cStream& in, cStream& out) = 0;
    // Writes the unpacked bytes of the whole of in to out.
    virtual bool Uncompress(cStream& in, cStream& out) = 0;
};

// Modes of cArchiver::Pack.
enum : int {
    PACK_DEFAULT = 0,  // the default method; stored raw when it is missing or fails
    PACK_SMALLEST = 1, // every method is tried; raw unless one is strictly smaller
    PACK_STORE = 2,    // raw (any other value too)
};

class cArchiver : public cSingletonBase {
public:
    static cArchiver* Instance();
    static cArchiver* CreateInstance();

    // Registers no method but cZlibArchiver.
    cArchiver();
    ~cArchiver() override;

    // The first method added becomes the default; a method of the same name replaces the earlier one.
    bool AddMethod(cArchiverMethod* method);
    // Appends "" and then every method name in ascending order.
    void GetMethodNames(std::vector<std::string>& names) const;
    // Writes in's bytes to out, compressed or raw, and names the method used ("" for raw).
    bool Pack(int mode, cStream& in, cStream& out, std::string& method_name);
    // Writes the unpacked bytes of in to out; false for an unknown method or a failed unpack (out is then
    // untouched).
    bool Unpack(const std::string& method_name, cStream& in, cStream& out);

private:
    std::map<std::string, cSharedPtr<cArchiverMethod>> m_methods;
    std::string m_default_method;
};
