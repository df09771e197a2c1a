// XML reading and writing against pugixml over the same bytes, the two sides in alternating turns: a flat
// list of elements with attributes, a text-heavy table, a tree as deep as the reader allows, a small
// configuration file and a flat list of many short elements.
#include "engine/core/files/memorystream.h"
#include "engine/core/xml/xml.h"
#include "engine/core/xml/xmldocument.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The warm figures run with the allocator in the state of a program that has freed a large block before
// (a texture, a sound): glibc then keeps freed memory for reuse. Each side runs them alone in a process of
// its own, so that neither side's figure depends on how the other left the allocator. The fresh figures
// parse once in a new process each, as a program meets its first documents: every page of the tree is new
// to it.
void WarmAllocator() {
    static const bool warmed = [] {
        void* block = std::malloc(30 << 20);
        benchmark::DoNotOptimize(block);
        std::free(block);
        return true;
    }();
    benchmark::DoNotOptimize(warmed);
}

// Ours as the program reads a document: the bytes copied into a memory stream (as a resource is read),
// which the parse then takes and reads in place, as pugixml copies them into a buffer of its own.
void ParseOurs(const char* data, size_t size) {
    cMemoryStream stream;
    stream.Write(data, static_cast<uint32_t>(size));
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    cXmlDocument document;
    benchmark::DoNotOptimize(document.Parse(std::move(stream)));
}

// Parses the document once with one side, timing the copy, the parse and the freeing of the tree.
double ParseOnce(const char* data, size_t size, bool ours) {
    const auto start = std::chrono::steady_clock::now();
    if (ours) {
        ParseOurs(data, size);
    } else {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(data, size));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The process's peak resident memory so far, in bytes.
long PeakResident() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

// In a child started by BM_ParseFresh: parses the file named by QV_XML_FRESH ("ours|pugi path") once,
// prints the seconds it took and the bytes by which the peak resident memory grew from before the file
// was mapped (the input's pages, the parse's copies and its tree), and ends the process before the
// benchmarks start.
const bool FRESH_CHILD = [] {
    const char* request = std::getenv("QV_XML_FRESH");
    if (!request)
        return false;
    const long resident = PeakResident();
    const bool ours = std::strncmp(request, "ours ", 5) == 0;
    const int file = open(request + 5, O_RDONLY);
    struct stat info {};
    if (file < 0 || fstat(file, &info) != 0)
        _exit(1);
    const size_t size = static_cast<size_t>(info.st_size);
    void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file, 0);
    if (data == MAP_FAILED)
        _exit(1);
    const double seconds = ParseOnce(static_cast<const char*>(data), size, ours);
    std::printf("%.9f %ld\n", seconds, PeakResident() - resident);
    std::fflush(stdout);
    _exit(0);
}();

// A warm child parses untimed for at least this long and this many times (the allocator reaches its steady
// state in a few parses, the caches in some hundred small ones), then this many times timed.
constexpr double SETTLING_SECONDS = 0.2;
constexpr int SETTLING_PARSES = 5;
constexpr int WARM_PARSES = 11;

