#include "settingspage.h"

#include "codedialog.h"
#include "playersettings.h"
#include "words.h"

#include "game/number.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace parents {

namespace {

QLineEdit* NumberEdit(const QString& name, const QString& meaning) {
    auto* edit = new QLineEdit;
    edit->setAccessibleName(name);
    // A screen reader says the unit and the meaning that the label beside the field shows.
    edit->setAccessibleDescription(meaning);
    edit->setMaxLength(40);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-2147483648")) + 16);
    return edit;
}

QLabel* Meaning(const QString& text) {
    auto* label = new QLabel(words::Typeset(text));
    label->setWordWrap(true);
    // A note on the line above it, set in a little.
    label->setIndent(label->fontMetrics().averageCharWidth() * 2);
    return label;
}

QString Text(std::int32_t value) {
    return QString::fromStdString(game::FormatInteger(value));
}

// A choice among a few values, each kept as the item's data.
QComboBox* Choice(const QString& name, const QString& meaning, const std::vector<std::pair<QString, int>>& items) {
    auto* combo = new QComboBox;
    combo->setAccessibleName(name);
    combo->setAccessibleDescription(meaning);
    for (const auto& [text, value] : items) combo->addItem(text, value);
    return combo;
}

void Select(QComboBox* combo, int value) {
    // A value the page does not offer (a record changed by hand) shows no choice, and is kept.
    combo->setCurrentIndex(combo->findData(value));
}

}  // namespace

SettingsPage::SettingsPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);

    auto* operation = new QGroupBox(words::OperationGroup);
    // Two by two: four in a row would be wider than the page at a large scale.
    auto* operationLayout = new QGridLayout(operation);
    const QString names[4] = {words::Addition, words::Subtraction, words::Multiplication, words::Division};
    for (int i = 0; i < 4; ++i) {
        operations[i] = new QRadioButton(names[i]);
        operationLayout->addWidget(operations[i], i / 2, i % 2);
    }
    operationLayout->setColumnStretch(2, 1);
    layout->addWidget(operation);

    // Each setting under the game's own name, its field, and under them its unit and meaning,
    // which the game's dialog has no room to say: below rather than beside, so that a narrow
    // window (or a large scale) keeps the name and the field side by side and the meaning whole.
    auto* grid = new QGridLayout;
    int row = 0;
    const auto add = [&](QWidget* name, QWidget* field, const QString& meaning) {
        grid->addWidget(name, row, 0);
        if (field) grid->addWidget(field, row, 1);
        ++row;
        if (meaning.isEmpty()) return;
        grid->addWidget(Meaning(meaning), row, 0, 1, 3);
        grid->setRowMinimumHeight(++row, grid->spacing() * 2);
        ++row;
    };
    const auto labelled = [](const QString& text, QWidget* field) {
        auto* label = new QLabel(text);
        label->setBuddy(field);
        return label;
    };
    maxNumber = NumberEdit(words::MaxNumberName, words::MaxNumberMeaning);
    maxErrors = NumberEdit(words::MaxErrorsName, words::MaxErrorsMeaning);
    operationsToWin = NumberEdit(words::ToWinName, words::ToWinMeaning);
    add(labelled(words::MaxNumberLabel, maxNumber), maxNumber, words::MaxNumberMeaning);
    add(labelled(words::MaxErrorsLabel, maxErrors), maxErrors, words::MaxErrorsMeaning);
    add(labelled(words::ToWinLabel, operationsToWin), operationsToWin, words::ToWinMeaning);
    constantOn = new QCheckBox(words::ConstantLabel);
    constantValue = NumberEdit(words::ConstantName, words::ConstantMeaning);
    add(constantOn, constantValue, words::ConstantMeaning);
    clockOn = new QCheckBox(words::ClockLabel);
    timeLimit = NumberEdit(words::TimeLimitName, words::TimeLimitMeaning);
    add(clockOn, timeLimit, words::TimeLimitMeaning);
    soundOn = new QCheckBox(words::SoundLabel);
    add(soundOn, nullptr, {});
    // Then what the game's dialog does not offer, under Espace parents' own names.
    grid->setRowMinimumHeight(row++, grid->spacing() * 2);
    practice = Choice(words::PracticeLabel, words::PracticeMeaning,
                      {{words::PracticeRandom, int(game::Practice::Random)},
                       {words::PracticeTargeted, int(game::Practice::Targeted)}});
    add(labelled(words::PracticeLabel, practice), practice, words::PracticeMeaning);
    std::vector<std::pair<QString, int>> thresholds;
    for (const int seconds : {2, 3, 6, 12}) thresholds.emplace_back(words::ThresholdChoice(seconds), seconds * 1000);
    thresholds.emplace_back(words::ThresholdNone, game::NoThreshold);
    threshold = Choice(words::ThresholdLabel, words::ThresholdMeaning, thresholds);
    add(labelled(words::ThresholdLabel, threshold), threshold, words::ThresholdMeaning);
    locked = new QCheckBox(words::LockedLabel);
    locked->setAccessibleDescription(words::LockedMeaning);
    add(locked, nullptr, words::LockedMeaning);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    layout->addSpacing(grid->spacing() * 2);

    auto* hint = new QLabel(words::Typeset(words::SettingsHint));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* save = new QPushButton(words::SaveButton);
    connect(save, &QPushButton::clicked, this, &SettingsPage::saveRequested);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    layout->addLayout(buttons);

    codeGroup = new CodeSettings;
    layout->addWidget(codeGroup);
    layout->addStretch();
}

