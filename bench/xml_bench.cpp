// XML reading and writing against pugixml over the same bytes, the two sides in alternating turns: a flat
// list of elements with attributes, a text-heavy table, a tree as deep as the reader allows, a small
// configuration file and a flat list of many short elements.
#include "engine/core/memorystream.h"
#include "engine/core/xml.h"
#include "engine/core/xmldocument.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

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

// Branches as deep as the reader allows, side by side under one root.
std::string DeepTree(int branches) {
    std::string text = "<tree>";
    for (int b = 0; b < branches; ++b) {
        for (int i = 1; i <= XML_MAX_DEPTH; ++i)
            text += "<node level=\"" + std::to_string(i) + "\">";
        for (int i = 1; i <= XML_MAX_DEPTH; ++i)
            text += "</node>";
    }
    return text + "</tree>";
}

std::string Config() {
    std::string text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n\t<config>\n";
    for (int i = 0; text.size() < 3000; ++i)
        text += "\t\t<item id=\"setting_" + std::to_string(i) + "\" value=\"" + std::to_string(i * 0.25) + "\"/>\n";
    return text + "\t</config>\n</config>";
}

// Many short elements with two or three attributes each.
std::string ShortList(int count) {
    std::string text = "<list>\n";
    for (int i = 0; i < count; ++i) {
        text += "<e n=\"" + std::to_string(i) + "\" v=\"" + std::to_string(i % 10) + "\"";
        if (i % 2)
            text += " k=\"a\"";
        text += "/>\n";
    }
    return text + "</list>";
}

const std::string& Document(int shape) {
    static const std::string documents[] = {FlatList(5 << 20), TextHeavy(5 << 20), DeepTree(80), Config(),
                                            ShortList(100000)};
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
    static const char* const names[] = {"flat 5 MB", "text 5 MB", "deep 256 x 80", "config 3 KB", "flat 100000 short"};
    state.SetLabel(names[state.range(0)]);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Document(int(state.range(0))).size()));
}

using Clock = std::chrono::steady_clock;

// Seconds that work takes.
template <typename Work> double Seconds(Work&& work) {
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs ours and the baseline in alternating turns (which goes first alternates too) and reports the
// median time of each side and the median of the per-turn ratios ours / baseline.
template <typename Ours, typename Baseline> void Alternate(benchmark::State& state, Ours&& ours, Baseline&& baseline) {
    std::vector<double> ours_times, baseline_times, ratios;
    bool ours_first = true;
    for (auto _ : state) {
        double ours_time = 0, baseline_time = 0;
        if (ours_first) {
            ours_time = Seconds(ours);
            baseline_time = Seconds(baseline);
        } else {
            baseline_time = Seconds(baseline);
            ours_time = Seconds(ours);
        }
        ours_first = !ours_first;
        state.SetIterationTime(ours_time + baseline_time);
        ours_times.push_back(ours_time);
        baseline_times.push_back(baseline_time);
        ratios.push_back(ours_time / baseline_time);
    }
    state.counters["ours_us"] = Median(ours_times) * 1e6;
    state.counters["pugi_us"] = Median(baseline_times) * 1e6;
    state.counters["ratio"] = Median(ratios);
    Label(state);
}

void BM_Parse(benchmark::State& state) {
    const std::string& text = Document(int(state.range(0)));
    cMemoryStream stream;
    stream.Write(text.data(), static_cast<uint32_t>(text.size()));
    Alternate(
        state,
        [&] {
            stream.Seek(0, SEEK_ORIGIN_BEGIN);
            cXmlDocument document;
            benchmark::DoNotOptimize(document.Parse(stream));
        },
        [&] {
            pugi::xml_document document;
            benchmark::DoNotOptimize(document.load_buffer(text.data(), text.size()));
        });
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

void BM_Save(benchmark::State& state) {
    const std::string& text = Document(int(state.range(0)));
    cMemoryStream source;
    source.Write(text.data(), static_cast<uint32_t>(text.size()));
    source.Seek(0, SEEK_ORIGIN_BEGIN);
    cXmlDocument ours(source);
    pugi::xml_document baseline;
    baseline.load_buffer(text.data(), text.size());
    Alternate(
        state,
        [&] {
            cMemoryStream out;
            benchmark::DoNotOptimize(ours.Save(out));
        },
        [&] {
            StringWriter out;
            baseline.save(out, "\t");
            benchmark::DoNotOptimize(out.text.data());
        });
}

BENCHMARK(BM_Parse)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
