/*
 * Carries a backend test from set-up to tear-down. SetUp collects console lines in a list, boot
 * puts a new guide in place of the running one, and runUntil alternates between letting requests
 * finish and moving the virtual clock until a condition holds; signUp waits on it through settle.
 * The connection details are read once per process. Mails are found by reading the server's mail
 * folder, and DroppingServer answers on a thread of its own, sharing two atomics with the test.
 */
#include "tests/backend/BackendFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>

#include "platform/storage/AtomicFile.h"

namespace backend_test {

namespace {
// Poll steps of runUntil, 100 ms of the virtual clock each: twenty seconds at most.
constexpr int kMaxSteps = 200;
}  // namespace

const ServerInfo& server() {
    static const ServerInfo info = [] {
        ServerInfo i;
        const char* file = std::getenv("VALDORIA_BACKEND_INFO");
        auto text = file ? platform::readFile(file) : std::nullopt;
        // Parsing without exceptions yields a discarded value on bad text, which is no object; a
        // missing or broken file thus leaves all fields empty, and SetUp fails on the empty URL.
        json j = text ? json::parse(*text, nullptr, false) : json();
        if (j.is_object()) {
            i.serverUrl = j.value("serverURL", "");
            i.appId = j.value("appId", "");
            i.restKey = j.value("restKey", "");
            i.mailFolder = j.value("mailFolder", "");
        }
        return i;
    }();
    return info;
}

void BackendTest::SetUp() {
    if (server().serverUrl.empty()) {
        GTEST_FAIL() << "no backend: start it with backend/server start DIR and set VALDORIA_BACKEND_INFO";
    }
    previousSink_ = platform::setConsoleSink([this](const std::string& line) { console.push_back(line); });
}

void BackendTest::TearDown() {
    driver.reset();
    platform::setConsoleSink(previousSink_);
}

platform::Driver& BackendTest::boot(const json& settings, json launch) {
    // The old guide is gone before the new one is built, so callers must read what they need from
    // it beforehand.
    driver.reset();
    platform::DriverOptions o;
    o.language = "fr";
    // A launch given by the test replaces all three defaults together; whatever it omits stays
    // unset.
    if (launch.is_null()) {
        launch = {{"backendUrl", server().serverUrl}, {"backendAppId", server().appId},
                  {"backendRestKey", server().restKey}};
    }
    o.settings = launch;
    o.beforeStart = [settings](platform::System& sys) {
        // Nothing is written for empty settings, so the guide then starts without a settings file
        // from here.
        if (!settings.empty()) platform::writeFileAtomic(sys.folders().documents / "appSettings.params", settings.dump());
    };
    driver = std::make_unique<platform::Driver>(valdoria::makeGuide, o);
    return *driver;
}

json BackendTest::savedSettings() {
    auto text = platform::readFile(sys().folders().documents / "appSettings.params");
    return text ? json::parse(*text, nullptr, false) : json();
}

bool BackendTest::runUntil(const std::function<bool()>& done) {
    // A condition that already holds costs no virtual time. After the last step it is checked once
    // more, so the final 100 ms count too.
    for (int step = 0; step < kMaxSteps; ++step) {
        driver->idle();
        if (done()) return true;
        driver->advance(100);
    }
    return done();
}

// The qualified name matters: unqualified, the call would find this member again and never end.
std::string BackendTest::newAddress(const std::string& who) { return backend_test::newAddress(who); }

std::string newAddress(const std::string& who) {
    static std::mt19937_64 random(std::random_device{}());
    return who + "." + std::to_string(random() % 1000000000) + "@valdoria-test.example";
}

bool BackendTest::signUp(const std::string& email, const std::string& password, const std::string& fullName) {
    cloud().createUser(email, password, fullName, "CA", "Rivebourg");
    // False also when the client is still busy after all the steps.
    return settle() && cloud().userCreate == std::optional<std::string>("ok");
}

bool BackendTest::consoleHas(const std::string& part) const {
    return std::any_of(console.begin(), console.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

std::vector<json> mailsTo(const std::string& address) {
    std::vector<std::pair<std::string, json>> found;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty range and so an empty
    // list.
    for (const auto& entry : fs::directory_iterator(server().mailFolder, ec)) {
        std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        auto text = platform::readFile(entry.path());
        json mail = text ? json::parse(*text, nullptr, false) : json();
        // Files that do not parse are passed over, so a polling caller finds such a mail once it
        // is complete.
        if (mail.is_object() && mail.value("to", "") == address) found.emplace_back(name, mail);
    }
    // Oldest first holds because the file names sort in the order of writing.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<json> mails;
    for (auto& [name, mail] : found) mails.push_back(std::move(mail));
    return mails;
}

DroppingServer::DroppingServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname reads back which one.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ADD_FAILURE() << "cannot listen on loopback";
        return;
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The short wait lets the loop see stop_ within about 50 ms when nobody connects.
            if (::poll(&p, 1, 50) <= 0) continue;
            int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            ++accepted_;
            char buffer[4096];
            pollfd c{client, POLLIN, 0};
            if (::poll(&c, 1, 2000) > 0) (void)::read(client, buffer, sizeof buffer);
            ::close(client);
        }
    });
}

DroppingServer::~DroppingServer() {
    stop_ = true;
    // A failed set-up never started the thread, hence the check. The socket is closed only after
    // the join, since the loop still polls it until then.
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace backend_test
