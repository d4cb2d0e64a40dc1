#pragma once
// Every word the parents' program shows or prints, in French, in one place: the window's
// captions, labels, questions and messages, the figures put into words, and the command line's
// and the export's lines. A driver's own text (SQLite's, PostgreSQL's, Qt's) is never part of
// them: it goes to the log (parents/log.h), and the parent is told its cause in French.

#include "record/figures.h"
#include "record/store.h"

#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace parents::words {

// --- Counting and figures -----------------------------------------------------------------

// "1 problème", "0 problème", "3 problèmes": French takes the plural from two on. The count and
// its word are joined by a no-break space, so that a line never breaks between them.
QString Counted(std::int64_t count, const QString& one, const QString& many);
// "s" where a count takes the plural, for the agreement of a word away from the count.
QString PluralS(std::int64_t count);
// "3 + 4", "7 − 2", "6 × 8", "12 ÷ 3".
QString Fact(std::int32_t operation, std::int32_t a, std::int32_t b);
// The same as a screen reader should say it: "3 plus 4", "7 moins 2", "6 fois 8", "12 divisé par 3".
QString SaidFact(std::int32_t operation, std::int32_t a, std::int32_t b);
// A fact's state, "nouveau", "en cours", "acquis", and its mark in the facts' table, which a
// black-and-white screen shows as well: "✓" acquis, "•" en cours, none for a new fact.
QString StateName(game::FactState state);
QString StateMark(game::FactState state);
// "09/01/2027".
QString Date(const QDate& day);
// "83 %".
QString Percent(double share);
// "2,4 s"; "0,8 s".
QString Seconds(double milliseconds);
// "1 h 05 min", "12 min", "moins d'une minute".
QString Played(std::int64_t milliseconds);
// A date and time as a note says it: "16/12/2026 à 17:45".
QString DateTime(std::int64_t msecsSinceEpoch);
// An operation's name, as the export, the window and the command line write it: "addition",
// "soustraction", "multiplication", "division" (a code the game never records is written as
// it is).
QString OperationName(std::int32_t operation);
// An answer's outcome as the export writes it: "juste", "faux", "pas un nombre".
QString OutcomeName(game::Outcome outcome);

// Whether `a` comes before `b` in the order a French reader expects of names: accents and case
// as a person reads them ("Élodie" before "Zoé"), numbers by their value ("2" before "10").
bool ReadsBefore(const QString& a, const QString& b);

// --- Typography -------------------------------------------------------------------------

// French typography on screen: no line breaks before ":", ";", "?", "!" nor inside « ».
QString Typeset(QString text);
// A message as a sentence: a capital first and a full stop last.
QString Sentence(const QString& text);

// --- Causes ----------------------------------------------------------------------------

// Why the record failed, as a clause ("le disque est plein"), chosen from the error's kind and
// the driver's code, never from its text.
QString Cause(const record::StoreError& error);
// Why `file` could not be written, as a clause, from the file system's state and the error
// kind of the device that tried.
QString WriteCause(const QString& file, QFileDevice::FileError error);

// --- The school's verifier --------------------------------------------------------------

// The start of each of its lines: what works, what to mend, what works and what it means.
extern const QString VerifiedOk;    // "ok : "
extern const QString VerifiedMend;  // "à corriger : "
extern const QString VerifiedKnow;  // "à savoir : "
// What stands for a part the setting leaves out: the host, the role, the database.
extern const QString ThisMachine;
extern const QString ThisAccountsName;
extern const QString RolesOwnDatabase;

// The setting: none in `files`, an empty one in `file`, one libpq cannot read, the one read.
QString NoServerNamed(const QStringList& files);
QString ServerSettingEmpty(const QString& file);
QString ServerNotUsed(const QString& file, const QString& problem);
QString ServerNamed(const QString& file, const QString& host, const QString& database, const QString& role);
extern const QString NoRoleNamed;
extern const QString SystemsSetting;
// The encryption it asks for: verify-full, verify-ca, require, none (`mode` empty: libpq's default).
extern const QString VerifiedFull;
extern const QString VerifiedAuthority;
extern const QString EncryptedUnverified;
QString NotEncrypted(const QString& mode);
// The password file: missing, no regular file, open to others, private.
QString NoPasswordFile(const QString& file);
QString PasswordFileNotAFile(const QString& file);
QString PasswordFileOpen(const QString& file);
QString PasswordFilePrivate(const QString& file);

