/*
 * Builds the Qt widgets through which the parents' code is asked, chosen, changed and removed.
 * AskParentsCode looks for a code in the record and, when there is one, runs a modal CodeDialog,
 * whose accept() hands each typed code to record::ParentsCode until one is right or the dialog is
 * cancelled. CodeSettings gets a new code from NewCodeDialog through its hooks, writes it to the
 * store, then reads the state back with Refresh. The dialog and ParentsCode must share one clock,
 * since a wait's end is measured on it.
 */
#include "codedialog.h"

#include "log.h"
#include "words.h"

#include "record/store.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace parents {

namespace {

// A masked line that takes up to 8 digits, and nothing else, named for a screen reader.
QLineEdit* CodeEdit(const QString& name) {
    auto* edit = new QLineEdit;
    edit->setAccessibleName(name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(record::MaxCodeLength);
    // The lower bound is 0 so that the line may be empty or half typed; a code too short is left
    // to record::CodeProblem on accept. The line owns the validator.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(record::MaxCodeLength)), edit));
    // These only steer an input method, such as an on-screen keyboard; the validator is what keeps
    // other characters out.
    edit->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                              Qt::ImhNoAutoUppercase);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(12, QLatin1Char('0'))) + 16);
    return edit;
}

QLabel* Wrapped(const QString& text) {
    auto* label = new QLabel(words::Typeset(text));
    label->setWordWrap(true);
    // Plain text keeps a tag in the text from being read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The line under the codes that says what the last try gave. A label's accessible name is its
// text, and a screen reader is told when it changes.
QLabel* MessageLine() {
    auto* label = new QLabel;
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->hide();
    return label;
}

// Wide enough for its caption and its texts at a glance, whatever the scale; then as tall as its
// wrapped lines need at that width, which grows when a message shows.
void Fit(QDialog& dialog) {
    const int caption = dialog.fontMetrics().horizontalAdvance(dialog.windowTitle());
    const int text = dialog.fontMetrics().horizontalAdvance(QString(44, QLatin1Char('n')));
    // The widest need wins: with a size hint of 300, a caption of 150 and a text of 350 pixels the
    // width is 350, since 150 + 160 is only 310. Once on screen the current width counts too, so a
    // new message never narrows the dialog.
    const int width =
        std::max({dialog.isVisible() ? dialog.width() : 0, dialog.sizeHint().width(), caption + 160, text});
    QLayout* layout = dialog.layout();
    // A message just shown must be counted in the layout before its height is asked for.
    layout->activate();
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : dialog.sizeHint().height();
    dialog.resize(width, std::max(dialog.isVisible() ? dialog.height() : 0, height));
}

game::Milliseconds SystemNow() {
    return QDateTime::currentMSecsSinceEpoch();
}

}  // namespace

bool AskParentsCode(QWidget* parent, record::Store& store, record::ParentsCode::Clock clock) {
    if (!clock) clock = SystemNow;
    record::ParentsCode code(store, clock);
    try {
        if (!code.IsSet()) return true;
    } catch (const record::StoreError& error) {
        LogFailure("reading the parents' code", error);
        QMessageBox::warning(parent, words::WindowTitle, words::Typeset(words::CodeUnreadable(words::Cause(error))));
        // Whether a code is set is unknown here, so this counts as a refusal.
        return false;
    }
    // Declared after code, the dialog is destroyed first, so the reference it keeps stays valid.
    CodeDialog dialog(code, clock, parent);
    return dialog.exec() == QDialog::Accepted;
}

// The object behind code must outlive the dialog. In this body clock names the parameter, perhaps
// already moved from; the other methods see the member, which is never empty.
CodeDialog::CodeDialog(record::ParentsCode& code, record::ParentsCode::Clock clock, QWidget* parent)
    : QDialog(parent), code(code), clock(clock ? std::move(clock) : record::ParentsCode::Clock(SystemNow)) {
    setWindowTitle(words::WindowTitle);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Wrapped(words::CodeAskIntro));
    auto* form = new QFormLayout;
    edit = CodeEdit(words::CodeAskEditName);
    auto* label = new QLabel(words::Typeset(words::CodeAskLabel));
    // The buddy gives the edit the focus when the label's mnemonic is pressed.
    label->setBuddy(edit);
    form->addRow(label, edit);
    layout->addLayout(form);
    message = MessageLine();
    layout->addWidget(message);
    layout->addWidget(Wrapped(words::CodeAskForgotten));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(words::CodeAskOpen);
    connect(buttons, &QDialogButtonBox::accepted, this, &CodeDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CodeDialog::reject);
    layout->addWidget(buttons);

    countdown = new QTimer(this);
    countdown->setInterval(1000);
    connect(countdown, &QTimer::timeout, this, &CodeDialog::CountDown);
    edit->setFocus();
    Fit(*this);
}

