// Test fixture for the configuration store and the log: every test starts with a fresh singleton list
// and no user data folder, and ends by destroying the services it created (the log writes its footer).
#pragma once

#include "engine/core/log/config.h"
#include "engine/core/singleton.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class ServiceTest : public testing::Test {
protected:
    void SetUp() override {
        InitSingletonList();
        std::filesystem::remove_all(CompanyDir());
    }
    void TearDown() override { DestroyAllSingletons(); }

    // Destroys every service and starts a new list, as a second run of the program would see it.
    static void Restart() {
        DestroyAllSingletons();
        InitSingletonList();
    }

    static std::filesystem::path DataHome() { return std::getenv("XDG_DATA_HOME"); }
    static std::filesystem::path CompanyDir() { return DataHome() / "Larkmoth games"; }
    static std::filesystem::path UserDir() { return CompanyDir() / "qvlmar"; }

    // The entry function's configuration steps: start-up values, then Load.
    static cConfig* StartConfig() {
        cConfig* config = cConfig::Instance();
        config->Set("short_name", "qvlmar");
        config->Set("application_name", "Quorvel: Velmarch");
        config->Set("application_version", "1.00");
        config->Load();
        return config;
    }

    static std::string ReadFile(const std::filesystem::path& path) { return ReadWholeFile(path); }
    static void WriteFile(const std::filesystem::path& path, const std::string& text) { WriteWholeFile(path, text); }
};
