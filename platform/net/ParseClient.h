#pragma once
// A client of a backend that speaks the Parse REST API. Every request carries the
// application id and the REST key, and the session token when one is held, except
// sign-up, log-in and password reset, which need none (a stale one would only get
// them refused). The
// token is taken over from any answer that carries one (sign-up, log-in, current
// user) and forgotten as soon as a log-out is sent, so that no later request
// carries a session that is being ended.
//
// Each request calls its Done once, on the event thread, with (ok, body):
//   ok false: no answer, or an answer that is not a JSON object, or an error status
//             without the backend's code (the server or a proxy in the way refused);
//   ok true and body holding "code" and "error": the backend refused;
//   ok true otherwise: the answer record.
// Passwords and session tokens travel in JSON bodies and headers, never in addresses.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Handle.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"

namespace platform {

struct ParseConfig {
    std::string serverUrl;  // up to and with the mount path: "http://127.0.0.1:1337/parse"
    std::string appId;
    std::string restKey;
};

struct ParseQuery {
    nlohmann::json where = nlohmann::json::object();
    std::string order;    // "-createdAt"; empty for none
    std::optional<int> limit;
    std::string include;  // "User"; empty for none
};

class ParseClient {
public:
    using Done = std::function<void(bool ok, const nlohmann::json& body)>;

    ParseClient(HttpClient& http, ParseConfig config);

    void configure(ParseConfig config) { config_ = std::move(config); }
    const ParseConfig& config() const { return config_; }

    void setSessionToken(std::optional<std::string> token) { sessionToken_ = std::move(token); }
    const std::optional<std::string>& sessionToken() const { return sessionToken_; }

    [[nodiscard]] Handle signUp(const nlohmann::json& user, Done done);
    [[nodiscard]] Handle logIn(const std::string& username, const std::string& password, Done done);
    [[nodiscard]] Handle currentUser(Done done);
    [[nodiscard]] Handle logOut(Done done);
    [[nodiscard]] Handle requestPasswordReset(const std::string& email, Done done);
    [[nodiscard]] Handle createObject(const std::string& className, const nlohmann::json& fields, Done done);
    [[nodiscard]] Handle updateObject(const std::string& className, const std::string& objectId,
                                      const nlohmann::json& fields, Done done);
    [[nodiscard]] Handle updateUser(const std::string& objectId, const nlohmann::json& fields, Done done);
    [[nodiscard]] Handle find(const std::string& className, const ParseQuery& query, Done done);
    // Uploads the file at path under name; the answer holds the stored "name" and "url".
    [[nodiscard]] Handle uploadFile(const std::string& name, const std::filesystem::path& path,
                                    const std::string& contentType, Done done);
    // The same for bytes the caller has in memory.
    [[nodiscard]] Handle uploadBytes(const std::string& name, std::string bytes, const std::string& contentType,
                                     Done done);

    // A pointer to an object ({"__type": "Pointer", ...}) and a file reference, for fields.
    static nlohmann::json pointer(const std::string& className, const std::string& objectId);
    static nlohmann::json fileRef(const std::string& name);

private:
    Handle send(HttpMethod method, const std::vector<std::string>& path, const Url::Query& query, std::string body,
                std::string contentType, Done done, bool withSession = true);

    HttpClient& http_;
    ParseConfig config_;
    std::optional<std::string> sessionToken_;
};

}  // namespace platform
