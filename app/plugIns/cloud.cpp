/*
 * Each operation starts a request through track, which keeps the handle, logs a failure, drops a
 * session the backend refuses and then hands the answer to the operation's own handler. The
 * handlers write their outcome into the CloudState fields, while the account keys go to the
 * settings store. An answer can fail in two ways: ok is false when none came, and a refusal comes
 * with ok true and an error body, so handlers test both. A restore runs outside track as a chain
 * of download, unpack, check and install, which ends in endRestore. The address it downloads from
 * must first be set by a log-in, a session check or a finished upload.
 */
#include "app/plugIns/cloud.h"

#include <algorithm>
#include <system_error>

#include "app/libs/fileLib.h"
#include "app/libs/propertyMgr.h"
#include "app/libs/strLib.h"
#include "app/libs/uiLib.h"
#include "platform/core/Console.h"
#include "platform/host/System.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/BackupExclusion.h"
#include "platform/storage/FileOps.h"
#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/Zip.h"

namespace valdoria {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr const char* kUserNameKey = "accountUserName";
constexpr const char* kFullNameKey = "accountFullName";
constexpr const char* kCountryKey = "accountCountry";
constexpr const char* kCityKey = "accountCity";
constexpr const char* kSessionKey = "accountSessionToken";
constexpr const char* kObjectIdKey = "accountObjectId";
constexpr const char* kLegacyPasswordKey = "accountPswd";
constexpr const char* kUserClass = "_User";
// Together with the "-createdAt" order in fetchComments this keeps the newest 200 reviews of a
// place; older ones are not fetched.
constexpr int kCommentsLimit = 200;

// Both keys must be present, so a stored object that merely has a field called "code" is not taken
// for a refusal.
bool isRefusal(const json& body) { return body.is_object() && body.contains("code") && body.contains("error"); }
// Gives 0 when the body has no code, a value that matches none of the kCode constants.
int codeOf(const json& body) { return body.value("code", 0); }

// A missing key and a value that is not a string both give an empty text, so callers need only one
// test, for emptiness.
std::string textOf(const json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// For the console: the operation and, for a refusal, the backend's code and error.
void printAnswer(const std::string& operation, bool ok, const json& body) {
    if (!ok) {
        platform::consoleLog("cloud:" + operation + " - no answer from the backend");
    } else if (isRefusal(body)) {
        platform::consoleLog("cloud:" + operation + " - refused, code " + std::to_string(codeOf(body)) + ": " +
                   textOf(body, "error"));
    }
}

// The tables a restored database must hold for the guide to read it.
const std::vector<std::pair<std::string, std::vector<std::string>>>& restoredTables() {
    // installRestore looks up these names in the unpacked files before it touches the installed
    // ones. Only the presence of a table is checked, not its columns, so a table the guide comes
    // to depend on has to be added here.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> tables = {
        {Cloud::kUserDatabase, {"favorite", "toSee", "visited"}},
        {Cloud::kTripDatabase, {"trip", "day"}},
    };
    return tables;
}

}  // namespace

// The client and the zip jobs are built from ctx_, not from the parameter, which has been moved
// from by then. This relies on ctx_ being declared before them in the class, since members are
// initialised in order of declaration.
Cloud::Cloud(CloudContext context)
    : ctx_(std::move(context)), client_(ctx_.sys.http(), ctx_.backend), zipJobs_(ctx_.sys.jobs()) {}

Cloud::~Cloud() = default;

std::optional<std::string> Cloud::stored(const std::string& key) const {
    json value = ctx_.appProps.get(key);
    // An absent key, a value of another type and an empty string all count as not stored, so
    // callers never receive an empty token, name or id.
    if (!value.is_string() || value.get<std::string>().empty()) return std::nullopt;
    return value.get<std::string>();
}

void Cloud::init() {
    client_.configure(ctx_.backend);
    // With nothing stored this clears the client's token, so the client and the settings store
    // agree from the start.
    client_.setSessionToken(stored(kSessionKey));
}

// Assigns a fresh CloudState to the base part only; the client, the handles and running requests
// are untouched, so a late answer can still set a field afterwards. The backup address is cleared
// too, and downloadUserData does nothing until it is set again.
void Cloud::resetNotification() { static_cast<CloudState&>(*this) = CloudState{}; }

// Tells only that a token is stored on the device; whether the backend still accepts it is found
// out by isUserLogIn.
std::optional<std::string> Cloud::doesUserExist() const { return stored(kSessionKey); }

std::string Cloud::getUserId() const { return stored(kObjectIdKey).value_or(kNoUser); }

bool Cloud::busy() const { return !requests_.empty() || restoreDownload_ || restoreUnpack_; }

// start is called once, before track returns, and is not kept. The callers depend on this: their
// start lambdas capture locals by reference, and the one in uploadUserData moves the archive out.
// onAnswer outlives the call, so it must own what it captures.
void Cloud::track(const std::string& operation, const std::function<platform::Handle(Done)>& start, Done onAnswer) {
    // The empty handle goes into the list first, so that the callback can name its own slot. A
    // std::list keeps that iterator valid while other requests are added and erased around it.
    auto slot = requests_.emplace(requests_.end());
    *slot = start([this, operation, slot, onAnswer = std::move(onAnswer)](bool ok, const json& body) {
        // The request is over: its handle is let go without cancelling anything.
        slot->detach();
        // The slot goes before onAnswer runs, so a handler that starts a follow-up request, such
        // as the link step of an upload, adds a new entry of its own.
        requests_.erase(slot);
        printAnswer(operation, ok, body);
        // Must come before onAnswer: the second try in fetchComments counts on the session being
        // gone already.
        if (ok && codeOf(body) == kCodeInvalidSession) dropRefusedSession();
        onAnswer(ok, body);
    });
}

void Cloud::dropRefusedSession() {
    // The backend no longer knows this session: every request carrying it would be
    // refused, the public ones too. Without it the next requests work, and the
    // screens show the log-in form.
    client_.setSessionToken(std::nullopt);
    // The client's token is cleared in any case; the settings file is written only if it still
    // held one. The object id stays stored, which is why createWithAuthor asks for a session token
    // as well as an id.
    if (!stored(kSessionKey)) return;
    ctx_.appProps.removeProp(kSessionKey);
    ctx_.appProps.save();
}

void Cloud::storeSession(const json& user) {
    PropertyMgr& props = ctx_.appProps;
    // An answer without a token (a session check may give none) keeps the current one.
    std::string token = textOf(user, "sessionToken");
    if (!token.empty()) {
        props.set(kSessionKey, token);
        client_.setSessionToken(token);
    }
    if (std::string id = textOf(user, "objectId"); !id.empty()) props.set(kObjectIdKey, id);
    // Unlike the token and the id, country and city are overwritten even when the record lacks
    // them, with null. A caller whose answer may leave them out has to add them first, as
    // createUser does.
    props.set(kCountryKey, user.contains("country") ? user["country"] : json());
    props.set(kCityKey, user.contains("city") ? user["city"] : json());
    props.save();
    if (auto file = user.find("userData"); file != user.end() && file->is_object()) {
        std::string url = textOf(*file, "url");
        if (!url.empty()) userDataUrl = url;
    }
}

// Builds a handler for track. With Accepted::Nothing a successful answer changes no field, so a
// password reset reports only its failures: userLogInState false for a refusal, networkError for
// no answer.
Cloud::Done Cloud::logInAnswer(Accepted accepted, std::function<void()> onRefused) {
    return [this, accepted, onRefused = std::move(onRefused)](bool ok, const json& body) {
        if (!ok) {
            networkError = true;
            // Absent rather than false, because without an answer nothing is known about the
            // credentials.
            userLogInState.reset();
        } else if (isRefusal(body)) {
            userLogInState = false;
            if (onRefused) onRefused();
        } else if (accepted == Accepted::LogsIn) {
            storeSession(body);
            userLogInState = true;
        }
    };
}

void Cloud::createUser(const std::string& email, const std::string& password, const std::string& fullName,
                       const std::string& country, const std::string& city) {
    json user = {{"username", email}, {"email", email},     {"password", password},
                 {"fullName", fullName}, {"country", country}, {"city", city}};
    track("createUser", [&](Done d) { return client_.signUp(user, std::move(d)); },
          [this, email, fullName, country, city](bool ok, const json& body) {
              if (!ok) {
                  networkError = true;
              } else if (isRefusal(body)) {
                  // Three codes have a text of their own: 202, for example, sets
                  // "account.userNameAlreadyExist" and leaves networkError alone. Any other code
                  // sets networkError and leaves userCreate as it was.
                  switch (codeOf(body)) {
                      case kCodeInvalidEmail: userCreate = "badEmail"; break;
                      case kCodeUsernameTaken: userCreate = "account.userNameAlreadyExist"; break;
                      case kCodeEmailTaken: userCreate = "emailTaken"; break;
                      default: networkError = true;
                  }
              } else {
                  PropertyMgr& props = ctx_.appProps;
                  props.set(kUserNameKey, email);
                  props.set(kFullNameKey, fullName);
                  // The record is put together from the answer's token and id and the values the
                  // user entered, since storeSession would write null for a missing country or
                  // city. Its save also writes the two names set just above.
                  storeSession(json{{"sessionToken", body.value("sessionToken", "")},
                                    {"objectId", body.value("objectId", "")},
                                    {"country", country},
                                    {"city", city}});
                  userCreate = "ok";
              }
          });
}

void Cloud::doUserLogIn(const std::string& password) {
    // An empty password sends nothing and sets no field, so a screen that polls userLogInState
    // sees no change.
    if (password.empty()) return;
    std::string userName = stored(kUserNameKey).value_or("");
    track("doUserLogIn", [&](Done d) { return client_.logIn(userName, password, std::move(d)); },
          logInAnswer(Accepted::LogsIn, [this] {
              if (!ctx_.appProps.get(kLegacyPasswordKey).is_null()) ctx_.appProps.removeProp(kLegacyPasswordKey);
          }));
}

void Cloud::isUserLogIn() {
    auto token = stored(kSessionKey);
    // Without a stored token there is nothing to check: no request starts and userLogInState keeps
    // its value.
    if (!token) return;
    client_.setSessionToken(token);
    track("isUserLogIn", [&](Done d) { return client_.currentUser(std::move(d)); }, logInAnswer(Accepted::LogsIn));
}

void Cloud::pswdRequest(const std::optional<std::string>& email) {
    // Accounts are named by their address in small letters, as sign-up and log-in send it.
    std::string address = StrLib::utf8Lower(email.value_or(stored(kUserNameKey).value_or("")));
    track("pswdRequest", [&](Done d) { return client_.requestPasswordReset(address, std::move(d)); },
          logInAnswer(Accepted::Nothing));
}

void Cloud::logOut() {
    track("logOut", [&](Done d) { return client_.logOut(std::move(d)); },
          [](bool ok, const json& body) {
              platform::consoleLog(ok && !isRefusal(body) ? "logOut - user is now logout" : "logOut - unknown error");
          });
    // The device forgets the account at once and for good, whether or not the
    // backend hears of it: a session left in the file would outlive the log-out.
    PropertyMgr& props = ctx_.appProps;
    props.removeProp(kLegacyPasswordKey);
    props.removeProp(kSessionKey);
    props.removeProp(kObjectIdKey);
    props.save();
    userDataUrl.reset();
}

void Cloud::uploadUserData() {
    auto objectId = stored(kObjectIdKey);
    if (!objectId) {
        platform::consoleLog("cloud:uploadUserData: this should never happen!");
        return;
    }
    // Set before packing, which runs within this call; a pack that fails turns it into kFailed
    // before the function returns.
    uploadingUserData = kRunning;
    std::string why;
    std::optional<std::string> archive = packUserData(&why);
    if (!archive) {
        platform::consoleLog("cloud:uploadUserData - cannot pack the user data: " + why);
        uploadingUserData = kFailed;
        return;
    }
    // The id is copied into the handlers, so the file is linked to the account that started the
    // upload even if the stored id changes before the answer comes.
    std::string userId = *objectId;
    track("uploadUserData",
          [&](Done d) { return client_.uploadBytes(userDataFile, std::move(*archive), kUserDataContentType, std::move(d)); },
          [this, userId](bool ok, const json& body) {
              if (!ok) {
                  networkError = true;
                  uploadingUserData.reset();
                  return;
              }
              // The backend's name for the file is what the link refers to, so an answer without
              // one counts as failed.
              std::string name = textOf(body, "name");
              if (isRefusal(body) || name.empty()) {
                  uploadingUserData = kFailed;
                  return;
              }
              // Uploading alone does not make the file the user's backup; the user record must
              // point to it. kDone and the new userDataUrl therefore wait for this second answer,
              // and if the link fails the previous address stays.
              json link = {{"userData", platform::ParseClient::fileRef(name)}};
              track("uploadUserData link",
                    [&](Done d) { return client_.updateUser(userId, link, std::move(d)); },
                    [this, url = textOf(body, "url")](bool linked, const json& answer) {
                        bool done = linked && !isRefusal(answer);
                        uploadingUserData = done ? kDone : kFailed;
                        if (done && !url.empty()) userDataUrl = url;
                    });
          });
}

std::optional<std::string> Cloud::packUserData(std::string* why) const {
    const fs::path documents = ctx_.sys.folders().documents;
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* name : {kTripDatabase, kUserDatabase}) {
        const fs::path file = documents / name;
        std::error_code ec;
        // symlink_status does not follow links, so a symbolic link in place of a database is
        // turned down, as is a missing file.
        if (!fs::is_regular_file(fs::symlink_status(file, ec))) {
            if (why) *why = std::string(name) + " is not a file";
            return std::nullopt;
        }
        // Read-write, never created: a journal left by an interrupted write is rolled back
        // before the copy, as the guide's own next open would.
        std::string reason;
        auto db = platform::Database::openReadWrite(file, false, &reason);
        std::optional<std::string> bytes = db ? db->snapshot(&reason) : std::nullopt;
        if (!bytes) {
            if (why) *why = std::string(name) + ": " + reason;
            return std::nullopt;
        }
        files.emplace_back(name, std::move(*bytes));
    }
    return platform::Zip::packInMemory(files, why);
}

void Cloud::downloadUserData() {
    if (!userDataUrl) return;
    // A name of this run's own, so that a second restore never writes into the first's file.
    auto file = ctx_.fileLib.temporaryPath(ctx_.fileLib.getUniqueFileName());
    if (!file) return;
    // Restores share one staging folder, so an unpack left from an earlier restore is stopped
    // before a new one begins.
    restoreUnpack_.cancel();
    restoreDownload_ = ctx_.sys.http().download(
        *userDataUrl, *file,
        [this](std::uint64_t done, std::uint64_t total) {
            // Adding 0.5 before the cut to int rounds to the nearest percent: 2 of 3 bytes gives
            // 66.67 + 0.5 = 67.17, shown as 67%. A total of 0 shows 100% and avoids a division by
            // zero.
            int percent = total == 0 ? 100 : static_cast<int>(static_cast<double>(done) * 100.0 / static_cast<double>(total) + 0.5);
            ctx_.uiLib.displayHourGlass(
                {UiLib::HourGlassParams::kSetTexts, 1, std::to_string(percent) + "%", ctx_.uiLib.text("account.syncing")});
        },
        [this, file = *file](const platform::DownloadResult& result) {
            restoreDownload_.detach();
            onBackupDownloaded(file, result.ok);
        });
}

void Cloud::onBackupDownloaded(const fs::path& file, bool ok) {
    if (!ok) {
        std::error_code ec;
        fs::remove(file, ec);
        endRestore(false, "Unable to download the new user data file");
        return;
    }
    fs::path staging = ctx_.sys.folders().documents / kRestoreStaging;
    restoreUnpack_ = zipJobs_.unpackAsync(file, staging, {}, [this, file](const platform::ZipResult& result) {
        restoreUnpack_.detach();
        onRestoreUnpacked(file, result.ok, result.error);
    });
}

void Cloud::onRestoreUnpacked(const fs::path& file, bool ok, const std::string& error) {
    std::error_code ec;
    fs::remove(file, ec);
    fs::path staging = ctx_.sys.folders().documents / kRestoreStaging;
    std::optional<std::string> problem = ok ? installRestore(staging) : "Unzip Error: " + error;
    // Runs after installRestore has returned, on success and failure alike. After a success the
    // staging folder still holds the replaced databases under their "old-" names, and they are
    // deleted here with it.
    fs::remove_all(staging, ec);
    endRestore(!problem, problem.value_or(""));
}

std::optional<std::string> Cloud::installRestore(const fs::path& staging) {
    // Exactly the two databases, nothing else: anything more would land in the
    // documents folder beside the content, anything less would lose half the data.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(staging)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // The comparison depends on order: the names found are sorted, and "myTrip.db" sorts before
    // "user.db", as listed here.
    if (names != std::vector<std::string>{kTripDatabase, kUserDatabase}) {
        return "the backup does not hold exactly " + std::string(kTripDatabase) + " and " + kUserDatabase;
    }
    for (const auto& [name, tables] : restoredTables()) {
        if (!fs::is_regular_file(fs::symlink_status(staging / name))) return name + " is not a file";
        std::string why;
        auto db = platform::Database::openReadOnly(staging / name, &why);
        if (!db) return name + " does not open: " + why;
        for (const auto& table : tables) {
            if (!db->tableExists(table)) return name + " has no table " + table;
        }
    }
    // Both replace the installed files, or neither does: the old ones are set aside
    // first and put back if any move fails.
    const fs::path documents = ctx_.sys.folders().documents;
    // The user's lists and trips are theirs alone, as the guide makes them.
    for (const char* name : {kTripDatabase, kUserDatabase}) {
        std::error_code ec;
        // Done while the files are still in staging, so they arrive in the documents folder with
        // their final permissions, and a failure here leaves the installed files untouched.
        fs::permissions(staging / name, platform::kOwnerOnlyPerms, fs::perm_options::replace, ec);
        if (ec) return "cannot restrict " + std::string(name) + ": " + ec.message();
    }
    std::vector<std::pair<fs::path, fs::path>> setAside;  // installed file, where it waits
    auto rollBack = [&] {
        std::error_code ignored;
        for (const auto& [installed, aside] : setAside) fs::rename(aside, installed, ignored);
    };
    for (const char* name : {kTripDatabase, kUserDatabase}) {
        fs::path installed = documents / name;
        fs::path aside = staging / (std::string("old-") + name);
        std::error_code ec;
        // A database that is not installed yet is no error; it gets no setAside entry, so rollBack
        // has nothing to put back for it.
        if (fs::exists(fs::symlink_status(installed))) {
            fs::rename(installed, aside, ec);
            if (ec) {
                rollBack();
                return "cannot set " + std::string(name) + " aside: " + ec.message();
            }
            setAside.emplace_back(installed, aside);
        }
    }
    std::vector<fs::path> placed;
    for (const char* name : {kTripDatabase, kUserDatabase}) {
        std::error_code ec;
        fs::rename(staging / name, documents / name, ec);
        if (ec) {
            std::error_code ignored;
            // New files already placed are removed before the old ones return. If user.db fails to
            // move, the new myTrip.db is deleted and then both old files are renamed back.
            for (const auto& p : placed) fs::remove(p, ignored);
            rollBack();
            return "cannot move " + std::string(name) + " into place: " + ec.message();
        }
        placed.push_back(documents / name);
    }
    platform::syncFolder(documents);
    for (const auto& p : placed) {
        std::string why;
        // Both databases are in place by now, so a failure to exclude one from the device backup
        // is only logged and the restore still counts as done.
        if (!platform::setExcludedFromBackup(p, true, &why)) platform::consoleLog("cloud:downloadUserData - " + why);
    }
    return std::nullopt;
}

void Cloud::endRestore(bool ok, const std::string& why) {
    ctx_.uiLib.displayHourGlass({UiLib::HourGlassParams::kHide, 1, "", ""});
    if (!ok) platform::consoleLog("cloud:downloadUserData - " + why + "; the user data stays as it was");
    downloadUserDataState = ok;
}

// state is a pointer to a CloudState member, so one function serves both reviews and error
// reports, each with its own progress field.
void Cloud::createWithAuthor(const std::string& className, json fields, std::optional<int> CloudState::*state) {
    this->*state = kRunning;
    // The author goes with the object in one request; the backend checks it against
    // the session, so a review is never left without its author.
    if (auto userId = stored(kObjectIdKey); userId && client_.sessionToken()) {
        fields["User"] = platform::ParseClient::pointer(kUserClass, *userId);
    }
    track("create" + className, [&](Done d) { return client_.createObject(className, fields, std::move(d)); },
          [this, state](bool ok, const json& body) {
              if (ok && !isRefusal(body)) {
                  this->*state = kDone;
              } else {
                  // Not taken, whatever the refusal's code: the screen says so and shows its
                  // form again. Only a request without an answer is a network failure.
                  if (!ok) networkError = true;
                  this->*state = kFailed;
              }
          });
}

void Cloud::createComments(const json& fields) { createWithAuthor("Comments", fields, &CloudState::commentsCreated); }

void Cloud::createErrorPoi(const json& fields) { createWithAuthor("ErrorsPOI", fields, &CloudState::errorsCreated); }

void Cloud::getComments(const std::string& poiId) { fetchComments(poiId, true); }

void Cloud::fetchComments(const std::string& poiId, bool again) {
    // The second try passes here too, so the screen goes on seeing kRunning and no old reviews
    // while the question is asked again.
    getCommentsState = kRunning;
    currentComments.reset();
    platform::ParseQuery query{{{"poiID", poiId}}, "-createdAt", kCommentsLimit, "User"};
    track("getComments", [&](Done d) { return client_.find("Comments", query, std::move(d)); },
          [this, poiId, again](bool ok, const json& body) {
              // Reviews are open to everybody: refused only for the session it carried, which
              // is dropped by now, the same question is asked again without it.
              if (ok && again && codeOf(body) == kCodeInvalidSession) {
                  // Passing false limits this to one repeat; a second refusal of the same kind
                  // falls through to the failure below.
                  fetchComments(poiId, false);
                  return;
              }
              if (!ok || isRefusal(body) || !body.contains("results") || !body["results"].is_array()) {
                  networkError = true;
                  getCommentsState = kFailed;
                  return;
              }
              // Readers get the author's display name alone, whatever the backend sends.
              json results = body["results"];
              for (auto& review : results) {
                  // A review without an author is kept as it is. One whose "User" is not an object
                  // gets an author with only the type and class name.
                  if (!review.is_object() || !review.contains("User")) continue;
                  json& user = review["User"];
                  json author = {{"__type", "Object"}, {"className", kUserClass}};
                  if (user.is_object()) {
                      if (user.contains("objectId")) author["objectId"] = user["objectId"];
                      if (user.contains("fullName")) author["fullName"] = user["fullName"];
                  }
                  user = author;
              }
              currentComments = std::move(results);
              getCommentsState = kDone;
          });
}

}  // namespace valdoria
