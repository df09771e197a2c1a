// Loading a form from XML as the program does (the reader parses the text, the form reads its models and
// its element descriptors) against pugixml parsing the same text plus a plain loop building the same
// records, in turns: a form of 1,000 widgets, each with a model record, and scenes of 1,000, 5,000 and
// 20,000 model records.
#include "engine/core/files/memorystream.h"
#include "engine/core/stringutil.h"
#include "engine/core/xml/xmldocument.h"
#include "gui/include/guiformresource.h"

#include "bench_content.h"
#include "bench_pair.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>

namespace {

// A resource element with models records (one state each, every tenth name repeated) and widgets
// elements, each widget naming a model.
std::string FormText(int models, int widgets) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<list>\n<resource name=\"gui\\bench\" type=\"form\">\n"
        "<models>\n";
    for (int i = 0; i < models; ++i) {
        // An index ending in 9 takes the name before it: i = 19 gives id 18, so btn_18 appears
        // twice and btn_19 is not defined. 1,000 records therefore hold 900 distinct names.
        const int id = i % 10 == 9 ? i - 1 : i;
        // The order cycles through 0 to 6, so the records are out of order in the text and the
        // sort after loading has work to do.
        text += "\t<model name=\"btn_" + std::to_string(id) + "\" order=\"" + std::to_string(i % 7) +
                "\" speed=\"1.5\"><state name=\"idle\" frames=\"0 " + std::to_string(i % 30) +
                "\" loop=\"true\"/></model>\n";
    }
    text += "</models>\n<form>\n";
    // Widgets number their models without the repetition above, so w9 names btn_9, which has no
    // record. LoadBase stores the reference as a string and does not look it up. With no widgets
    // the form element stays empty.
    for (int i = 0; i < widgets; ++i)
        text += "\t<button name=\"w" + std::to_string(i) + "\" x=\"" + std::to_string(i % 640) + "\" y=\"" +
                std::to_string(i % 480) + "\" model=\"btn_" + std::to_string(i) + "\" text=\"BUTTON_" +
                std::to_string(i) + "\"/>\n";
    return text + "</form>\n</resource>\n</list>";
}

// Ours: the reader's tree, then the form's own description reader.
std::unique_ptr<cGUIFormResource> LoadOurs(const std::string& text) {
    // The name has to stay the one FormText writes on its resource element.
    return bench_content::FormOfText(text, "gui\\bench");
}

// The baseline's records: the same types, built from pugixml's tree by plain loops.
struct BaseRecords {
    // Held by pointer, so sorting moves pointers and leaves the records in place.
    std::vector<std::unique_ptr<SceneModel>> models;
    // Only its children are filled, from the elements inside each form element.
    FormElementDescriptor root;
};

// Tells which attributes hold a model's name, by exact match. BuildDescriptors puts the resource's
// path before their values, so model="btn_3" is stored as gui\bench\btn_3, while text="BUTTON_3"
// is stored as it stands.
bool IsModelReference(const char* name) {
    const std::string_view n(name);
    return n == "model" || n == "helper" || n == "toddler_model" || n == "inc_model" || n == "dec_model";
}

// Appends one descriptor for each child element, in document order, and calls itself for the
// levels below. The element passed in gets no descriptor of its own.
void BuildDescriptors(const pugi::xml_node& element, FormElementDescriptorList& list, const std::string& prefix) {
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        // Text and other nodes that are not elements have no descriptor.
        if (child.type() != pugi::node_element)
            continue;
        FormElementDescriptor descriptor;
        for (pugi::xml_attribute attribute = child.first_attribute(); attribute;
             attribute = attribute.next_attribute()) {
            // The name goes to its own field and is left out of the attributes.
            if (std::string_view(attribute.name()) == "name")
                descriptor.name = attribute.value();
            else if (IsModelReference(attribute.name()))
                descriptor.attributes.emplace(attribute.name(), prefix + attribute.value());
            else
                descriptor.attributes.emplace(attribute.name(), attribute.value());
        }
        descriptor.type = child.name();
        BuildDescriptors(child, descriptor.children, prefix);
        // The move comes last, once the children are filled, because the descriptor's contents are
        // given up here.
        list.push_back(std::move(descriptor));
    }
}

