#pragma once
// The content the query tests read: generated once per test run by the content
// generator (scale 1, fixed seed and date), unpacked from its French packages the
// way the app unpacks them, and copied into a fresh documents folder for each test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/database/query.h"
#include "app/database/userDB.h"
#include "app/libs/gpsLib.h"
#include "app/libs/propertyMgr.h"
#include "platform/core/Console.h"
#include "platform/host/System.h"

namespace contentfixture {

inline constexpr std::uint64_t kSeed = 20260615;
inline constexpr const char* kDate = "2026-06-15";  // a Monday
inline constexpr const char* kNoon = "2026-06-15 12:00";

// The unpacked French content of the run (made on first use), at scale 1 or a larger one.
const std::filesystem::path& pristineDocuments(int scale = 1);

// A fresh device on a virtual clock, its documents folder holding a copy of the
// content, and the settings store, location module, queries and user databases on it.
class ContentTest : public ::testing::Test {
protected:
    // The scale of the content copied in; a test class may take a larger one.
    virtual int contentScale() const { return 1; }
    void SetUp() override;
    void TearDown() override;

    // Starts the device over with the clock at a local "YYYY-MM-DD HH:MM".
    void boot(const std::string& localTime = kNoon);
    std::filesystem::path doc(const std::string& name) const { return sys->folders().documents / name; }
    void removeContent(const std::string& name) { std::filesystem::remove(doc(name)); }
    // Runs fixed SQL on a content file of this test's copy.
    void execOn(const std::string& file, const std::string& sql);
    void setScope(nlohmann::json values);

    std::filesystem::path root;
    std::unique_ptr<platform::System> sys;
    platform::VirtualClock* clock = nullptr;
    std::unique_ptr<valdoria::PropertyMgr> appProps;
    std::unique_ptr<valdoria::GpsLib> gps;
    std::unique_ptr<valdoria::Query> query;
    std::unique_ptr<valdoria::UserDB> userDB;
    std::vector<std::string> console;

private:
    platform::ConsoleSink previousSink_;
};

}  // namespace contentfixture
