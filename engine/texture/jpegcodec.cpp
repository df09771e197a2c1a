#include "engine/texture/jpegcodec.h"

#include "engine/core/files/serialize.h"
#include "engine/core/files/stream.h"
#include "engine/texture/image.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

constexpr uint32_t INPUT_BLOCK = 4096;

// Set by the error exit; while it is set the source delivers no data. One JPEG is decoded at a time.
bool g_jpeg_failed = false;
// The library's message for the error that set the flag.
char g_jpeg_message[JMSG_LENGTH_MAX] = {};
// Memory the library may take for its own tables and buffers (a progressive picture of IMAGE_MAX_PIXELS
// keeps its coefficients: two bytes a sample).
constexpr long JPEG_MAX_LIBRARY_MEMORY = 48L << 20;

// The error manager with the place the error exit returns to.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf resume;
};

// Progressive files are decoded scan by scan over the whole picture: a file of very many scans would
// take very long, so one of more than JPEG_MAX_SCANS fails as an error does.
void MonitorProgress(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor || reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= JPEG_MAX_SCANS)
        return;
    g_jpeg_failed = true;
    std::snprintf(g_jpeg_message, sizeof(g_jpeg_message), "JPEG file of more than %d scans", JPEG_MAX_SCANS);
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->resume, 1);
}

// The library's source manager followed by the stream it reads.
struct JpegStreamSource {
    jpeg_source_mgr pub;
    cStream* stream;
    JOCTET* buffer;
    boolean start_of_file;
};

void ErrorExit(j_common_ptr cinfo) {
    g_jpeg_failed = true;
    (*cinfo->err->format_message)(cinfo, g_jpeg_message);
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->resume, 1);
}

// Warnings of damaged data are not reported.
void OutputMessage(j_common_ptr) {}

void InitSource(j_decompress_ptr cinfo) {
    reinterpret_cast<JpegStreamSource*>(cinfo->src)->start_of_file = TRUE;
}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<JpegStreamSource*>(cinfo->src);
    if (g_jpeg_failed)
        return FALSE;
    uint32_t count = source->stream->Read(source->buffer, INPUT_BLOCK);
    if (count == 0) {
        // The stream has ended: an end-of-image code lets the library finish with what it has.
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        count = 2;
    }
    source->pub.next_input_byte = source->buffer;
    source->pub.bytes_in_buffer = count;
    source->start_of_file = FALSE;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0)
        return;
    jpeg_source_mgr* source = cinfo->src;
    while (count > static_cast<long>(source->bytes_in_buffer) && !g_jpeg_failed) {
        count -= static_cast<long>(source->bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    const size_t skipped = std::min<size_t>(static_cast<size_t>(count), source->bytes_in_buffer);
    source->next_input_byte += skipped;
    source->bytes_in_buffer -= skipped;
}

void TermSource(j_decompress_ptr) {}

void InstallSource(j_decompress_ptr cinfo, cStream& stream) {
    auto* source = static_cast<JpegStreamSource*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegStreamSource)));
    source->buffer = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, INPUT_BLOCK));
    source->stream = &stream;
    source->start_of_file = TRUE;
    source->pub.init_source = InitSource;
    source->pub.fill_input_buffer = FillInputBuffer;
    source->pub.skip_input_data = SkipInputData;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = TermSource;
    source->pub.bytes_in_buffer = 0;
    source->pub.next_input_byte = nullptr;
    cinfo->src = &source->pub;
}

enum class JpegKind { NONE, JFIF, OTHER };

JpegKind LookAtStart(cStream& stream) {
    const uint32_t position = stream.Seek(0, SEEK_ORIGIN_CURRENT);
    uint8_t magic[4] = {};
    const uint32_t got = stream.Read(magic, 4);
    stream.Seek(static_cast<int32_t>(position), SEEK_ORIGIN_BEGIN);
    if (got < 3 || magic[0] != 0xFF || magic[1] != 0xD8 || magic[2] != 0xFF)
        return JpegKind::NONE;
    return got == 4 && magic[3] == 0xE0 ? JpegKind::JFIF : JpegKind::OTHER;
}

// The decode proper. Nothing with a destructor lives in this frame: an error inside the library
// returns here through longjmp. A refusal names its reason in why.
bool Decode(jpeg_decompress_struct& cinfo, JpegErrorManager& errors, jpeg_progress_mgr& progress, Image& image,
            cStream& stream, uint64_t stream_bytes, const char*& why) {
    if (setjmp(errors.resume)) {
        jpeg_destroy_decompress(&cinfo);
        why = g_jpeg_message;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = JPEG_MAX_LIBRARY_MEMORY;
    cinfo.progress = &progress;
    InstallSource(&cinfo, stream);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || g_jpeg_failed) {
        jpeg_destroy_decompress(&cinfo);
        why = g_jpeg_failed ? g_jpeg_message : "JPEG header cannot be read";
        return false;
    }
    // The size the header claims is checked against the cap and the file's bytes before any pixel exists.
    const uint64_t pixels = uint64_t{cinfo.image_width} * cinfo.image_height;
    if (pixels == 0 || cinfo.image_width > JPEG_MAX_SIDE || cinfo.image_height > JPEG_MAX_SIDE ||
        pixels > IMAGE_MAX_PIXELS || pixels > stream_bytes * JPEG_MAX_PIXELS_PER_BYTE) {
        jpeg_destroy_decompress(&cinfo);
        why = pixels == 0 ? "JPEG picture without pixels"
              : pixels > stream_bytes * JPEG_MAX_PIXELS_PER_BYTE && pixels <= IMAGE_MAX_PIXELS
                  ? "JPEG picture larger than its data can hold"
                  : "JPEG picture larger than a texture can be";
        return false;
    }
    if (cinfo.num_components != 1)
        cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 1 && cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        why = "JPEG colour space not supported";
        return false;
    }
    image.Allocate(cinfo.output_width, cinfo.output_height, static_cast<uint32_t>(cinfo.output_components) * 8);
    const size_t stride = static_cast<size_t>(cinfo.output_width) * cinfo.output_components;
    // The decoder delivers the top row first: each line goes straight to its row from the bottom.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.m_pixels.data() + (cinfo.output_height - 1 - cinfo.output_scanline) * stride;
        if (g_jpeg_failed || jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            jpeg_destroy_decompress(&cinfo);
            why = g_jpeg_failed ? g_jpeg_message : "JPEG data ends early";
            return false;
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

bool JpegCodec::Read(Image& image, cStream& stream) {
    image = Image();
    m_error.clear();
    const JpegKind kind = LookAtStart(stream);
    if (kind != JpegKind::JFIF) {
        if (kind == JpegKind::OTHER)
            m_error = "JPEG file without a JFIF header (an Exif or Adobe file)";
        return false;
    }
    g_jpeg_failed = false;
    g_jpeg_message[0] = '\0';
    jpeg_decompress_struct cinfo{};
    JpegErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = ErrorExit;
    errors.pub.output_message = OutputMessage;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = MonitorProgress;
    const char* why = nullptr;
    if (!Decode(cinfo, errors, progress, image, stream, BytesLeft(stream), why)) {
        image = Image();
        m_error = why && why[0] ? why : "JPEG data cannot be decoded";
        return false;
    }
    return true;
}

bool JpegCodec::Write(const Image&, cStream&) {
    return false;
}