// Handles one try. Only Right closes the dialog; every other outcome leaves it open with the line
// emptied and focused.
void CodeDialog::accept() {
    const QString typed = edit->text();
    edit->clear();
    edit->setFocus();
    // A code too short is a slip, not a try.
    if (const std::optional<QString> problem = record::CodeProblem(typed)) {
        // During a wait the countdown keeps the message line, which its next tick would take back
        // anyway.
        if (!countdown->isActive()) Say(words::Sentence(*problem));
        return;
    }
    record::CodeTry tried;
    try {
        tried = code.Check(typed);
    } catch (const record::StoreError& error) {
        LogFailure("trying the parents' code", error);
        Say(words::CodeUnreadable(words::Cause(error)));
        return;
    }
    switch (tried.result) {
    case record::CodeTry::Result::Right:
        countdown->stop();
        QDialog::accept();
        return;
    case record::CodeTry::Result::Wrong:
        Say(words::CodeWrong(tried.triesLeft));
        return;
    case record::CodeTry::Result::Waiting:
        // The wait comes as a length and is kept as a moment: 30 seconds given at 1,000,000 ms end
        // at 1,030,000. Converting before the product makes it a calculation in Milliseconds.
        waitEnds = clock() + game::Milliseconds(tried.waitSeconds) * 1000;
        Say(words::CodeWaiting(tried.waitSeconds));
        countdown->start();
        return;
    }
}

// Fit comes after show(), since a hidden label takes no room in the layout.
void CodeDialog::Say(const QString& text) {
    const QString shown = words::Typeset(text);
    message->setText(shown);
    message->show();
    Fit(*this);
    // Said again with the line, where the focus stays.
    edit->setAccessibleDescription(text);
}

// Works out what is left from the clock at each tick, not by subtracting one, so a late tick does
// not stretch the wait.
void CodeDialog::CountDown() {
    const game::Milliseconds left = waitEnds - clock();
    if (left <= 0) {
        countdown->stop();
        Say(words::CodeWaitOver);
        return;
    }
    // Rounded up, so a running wait never shows 0: 1 ms left gives 1 second, 1,000 ms give 1 and
    // 1,001 ms give 2.
    Say(words::CodeWaiting(int((left + 999) / 1000)));
}

NewCodeDialog::NewCodeDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(words::CodeNewCaption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Wrapped(words::CodeNewIntro));
    auto* form = new QFormLayout;
    first = CodeEdit(words::CodeNewEditName);
    again = CodeEdit(words::CodeAgainEditName);
    for (const auto& [text, edit] : {std::pair{words::CodeNewLabel, first}, std::pair{words::CodeAgainLabel, again}}) {
        auto* label = new QLabel(words::Typeset(text));
        label->setBuddy(edit);
        form->addRow(label, edit);
    }
    layout->addLayout(form);
    message = MessageLine();
    layout->addWidget(message);
    layout->addWidget(Wrapped(words::CodeWhatItIs));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &NewCodeDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &NewCodeDialog::reject);
    layout->addWidget(buttons);
    first->setFocus();
    Fit(*this);
}

// To be read once the dialog is accepted and before it is destroyed: only then has accept() found
// both lines equal and well formed.
QString NewCodeDialog::Code() const {
    return first->text();
}

// Checks the first line alone, then the second against it. A bad first code empties both lines; a
// mismatch empties only the second, so the first need not be typed again.
void NewCodeDialog::accept() {
    QString problem;
    QLineEdit* toMend = first;
    if (const std::optional<QString> wrong = record::CodeProblem(first->text())) {
        problem = words::Sentence(*wrong);
    } else if (again->text() != first->text()) {
        problem = words::CodeNotTheSame;
        toMend = again;
    } else {
        QDialog::accept();
        return;
    }
    message->setText(words::Typeset(problem));
    message->show();
    Fit(*this);
    toMend->setAccessibleDescription(problem);
    toMend->clear();
    again->clear();
    toMend->setFocus();
}