// Builds the baseline's records in one pass over pugixml's tree, then sorts the models and reads
// the descriptors. Returns null when the text does not parse, which BM_FormLoad checks before it
// compares.
std::unique_ptr<BaseRecords> LoadBase(const std::string& text) {
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size()))
        return nullptr;
    auto records = std::make_unique<BaseRecords>();
    // By default pugixml leaves the XML declaration out of its tree, so the document's first child
    // is the list element and that one's first child is the resource.
    const pugi::xml_node resource = document.first_child().first_child();
    std::unordered_set<std::string> known;
    for (pugi::xml_node model : resource.child("models").children("model")) {
        const std::string name = model.attribute("name").value();
        // The first record of a name wins. A repeat is dropped before anything is allocated for
        // it, so the second btn_18, with order 5, gives way to the first, with order 4.
        if (!known.insert(name).second)
            continue;
        auto record = std::make_unique<SceneModel>();
        record->SetName(name);
        record->m_order = StringToInt(model.attribute("order").as_string("0"));
        record->m_speed = model.attribute("speed").as_float(1.0f);
        for (pugi::xml_node state_node : model.children("state")) {
            SceneModelState state;
            state.name = state_node.attribute("name").value();
            int first = 0, last = 0;
            // Both numbers must be read. If only one is, the pair falls back to 0 0 rather than
            // keeping half a range.
            if (std::sscanf(state_node.attribute("frames").value(), "%d %d", &first, &last) != 2)
                first = last = 0;
            state.first = static_cast<uint32_t>(first);
            state.last = static_cast<uint32_t>(last);
            state.loop = StringToBool(state_node.attribute("loop").as_string("false"));
            // A state without its own speed takes the model's, so m_speed must be set before this
            // loop. FormText gives its states none, so each gets 1.5.
            state.speed = state_node.attribute("speed").as_float(record->m_speed);
            record->m_states.push_back(state);
        }
        records->models.push_back(std::move(record));
    }
    // Stability keeps models of equal order in the sequence of the text: btn_0, btn_7 and btn_14
    // all have order 0 and stay in that sequence.
    std::stable_sort(records->models.begin(), records->models.end(),
                     [](const auto& a, const auto& b) { return a->m_order < b->m_order; });
    for (pugi::xml_node form : resource.children("form"))
        BuildDescriptors(form, records->root.children, "gui\\bench\\");
    return records;
}

void BM_FormLoad(benchmark::State& state) {
    const std::string text = FormText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const auto ours = LoadOurs(text);
    const auto base = LoadBase(text);
    // The null checks come first because the rest dereferences both results. Only the numbers of
    // models and top-level widgets are compared, not their contents.
    if (!ours || !base || ours->m_models.size() != base->models.size() ||
        ours->m_root.children.size() != base->root.children.size()) {
        state.SkipWithError("the two sides built different records");
        return;
    }
    // Each result is a temporary that dies at the end of its statement, so freeing the records is
    // part of the work on both sides.
    RunPaired(
        state, [&] { benchmark::DoNotOptimize(LoadOurs(text)); }, [&] { benchmark::DoNotOptimize(LoadBase(text)); });
    // Counts the records left after repeats are dropped: 900 for the 1,000-model case.
    state.counters["records"] = static_cast<double>(ours->m_models.size());
    state.counters["widgets"] = static_cast<double>(ours->m_root.children.size());
}
BENCHMARK(BM_FormLoad)
    ->ArgNames({"models", "widgets"})
    ->Args({1000, 1000})
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Args({20000, 0})
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

} // namespace
