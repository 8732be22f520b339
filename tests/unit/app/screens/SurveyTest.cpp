// The survey of a circuit package: offered while unanswered, answered once with
// every question, logged, recorded under the key the availability test reads, and
// never offered again, also after a restart; an empty or unreadable questionnaire
// has nothing to submit.
#include <sqlite3.h>

#include "app/screens/survey.h"
#include "platform/storage/AtomicFile.h"
#include "tests/unit/app/screens/PagesFixture.h"

namespace home_test {
namespace {

using valdoria::Survey;

// Relative to the documents folder. The same string is the first half of the key under which an
// answered survey is recorded.
constexpr const char* kCircuitDb = "c7/c7.db";

// A circuit database as the content generator writes it, with these questions (id, text, answer set).
void writeCircuitDb(const fs::path& docs, const std::vector<std::tuple<int, std::string, int>>& questions,
                    bool withTable = true) {
    fs::create_directories(docs / "c7");
    sqlite3* db = nullptr;
    // A fatal assertion in this helper returns to the caller, which here is the preparing step of
    // boot().
    ASSERT_EQ(sqlite3_open((docs / kCircuitDb).c_str(), &db), SQLITE_OK);
    if (withTable) {
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE sondage (id INTEGER, question TEXT, type INTEGER)", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
    }
    for (const auto& [id, question, type] : questions) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO sondage VALUES (?, ?, ?)", -1, &st, nullptr);
        sqlite3_bind_int(st, 1, id);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text, so the binding does not
        // depend on how long the string lives.
        sqlite3_bind_text(st, 2, question.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, type);
        // Not fatal, so that the statement is still finalized and the database closed after a
        // failed insert.
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

// The first two questions share answer set 1, which lets a test see whether a choice in one spills
// into the other. The ids start at 4 so that they cannot be mistaken for positions; the first of
// them serves as the survey's id.
const std::vector<std::tuple<int, std::string, int>> kQuestions = {
    {4, "Did you enjoy the circuit?", 1}, {5, "Were the stops easy to find?", 1}, {6, "Would you come back?", 2}};

// A test writes the circuit database while boot() prepares the documents, accepts the offer, then
// answers with tapAnswer(). What was recorded is read from the settings file itself, not from the
// guide's memory.
class SurveyTest : public PagesTest {
protected:
    Survey* survey() { return dynamic_cast<Survey*>(scenes().getScene(Survey::kSceneName)); }
    bool available() { return guide().query->isSurveyAvailable(kCircuitDb); }
    // The offer as the circuit screen makes it, accepted.
    void acceptOffer() {
        guide().helperLib->showSurvey(kCircuitDb);
        driver->idle();
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->title, text("sondage.title"));
        ASSERT_TRUE(driver->pressAlert(2));
        settle();
        ASSERT_EQ(current(), Survey::kSceneName);
    }
    // Question and answer both count from 1, as in the row names such as survey.q1.3, while
    // itemTable counts from 0: question 1 is itemTable[0].
    void tapAnswer(size_t question, int n) {
        const platform::DisplayObject* row =
            onScreen("survey.q" + std::to_string(question) + "." + std::to_string(n));
        ASSERT_NE(row, nullptr);
        auto* page = dynamic_cast<platform::ScrollView*>(const_cast<platform::DisplayObject*>(onScreen("survey.page")));
        // Scrolls the row to 40 below the top of the view, since a row outside it could not be
        // tapped. With the row at 600 and viewY at 50 the content moves to -510, and the row lands
        // at 90.
        page->setContentPosition({0, -row->y + guide().uiLib->viewY + 40});
        driver->idle();
        driver->tap(*row);
        driver->idle();
    }
    bool submitEnabled() { return !survey()->submitButton->isDisable; }
    // Null when the file does not exist, which is how the tests see that nothing was recorded.
    // Parsing does not throw: unreadable bytes give a discarded value, which equals neither null
    // nor an expected record.
    json store() {
        auto bytes = platform::readFile(sys().folders().documents / "appSettings.survey");
        return bytes ? json::parse(*bytes, nullptr, false) : json();
    }
};

TEST_F(SurveyTest, AnsweredOnceLoggedAndNeverOfferedAgainAfterARestart) {
    // A record of some other survey, there beforehand to show that recording this one adds to the
    // file and does not replace it.
    const json earlier{{"other/other.db:1", 1}};
    const Boot b = Boot().in("en").withScheme("white").preparing([&](const fs::path& docs) {
        writeCircuitDb(docs, kQuestions);
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the guide starts.
        std::ofstream(docs / "appSettings.survey") << earlier.dump();
    });
    boot(b);
    EXPECT_TRUE(available());
    acceptOffer();
    EXPECT_EQ(survey()->surveyId, "4");
    EXPECT_FALSE(submitEnabled());
    // Question 1 is answered twice; the later choice, 4, replaces 3 and is the one logged below.
    tapAnswer(1, 3);
    tapAnswer(1, 4);
    tapAnswer(2, 5);
    EXPECT_FALSE(submitEnabled()) << "one question is still open";
    takeSnapshot("survey.png");
    expectLikeReference("survey.png", "survey", runName(b));

    // A turn keeps the answers and Submit's state.
    sys().rotate();
    driver->idle();
    EXPECT_EQ(survey()->itemTable[0].answered, 4);
    EXPECT_FALSE(submitEnabled());
    // Turned back to the first orientation before the last question is answered.
    sys().rotate();
    driver->idle();
    tapAnswer(3, 1);
    EXPECT_TRUE(submitEnabled());
    // Tapped without waiting for idle, which would run past the thanks.
    driver->tap(*survey()->submitButton);
    // The thanks lasts five seconds: it is looked for while it is up.
    driver->advance(kPastEffectMs);
    EXPECT_EQ(current(), kHome);
    EXPECT_TRUE(driver->shows(text("sondage.thankYou")));
    driver->idle();
    ASSERT_EQ(analytics("Survey").size(), 1u);
    // The numbers after Q are positions in the questionnaire, not the ids 4 to 6, and each answer
    // is followed by a comma, the last one too.
    EXPECT_EQ(analytics("Survey")[0]["params"]["answer"], "Q1=4,Q2=5,Q3=1,");
    // The new key is the database name, a colon and the survey's id: c7/c7.db:4.
    EXPECT_EQ(store(), (json{{"other/other.db:1", 1}, {"c7/c7.db:4", 1}}));
    EXPECT_FALSE(available());

    // The recorded bytes are carried over to the next boot by hand, so the second guide knows of
    // the answer from the file alone.
    const std::string kept = store().dump();
    boot(Boot().in("en").preparing([&](const fs::path& docs) {
        writeCircuitDb(docs, kQuestions);
        std::ofstream(docs / "appSettings.survey") << kept;
    }));
    EXPECT_FALSE(available()) << "after a restart";
}

TEST_F(SurveyTest, AnswersOfOneQuestionLeaveTheOthersAndBackRecordsNothing) {
    const Boot b = Boot().in("fr").preparing([](const fs::path& docs) { writeCircuitDb(docs, kQuestions); });
    boot(b);
    acceptOffer();
    takeSnapshot("survey.png");
    expectLikeReference("survey.png", "survey", runName(b));
    // Question 2 is answered between two choices for question 1. With choices kept per answer set,
    // the last tap would turn question 2 to 5 as well.
    tapAnswer(1, 2);
    tapAnswer(2, 2);
    tapAnswer(1, 5);
    EXPECT_EQ(survey()->itemTable[0].answered, 5);
    EXPECT_EQ(survey()->itemTable[1].answered, 2) << "the same answer set, its own choice";
    back();
    settle();
    EXPECT_EQ(current(), kHome);
    // Null means that the file was not even created.
    EXPECT_TRUE(store().is_null());
    EXPECT_TRUE(analytics("Survey").empty());
    EXPECT_TRUE(available()) << "offered again at the next occasion";
}

TEST_F(SurveyTest, AnEmptyOrUnreadableQuestionnaireHasNothingToSubmit) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> write;
    };
    // Three ways to end up without questions: an empty table, a database without the table, and a
    // file that SQLite cannot read.
    const std::vector<Case> cases = {
        {"no question", [](const fs::path& docs) { writeCircuitDb(docs, {}); }},
        {"no survey table", [](const fs::path& docs) { writeCircuitDb(docs, {}, false); }},
        {"not a database", [](const fs::path& docs) {
             fs::create_directories(docs / "c7");
             std::ofstream(docs / kCircuitDb) << "garbage";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boot(Boot().in("en").preparing(c.write));
        EXPECT_FALSE(available());
        // Opened directly, because the survey is not available here and so the normal offer cannot
        // lead to it.
        valdoria::goToScreen(scenes(), Survey::kSceneName, platform::SceneOptions{"", 0, {{"fileName", kCircuitDb}}});
        settle();
        ASSERT_NE(survey(), nullptr);
        EXPECT_TRUE(survey()->itemTable.empty());
        EXPECT_FALSE(submitEnabled());
        // Called past the disabled button, to show that submit() itself refuses an empty
        // questionnaire.
        survey()->submit();
        settle();
        EXPECT_EQ(current(), Survey::kSceneName) << "nothing happens";
        EXPECT_TRUE(store().is_null());
        EXPECT_TRUE(analytics("Survey").empty());
    }
}

}  // namespace
}  // namespace home_test