// In a child started by BM_Parse: with the allocator warmed, parses the file named by QV_XML_WARM
// ("ours|pugi path") untimed until it has settled and then WARM_PARSES times, prints the median seconds of
// a timed parse and ends the process before the benchmarks start.
const bool WARM_CHILD = [] {
    const char* request = std::getenv("QV_XML_WARM");
    if (!request)
        return false;
    const bool ours = std::strncmp(request, "ours ", 5) == 0;
    std::ifstream file(request + 5, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (text.empty())
        _exit(1);
    WarmAllocator();
    double settling = 0.0;
    for (int i = 0; i < SETTLING_PARSES || settling < SETTLING_SECONDS; ++i)
        settling += ParseOnce(text.data(), text.size(), ours);
    std::vector<double> seconds;
    for (int i = 0; i < WARM_PARSES; ++i)
        seconds.push_back(ParseOnce(text.data(), text.size(), ours));
    std::nth_element(seconds.begin(), seconds.begin() + WARM_PARSES / 2, seconds.end());
    std::printf("%.9f\n", seconds[WARM_PARSES / 2]);
    std::fflush(stdout);
    _exit(0);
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
// median time of each side and the median of the per-turn ratios ours / baseline. Each side gives the
// seconds its turn took.
template <typename Ours, typename Baseline>
void AlternateTimed(benchmark::State& state, Ours&& ours, Baseline&& baseline) {
    std::vector<double> ours_times, baseline_times, ratios;
    bool ours_first = true;
    for (auto _ : state) {
        double ours_time = 0, baseline_time = 0;
        if (ours_first) {
            ours_time = ours();
            baseline_time = baseline();
        } else {
            baseline_time = baseline();
            ours_time = ours();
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
}

// AlternateTimed of two pieces of work timed here.
template <typename Ours, typename Baseline> void Alternate(benchmark::State& state, Ours&& ours, Baseline&& baseline) {
    AlternateTimed(
        state, [&] { return Seconds(ours); }, [&] { return Seconds(baseline); });
}

// The documents' files, removed when the program ends.
struct DocumentFiles {
    std::string paths[5];
    ~DocumentFiles() {
        for (const std::string& path : paths)
            if (!path.empty())
                std::remove(path.c_str());
    }
};

// The document's bytes in a file of its own, for the fresh children.
const std::string& DocumentFile(int shape) {
    static DocumentFiles files;
    std::string& path = files.paths[shape];
    if (path.empty()) {
        char name[] = "/tmp/xml_bench_XXXXXX";
        const int file = mkstemp(name);
        const std::string& text = Document(shape);
        if (file < 0 || write(file, text.data(), text.size()) != ssize_t(text.size()))
            std::abort();
        close(file);
        path = name;
    }
    return path;
}

// This program, which the children run again.
const std::string& ProgramPath() {
    static const std::string program = [] {
        char path[4096] = {};
        return readlink("/proc/self/exe", path, sizeof path - 1) > 0 ? std::string(path) : std::string();
    }();
    return program;
}

// One parse in a new process; the seconds it took. Its memory, in bytes per byte of input, goes to
// bytes_per_byte.
double FreshParse(int shape, bool ours, std::vector<double>& bytes_per_byte) {
    const std::string command =
        "QV_XML_FRESH='" + std::string(ours ? "ours " : "pugi ") + DocumentFile(shape) + "' '" + ProgramPath() + "'";
    FILE* child = popen(command.c_str(), "r");
    double seconds = 0;
    long grown = 0;
    if (!child || std::fscanf(child, "%lf %ld", &seconds, &grown) != 2)
        std::abort();
    pclose(child);
    bytes_per_byte.push_back(double(grown) / double(Document(shape).size()));
    return seconds;
}

// The median seconds of a warm parse in a process of the side's own.
double WarmParse(int shape, bool ours) {
    const std::string command =
        "QV_XML_WARM='" + std::string(ours ? "ours " : "pugi ") + DocumentFile(shape) + "' '" + ProgramPath() + "'";
    FILE* child = popen(command.c_str(), "r");
    double seconds = 0;
    if (!child || std::fscanf(child, "%lf", &seconds) != 1)
        std::abort();
    pclose(child);
    return seconds;
}

// Each turn runs a process of each side (which goes first alternates), each timing its own warm parses.
void BM_Parse(benchmark::State& state) {
    const int shape = int(state.range(0));
    AlternateTimed(
        state, [&] { return WarmParse(shape, true); }, [&] { return WarmParse(shape, false); });
    Label(state);
}

// Each turn parses once in a new process with each side, which goes first alternating. Beside the times:
// each side's memory in bytes per byte of input (the medians) and the median of the per-turn ratios of
// the two (the page-sized steps of the resident figure make the small documents' figures coarse).
void BM_ParseFresh(benchmark::State& state) {
    const int shape = int(state.range(0));
    std::vector<double> ours_memory, pugi_memory;
    AlternateTimed(
        state, [&] { return FreshParse(shape, true, ours_memory); },
        [&] { return FreshParse(shape, false, pugi_memory); });
    std::vector<double> memory_ratios;
    for (size_t i = 0; i < ours_memory.size() && i < pugi_memory.size(); ++i)
        memory_ratios.push_back(pugi_memory[i] > 0 ? ours_memory[i] / pugi_memory[i] : 0);
    state.counters["ours_B_per_B"] = Median(ours_memory);
    state.counters["pugi_B_per_B"] = Median(pugi_memory);
    state.counters["memory_ratio"] = Median(memory_ratios);
    Label(state);
}

// The game's own documents: every .xml and .resource file of the sample game built beside the program.
const std::vector<std::string>& GameDocuments() {
    static const std::vector<std::string> documents = [] {
        std::vector<std::string> texts;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(QV_BIN_DIR "/data")) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".xml" && extension != ".resource"))
                continue;
            std::ifstream file(entry.path(), std::ios::binary);
            texts.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        return texts;
    }();
    return documents;
}

// Every game document parsed and freed once a turn, as the program reads them from memory.
void BM_ParseGame(benchmark::State& state) {
    const std::vector<std::string>& texts = GameDocuments();
    size_t bytes = 0;
    for (const std::string& text : texts)
        bytes += text.size();
    Alternate(
        state,
        [&] {
            for (const std::string& text : texts)
                ParseOurs(text.data(), text.size());
        },
        [&] {
            for (const std::string& text : texts) {
                pugi::xml_document document;
                benchmark::DoNotOptimize(document.load_buffer(text.data(), text.size()));
            }
        });
    state.SetLabel(std::to_string(texts.size()) + " game documents");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

void BM_Save(benchmark::State& state) {
    WarmAllocator();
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
            // Indented with tabs and without escapes, as ours writes.
            baseline.save(out, "\t", pugi::format_indent | pugi::format_no_escapes);
            benchmark::DoNotOptimize(out.text.data());
        });
    Label(state);
}

BENCHMARK(BM_Parse)->DenseRange(0, 4)->UseManualTime()->Iterations(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseFresh)->DenseRange(0, 4)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseGame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
