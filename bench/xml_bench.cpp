// XML reading and writing against pugixml over the same bytes: a flat list of elements with attributes,
// a text-heavy table, a deep tree and a small configuration file.
#include "engine/core/memorystream.h"
#include "engine/core/xmldocument.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <string>

namespace {

std::string FlatList(size_t bytes) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<list>\n";
    for (int i = 0; text.size() < bytes; ++i)
        text += "\t<item id=\"ITEM_" + std::to_string(i) + "\" x=\"" + std::to_string(i % 640) + "\" y=\"" +
                std::to_string(i % 480) + "\" texture=\"gui\\items\\icon_" + std::to_string(i % 97) + "\"/>\n";
    return text + "</list>";
}

std::string TextHeavy(size_t bytes) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<table>\n";
    for (int i = 0; text.size() < bytes; ++i) {
        text += "\t<text id=\"TEXT_" + std::to_string(i) + "\">";
        for (int w = 0; w < 30; ++w)
            text += (w % 7 ? "words " : "\xC3\x96rter ");
        text += std::to_string(i) + "</text>\n";
    }
    return text + "</table>";
}

std::string DeepTree(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<node level=\"" + std::to_string(i) + "\">";
    for (int i = 0; i < levels; ++i)
        text += "</node>";
    return text;
}

std::string Config() {
    std::string text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n\t<config>\n";
    for (int i = 0; text.size() < 3000; ++i)
        text += "\t\t<item id=\"setting_" + std::to_string(i) + "\" value=\"" + std::to_string(i * 0.25) + "\"/>\n";
    return text + "\t</config>\n</config>";
}

const std::string& Document(int shape) {
    static const std::string documents[] = {FlatList(5 << 20), TextHeavy(5 << 20), DeepTree(20000), Config()};
    return documents[shape];
}

// Both sides run with the allocator in the state of a program that has freed a large block before (a
// texture, a sound): glibc then keeps freed memory for reuse instead of returning it to the system after
// every document, which would make either side's figure mostly page faults.
const bool ALLOCATOR_WARMED = [] {
    void* block = std::malloc(30 << 20);
    benchmark::DoNotOptimize(block);
    std::free(block);
    return true;
}();

void Label(benchmark::State& state) {
    static const char* const names[] = {"flat 5 MB", "text 5 MB", "deep 20000", "config 3 KB"};
    state.SetLabel(names[state.range(0)]);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Document(int(state.range(0))).size()));
}

void BM_XmlParse(benchmark::State& state) {
    const std::string& text = Document(int(state.range(0)));
    cMemoryStream stream;
    stream.Write(text.data(), static_cast<uint32_t>(text.size()));
    for (auto _ : state) {
        stream.Seek(0, SEEK_ORIGIN_BEGIN);
        cXmlDocument document;
        benchmark::DoNotOptimize(document.Parse(stream));
    }
    Label(state);
}

void BM_PugiParse(benchmark::State& state) {
    const std::string& text = Document(int(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(text.data(), text.size()));
    }
    Label(state);
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

void BM_XmlSave(benchmark::State& state) {
    cMemoryStream source;
    const std::string& text = Document(int(state.range(0)));
    source.Write(text.data(), static_cast<uint32_t>(text.size()));
    source.Seek(0, SEEK_ORIGIN_BEGIN);
    cXmlDocument document(source);
    for (auto _ : state) {
        cMemoryStream out;
        benchmark::DoNotOptimize(document.Save(out));
    }
    Label(state);
}

void BM_PugiSave(benchmark::State& state) {
    const std::string& text = Document(int(state.range(0)));
    pugi::xml_document document;
    document.load_buffer(text.data(), text.size());
    for (auto _ : state) {
        StringWriter out;
        document.save(out, "\t");
        benchmark::DoNotOptimize(out.text.data());
    }
    Label(state);
}

BENCHMARK(BM_XmlParse)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PugiParse)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_XmlSave)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PugiSave)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace
