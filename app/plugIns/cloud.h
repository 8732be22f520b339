#pragma once
// The backend client: sign-up, log-in, the stored session's check, password reset,
// log-out, the backup and restore of the two user databases as one archive file
// linked to the user, and the reviews and error reports of places. It talks to a
// backend that speaks the Parse REST API.
//
// Operations start a request and return at once; results come back in the fields of
// CloudState below, which the account and review screens poll and clear once handled.
// The device's credential is the session token kept in the settings store; the
// password is never stored, printed or put in an address.
#include <filesystem>
#include <list>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Handle.h"
#include "platform/net/ParseClient.h"
#include "platform/storage/ZipJobs.h"

namespace platform {
class System;
}

namespace valdoria {

class FileLib;
class PropertyMgr;
class UiLib;

struct CloudContext {
    platform::System& sys;        // network, folders, zip work
    PropertyMgr& appProps;        // the account keys
    UiLib& uiLib;                 // the hour-glass of a restore
    FileLib& fileLib;             // the restore's temporary file
    platform::ParseConfig backend;
};

// The fields the screens poll. All are absent at start and after resetNotification.
struct CloudState {
    static constexpr int kRunning = 0, kDone = 1, kFailed = -1;

    // "ok", or the localisation key of the refusal.
    std::optional<std::string> userCreate;
    std::optional<bool> userLogInState;
    // A request failed on the network, or was refused in a way that has no value of its own.
    std::optional<bool> networkError;
    std::optional<int> uploadingUserData;
    // The address of the user's backup file, when the user record links one.
    std::optional<std::string> userDataUrl;
    // true: a restore replaced the user's data; false: it failed and the data is as it was.
    std::optional<bool> downloadUserDataState;
    std::optional<int> getCommentsState;
    std::optional<nlohmann::json> currentComments;
    std::optional<int> commentsCreated;
    std::optional<int> errorsCreated;
};

class Cloud : public CloudState {
public:
    static constexpr const char* userDataFile = "userData.txt";
    static constexpr const char* kUserDataContentType = "text/plain";
    // The user databases that a backup holds, exactly these, at the archive's top level.
    static constexpr const char* kTripDatabase = "myTrip.db";
    static constexpr const char* kUserDatabase = "user.db";
    // Where a restore unpacks and checks the archive, inside the documents folder so that
    // the databases move into place by renames.
    static constexpr const char* kRestoreStaging = ".restore";
    static constexpr const char* kNoUser = "n/a";

    static constexpr int kCodeInvalidEmail = 125;
    static constexpr int kCodeUsernameTaken = 202;
    static constexpr int kCodeEmailTaken = 203;
    static constexpr int kCodeInvalidSession = 209;

    explicit Cloud(CloudContext context);
    ~Cloud();
    Cloud(const Cloud&) = delete;
    Cloud& operator=(const Cloud&) = delete;

    void init();
    void resetNotification();
    std::optional<std::string> doesUserExist() const;
    std::optional<std::string> isQuickLogIn() const { return doesUserExist(); }
    std::string getUserId() const;

    void createUser(const std::string& email, const std::string& password, const std::string& fullName,
                    const std::string& country, const std::string& city);
    void doUserLogIn(const std::string& password);
    void isUserLogIn();
    void pswdRequest(const std::optional<std::string>& email = std::nullopt);
    void logOut();
    // Packs the two user databases and sends them as the user's backup file.
    void uploadUserData();
    // The archive a backup sends, built in memory: each database is a snapshot taken in a
    // read transaction, so a write that runs meanwhile is in it whole or not at all.
    // Nothing, with the reason, when a database cannot be read.
    std::optional<std::string> packUserData(std::string* why = nullptr) const;
    void downloadUserData();
    void createComments(const nlohmann::json& fields);
    void createErrorPoi(const nlohmann::json& fields);
    void getComments(const std::string& poiId);

    platform::ParseClient& client() { return client_; }
    // True while a request or a restore of this module is on.
    bool busy() const;

private:
    using Done = platform::ParseClient::Done;

    // Keeps the request's handle for as long as the module lives (a late answer still
    // sets its field), and drops a refused session before the answer is handled.
    void track(const std::string& operation, const std::function<platform::Handle(Done)>& start, Done onAnswer);
    void dropRefusedSession();
    void storeSession(const nlohmann::json& user);
    // The answer of a log-in, a session check or a password reset: no answer is a
    // network failure (and no log-in state), a refusal a failed log-in (onRefused runs
    // after it is set); an accepted log-in or check stores the user's record and logs in.
    enum class Accepted { LogsIn, Nothing };
    Done logInAnswer(Accepted accepted, std::function<void()> onRefused = {});
    std::optional<std::string> stored(const std::string& key) const;
    // again: a refusal of the session asks once more without it.
    void fetchComments(const std::string& poiId, bool again);
    void createWithAuthor(const std::string& className, nlohmann::json fields, std::optional<int> CloudState::*state);

    void onBackupDownloaded(const std::filesystem::path& file, bool ok);
    void onRestoreUnpacked(const std::filesystem::path& file, bool ok, const std::string& error);
    // Checks the unpacked backup and moves both databases into place; the reason on failure.
    std::optional<std::string> installRestore(const std::filesystem::path& staging);
    void endRestore(bool ok, const std::string& why);

    CloudContext ctx_;
    platform::ParseClient client_;
    platform::ZipJobs zipJobs_;
    std::list<platform::Handle> requests_;
    platform::Handle restoreDownload_, restoreUnpack_;
};

}  // namespace valdoria
