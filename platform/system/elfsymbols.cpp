/*
 * Finds the function that covers a code address by reading the module's ELF file through a
 * read-only mapping. FindElfFunctionSymbol has MapSymbolFile bring in the file, works out the load
 * offset from the program headers, turns the address into a link-time one and searches the symbol
 * tables for it. The name handed back points into the mapping, so it stays valid only until the
 * same ElfSymbolFile is used for another path.
 */
#include "platform/system/elfsymbols.h"

#include <cstring>

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Subtracting after the first test keeps a huge offset from wrapping: with size 100 and offset 98,
// 2 bytes remain and an 8-byte read is refused. memcpy allows offsets that are not aligned for T.
template <typename T> bool ReadAt(const ElfSymbolFile& file, uint64_t offset, T& value) {
    if (offset > file.size || file.size - offset < sizeof(T))
        return false;
    std::memcpy(&value, file.data + offset, sizeof(T));
    return true;
}

void CopyPath(char* target, size_t room, const char* text) {
    size_t i = 0;
    for (; text[i] && i + 1 < room; ++i)
        target[i] = text[i];
    target[i] = '\0';
}

// The data field must be null or a live mapping on entry, so a new ElfSymbolFile has to be zeroed.
// After a failure it is empty again.
bool MapSymbolFile(ElfSymbolFile& file, const char* path) {
    if (file.data && std::strcmp(file.path, path) == 0)
        return true;
    if (file.data)
        munmap(const_cast<uint8_t*>(file.data), file.size);
    file = ElfSymbolFile{};
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    void* data = MAP_FAILED;
    // The minimum size also keeps out empty files, which mmap rejects.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= static_cast<off_t>(sizeof(Elf64_Ehdr)))
        data = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping outlives the descriptor.
    close(fd);
    if (data == MAP_FAILED)
        return false;
    file.data = static_cast<const uint8_t*>(data);
    file.size = static_cast<size_t>(info.st_size);
    CopyPath(file.path, sizeof file.path, path);
    return true;
}

} // namespace

bool FindElfFunctionSymbol(ElfSymbolFile& file, const char* path, uintptr_t base, uintptr_t address, const char** name,
                           uintptr_t* start) {
    if (!path || !path[0] || !MapSymbolFile(file, path))
        return false;
    Elf64_Ehdr header;
    if (!ReadAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) ||
        header.e_phentsize != sizeof(Elf64_Phdr))
        return false;
    // Symbol values are link-time addresses; the module's base is where its lowest segment was mapped.
    uint64_t lowest = UINT64_MAX;
    for (uint32_t i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        if (!ReadAt(file, header.e_phoff + uint64_t{i} * sizeof segment, segment))
            return false;
        if (segment.p_type == PT_LOAD && segment.p_vaddr < lowest)
            lowest = segment.p_vaddr;
    }
    if (lowest == UINT64_MAX)
        return false;
    // Mappings start on page boundaries, so the lowest address is rounded down to 4096. With
    // lowest 0x400040 and base 0x500000 the bias is 0x100000, and address 0x501234 becomes
    // 0x401234.
    const uint64_t bias = base - (lowest & ~uint64_t{0xFFF});
    const uint64_t wanted = address - bias;

    for (uint32_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr table;
        Elf64_Shdr strings;
        if (!ReadAt(file, header.e_shoff + uint64_t{i} * sizeof table, table))
            return false;
        if (table.sh_type != SHT_SYMTAB || table.sh_entsize != sizeof(Elf64_Sym) ||
            !ReadAt(file, header.e_shoff + uint64_t{table.sh_link} * sizeof strings, strings) ||
            strings.sh_offset > file.size || file.size - strings.sh_offset < strings.sh_size)
            continue;
        const uint64_t count = table.sh_size / sizeof(Elf64_Sym);
        const Elf64_Sym* best = nullptr;
        Elf64_Sym symbol;
        Elf64_Sym best_symbol{};
        for (uint64_t k = 0; k < count; ++k) {
            if (!ReadAt(file, table.sh_offset + k * sizeof symbol, symbol))
                break;
            if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_shndx == SHN_UNDEF || symbol.st_value > wanted)
                continue;
            // A symbol without a size covers just its first byte.
            if (wanted - symbol.st_value >= (symbol.st_size ? symbol.st_size : 1))
                continue;
            // When ranges overlap, the highest start wins: for 0x1234, a symbol at 0x1200 beats
            // one at 0x1100 that also reaches it.
            if (!best || symbol.st_value > best_symbol.st_value) {
                best_symbol = symbol;
                best = &best_symbol;
            }
        }
        if (!best || best->st_name >= strings.sh_size)
            continue;
        const char* text = reinterpret_cast<const char*>(file.data + strings.sh_offset + best->st_name);
        // The name must end inside its string table, or a reader of the text would run past it.
        if (!std::memchr(text, '\0', strings.sh_size - best->st_name))
            continue;
        *name = text;
        *start = static_cast<uintptr_t>(best->st_value + bias);
        return true;
    }
    return false;
}
