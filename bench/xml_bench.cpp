// XML reading and writing speed over documents the size of large forms and text tables.
#include "engine/core/memorystream.h"
#include "engine/core/xmldocument.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string TextTable(int entries) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<table>\n";
    for (int i = 0; i < entries; ++i)
        text += "\t<text id=\"TEXT_" + std::to_string(i) + "\" font=\"2\" value=\"Some words of text " +
                std::to_string(i) + "\">Body of entry \xC3\x96 " + std::to_string(i) + "</text>\n";
    return text + "</table>";
}

void FillMemory(cMemoryStream& stream, const std::string& text) {
    stream.SetSize(0);
    stream.Write(text.data(), static_cast<uint32_t>(text.size()));
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
}

void BM_XmlParse(benchmark::State& state) {
    const std::string text = TextTable(static_cast<int>(state.range(0)));
    cMemoryStream stream;
    for (auto _ : state) {
        FillMemory(stream, text);
        cXmlDocument document;
        benchmark::DoNotOptimize(document.Parse(stream));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_XmlParse)->Arg(100)->Arg(10000);

void BM_XmlSave(benchmark::State& state) {
    cMemoryStream source;
    FillMemory(source, TextTable(static_cast<int>(state.range(0))));
    cXmlDocument document(source);
    cMemoryStream out;
    for (auto _ : state)
        benchmark::DoNotOptimize(document.Save(out));
    state.SetBytesProcessed(int64_t(state.iterations()) * out.GetSize());
}
BENCHMARK(BM_XmlSave)->Arg(100)->Arg(10000);

} // namespace
