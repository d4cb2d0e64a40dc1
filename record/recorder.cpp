#include "recorder.h"

#include "log.h"
#include "sender.h"
#include "statement.h"
#include "store.h"

#include <QDateTime>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace record {

// The writer's state lives on its thread: the file, the player and the game being played.
// The game's thread reaches it only through the queue.
class Writer {
public:
    using Write = std::function<void(Writer&, Store&)>;

    Writer(const QString& file, const QString& name, const std::optional<ServerAddress>& server)
        : file(file), name(name), server(server) {
        settingsFuture = settingsRead.get_future().share();
        firstTriesFuture = firstTriesRead.get_future().share();
        thread = std::thread([this] { Loop(); });
    }

    ~Writer() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        thread.join();
        sender.reset();
    }

    // Makes a write with `write`, which returns the key of what it wrote (0 for nothing); on a
    // class machine, in the same transaction, queues it for the server and tells the sender.
    void Keep(Store& store, Outgoing kind, const char* what, const std::function<std::int64_t()>& write) {
        if (!sender) {
            write();
            return;
        }
        store.InTransaction(what, [&] {
            if (const std::int64_t key = write()) store.Queue(kind, key);
        });
        sender->Wake();
    }

    // Queues a write of something that happened at `at`; `isAnswer` counts it among the answers
    // lost should it fail. Returns at once.
    void Post(game::Milliseconds at, bool isAnswer, Write write) {
        {
            const std::lock_guard lock(mutex);
            queue.push_back(Job{at, isAnswer, std::move(write), nullptr});
        }
        wake.notify_one();
    }

    // Queues a task for the writer's thread that writes nothing.
    void Do(std::function<void()> task) {
        {
            const std::lock_guard lock(mutex);
            queue.push_back(Job{0, false, nullptr, std::move(task)});
        }
        wake.notify_one();
    }

    std::shared_future<std::optional<game::Settings>> settingsFuture;
    std::shared_future<std::vector<game::PastTry>> firstTriesFuture;

    // The player's tries at `operation`: none when the record cannot be read.
    std::vector<game::PastTry> Tries(std::int32_t operation);

    // The player's settings as last known, and the game being played: its settings and start,
    // and its key in the open file (0 until it is written there).
    game::Settings settings;
    std::int64_t playerId = 0;
    std::optional<game::Settings> gameSettings;
    game::Milliseconds gameStartedAt = 0;
    std::int64_t gameId = 0;

private:
    struct Job {
        game::Milliseconds at;
        bool isAnswer;
        Write write;
        std::function<void()> task;
    };

    void Loop();
    void Run(const Job& job, bool again = false);
    bool Open(game::Milliseconds at);
    void Reopen();
    enum class Gone { Player, Game, Neither };
    Gone WhatIsGone();
    void Failed(const StoreError& error, game::Milliseconds at);
    void Lost(int answers);
    void TellSettings(const std::optional<game::Settings>& read);
    void TellFirstTries(std::vector<game::PastTry> read);

    const QString file;
    const QString name;
    const std::optional<ServerAddress> server;
    std::promise<std::optional<game::Settings>> settingsRead;
    bool settingsTold = false;
    std::promise<std::vector<game::PastTry>> firstTriesRead;
    bool firstTriesTold = false;

    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    bool stopping = false;

    std::unique_ptr<Sender> sender;
    std::unique_ptr<Store> store;
    // Since the first write lost, how many answers were lost, and why; whether the count could
    // not be kept beside the record (said once).
    std::optional<game::Milliseconds> failingSince;
    int lostAnswers = 0;
    QString failure;
    bool lostNotKept = false;
    bool lostReserved = false;
    // A write found the file damaged: it is set aside at the next opening, once per run (a file
    // damaged again at once is not moved aside in a loop).
    bool damagedFound = false;
    bool setAside = false;
    // The player was removed meanwhile: the game's record has ended.
    bool removed = false;
};

void Writer::Loop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (queue.empty()) break;
            // At the end, a record that cannot be written is not waited on for each event left.
            if (stopping && failingSince && !removed) {
                int left = 0;
                for (const Job& job : queue) left += job.isAnswer ? 1 : 0;
                queue.clear();
                Lost(left);
                break;
            }
            job = std::move(queue.front());
            queue.pop_front();
        }
        if (job.task)
            job.task();
        else
            Run(job);
    }
    TellSettings(std::nullopt);
    TellFirstTries({});
    if (failingSince)
        qCWarning(LogRecord, "%d answers of %s were not written: %s", lostAnswers, qUtf8Printable(name),
                  qUtf8Printable(failure));
    else
        ForgetLost(file);
    store.reset();
}

