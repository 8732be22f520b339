#pragma once
// The questionnaire of a circuit package (table "sondage" of the circuit's
// database): every question with its five answers as radio rows, and Submit, which
// takes the answers only once every question has one. Submitting logs the answers,
// records the survey as answered in the answered-survey store, under the key the
// availability test reads, so that it is never offered again, and goes back.
// Leaving without Submit records nothing. Removed at every hide.
#include <memory>
#include <string>
#include <vector>

#include "app/libs/RadioSet.h"
#include "app/screens/Screen.h"

namespace valdoria {

class UiButton;

// One question of a survey, as its table holds it, with the answer chosen so far.
struct SondageRow {
    std::string id;        // in its text form, as the availability test reads it
    std::string question;  // shown as stored
    std::string type;      // the answer set: "sondage.answer_" + type + "_" + 1..5
    int answered = 0;      // 0 while unanswered, else 1 to 5
};

class Survey : public Screen {
public:
    static constexpr const char* kSceneName = "screens.survey";
    static constexpr int kAnswers = 5;

    explicit Survey(Guide& guide);

    // The questions of a circuit database of the documents folder, in table order; none
    // when it cannot be opened or has no survey table.
    static std::vector<SondageRow> loadQuestions(const std::filesystem::path& documents, const std::string& fileName);
    // "Q1=2,Q2=5,": each question's number and answer, each pair ending with a comma.
    static std::string answerText(const std::vector<SondageRow>& questions);

    std::string fileName;
    std::string surveyId;
    std::vector<SondageRow> itemTable;
    UiButton* submitButton = nullptr;
    // Whether every question has an answer (never true without questions).
    bool complete() const;
    // Chooses answer n (1 to 5) of question q (from 1), as a tap on its row does.
    void answer(size_t question, int n);
    void submit();

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;

protected:
    void buildUI(platform::Group& group) override;
    void destroyed() override { itemTable.clear(); }

private:
    std::vector<std::unique_ptr<RadioSet>> radios_;
};

}  // namespace valdoria
