/*
 * Speaks to a Parse server over its REST interface. The public calls build a path, a query and a
 * body; send() adds the keys and the session header, and readAnswer() reduces the response to the
 * pair that done receives. sessionToken_ links the calls: send() stores a token found in an
 * accepted answer, later requests carry it unless they opt out, and logOut() drops it. The answer
 * callback captures this, so the client must still exist when an answer is delivered.
 */
#include "platform/net/ParseClient.h"

#include "platform/net/Url.h"

namespace platform {

using nlohmann::json;

namespace {

constexpr const char* kJson = "application/json";

bool isRefusal(const json& body) { return body.is_object() && body.contains("code") && body.contains("error"); }

// Reads one answer into the (ok, body) of Done; see the header.
std::pair<bool, json> readAnswer(const HttpResponse& response) {
    if (response.isError) return {false, json()};
    // With exceptions switched off, text that is not JSON gives a discarded value, which the
    // is_object() test below turns away.
    json body = json::parse(response.body, nullptr, false);
    if (!body.is_object()) return {false, json()};
    if (response.status >= 200 && response.status < 300) return {true, std::move(body)};
    // A refusal in the server's own form counts as an answer: status 404 with {"code": 101,
    // "error": "x"} gives true, so callers must still look for "code". A 502 with some other
    // object gives false along with that object.
    if (isRefusal(body) && body["code"].is_number_integer()) return {true, std::move(body)};
    return {false, std::move(body)};
}

}  // namespace

ParseClient::ParseClient(HttpClient& http, ParseConfig config) : http_(http), config_(std::move(config)) {}

json ParseClient::pointer(const std::string& className, const std::string& objectId) {
    return {{"__type", "Pointer"}, {"className", className}, {"objectId", objectId}};
}

json ParseClient::fileRef(const std::string& name) { return {{"__type", "File"}, {"name", name}}; }

Handle ParseClient::send(HttpMethod method, const std::vector<std::string>& path, const Url::Query& query,
                         std::string body, std::string contentType, Done done, bool withSession) {
    HttpRequest request(method, Url::build(config_.serverUrl, path, query), std::move(body));
    request.withHeader("X-Parse-Application-Id", config_.appId).withHeader("X-Parse-REST-API-Key", config_.restKey);
    if (!contentType.empty()) request.withHeader("Content-Type", contentType);
    // The token is copied into the request now, so a later change of sessionToken_ does not affect
    // a request already made.
    if (withSession && sessionToken_) request.withHeader("X-Parse-Session-Token", *sessionToken_);
    return http_.request(std::move(request), [this, done = std::move(done)](const HttpResponse& response) {
        auto [ok, answer] = readAnswer(response);
        // ok also covers refusals, so these are excluded before a token is taken. It is stored
        // before done runs, so requests made inside done already carry it.
        if (ok && !isRefusal(answer) && answer.contains("sessionToken") && answer["sessionToken"].is_string()) {
            sessionToken_ = answer["sessionToken"].get<std::string>();
        }
        if (done) done(ok, answer);
    });
}

// Sent without the current session; the token in a successful answer replaces it in send().
Handle ParseClient::signUp(const json& user, Done done) {
    return send(HttpMethod::Post, {"users"}, {}, user.dump(), kJson, std::move(done), false);
}

Handle ParseClient::logIn(const std::string& username, const std::string& password, Done done) {
    json body = {{"username", username}, {"password", password}};
    return send(HttpMethod::Post, {"login"}, {}, body.dump(), kJson, std::move(done), false);
}

Handle ParseClient::currentUser(Done done) {
    return send(HttpMethod::Get, {"users", "me"}, {}, {}, {}, std::move(done));
}

// The stored token is gone when this returns, before the server has answered.
Handle ParseClient::logOut(Done done) {
    Handle handle = send(HttpMethod::Post, {"logout"}, {}, "{}", kJson, std::move(done));
    // The request above already carries the token: forgetting it now keeps every later
    // request off the session being ended, whether or not the log-out gets through.
    sessionToken_.reset();
    return handle;
}

Handle ParseClient::requestPasswordReset(const std::string& email, Done done) {
    json body = {{"email", email}};
    // Asked for by someone who cannot log in: a stale session must not stand in the way.
    return send(HttpMethod::Post, {"requestPasswordReset"}, {}, body.dump(), kJson, std::move(done), false);
}

Handle ParseClient::createObject(const std::string& className, const json& fields, Done done) {
    return send(HttpMethod::Post, {"classes", className}, {}, fields.dump(), kJson, std::move(done));
}

Handle ParseClient::updateObject(const std::string& className, const std::string& objectId, const json& fields,
                                 Done done) {
    return send(HttpMethod::Put, {"classes", className, objectId}, {}, fields.dump(), kJson, std::move(done));
}

Handle ParseClient::updateUser(const std::string& objectId, const json& fields, Done done) {
    return send(HttpMethod::Put, {"users", objectId}, {}, fields.dump(), kJson, std::move(done));
}

Handle ParseClient::find(const std::string& className, const ParseQuery& query, Done done) {
    // The filter goes along even when it has no conditions, whereas the other parameters are left
    // out when unset.
    Url::Query params = {{"where", query.where.dump()}};
    if (!query.order.empty()) params.emplace_back("order", query.order);
    // limit is an optional, so an explicit 0 is sent and differs from no limit given.
    if (query.limit) params.emplace_back("limit", std::to_string(*query.limit));
    if (!query.include.empty()) params.emplace_back("include", query.include);
    return send(HttpMethod::Get, {"classes", className}, params, {}, {}, std::move(done));
}

// Reads the whole file into memory on the calling thread before the request is queued.
Handle ParseClient::uploadFile(const std::string& name, const std::filesystem::path& path,
                               const std::string& contentType, Done done) {
    std::optional<std::string> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        // Makes an empty file an empty string, which is uploaded, and not the missing value that
        // stands for an unreadable file.
        bytes.emplace();
        char buffer[1 << 16];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes->append(buffer, n);
        // A read error part-way drops what was read, so a truncated file is not uploaded.
        if (std::ferror(f)) bytes.reset();
        std::fclose(f);
    }
    // The "unreadable:" address is neither http nor https, so HttpClient refuses it without
    // touching the network and still delivers through the usual path.
    if (!bytes) {
        // Answered like a failed transfer, and later, as every answer is.
        return http_.request(HttpRequest(HttpMethod::Post, "unreadable:" + name),
                             [done = std::move(done)](const HttpResponse&) {
                                 if (done) done(false, json());
                             });
    }
    return uploadBytes(name, std::move(*bytes), contentType, std::move(done));
}

Handle ParseClient::uploadBytes(const std::string& name, std::string bytes, const std::string& contentType,
                                Done done) {
    // The bytes go out as they are, under the caller's content type, and not wrapped in JSON.
    return send(HttpMethod::Post, {"files", name}, {}, std::move(bytes), contentType, std::move(done));
}

}  // namespace platform
