/*
 * Makes one change to the players and reports it as an exit status. RunPlayerCommand chooses
 * between the school's server and the record file, and calls the matching public function. Those
 * wrap the same two pieces of work, Add and Set, in InFile or OnServer, which know how to open
 * their store and how to word its refusals. Changing runs the opening and the work under one set
 * of handlers. All along the way an empty optional means done, and a text is the reason nothing
 * was changed.
 */
#include "playercommands.h"

#include "log.h"
#include "playersettings.h"
#include "words.h"

#include "record/config.h"
#include "record/names.h"
#include "record/roster.h"

#include <QDateTime>
#include <QFileInfo>

#include <cstdio>

namespace parents {

namespace {

// The lookup, the check and the addition use the one open store. What they throw is left to
// Changing, the race on the name included.
std::optional<QString> Add(record::Store& store, const QString& name, const ChangeCheck& mayChange,
                           game::Milliseconds now) {
    // A taken name is said before the parents' code is asked for a change that cannot be made.
    if (const std::optional<record::Player> other = store.FindPlayer(record::KeptName(name)))
        return QString::fromUtf8(record::NameTaken(other->name).what());
    if (std::optional<QString> refused = mayChange(store)) return refused;
    // Another program adding the same name meanwhile makes this NameTaken all the same.
    record::Roster(store).AddPlayer(name, game::Settings{}, now);
    return std::nullopt;
}

// What can be refused without the parents' code comes first: an unknown player, then settings that
// do not hold together. The code is asked only for a change that is ready to be written.
std::optional<QString> Set(record::Store& store, const QString& name, const std::vector<SettingChange>& changes,
                           const ChangeCheck& mayChange) {
    const std::optional<record::Player> player = store.FindPlayer(name);
    if (!player) return words::UnknownPlayer(name);
    // The changes are laid over all that the player already has, so the test below judges the
    // result and not the command. A player whose stored maxNumber is 1 is refused division even if
    // the command never mentions nombre_max.
    const game::Settings settings = Applied(player->settings, changes);
    if (std::optional<QString> problem = SettingsProblem(settings)) return problem;
    if (std::optional<QString> refused = mayChange(store)) return refused;
    // Every setting in the one write: all of them are kept, or none.
    record::Roster(store).SaveSettings(player->id, settings);
    return std::nullopt;
}

// Runs `work` on the record that `open` opens; what the record refuses is told by `refused`.
template <typename Open, typename Work>
std::optional<QString> Changing(Open open, Work work,
                                const std::function<QString(const record::StoreError&)>& refused) {
    // The opening is inside the try as well, so a store that cannot be opened is told the same way
    // as a write that fails.
    try {
        // open() returns the store by value: it is built in place here and destroyed when the
        // block is left, once the result of `work` is made.
        decltype(auto) store = open();
        return work(store);
    } catch (const record::NameTaken& taken) {
        // The exception's own words go to the parent as they are, with nothing logged.
        return QString::fromUtf8(taken.what());
    } catch (const record::StoreError& error) {
        // The driver's words go to the log only; the parent reads the sentence that `refused`
        // makes.
        LogFailure("changing the players from the command line", error);
        return refused(error);
    }
}

template <typename Work>
std::optional<QString> InFile(const QString& recordFile, Work work) {
    return Changing([&] { return record::Store(recordFile, record::BusyTimeoutMs); },
                    [&](record::Store& store) {
                        // A damaged record is told, never changed: the game sets it aside when it next meets it.
                        store.Check();
                        // Reached only if Check() has not thrown, so neither the lookup nor the
                        // write touches a record that failed it.
                        return work(store);
                    },
                    [&](const record::StoreError& error) {
                        // Damage has a sentence of its own; the other kinds share one, with their
                        // cause added.
                        if (error.kind == record::StoreError::Kind::Damaged) return words::RecordDamaged(recordFile);
                        return words::RecordUnchanged(recordFile, words::Cause(error));
                    });
}

// Unlike InFile, this runs no Check() before the work, and it has one sentence for every kind of
// error.
template <typename Work>
std::optional<QString> OnServer(const record::ServerAddress& server, Work work) {
    return Changing(
        [&] { return record::Store(server); }, work,
        [&](const record::StoreError& error) { return words::ServerUnchanged(server.Shown(), words::Cause(error)); });
}

}  // namespace

std::optional<QString> AddPlayerTo(const QString& recordFile, const QString& name, const ChangeCheck& mayChange,
                                   game::Milliseconds now) {
    return InFile(recordFile, [&](record::Store& store) { return Add(store, name, mayChange, now); });
}

std::optional<QString> SetSettingsIn(const QString& recordFile, const QString& player,
                                     const std::vector<SettingChange>& changes, const ChangeCheck& mayChange) {
    // A missing record has no players, and is not made for none.
    if (!QFileInfo::exists(recordFile)) return words::UnknownPlayer(player);
    return InFile(recordFile, [&](record::Store& store) { return Set(store, player, changes, mayChange); });
}

std::optional<QString> AddPlayerOn(const record::ServerAddress& server, const QString& name,
                                   const ChangeCheck& mayChange, game::Milliseconds now) {
    return OnServer(server, [&](record::Store& store) { return Add(store, name, mayChange, now); });
}

std::optional<QString> SetSettingsOn(const record::ServerAddress& server, const QString& player,
                                     const std::vector<SettingChange>& changes, const ChangeCheck& mayChange) {
    return OnServer(server, [&](record::Store& store) { return Set(store, player, changes, mayChange); });
}

int RunPlayerCommand(const Options& options, const ChangeCheck& mayChange) {
    // When a server is set it wins, and the user's own file is not opened.
    const std::optional<record::ServerAddress> server = record::TeachersServer();
    const QString file = record::RecordFile(record::DataFolder());
    // Empty only when a player is being added, where it goes unused: ReadOptions refuses changes
    // without --joueur.
    const QString player = options.player.value_or(QString());
    // Milliseconds since 1970 in UTC, taken once and handed down to AddPlayer.
    const game::Milliseconds now = QDateTime::currentMSecsSinceEpoch();
    std::optional<QString> problem;
    // ReadOptions refuses --ajouter together with --regler, so testing `add` is enough to tell the
    // two commands apart.
    if (options.add)
        problem = server ? AddPlayerOn(*server, *options.add, mayChange, now)
                         : AddPlayerTo(file, *options.add, mayChange, now);
    else
        problem = server ? SetSettingsOn(*server, player, options.changes, mayChange)
                         : SetSettingsIn(file, player, options.changes, mayChange);
    if (!problem) return 0;
    std::fputs((words::Program + *problem + QLatin1Char('\n')).toUtf8().constData(), stderr);
    // The same status as main's Fail gives for a command line it refuses.
    return 2;
}

}  // namespace parents