void SettingsPage::Fill(const game::Settings& s) {
    for (int i = 0; i < 4; ++i) {
        operations[i]->setAutoExclusive(false);
        operations[i]->setChecked(s.operation == i);
        operations[i]->setAutoExclusive(true);
    }
    maxNumber->setText(Text(s.maxNumber));
    maxErrors->setText(Text(s.maxErrors));
    operationsToWin->setText(Text(s.operationsToWin));
    constantOn->setChecked(s.constantOn);
    constantValue->setText(Text(s.constantValue));
    clockOn->setChecked(s.clockOn);
    timeLimit->setText(Text(s.timeLimit));
    soundOn->setChecked(s.soundOn);
    Select(practice, int(s.practice));
    Select(threshold, s.thresholdMs);
    locked->setChecked(s.locked);
}

std::variant<game::Settings, QString> SettingsPage::Read(const game::Settings& from) const {
    game::Settings s = from;
    try {
        for (int i = 0; i < 4; ++i)
            if (operations[i]->isChecked()) s.operation = i;
        const auto read = [](const QLineEdit* edit, std::int32_t& value) {
            if (!edit->text().isEmpty()) value = game::ParseInteger(edit->text().toStdString());
        };
        read(maxNumber, s.maxNumber);
        read(maxErrors, s.maxErrors);
        read(operationsToWin, s.operationsToWin);
        s.constantOn = constantOn->isChecked() && !constantValue->text().isEmpty();
        if (s.constantOn) read(constantValue, s.constantValue);
        s.clockOn = clockOn->isChecked() && !timeLimit->text().isEmpty();
        if (s.clockOn) read(timeLimit, s.timeLimit);
        s.soundOn = soundOn->isChecked();
        if (practice->currentIndex() >= 0) s.practice = game::Practice(practice->currentData().toInt());
        if (threshold->currentIndex() >= 0) s.thresholdMs = threshold->currentData().toInt();
        s.locked = locked->isChecked();
    } catch (const game::ConversionError& error) {
        // The rules' own sentence, in French, as the game's dialog says it.
        return words::Sentence(QString::fromUtf8(error.what()));
    }
    if (const std::optional<QString> problem = SettingsProblem(s)) return words::Sentence(*problem);
    return s;
}

}  // namespace parents
