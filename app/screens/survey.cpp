/*
 * Loads the questions of a survey from a SQLite file, shows them as radio sets and records the
 * result. The answers live in itemTable, and the radio sets only display them, so a rebuilt UI
 * gets its choices back from there. Taps and direct calls both go through answer, which updates
 * the row, the radio set and the submit button together. submit checks completeness again itself,
 * then logs, stores and leaves.
 */
#include "app/screens/survey.h"

#include <algorithm>
#include <cmath>

#include "app/Guide.h"
#include "app/libs/UiButton.h"
#include "app/screens/pageFrame.h"
#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/SqliteStatement.h"

namespace valdoria {

namespace {
// The query in loadQuestions spells this table name out again; the two must stay equal.
constexpr const char* kSurveyTable = "sondage";
}  // namespace

Survey::Survey(Guide& guide) : Screen(guide, removedAtEveryHide("zenlioSlideLeft")) {}

std::vector<SondageRow> Survey::loadQuestions(const std::filesystem::path& documents, const std::string& fileName) {
    std::vector<SondageRow> rows;
    auto file = platform::safeJoin(documents, fileName);
    std::error_code ec;
    // The error_code overload reports a file system error as false instead of throwing, so a bad
    // path ends as an empty list.
    if (!file || !std::filesystem::is_regular_file(*file, ec)) return rows;
    auto db = platform::Database::openReadOnly(*file);
    if (!db || !db->tableExists(kSurveyTable)) return rows;
    auto st = db->prepare("SELECT * FROM \"sondage\"");
    if (!st) return rows;
    // SELECT * promises no column order, so columns are found by name. A missing one leaves its
    // field empty and the row is still kept.
    const auto idColumn = st->columnIndex("id"), questionColumn = st->columnIndex("question"),
               typeColumn = st->columnIndex("type");
    while (st->step()) {
        SondageRow row;
        if (idColumn) row.id = st->text(*idColumn).value_or("");
        if (questionColumn) row.question = st->text(*questionColumn).value_or("");
        if (typeColumn) row.type = st->text(*typeColumn).value_or("");
        rows.push_back(std::move(row));
    }
    return rows;
}

// Numbers follow the table order from 1, not the row ids. An unanswered question would appear as
// 0, but submit calls this only once complete() holds.
std::string Survey::answerText(const std::vector<SondageRow>& questions) {
    std::string text;
    for (size_t i = 0; i < questions.size(); ++i) {
        text += "Q" + std::to_string(i + 1) + "=" + std::to_string(questions[i].answered) + ",";
    }
    return text;
}

void Survey::onCreateData(const nlohmann::json& createParams) {
    fileName = textParam(createParams, "fileName");
    itemTable = loadQuestions(guide().sys().folders().documents, fileName);
    // The first row's id stands for the whole survey and becomes part of the key that submit
    // stores.
    surveyId = itemTable.empty() ? "" : itemTable.front().id;
}

// all_of is true for an empty range, so the separate test keeps a survey without questions from
// counting as complete.
bool Survey::complete() const {
    return !itemTable.empty() &&
           std::all_of(itemTable.begin(), itemTable.end(), [](const SondageRow& q) { return q.answered != 0; });
}

// With the sets and the button gone, answer can still record into itemTable; its checks on both
// skip the display part.
void Survey::onReleaseUI() {
    radios_.clear();
    submitButton = nullptr;
    Screen::onReleaseUI();
}

void Survey::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    drawBackground();
    drawPageTitleBar(guide(), *this, group, text("sondage.title"));

    platform::ScrollView* page = newPageScrollView(guide(), group, ui.viewY, ui.screenH);
    page->name = "survey.page";
    platform::Group* content = page->content();
    const double width = ui.screenW - 2 * ui.xMargin;
    double y = ui.ySpace;
    // answer finds a question's set by its index, so radios_ must start empty and grow in step
    // with itemTable.
    radios_.clear();
    for (size_t q = 0; q < itemTable.size(); ++q) {
        const SondageRow& row = itemTable[q];
        platform::Text* question = ui.newTextBlock(content, row.question, ui.xMargin, y, width, ui.fontTitleBold,
                                                   ui.fontListSize, ui.stdDisplayText);
        y += question->height() + ui.ySpace;
        std::vector<RadioRowSpec> answers;
        for (int n = 1; n <= kAnswers; ++n) {
            // The label depends on the question's type: type "3" and n = 2 look up
            // "sondage.answer_3_2". The value is the bare number, which the callback below turns
            // back with stoi.
            answers.push_back({std::to_string(n), text("sondage.answer_" + row.type + "_" + std::to_string(n))});
        }
        RadioSetParams radios;
        radios.group = content;
        radios.scrollParent = page;
        radios.x = ui.xMargin;
        radios.y = y;
        radios.w = width;
        radios.rowHeight = ui.rowHeightSmall;
        radios.fontSize = ui.fontNormalSize;
        radios.sizeRatio = ui.sizeRatio;
        radios.rowColor = ui.backTileColor;
        radios.textColor = ui.stdDisplayText;
        radios.name = "survey.q" + std::to_string(q + 1);
        // An answer given before a rebuild is preselected; an empty string stands for no choice.
        // The callback passes q + 1 because answer counts questions from 1.
        auto set = std::make_unique<RadioSet>(*guide().uiWidget, radios, answers,
                                              row.answered ? std::to_string(row.answered) : "",
                                              [this, q](const std::string& value) { answer(q + 1, std::stoi(value)); });
        y = set->bottom() + 2 * ui.ySpace;
        radios_.push_back(std::move(set));
    }
    UiButtonParams b = pageSubmitButtonParams(guide(), *content, y, text("app.submit"));
    b.scrollParent = page;
    b.callBack = [this](UiButton&) { submit(); };
    submitButton = guide().uiWidget->createButton(std::move(b));
    submitButton->name = "survey.submit";
    // Evaluated at build time too, so a rebuild with all answers present starts with the button
    // enabled.
    submitButton->disable(!complete());
    ui.addSpacer(content, b.y + ui.hButton, 2 * ui.ySpace);
}

void Survey::answer(size_t question, int n) {
    // Out-of-range input is ignored. The test for 0 matters because question is unsigned and
    // question - 1 would wrap to a huge index.
    if (question == 0 || question > itemTable.size() || n < 1 || n > kAnswers) return;
    // Stored before complete() is asked below, so the last missing answer enables the button at
    // once.
    itemTable[question - 1].answered = n;
    if (question <= radios_.size()) radios_[question - 1]->choose(std::to_string(n));
    if (submitButton) submitButton->disable(!complete());
}

void Survey::submit() {
    // An empty questionnaire has no survey to record, and an incomplete one is not taken.
    if (!complete() || timeToKill) return;
    UiWidget::OverMsgParams thanks;
    thanks.msg = text("sondage.thankYou");
    guide().uiWidget->displayOverMsg(thanks);
    guide().statistics->logSondage(answerText(itemTable));
    auto store = initNewPropertyMgr(guide().sys().folders(), Query::kSurveyStore);
    // The stored entries are loaded before the new one is set, so that saving keeps the surveys
    // answered earlier.
    store->load();
    // The file name and the first row's id together form the key, for example "c1.db:7", so equal
    // ids in different files stay apart.
    store->set(fileName + ":" + surveyId, 1);
    store->save();
    backStep();
}

}  // namespace valdoria