// Why the connection failed, and what to mend.
extern const QString NoLibpq;
QString UnknownHost(const QString& host);
QString ServerSilent(const QString& host, const QString& port);
extern const QString NoSslOnServer;
extern const QString NoRootCertificate;
QString CertificateFails(const QString& host);
QString NoPassword(const QString& host, const QString& port, const QString& database, const QString& role,
                   const QString& passwordFile);
QString PasswordRefused(const QString& role, const QString& passwordFile);
QString HostRefusesRole(const QString& role, const QString& database);
QString NoSuchDatabaseOrRole(const QString& database, const QString& role);
QString NoConnectRight(const QString& role, const QString& database);
QString EncryptionFails(const QString& host);
QString ConnectionRefused(const QString& role, const QString& database);

// Connected: the role taken, the schema's version found against this program's, the server
// gone on the way (`host` empty: a local one).
QString Connected(const QString& role, bool encrypted);
QString SchemaNewer(int found, int expected);
QString SchemaOlder(int found, int expected);
QString SchemaSame(int found);
QString NoRecordOnServer(const QString& database, const QString& role);
QString ServerGone(const QString& host);

// The role's rights: what a class machine's role must be able to do, each as it follows
// "ne peut pas"; and what the role found is.
extern const QString NeedReadPlayers;
extern const QString NeedAddGame;
extern const QString NeedEndGame;
extern const QString NeedAddAnswer;
QString RoleIsSuperuser(const QString& role);
QString TeachersRole(const QString& role);
QString CannotKeepList(const QString& role);
extern const QString TeachersGamesStayHere;
QString MachineRoleLacks(const QString& role, const QStringList& lacks);
QString MachinesRole(const QString& role);

// --- The window -------------------------------------------------------------------------

extern const QString WindowTitle;
extern const QString RecordState;  // accessible name of the notes on the record
extern const QString HelpButton;   // "A&ide"
extern const QString HelpTip;

// The record could not be opened; F5 tries again. `where` from OnServer / InFile.
QString CannotOpen(const QString& where, const QString& cause);
QString OnServer(const QString& description);
QString InFile(const QString& file);
// The record could not be read for what the window shows.
QString CannotRead(const QString& cause);
// Its notes could not be read.
QString NotesUnreadable(const QString& cause);
// A change (named by its command: "Ajouter un joueur") that the record refused.
QString CannotChange(const QString& what, const QString& cause);
QString Note(const record::RecordNote& note);

// The players panel.
extern const QString PlayersLabel;
extern const QString PlayersName;
extern const QString NoPlayer;
extern const QString AddButton;
extern const QString RenameButton;
extern const QString RemoveButton;
extern const QString PlayButton;
extern const QString MenuButton;

// The pages' tabs.
extern const QString ReportTab;
extern const QString SettingsTab;
extern const QString ClassTab;

// A player's report.
extern const QString OperationLabel;
extern const QString OperationChoice;
extern const QString ExportButton;
extern const QString EraseButton;
extern const QString TotalsName;
extern const QString FactsLabel;
// The facts' table's label for one operation, with its marks.
QString FactsLabelOf(std::int32_t operation);
extern const QString FactsName;
extern const QString ReviewLabel;
extern const QString ReviewName;
extern const QString NothingToReview;
extern const QString ChartLabel;
extern const QString ChartName;
extern const QString ScaleName;
extern const QString ScaleDescription;
extern const QString ProblemsPerDay;
extern const QString ShareRightFirstTime;
extern const QString KnownPerDay;  // the chart's second line
extern const QString KnownName;    // "Acquis : 34 sur 100", for a screen reader
extern const QString DueLabel;     // the facts acquis due for review
extern const QString DueName;
extern const QString NothingDue;
QString Totals(const record::Totals& totals);
QString FactsDescription(std::int32_t operation);
QString FactDescription(std::int32_t operation, const record::FactStats& fact);
QString UnplayedDescription(std::int32_t operation, std::int32_t a, std::int32_t b);
QString MissedReview(std::int32_t operation, const record::FactStats& fact, int missed);
QString SlowReview(std::int32_t operation, const record::FactStats& fact);
// A fact acquis whose review day has come (today or before).
QString DueReview(std::int32_t operation, const record::FactStats& fact, const QDate& today);
// "Acquis : 34 sur 100": the facts acquis among those of the player's settings.
QString KnownInRange(int known, int inRange);
QString Day(const record::DayStats& day);
QString DaysSummary(int played, int days, int problems, double shareRight, int knownFirst, int knownLast,
                    const QStringList& dayLines);