void Writer::TellSettings(const std::optional<game::Settings>& read) {
    if (settingsTold) return;
    settingsTold = true;
    settingsRead.set_value(read);
}

void Writer::TellFirstTries(std::vector<game::PastTry> read) {
    if (firstTriesTold) return;
    firstTriesTold = true;
    firstTriesRead.set_value(std::move(read));
}

std::vector<game::PastTry> Writer::Tries(std::int32_t operation) {
    if (removed || !Open(game::EventClock())) return {};
    try {
        return store->PastTries(playerId, operation);
    } catch (const StoreError& error) {
        qCWarning(LogRecord, "the tries of %s cannot be read: %s", qUtf8Printable(name), error.what());
        return {};
    }
}

bool Writer::Open(game::Milliseconds at) {
    if (store && playerId != 0) return true;
    try {
        if (!store) store = OpenRecord(file, at, std::exchange(damagedFound, false) ? Damage::Found : Damage::Unknown);
        // The sender opens the file once it is made: two connections making a new file at once
        // would trip over each other's journal mode.
        if (server && !sender) sender = std::make_unique<Sender>(file, *server);
        const Player player = store->FindOrAddPlayer(name, settings, at);
        playerId = player.id;
        // Room for a count of lost answers, made while there is room.
        if (!lostReserved) lostReserved = ReserveLost(file);
        // Read at the first opening only: after that the game's own are newer.
        const bool first = !settingsTold;
        if (first) settings = player.settings;
        TellSettings(settings);
        // Told once the settings are, so that a game "au hasard" never waits on them.
        if (first && !firstTriesTold)
            TellFirstTries(settings.practice == game::Practice::Targeted ? Tries(settings.operation)
                                                                         : std::vector<game::PastTry>{});
        return true;
    } catch (const StoreError& error) {
        if (error.kind == StoreError::Kind::Damaged && !setAside) {
            Reopen();
            return Open(at);
        }
        Failed(error, at);
        store.reset();
        playerId = 0;
        gameId = 0;
        TellSettings(std::nullopt);
        TellFirstTries({});
        return false;
    }
}

void Writer::Reopen() {
    setAside = true;
    damagedFound = true;
    store.reset();
    playerId = 0;
    gameId = 0;
}

// What a write that the record's foreign keys refused missed: Espace parents removed the
// player, or erased the player's record, while the game was played.
Writer::Gone Writer::WhatIsGone() {
    if (!store || playerId == 0) return Gone::Neither;
    try {
        Statement find(store->Database(), "SELECT id FROM players WHERE id = ?", "finding the player");
        find << qint64(playerId);
        if (find.Run().next()) return Gone::Game;
    } catch (const StoreError& error) {
        qCWarning(LogRecord, "the record %s cannot be read: %s", qUtf8Printable(file), error.what());
        return Gone::Neither;
    }
    qCInfo(LogRecord, "the player %s was removed while playing: the game's record ends", qUtf8Printable(name));
    removed = true;
    return Gone::Player;
}

void Writer::Failed(const StoreError& error, game::Milliseconds at) {
    if (!failingSince) {
        failingSince = at;
        qCWarning(LogRecord, "the record %s cannot be written: %s", qUtf8Printable(file), error.what());
    }
    failure = QString::fromUtf8(error.what());
}

void Writer::Lost(int answers) {
    lostAnswers += answers;
    if (!failingSince) return;
    // Beside the record, so that the count survives whatever ends this process.
    if (!KeepLost(file, *failingSince, lostAnswers, failure) && !lostNotKept) {
        lostNotKept = true;
        qCWarning(LogRecord, "the count of lost answers cannot be kept beside %s", qUtf8Printable(file));
    }
}

