#pragma once
// Boots the whole guide on the headless driver against the local backend that the
// test run started (its address and keys are in the file VALDORIA_BACKEND_INFO
// names), and drives its backend client. Every test makes accounts of its own, so
// the tests share the server without seeing each other's users.
#include <gtest/gtest.h>

#include <filesystem>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Guide.h"
#include "platform/core/Console.h"
#include "platform/testing/Driver.h"

namespace backend_test {

namespace fs = std::filesystem;
using nlohmann::json;

struct ServerInfo {
    std::string serverUrl, appId, restKey;
    fs::path mailFolder;
};
// The running server; the test fails at once when there is none.
const ServerInfo& server();

class BackendTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Boots a fresh guide; settings go into its settings store before start-up, and
    // launch replaces launch settings (the backend's address by default).
    platform::Driver& boot(const json& settings = json::object(), json launch = json());
    valdoria::Guide& guide() { return static_cast<valdoria::Guide&>(driver->app()); }
    valdoria::Cloud& cloud() { return *guide().cloud; }
    platform::System& sys() { return driver->system(); }
    json prop(const std::string& key) { return guide().appProps->get(key); }
    // The settings file as saved.
    json savedSettings();

    // Lets requests finish (real time) and the virtual clock move until done() holds.
    bool runUntil(const std::function<bool()>& done);
    // Until the backend client has nothing in flight.
    bool settle() { return runUntil([this] { return !cloud().busy(); }); }

    static std::string newAddress(const std::string& who);
    // Signs up through the guide's client; true when the account was made and stored.
    bool signUp(const std::string& email, const std::string& password, const std::string& fullName = "Anne Roy");

    bool consoleHas(const std::string& part) const;
    std::vector<std::string> console;
    std::unique_ptr<platform::Driver> driver;

private:
    platform::ConsoleSink previousSink_;
};

// An address nobody used before on this server.
std::string newAddress(const std::string& who);

// The mails the server wrote to address, oldest first.
std::vector<json> mailsTo(const std::string& address);

// A loopback port that takes a connection, reads the request and closes without an
// answer: a server that stops in the middle of a request. Runs until destroyed.
class DroppingServer {
public:
    DroppingServer();
    ~DroppingServer();
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/parse"; }
    int accepted() const { return accepted_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<int> accepted_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace backend_test