QString NoDayPlayed(int days, int known);

// The settings page: the game's own names of its settings, and what each means.
extern const QString OperationGroup;
extern const QString Addition;
extern const QString Subtraction;
extern const QString Multiplication;
extern const QString Division;
extern const QString MaxNumberLabel;
extern const QString MaxNumberName;
extern const QString MaxNumberMeaning;
extern const QString MaxErrorsLabel;
extern const QString MaxErrorsName;
extern const QString MaxErrorsMeaning;
extern const QString ToWinLabel;
extern const QString ToWinName;
extern const QString ToWinMeaning;
extern const QString ConstantLabel;
extern const QString ConstantName;
extern const QString ConstantMeaning;
extern const QString ClockLabel;
extern const QString TimeLimitName;
extern const QString TimeLimitMeaning;
extern const QString SoundLabel;
// Espace parents' own: the practice, its seuil, and the lock on the game's dialog.
extern const QString PracticeLabel;
extern const QString PracticeRandom;
extern const QString PracticeTargeted;
extern const QString PracticeMeaning;
extern const QString ThresholdLabel;
QString ThresholdChoice(std::int32_t seconds);  // "2 secondes"
extern const QString ThresholdNone;             // "aucun"
extern const QString ThresholdMeaning;
extern const QString LockedLabel;
extern const QString LockedMeaning;
// What Espace parents refuses of a division, as clauses.
extern const QString DivisionNeedsLargest;
extern const QString DivisionNeedsDivisor;
extern const QString SettingsHint;
extern const QString SaveButton;

// The class page.
extern const QString ClassHint;
extern const QString ClassName;
extern const QString PupilColumn;
extern const QString ProblemsColumn;
extern const QString RightColumn;
extern const QString MissedColumn;
extern const QString Nothing;  // an empty cell: "–"
QString MissedFact(const record::MissedFact& fact);

// Commands, their questions and what is said once they are done.
extern const QString AddCaption;
extern const QString AddQuestion;
extern const QString RenameCaption;
QString RenameQuestion(const QString& name);
extern const QString RemoveCaption;
QString RemoveQuestion(const QString& name);
extern const QString SaveCaption;
// Asked before settings typed and not saved would be lost.
QString SaveQuestion(const QString& name);
extern const QString EraseCaption;
QString EraseQuestion(const QString& name);
extern const QString ExportCaption;
extern const QString ExportFilter;
// The export's suggested file name, "bilan-Léa.csv": one file, whatever the name holds.
QString ExportSuggested(const QString& name);
QString CannotStart(const QString& program);
// What the status line says once a command is done: typeset, with the names and the file as
// they are.
QString Added(const QString& name);
QString Renamed(const QString& from, const QString& to);
QString Removed(const QString& name);
QString Saved(const QString& name);
QString Exported(const QString& name, const QString& file);
QString Erased(const QString& name);
QString Started(const QString& name);
QString MenuEntryMade(const QString& name);
QString MenuEntryRemoved(const QString& name);

// --- The parents' code -------------------------------------------------------------------
// The window's are sentences; the command lines' start in lower case and end without a full
// stop, after Program.

// The question at opening.
extern const QString CodeAskIntro;
extern const QString CodeAskLabel;
extern const QString CodeAskEditName;
extern const QString CodeAskOpen;
extern const QString CodeAskForgotten;
QString CodeWrong(int triesLeft);
QString CodeWaiting(int seconds);
extern const QString CodeWaitOver;
// The code could not be read or kept, for the cause given (Cause).
QString CodeUnreadable(const QString& cause);

