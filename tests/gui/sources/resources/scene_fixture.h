// Test fixture for scenes and forms: the window tree of GUITest over a content folder that is the current
// directory, with model lists written by the model-list writer.
#pragma once

#include "engine/core/files/fileutil.h"
#include "engine/core/property.h"
#include "engine/core/resources/resourcegroup.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/model/model_fixtures.h"
#include "gui/include/guielementfactory.h"
#include "gui/sources/gui_fixture.h"
#include "test_support.h"
#include "tools/modellist/modellistwriter.h"

#include <filesystem>

class SceneTest : public GUITest {
protected:
    void SetUp() override {
        PushCurrentDir(m_scratch.Program());
        GUITest::SetUp();
        m_manager = cResourceManager::Instance();
    }
    void TearDown() override {
        GUITest::TearDown();
        PopCurrentDir();
    }

    // A model list of the static square at the system path below the content folder ("data/a/b.mlf").
    void WriteSquare(const std::string& relative) const {
        const std::filesystem::path path = m_scratch.System(relative);
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(WriteModelListFile(StaticSquare(), path.string()));
    }
    void WriteFile(const std::string& relative, const std::string& bytes) const {
        m_scratch.WriteFile(relative, bytes);
    }

    // Writes "data" as the pack "packed", starts a new run of the services and opens the pack.
    void ReopenAsPack() {
        ASSERT_TRUE(m_manager->WritePackFile("data", "packed"));
        GUITest::TearDown();
        GUITest::SetUp();
        m_manager = cResourceManager::Instance();
        m_manager->AddGroup("packed");
        ASSERT_TRUE(m_manager->FindGroup("packed")->IsPack());
    }

    ScratchDir m_scratch;
    cResourceManager* m_manager = nullptr;
};

// Element "probe": a window whose properties "beta", "gamma", "omega" and "link" write what they receive
// into one shared log, "link" also whether its parent already has a child of that name.
class ProbeValue : public cPropertyValue {
public:
    ProbeValue(GUIWindow* window, std::string property, std::vector<std::string>* log)
        : m_window(window), m_property(std::move(property)), m_log(log) {}
    void SetText(const std::string& text) override {
        std::string entry = m_window->m_name + "." + m_property + "=" + text;
        if (m_property == "link")
            entry += m_window->m_parent && m_window->m_parent->FindChild(text) ? " (found)" : " (missing)";
        m_log->push_back(entry);
    }
    void GetText(std::string& text) override { text.clear(); }

    GUIWindow* m_window;
    std::string m_property;
    std::vector<std::string>* m_log;
};

inline std::vector<std::string>& ProbeLog() {
    static std::vector<std::string> log;
    return log;
}

class ProbeWindow : public GUIWindow {
public:
    ProbeWindow(const std::string& name, GUIWindow* parent) : GUIWindow(name, parent) {
        for (const char* property : {"beta", "gamma", "omega", "link"})
            m_properties[property].Bind(cPropertyValuePtr(new ProbeValue(this, property, &ProbeLog())));
    }
    std::string GetTypeName() const override { return "probe"; }
    static GUIWindow* Create(const std::string& name, GUIWindow* parent) { return new ProbeWindow(name, parent); }
};