CodeSettings::CodeSettings(QWidget* parent) : QGroupBox(words::CodeSettingsTitle, parent) {
    // Choose and Remove speak to the parent through these hooks alone, so replacing one changes
    // how something is asked, not how the record is written.
    hooks.askNewCode = [this]() -> std::optional<QString> {
        NewCodeDialog dialog(this);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.Code();
    };
    hooks.confirm = [this](const QString& caption, const QString& question) {
        // No is the default button, so a hasty Enter keeps the code.
        return QMessageBox::question(this, caption, words::Typeset(question), QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    hooks.warn = [this](const QString& caption, const QString& text) {
        QMessageBox::warning(this, caption, words::Typeset(text));
    };

    auto* layout = new QVBoxLayout(this);
    state = Wrapped(QString());
    layout->addWidget(state);
    what = Wrapped(words::CodeWhatItIs);
    layout->addWidget(what);
    auto* row = new QHBoxLayout;
    chooseButton = new QPushButton(words::CodeChooseButton);
    removeButton = new QPushButton(words::CodeRemoveButton);
    row->addWidget(chooseButton);
    row->addWidget(removeButton);
    row->addStretch(1);
    layout->addLayout(row);
    connect(chooseButton, &QPushButton::clicked, this, &CodeSettings::Choose);
    connect(removeButton, &QPushButton::clicked, this, &CodeSettings::Remove);
    Refresh();
}

void CodeSettings::SetStore(record::Store* newStore) {
    store = newStore;
    Refresh();
}

// Settles texts, visibility and buttons together. Without a store both buttons are greyed; on a
// server only the state line remains; otherwise the record is read, and removing is enabled only
// when a code is set.
void CodeSettings::Refresh() {
    const bool server = store && store->OnServer();
    bool set = false;
    if (store && !server) {
        try {
            set = record::ParentsCode(*store).IsSet();
        } catch (const record::StoreError& error) {
            LogFailure("reading the parents' code", error);
            state->setText(words::Typeset(words::CodeUnreadable(words::Cause(error))));
            state->show();
            // No change is offered while the state of the code is unknown.
            chooseButton->setEnabled(false);
            removeButton->setEnabled(false);
            return;
        }
    }
    // With no record open there is nothing to say of a code, nor to change.
    state->setText(!store   ? QString()
                   : server ? words::Typeset(words::CodeStateServer)
                   : set    ? words::Typeset(words::CodeStateSet)
                            : words::Typeset(words::CodeStateNone));
    state->setVisible(store != nullptr);
    what->setVisible(!server);
    chooseButton->setVisible(!server);
    removeButton->setVisible(!server);
    chooseButton->setText(set ? words::CodeChangeButton : words::CodeChooseButton);
    chooseButton->setEnabled(store != nullptr);
    removeButton->setEnabled(set);
}

void CodeSettings::Choose() {
    if (!store) return;
    const std::optional<QString> chosen = hooks.askNewCode();
    if (!chosen) return;
    try {
        // Set can fail in two ways: it returns a problem with the code, or throws when the store
        // fails. Both are told to the parent.
        if (const std::optional<QString> problem = record::ParentsCode(*store).Set(*chosen))
            hooks.warn(words::CodeSettingsTitle, words::Sentence(*problem));
    } catch (const record::StoreError& error) {
        LogFailure("changing the parents' code", error);
        hooks.warn(words::CodeSettingsTitle, words::CodeNotKept(words::Cause(error)));
    }
    // Runs after a failure too, so the group shows what the record holds, not what was asked.
    Refresh();
}

void CodeSettings::Remove() {
    // The store is tested first, so without a record no question is asked.
    if (!store || !hooks.confirm(words::CodeSettingsTitle, words::CodeRemoveQuestion)) return;
    try {
        record::ParentsCode(*store).Clear();
    } catch (const record::StoreError& error) {
        LogFailure("changing the parents' code", error);
        hooks.warn(words::CodeSettingsTitle, words::CodeNotKept(words::Cause(error)));
    }
    Refresh();
}

}  // namespace parents