// Choosing, changing and removing it in "Réglages".
extern const QString CodeSettingsTitle;
extern const QString CodeStateNone;
extern const QString CodeStateSet;
extern const QString CodeStateServer;
extern const QString CodeWhatItIs;
extern const QString CodeChooseButton;
extern const QString CodeChangeButton;
extern const QString CodeRemoveButton;
extern const QString CodeNewCaption;
extern const QString CodeNewIntro;
extern const QString CodeNewLabel;
extern const QString CodeNewEditName;
extern const QString CodeAgainLabel;
extern const QString CodeAgainEditName;
extern const QString CodeNotTheSame;
extern const QString CodeRemoveQuestion;
QString CodeNotKept(const QString& cause);

// The command lines (after "vostrel-parents : ").
extern const QString CodePromptCurrent;
extern const QString CodePromptNew;
extern const QString CodePromptAgain;
extern const QString CodePromptForget;
extern const QString CodeYes;
QString CodeLineWrong(int triesLeft);
QString CodeLineWaiting(int seconds);
extern const QString CodeLineNoInput;
extern const QString CodeLineNotTheSame;
extern const QString CodeLineNotForgotten;
extern const QString CodeLineServer;

// --- The export and the command line -----------------------------------------------------

extern const QString Program;  // "vostrel-parents : ", before every line on standard error
// Said when there is no screen to show the window on.
extern const QString NoScreen;
// The command line's mistakes; those about the options end with how the command is written.
extern const QString ExportNeedsFile;
extern const QString PlayerNeedsName;
extern const QString PlayerOnlyWithExport;
extern const QString VerifyNotWithExport;
extern const QString FactsNeedsFile;
extern const QString FactsNeedsPlayer;
extern const QString FactsNotWithExport;
extern const QString VerifyNotWithFacts;
extern const QString CodeNotOnCommandLine;
extern const QString FileNameNotUtf8;
extern const QString FileNameEmpty;
extern const QString PlayerNameNotUtf8;
extern const QString AddNeedsName;
extern const QString AddAlone;
extern const QString SettingNeedsValue;
extern const QString SettingsNeedPlayer;
extern const QString SettingsOnlyWithPlayer;
QString SettingTwice(const QString& key);
// A --regler argument (quoted) that is no "CLE=VALEUR", names no key, or gives a value the key
// does not take; what each key takes.
QString SettingNotAssignment(const QString& argument);
QString UnknownSettingKey(const QString& key);
QString BadSettingValue(const QString& argument, const QString& expected);
extern const QString ExpectedOperation;
extern const QString ExpectedNumber;
extern const QString ExpectedNumberOrNo;
extern const QString ExpectedSecondsOrNo;
extern const QString ExpectedYesOrNo;
extern const QString ExpectedPractice;
extern const QString ExpectedThreshold;
QString OnlyOnce(const QString& option);
// A command of the parents' code given with another option.
QString Alone(const QString& option);
QString UnknownOption(const QString& option);
QString UnexpectedArgument(const QString& argument);
QString UnknownPlayer(const QString& name);
QString IsTheRecord(const QString& output);
QString CannotWrite(const QString& file, const QString& cause);
// An export cut short by a full disk or a file-size limit.
QString NotWrittenWhole(const QString& file);
QString RecordDamaged(const QString& file);
QString RecordUnreadable(const QString& file, const QString& cause);
QString ServerUnreadable(const QString& description, const QString& cause);
// A command's change that the record refused.
QString RecordUnchanged(const QString& file, const QString& cause);
QString ServerUnchanged(const QString& description, const QString& cause);
QString WindowRecordUnreadable(const QString& cause);
QString ProgramNotAbsolute(const QString& program);
QString FolderCannotBeMade(const QString& folder);
QString MenuEntryCannotBeWritten(const QString& file, const QString& cause);
// A player's menu entry: its name, "VOSTREL – Léa", and its comment.
QString MenuEntryName(const QString& name);
QString MenuEntryComment(const QString& name);

}  // namespace parents::words