void Writer::Run(const Job& job, bool again) {
    if (removed) return;
    const bool opened = Open(job.at);
    bool written = false;
    try {
        if (!opened) throw StoreError(StoreError::Kind::Other, failure);
        // The write of a game whose start could not be written (or was erased) brings its game
        // along, started at that write.
        if (gameId == 0 && gameSettings) {
            if (again) gameStartedAt = job.at;
            std::int64_t added = 0;
            Keep(*store, Outgoing::Game, "adding a game",
                 [&] { return added = store->AddGame(playerId, *gameSettings, gameStartedAt); });
            gameId = added;
        }
        job.write(*this, *store);
        written = true;
        if (failingSince) {
            store->AddNote(QStringLiteral("interrupted"), job.at, *failingSince, lostAnswers, failure);
            KeepLost(file, 0, 0, {});
            qCWarning(LogRecord, "the record %s is written again; %d answers were lost", qUtf8Printable(file),
                      lostAnswers);
            failingSince.reset();
            lostAnswers = 0;
            lostNotKept = false;
        }
    } catch (const StoreError& error) {
        if (error.kind == StoreError::Kind::Damaged && !setAside) {
            Reopen();
            Run(job);
            return;
        }
        if (!written && !again && error.MissingReference()) {
            switch (WhatIsGone()) {
            case Gone::Player:
                // Nothing more is written, and nothing is lost: the player is no more.
                return;
            case Gone::Game:
                // Erased: what follows is a game of its own, from this write on.
                gameId = 0;
                Run(job, true);
                return;
            case Gone::Neither:
                break;
            }
        }
        Failed(error, job.at);
        // An answer written before the note failed is in the record: not lost.
        if (job.isAnswer && !written) Lost(1);
    }
}

Recorder::Recorder(const QString& file, const QString& name, const std::optional<ServerAddress>& server)
    : writer(std::make_unique<Writer>(file, name, server)) {
    settings = writer->settingsFuture;
    firstTries = writer->firstTriesFuture;
    writer->Post(game::EventClock(), false, [](Writer&, Store&) {});
}

Recorder::~Recorder() = default;

std::optional<game::Settings> Recorder::PlayerSettings(std::chrono::milliseconds wait) {
    if (settings.wait_for(wait) != std::future_status::ready) return std::nullopt;
    return settings.get();
}

std::shared_future<std::vector<game::PastTry>> Recorder::PastTries(std::int32_t operation) {
    auto read = std::make_shared<std::promise<std::vector<game::PastTry>>>();
    std::shared_future<std::vector<game::PastTry>> tries = read->get_future().share();
    Writer* w = writer.get();
    w->Do([w, read, operation] { read->set_value(w->Tries(operation)); });
    return tries;
}

void Recorder::Flush() {
    std::promise<void> done;
    writer->Do([&done] { done.set_value(); });
    done.get_future().wait();
}

void Recorder::GameStarted(const game::Settings& settings, game::Milliseconds at) {
    Writer* w = writer.get();
    w->Do([w, settings, at] {
        w->gameSettings = settings;
        w->gameStartedAt = at;
        w->gameId = 0;
    });
    // Writing anything adds the game first.
    w->Post(at, false, [](Writer&, Store&) {});
}

void Recorder::ProblemShown(const game::Problem&, game::Milliseconds) {}

void Recorder::AnswerJudged(const game::Problem& problem, const std::string& typed, game::Outcome outcome,
                            game::Milliseconds tookMs, game::Milliseconds at) {
    writer->Post(at, true, [=](Writer& w, Store& store) {
        // An answer after a game ended (its play-again question closed by its close box) still
        // belongs to that game; none comes before the first game.
        if (w.gameId != 0)
            w.Keep(store, Outgoing::Answer, "adding an answer",
                   [&] { return store.AddAnswer(w.gameId, problem, typed, outcome, tookMs, at); });
    });
}

void Recorder::GameEnded(game::Ending ending, game::Milliseconds at) {
    writer->Post(at, false, [=](Writer& w, Store& store) {
        if (w.gameId != 0)
            w.Keep(store, Outgoing::End, "ending a game", [&] {
                store.EndGame(w.gameId, ending, at);
                return w.gameId;
            });
    });
}

void Recorder::SettingsApplied(const game::Settings& settings) {
    writer->Post(game::EventClock(), false, [settings](Writer& w, Store& store) {
        w.settings = settings;
        w.Keep(store, Outgoing::Settings, "keeping the settings", [&] {
            store.SaveGameSettings(w.playerId, settings);
            return w.playerId;
        });
    });
}

void Recorder::SoundSwitched(bool on) {
    writer->Post(game::EventClock(), false, [on](Writer& w, Store& store) {
        w.settings.soundOn = on;
        w.Keep(store, Outgoing::Settings, "keeping the sound", [&] {
            store.SaveSound(w.playerId, on);
            return w.playerId;
        });
    });
}

}  // namespace record
